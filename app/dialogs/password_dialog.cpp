/*
 * Builds a modal entry for up to six digits, hidden as they are typed, using the prompt text as
 * both title and field label. Ask builds the dialog on the stack and runs it, then returns the
 * typed text on OK, which may be empty, or nothing on Cancel.
 */
#include "app/dialogs/password_dialog.h"
#include "app/dialogs/ok_cancel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;
using qt::TrPlain;

PasswordDialog::PasswordDialog(int promptId, QWidget* parent) : QDialog(parent) {
  setObjectName("passwordDialog");
  setWindowTitle(TrPlain(promptId));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* form = new QFormLayout(this);
  field_ = new QLineEdit(this);
  field_->setObjectName("password");
  field_->setEchoMode(QLineEdit::Password);
  // Matches the six-digit limit of the validator pattern below.
  field_->setMaxLength(6);
  // Digits only; other keys are ignored.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field_));
  form->addRow(TrPlain(promptId), field_);
  auto* buttons = OkCancelButtons(this);
  form->addRow(buttons);
}

std::string PasswordDialog::Entry() const { return field_->text().toStdString(); }

std::optional<std::string> PasswordDialog::Ask(int promptId, QWidget* parent) {
  PasswordDialog dialog(promptId, parent);
  // The dialog is local, so its text is copied out before it is destroyed on return.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Entry();
}

}  // namespace zrp::app
