/*
 * Implements the shared spin box, which accepts out-of-range numbers and clamps them into range,
 * and the key mapping of the adjustment slider.
 */
#include "app/service/test_mode_widgets.h"

#include <algorithm>

namespace zrp::app {

TypedSpinBox::TypedSpinBox(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // The value counts once the entry is finished, not at every digit.
  setKeyboardTracking(false);
}

// A plain spin box calls an out-of-range number Invalid; here any integer becomes Intermediate so
// that fixup can clamp it. With range 0 to 9, "12" ends as "9".
QValidator::State TypedSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State plain = QSpinBox::validate(text, pos);
  if (plain != QValidator::Invalid) return plain;
  // A number outside the range is taken and brought into it by fixup.
  bool number = false;
  text.trimmed().toLongLong(&number);
  return number ? QValidator::Intermediate : QValidator::Invalid;
}

void TypedSpinBox::fixup(QString& text) const {
  bool number = false;
  // Parsed as long long and clamped before the cast to int, so even a very long digit string
  // yields a value in range.
  const long long value = text.trimmed().toLongLong(&number);
  if (!number) {
    QSpinBox::fixup(text);
    return;
  }
  text = textFromValue(static_cast<int>(std::clamp<long long>(value, minimum(), maximum())));
}

std::optional<int> SliderKeyTarget(int key, int position, int low, int high, int page) {
  int target;
  switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: target = position + 1; break;
    case Qt::Key_Left:
    case Qt::Key_Down: target = position - 1; break;
    case Qt::Key_PageUp: target = position + page; break;
    case Qt::Key_PageDown: target = position - page; break;
    case Qt::Key_Home: target = low; break;
    case Qt::Key_End: target = high; break;
    default: return std::nullopt;
  }
  // With page 4, range 0 to 10 and position 5, Page Up gives 9, and pressing it again gives 10.
  return std::clamp(target, low, high);
}

}  // namespace zrp::app
