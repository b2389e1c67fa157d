// The DTMF editor: the timing of the digits the transceiver sends, its own
// ID and group codes, transpond, stun, auto reset, the LED and alert-tone
// reactions to individual and group calls, and the autodial list of 8 DTMF
// numbers that channels refer to.
#pragma once

#include <memory>

#include "editors/record_grid.h"
#include "editors/table_editor.h"

namespace zrp {

namespace dtmf {
inline constexpr int kBase = 0x480;
inline constexpr int kAutodial = kBase + 0x30;
inline constexpr int kAutodialSize = 9;
inline constexpr int kAutodialCount = 8;
inline constexpr int kStunCount = kBase + 0x1D;
}  // namespace dtmf

struct DtmfParts {
  DtmfParts();
  std::unique_ptr<RecordGrid> autodial;
};

class DtmfModel : private DtmfParts, public TableEditor {
 public:
  DtmfModel();
  RecordGrid& Autodial() { return *autodial; }
};

}  // namespace zrp
