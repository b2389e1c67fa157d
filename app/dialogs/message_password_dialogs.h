// The dialogs of the message with password: the password entry asked for
// while the message is written to a transceiver that holds a message
// password, and the change of that password in the transceiver.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "comm/message_password.h"

class QLineEdit;
class QPushButton;

namespace zrp::app {

// One password edit (hidden characters, up to six) with OK and Cancel.
class MessagePasswordDialog final : public QDialog {
 public:
  explicit MessagePasswordDialog(QWidget* parent);
  QLineEdit* Field() const { return field_; }
  std::string Entry() const;

 private:
  QLineEdit* field_;
};

// Asks with MessagePasswordDialog during the write.
class MessagePasswordAsker final : public MessagePasswordDialogs {
 public:
  explicit MessagePasswordAsker(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> AskMessagePassword() override;

 private:
  QWidget* parent_;
};

// Old password, new password and its confirmation, shown in clear; Write
// checks the old password in the transceiver and writes the new one there.
class PasswordChangeDialog final : public QDialog {
 public:
  PasswordChangeDialog(RadioLink& link, QWidget* parent);
  // Asks the transceiver whether it holds a password before the dialog
  // shows; false when it could not be asked (reported): the dialog is not
  // shown then.
  bool Probe();
  // The Write button.
  void Write();

  QLineEdit* OldField() const { return old_; }
  QLineEdit* NewField() const { return new_; }
  QLineEdit* ConfirmationField() const { return confirmation_; }
  QPushButton* WriteButton() const { return write_; }

 private:
  MessagePasswordChange change_;
  QLineEdit* old_;
  QLineEdit* new_;
  QLineEdit* confirmation_;
  QPushButton* write_;
};

}  // namespace zrp::app
