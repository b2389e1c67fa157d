/*
 * Edits the two stored data passwords in three digit-only fields, filled from LoadDataPasswords
 * when the dialog opens. The confirmation field is enabled or cleared as ConfirmationNeeded judges
 * the overwrite text. Enter in the overwrite field moves focus on instead of reaching the buttons.
 * accept() hands all three texts to StoreDataPasswords and closes only when it reports them
 * stored.
 */
#include "app/dialogs/data_password_dialog.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/dialogs/ok_cancel.h"
#include "core/prompt.h"
#include "editors/data_passwords.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::S;
using qt::TrPlain;

namespace {

constexpr int kTitle = 10306701;
constexpr int kReadLabel = 10306702;
constexpr int kOverwriteLabel = 10306703;
constexpr int kConfirmationLabel = 10104002;
constexpr int kMismatch = 10007024;

QLineEdit* DigitField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMaxLength(kDataPasswordDigits);
  // The validator accepts zero to six digits, so an empty field is allowed; parented to the field,
  // it is deleted with it.
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field));
  return field;
}

}  // namespace

DataPasswordDialog::DataPasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dataPasswordDialog");
  setWindowTitle(TrPlain(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  read_ = DigitField(this, "readPassword");
  overwrite_ = DigitField(this, "overwritePassword");
  confirmation_ = DigitField(this, "confirmation");
  form->addRow(TrPlain(kReadLabel), read_);
  form->addRow(TrPlain(kOverwriteLabel), overwrite_);
  form->addRow(TrPlain(kConfirmationLabel), confirmation_);
  layout->addWidget(OkCancelButtons(this));

  const DataPasswords stored = LoadDataPasswords();
  read_->setText(Q(stored.read));
  overwrite_->setText(Q(stored.overwrite));
  // A stored overwrite password counts as confirmed until it is changed.
  confirmation_->setText(Q(stored.overwrite));
  // The field starts enabled only if the stored overwrite password needs a confirmation.
  confirmation_->setEnabled(ConfirmationNeeded(stored.overwrite));
  connect(overwrite_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const bool needed = ConfirmationNeeded(S(text));
    confirmation_->setEnabled(needed);
    // When no confirmation is needed, its old text is cleared so no leftover value reaches
    // StoreDataPasswords.
    if (!needed) confirmation_->clear();
  });
  // Routes the overwrite field's events through eventFilter below.
  overwrite_->installEventFilter(this);
  read_->setFocus();
}

bool DataPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the overwrite password moves on to its confirmation.
  if (watched == overwrite_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      // Returning true consumes the key, so nothing else handles it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DataPasswordDialog::accept() {
  switch (StoreDataPasswords(S(read_->text()), S(overwrite_->text()), S(confirmation_->text()))) {
    case PasswordStore::Stored: QDialog::accept(); return;
    case PasswordStore::Mismatch:
      // On a mismatch the dialog stays open, with the confirmation focused and selected for
      // retyping.
      ShowError(kMismatch);
      confirmation_->setFocus();
      confirmation_->selectAll();
      return;
    case PasswordStore::NotDigits: return;  // the fields take digits only
  }
}

}  // namespace zrp::app
