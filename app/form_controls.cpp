/*
 * Keeps edits within their limits while the user types. Spin steps are passed to the owner. Dialog
 * units of the tables become pixels.
 */
#include "app/form_controls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace zrp::app {

QValidator::State LimitsValidator::validate(QString& input, int& pos) const {
  // Capitals are made before filtering, so a typed lower-case letter is taken as a capital.
  if (limits_.upperCase) input = input.toUpper();
  const std::string typed = input.toStdString();
  // Filter returning the text unchanged means every character passed.
  if (limits_.Filter(typed) == typed) return Acceptable;
  // Not a character the edit takes: the keystroke is refused.
  (void)pos;
  return Invalid;
}

void ApplyLimits(QLineEdit* edit, const EditLimits& limits) {
  if (auto* v = dynamic_cast<LimitsValidator*>(const_cast<QValidator*>(edit->validator()))) {
    v->SetLimits(limits);
  } else {
    edit->setValidator(new LimitsValidator(limits, edit));
  }
  // A maximum of zero or less means no practical limit.
  edit->setMaxLength(limits.maxLength > 0 ? limits.maxLength : 32767);
}

StepSpinBox::StepSpinBox(QWidget* parent) : QAbstractSpinBox(parent), validator_(new LimitsValidator({}, this)) {
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void StepSpinBox::stepBy(int steps) {
  // Any number of steps collapses to a single step in their direction.
  if (step && steps != 0) step(steps > 0 ? +1 : -1);
}

void StepSpinBox::SetText(const QString& text) {
  // A shown text may be longer than what can be typed (an off text).
  lineEdit()->setMaxLength(std::max(maxLength_, static_cast<int>(text.size())));
  lineEdit()->setText(text);
  // Marks the shown text as untouched, so only typing counts as a change.
  lineEdit()->setModified(false);
}

void StepSpinBox::SetLimits(const EditLimits& limits) {
  validator_->SetLimits(limits);
  maxLength_ = limits.maxLength > 0 ? limits.maxLength : 32767;
  lineEdit()->setMaxLength(maxLength_);
}

QValidator::State StepSpinBox::validate(QString& input, int& pos) const { return validator_->validate(input, pos); }

int DialogUnitsToPixels(int units, const QFontMetrics& metrics) {
  static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The 52 letters divided by 26 give twice the average width; adding 1 before halving rounds it.
  // For example, an advance of 364 gives (14 + 1) / 2 = 7, so 8 units give 14 pixels.
  const int average = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
  return units * average / 4;
}

}  // namespace zrp::app
