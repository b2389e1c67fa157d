// The Security dialog, in two modes. Set-up: the password (up to six
// digits) with its confirmation, and the two options (ask for the password
// at start-up, protect data files with it). Check: the start-up password
// check, three tries.
#pragma once

#include <QDialog>

#include "app/settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zrp::app {

class SecurityDialog final : public QDialog {
 public:
  // Set-up mode, showing the current settings.
  SecurityDialog(const SecuritySettings& current, QWidget* parent);
  // Check mode: asks for `password`.
  static SecurityDialog* ForCheck(const std::string& password, QWidget* parent);
  // Runs the start-up check; false after the third wrong entry or Cancel.
  static bool RunCheck(const std::string& password, QWidget* parent = nullptr);

  // The settings taken over on OK (set-up mode).
  SecuritySettings Settings() const { return result_; }
  int WrongEntries() const { return wrong_; }
  QLineEdit* PasswordField() const { return password_; }
  QLineEdit* ConfirmationField() const { return confirmation_; }
  QCheckBox* AskAtStartupBox() const { return askAtStartup_; }
  QCheckBox* ProtectFilesBox() const { return protectFiles_; }
  void accept() override;

 private:
  enum class Mode { Setup, Check };
  SecurityDialog(Mode mode, const SecuritySettings& current, QWidget* parent);

  Mode mode_;
  std::string expected_;
  SecuritySettings result_;
  int wrong_ = 0;
  QLineEdit* password_ = nullptr;
  QLineEdit* confirmation_ = nullptr;
  QCheckBox* askAtStartup_ = nullptr;
  QCheckBox* protectFiles_ = nullptr;
};

}  // namespace zrp::app
