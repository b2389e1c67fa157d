// The emergency editor: the emergency channel, cycle, mode and timing on the
// first page; activity detection (man-down, stationary, motion), the lone
// worker function and the emergency identifiers (DTMF, UnitRelay fleet/ID
// and 5-tone) on the second.
#pragma once

#include "editors/table_editor.h"

namespace zrp {

class EmergencyModel final : public TableEditor {
 public:
  EmergencyModel();
};

}  // namespace zrp
