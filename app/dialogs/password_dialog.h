// The overwrite-password entry of the Write command: up to six digits.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace zrp::app {

class PasswordDialog final : public QDialog {
 public:
  PasswordDialog(int promptId, QWidget* parent);
  std::string Entry() const;
  QLineEdit* Field() const { return field_; }
  // Shows the dialog; nullopt for Cancel.
  static std::optional<std::string> Ask(int promptId, QWidget* parent);

 private:
  QLineEdit* field_;
};

}  // namespace zrp::app
