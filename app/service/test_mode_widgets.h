// Controls the test-mode windows share: a spin box that takes any typed
// number and brings it into its range (a squelch level typed as 12 becomes
// 9), and the keys of the adjustment slider.
#pragma once

#include <QSpinBox>

#include <optional>

namespace zrp::app {

class TypedSpinBox final : public QSpinBox {
 public:
  explicit TypedSpinBox(QWidget* parent);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
};

// What a key does on the adjustment slider, in slider positions: Up acts
// as Right and Down as Left, Page Up raises by a page and Page Down lowers,
// Home and End go to the ends. `position` is where the slider stands;
// returns the new position (clamped), nothing for a key the slider does not
// take.
std::optional<int> SliderKeyTarget(int key, int position, int low, int high, int page);

}  // namespace zrp::app
