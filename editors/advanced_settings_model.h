// The advanced settings editor: the QT reverse burst phase and Parameter 1
// (page 1), the 2-pin jack lines with their active levels and the tuning
// point grid (page 2), and the battery status thresholds of the three pack
// types with the voltage of each step (page 3).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editors/frequency_pairs.h"
#include "editors/table_editor.h"

namespace zrp {

namespace advanced {
inline constexpr int kBurstPhase = 0x18B;   // degrees: 180, 240, 120
inline constexpr int kParameter1 = 0x525;   // u16: one of four values, 0xFFFF off
inline constexpr int kTxdPin = 0x1DD;       // 0xFF none, '0'-'3'
inline constexpr int kFiveMsPin = 0x1DE;    // as TxD
inline constexpr int kActiveLevels = 0x1DF; // bit 0 TxD, bit 1 5MS
inline constexpr int kBatteryFirst = 0x1D60;  // nine steps 0-81
inline constexpr std::uint16_t kParameter1Off = 0xFFFF;
inline constexpr std::array<std::uint16_t, 4> kParameter1Values{43875, 35137, 52485, 56340};
inline constexpr int kBatteryStepMax = 81;

// Parameter 1 typed: empty text or the off text's first letter stores off,
// otherwise an index 0-3 (clamped) stores its value. nullopt: no number.
std::optional<std::uint16_t> ParseParameter1(std::string_view text);
// The voltage of a battery threshold step, "%.2f".
std::string BatteryVoltageText(int step);
}  // namespace advanced

class AdvancedSettingsModel final : public TableEditor {
 public:
  AdvancedSettingsModel();
  TuningPointGrid& TuningPoints() { return *tuning_; }

 private:
  explicit AdvancedSettingsModel(std::unique_ptr<TuningPointGrid> tuning);
  std::unique_ptr<TuningPointGrid> tuning_;
};

}  // namespace zrp
