// The MDC-1200 editor: the own ID, the three signalling times and the three
// flags of the MDC-1200 block, one page of rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editors/table_editor.h"

namespace zrp {

namespace mdc1200 {
inline constexpr int kOwnId = 0x1B30;         // u16, shown as four hex digits
inline constexpr int kModulationDelay = 0x1B32;  // u16, ms
inline constexpr int kAckDelay = 0x1B34;      // u16, ms shown as seconds
inline constexpr int kMaxAckWait = 0x1B36;    // u16, ms shown as seconds
inline constexpr int kFlags = 0x1B38;         // bit 0 sidetone, 1 stun validation, 2 radio check
inline constexpr long kIdMin = 0x0001;
inline constexpr long kIdMax = 0xDEEE;

// Reads a typed ID as hexadecimal (letters in either case); a value outside
// 0001-DEEE is clamped to the nearer end. nullopt when the text is empty or
// holds a character that is no hexadecimal digit.
std::optional<long> ParseOwnId(std::string_view text);
// One step of the ID's spin buttons: digits F are passed over, and the ends
// wrap (DEEE up gives 0001, 0001 down gives DEEE).
long StepOwnId(long value, int direction);
}  // namespace mdc1200

class Mdc1200Model final : public TableEditor {
 public:
  Mdc1200Model();
};

}  // namespace zrp
