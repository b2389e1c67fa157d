/*
 * Builds the two message-password dialogs on a shared edit factory and MessagePasswordChange.
 * MessagePasswordAsker opens a modal MessagePasswordDialog whenever the write asks for the
 * password, and returns its text, or nothing on Cancel. PasswordChangeDialog is probed with Probe
 * before it shows; Probe asks the transceiver and turns the old-password field on or off. Write
 * then passes the three fields to MessagePasswordChange and acts on the result code it returns.
 */
#include "app/dialogs/message_password_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/dialogs/ok_cancel.h"
#include "app/help.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kPasswordTitle = 10303000;
constexpr int kPasswordLabel = 10303104;
constexpr int kChangeTitle = 10303101;
constexpr int kOldLabel = 10303102;
constexpr int kNewLabel = 10303103;
constexpr int kConfirmationLabel = 18160021;
constexpr int kChanged = 10007029;
constexpr int kNoAnswer = 10007003;

// Up to six visible characters, as the transceiver keeps them.
QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // The length limit and the validator together cap the text; the pattern takes printable ASCII
  // from '!' to '~', so spaces and other characters are refused as they are typed.
  edit->setMaxLength(kMessagePasswordMaxLength);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]{0,6}")), edit));
  return edit;
}

}  // namespace

MessagePasswordDialog::MessagePasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("messagePasswordDialog");
  setWindowTitle(TrPlain(kPasswordTitle));
  auto* form = new QFormLayout(this);
  field_ = PasswordEdit(this, "password");
  // Only this dialog hides the characters; the change dialog's fields keep the default echo.
  field_->setEchoMode(QLineEdit::Password);
  form->addRow(Tr(kPasswordLabel), field_);
  form->addRow(OkCancelButtons(this));
}

std::string MessagePasswordDialog::Entry() const { return field_->text().toStdString(); }

std::optional<std::string> MessagePasswordAsker::AskMessagePassword() {
  MessagePasswordDialog dialog(parent_);
  // Any result but Accepted, closing the window included, counts as Cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Entry();
}

PasswordChangeDialog::PasswordChangeDialog(RadioLink& link, QWidget* parent) : QDialog(parent), change_(link) {
  setObjectName("passwordChangeDialog");
  setWindowTitle(TrPlain(kChangeTitle));
  auto* form = new QFormLayout(this);
  old_ = PasswordEdit(this, "oldPassword");
  new_ = PasswordEdit(this, "newPassword");
  confirmation_ = PasswordEdit(this, "confirmation");
  form->addRow(Tr(kOldLabel), old_);
  form->addRow(Tr(kNewLabel), new_);
  form->addRow(Tr(kConfirmationLabel), confirmation_);
  auto* buttons = new QDialogButtonBox(this);
  // ActionRole, so clicking it neither accepts nor rejects the dialog; Write decides how it ends.
  write_ = buttons->addButton(Tr(10002006), QDialogButtonBox::ActionRole);
  write_->setObjectName("write");
  buttons->addButton(Tr(10002002), QDialogButtonBox::RejectRole)->setObjectName("close");
  buttons->addButton(Tr(10002004), QDialogButtonBox::HelpRole)->setObjectName("help");
  connect(write_, &QPushButton::clicked, this, [this] { Write(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenHelpAt("embedded-message"); });
  form->addRow(buttons);
}

bool PasswordChangeDialog::Probe() {
  const auto probe = change_.ProbeTransceiver();
  // Only Failed stops the dialog; any other probe result lets it go on.
  if (probe == MessagePasswordChange::Probe::Failed) return false;
  // Without a password in the transceiver there is no old one to give.
  old_->setEnabled(change_.OldPasswordEnabled());
  return true;
}

void PasswordChangeDialog::Write() {
  // Disabled while the call runs so a second write cannot be started from it, then enabled again
  // whatever the result.
  write_->setEnabled(false);
  const int result =
      change_.Write(old_->text().toStdString(), new_->text().toStdString(), confirmation_->text().toStdString());
  write_->setEnabled(true);
  // 0 means written: the confirmation is shown, then the dialog ends with OK.
  if (result == 0) {
    Message m;
    m.textId = kChanged;
    m.icon = Icon::Information;
    m.captionId = kChangeTitle;
    CurrentPrompt().Ask(m);
    accept();
    return;
  }
  // Only result 2 gets an error message here; for other non-zero results the dialog shows nothing
  // and stays open unless the change reports itself closed.
  if (result == 2) ShowError(kNoAnswer);
  // Asked again after each failed write instead of keeping the state found by Probe.
  old_->setEnabled(change_.OldPasswordEnabled());
  // A closed change ends the dialog with Cancel.
  if (change_.Closed()) reject();
}

}  // namespace zrp::app
