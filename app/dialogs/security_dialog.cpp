/*
 * One dialog class works in two modes. Setup edits the security settings: the password, its
 * confirmation and two check boxes. Check asks for the password and compares it with the expected
 * one. accept does the work for both modes: Check allows three wrong entries before it rejects,
 * and Setup checks the entry before it replaces the stored result. RunCheck makes a Check dialog
 * on the heap through ForCheck, runs it modally and deletes it.
 */
#include "app/dialogs/security_dialog.h"
#include "app/dialogs/ok_cancel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

// Wrong entries allowed in Check mode before the dialog ends with Cancel.
constexpr int kTries = 3;

QLineEdit* DigitField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setEchoMode(QLineEdit::Password);
  field->setMaxLength(6);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field));
  return field;
}

// accept checks this again because the validator only constrains typing; text put in with setText,
// such as the stored password, does not pass through it.
bool DigitsOnly(const QString& text) {
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  // An empty text passes.
  return text.size() <= 6;
}

}  // namespace

SecurityDialog::SecurityDialog(const SecuritySettings& current, QWidget* parent)
    : SecurityDialog(Mode::Setup, current, parent) {}

SecurityDialog::SecurityDialog(Mode mode, const SecuritySettings& current, QWidget* parent)
    : QDialog(parent), mode_(mode), result_(current) {
  setObjectName(mode == Mode::Setup ? "securityDialog" : "passwordCheckDialog");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  if (mode == Mode::Setup) {
    setWindowTitle(TrPlain(10603001));
    password_ = DigitField(this, "password");
    confirmation_ = DigitField(this, "confirmation");
    form->addRow(TrPlain(10603002), password_);
    form->addRow(TrPlain(10104002), confirmation_);
    askAtStartup_ = new QCheckBox(Tr(10603003), this);
    askAtStartup_->setObjectName("askAtStartup");
    protectFiles_ = new QCheckBox(Tr(10603004), this);
    protectFiles_->setObjectName("protectFiles");
    layout->addWidget(askAtStartup_);
    layout->addWidget(protectFiles_);
    password_->setText(Q(current.password));
    confirmation_->setText(Q(current.password));
    askAtStartup_->setChecked(current.askAtStartup);
    protectFiles_->setChecked(current.protectDataFiles);
    // No confirmation without a password.
    confirmation_->setEnabled(!current.password.empty());
    connect(password_, &QLineEdit::textChanged, this, [this](const QString& text) {
      confirmation_->setEnabled(!text.isEmpty());
      // Emptying the password also clears the confirmation, so the old confirmation is not kept.
      if (text.isEmpty()) confirmation_->clear();
    });
  } else {
    setWindowTitle(TrPlain(10604001));
    auto* intro = new QLabel(Tr(10604002), this);
    intro->setWordWrap(true);
    form->addRow(intro);
    // Check mode creates only password_; the confirmation and the check boxes are not created
    // here, so code for Setup mode must not run in this mode.
    password_ = DigitField(this, "password");
    form->addRow(TrPlain(10603002), password_);
    auto* note = new QLabel(Tr(10604003), this);
    note->setWordWrap(true);
    form->addRow(note);
  }
  auto* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  password_->setFocus();
}

SecurityDialog* SecurityDialog::ForCheck(const std::string& password, QWidget* parent) {
  // Starts from empty settings; in Check mode only expected_ is used.
  auto* dialog = new SecurityDialog(Mode::Check, SecuritySettings{}, parent);
  dialog->expected_ = password;
  return dialog;
}

bool SecurityDialog::RunCheck(const std::string& password, QWidget* parent) {
  SecurityDialog* dialog = ForCheck(password, parent);
  const bool ok = dialog->exec() == QDialog::Accepted;
  delete dialog;
  return ok;
}

void SecurityDialog::accept() {
  if (mode_ == Mode::Check) {
    // Compares the typed text with the expected password.
    if (password_->text().toStdString() == expected_) {
      QDialog::accept();
      return;
    }
    ShowError(10007027);
    // wrong_ counts this dialog's failed entries. The first two clear the field and keep the
    // dialog open; the third closes it with Cancel after the error has been shown.
    if (++wrong_ >= kTries) {
      reject();
      return;
    }
    password_->clear();
    password_->setFocus();
    return;
  }
  const QString password = password_->text();
  const bool ask = askAtStartup_->isChecked();
  const bool protect = protectFiles_->isChecked();
  if (!DigitsOnly(password)) {
    ShowError(10007037);
    return;
  }
  // A password and a matching confirmation are needed only when a check box is ticked; with both
  // unticked, any digit string, empty included, is taken without confirmation.
  if (ask || protect) {
    if (password.isEmpty()) {
      ShowError(10007035);
      password_->setFocus();
      return;
    }
    if (confirmation_->text() != password) {
      ShowError(10007036);
      confirmation_->setFocus();
      return;
    }
  }
  SecuritySettings next;
  next.password = password.toStdString();
  next.askAtStartup = ask;
  next.protectDataFiles = protect;
  // The notice is shown only when the new settings differ from the ones the dialog started with.
  if (!(next == result_)) ShowInfo(10007038);
  // result_ is replaced only here, after every check has passed.
  result_ = next;
  QDialog::accept();
}

}  // namespace zrp::app
