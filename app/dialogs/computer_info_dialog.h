// Computer information for support requests: the program's version, the
// system, the Qt version, the language file, the settings file and the
// serial devices with whether this user may open each, and what to do if
// not. Copy puts all of it on the clipboard as text.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zrp::app {

class ComputerInfoDialog final : public QDialog {
 public:
  // `settingsFile`: the path of the settings file in use.
  ComputerInfoDialog(const QString& settingsFile, QWidget* parent);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace zrp::app
