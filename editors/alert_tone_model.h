// The special alert tone editor: one page per tone (eight), each with the
// cycle count (or continuous), the interval between cycles and a grid of
// the sixteen steps, a frequency (or a rest) and a length each.
#pragma once

#include <array>
#include <memory>

#include "editors/alert_tones.h"
#include "editors/field_grid.h"
#include "editors/table_editor.h"

namespace zrp {

class AlertToneModel final : public TableEditor {
 public:
  AlertToneModel();
  // The step grid of a tone (0..7).
  FieldGrid& Steps(int tone) { return *steps_[static_cast<std::size_t>(tone)]; }

 private:
  using Grids = std::array<std::unique_ptr<FieldGrid>, alert::kToneCount>;
  explicit AlertToneModel(Grids steps);
  Grids steps_;
};

}  // namespace zrp
