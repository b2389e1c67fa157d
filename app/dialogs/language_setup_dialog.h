// The Language File Setup dialog: the languages of the program's table that
// the language file holds, and the folder searched for the file when it is
// not installed beside the program.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zrp::app {

class Settings;

class LanguageSetupDialog final : public QDialog {
 public:
  LanguageSetupDialog(Settings& settings, QWidget* parent);
  QComboBox* Languages() const { return languages_; }
  QLineEdit* FolderField() const { return folder_; }
  // Takes the chosen language into use and stores the setting.
  void accept() override;

 private:
  Settings& settings_;
  QComboBox* languages_;
  QLabel* file_;
  QLineEdit* folder_;
};

}  // namespace zrp::app
