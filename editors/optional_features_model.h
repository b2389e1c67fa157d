// The optional features editor: the transceiver-wide settings of the
// optional features block on four pages (general, battery/VOX/PTT, data
// channel, scrambler codes), the data channel of the first zone with its
// option grid, the scrambler code table and the data passwords.
#pragma once

#include <functional>
#include <string>

#include "core/image.h"
#include "editors/grid_model.h"
#include "editors/table_editor.h"

namespace zrp {

// Offsets inside the optional features block.
namespace features {
inline constexpr int kBase = BlockBase(Block::Optional);  // 0x180
inline constexpr int kTot = 0;                 // u16 15..1200 s
inline constexpr int kTotPreAlert = 2;         // u16 1..10 s, 0xFFFF off
inline constexpr int kTotRekey = 4;            // u16 1..60 s, 0xFFFF off
inline constexpr int kTotReset = 6;            // u16 1..15 s, 0xFFFF off
inline constexpr int kPttIdPause = 10;         // 1..255 s
inline constexpr int kSquelch = 14;            // 0..9
inline constexpr int kMicSense = 15;
inline constexpr int kPowerOnTone = 16;        // six tone volumes 16..21
inline constexpr int kControlTone = 17;
inline constexpr int kWarningTone = 18;
inline constexpr int kAlertTone = 19;
inline constexpr int kSidetone = 20;
inline constexpr int kLocatorTone = 21;
inline constexpr int kMinVolume = 22;          // 0..maximum
inline constexpr int kMaxVolume = 23;          // minimum..31
inline constexpr int kBatterySaver = 24;       // '0' on, 255 off
inline constexpr int kBatteryWarning = 25;     // 255, '0', '1', '2'
inline constexpr int kProceedDelay = 26;       // u16 0..6000 ms
inline constexpr int kFlags = 28;              // 0 = on
inline constexpr unsigned kScramblerMemoryBit = 0x08;
inline constexpr unsigned kFreeChannelToneBit = 0x10;
inline constexpr unsigned kPttProceedToneBit = 0x20;
inline constexpr unsigned kBatteryWarningToneBit = 0x40;
inline constexpr int kVoiceAnnouncement = 30;
inline constexpr int kVoxFunction = 31;        // '0' on, 255 off
inline constexpr int kVoxDelay = 32;           // u16 ms from a list
inline constexpr int kVoxGain = 34;            // 1..10, 0 off
inline constexpr int kVoxFlags = 35;           // 0 = on
inline constexpr unsigned kCancelOperationBit = 0x01;
inline constexpr unsigned kVoxProceedToneBit = 0x02;
inline constexpr unsigned kTransmitInhibitBit = 0x04;
inline constexpr int kPttIdType = 36;          // '0' DTMF, '1' UnitRelay, '2' MDC-1200
inline constexpr int kBotCount = 37;           // 1..16, 255 none
inline constexpr int kBotDigits = 38;          // 8 bytes
inline constexpr int kEotCount = 46;
inline constexpr int kEotDigits = 47;
inline constexpr int kPowerOnEncode = 56;
inline constexpr int kPowerOnMonitor = 57;
inline constexpr int kDataMode = 58;           // 255 none, '1'
inline constexpr int kDataOptions = 59;        // bit 6 on/off, bits 4..5 delay, bits 0..3 type
inline constexpr int kMyId = 64;               // 8 characters
inline constexpr int kMyIdLength = 8;
inline constexpr int kOverwriteLength = 75;    // 0..6, 255 none
inline constexpr int kOverwriteDigits = 76;    // 6 ASCII digits
inline constexpr int kReadLength = 82;
inline constexpr int kReadDigits = 83;
inline constexpr int kMuteHold = 90;           // u16 in 10 ms, 1..600

constexpr int At(int offset) { return kBase + offset; }
}  // namespace features

// The scrambler code table (16 u16 entries, codes 1..16): 0xFFFF not set,
// 0 the default frequency, any other value a frequency in the radio's units.
namespace scrambler {
inline constexpr int kCodes = 16;
inline constexpr std::uint16_t kNotSet = 0xFFFF;
inline constexpr std::uint16_t kDefault = 0;
inline constexpr int kMinHz = 2000;
inline constexpr int kMaxHz = 4096;
// Radio units per hertz.
inline constexpr double kUnitsPerHz = 6.0977158653525614;
std::uint16_t Entry(int code);
// A frequency in hertz in the radio's units (nearest).
std::uint16_t UnitsOfHz(int hz);
// The hertz a stored value stands for (nearest).
int HzOfUnits(std::uint16_t units);
}  // namespace scrambler

// The data channel's options, one grid row: mode, on/off, delay and type.
class DataChannelGrid final : public GridModel {
 public:
  std::string Name() const override { return "optional-features.data-channel-options"; }
  std::string ColumnName(int column) const override;
  int RowCount() const override { return 2; }
  int ColumnCount() const override { return 5; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override;
  // The one row is the data channel's: its cells are "...data-channel-options.1.mode".
  std::string RowName(int) const override { return "1"; }
  std::string CellText(int row, int column) const override;
  bool CellEnabled(int row, int column) const override;
  bool CellGreyed(int row, int column) const override { return !CellEnabled(row, column); }
  CellEditor EditorOf(int row, int column) const override;
  ValueList CellEntries(int row, int column) const override;
  CellStore StoreValue(int row, int column, int value) override;
};

// The 16 scrambler codes with their frequencies.
class ScramblerGrid final : public GridModel {
 public:
  std::string Name() const override { return "optional-features.scrambler-codes"; }
  std::string ColumnName(int column) const override;
  int RowCount() const override { return scrambler::kCodes + 1; }
  int ColumnCount() const override { return 2; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string CellText(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  // A frequency in hertz (clamped to 2000..4096); empty text clears the code.
  CellStore StoreText(int row, int column, std::string_view text) override;
  bool ClearRows(int firstRow, int lastRow, int column) override;
  // Code 1 cannot be unset: it goes back to the default frequency. Another
  // code becomes unset, and channels using it go back to code 1.
  static bool ClearCode(int code);
};

namespace optional_features_detail {
// The grids live before the tables that point at them.
struct Grids {
  DataChannelGrid dataChannel;
  ScramblerGrid scrambler;
};
}  // namespace optional_features_detail

class OptionalFeaturesModel final : private optional_features_detail::Grids, public TableEditor {
 public:
  OptionalFeaturesModel();

  // Opens the data password dialog; true when passwords were stored. The
  // desktop program sets it; without it the button does nothing.
  std::function<bool()> editPasswords;

  DataChannelGrid& DataChannelOptions() { return dataChannel; }
  ScramblerGrid& ScramblerCodes() { return scrambler; }
};

// The data channel of the first zone: a channel number 1..16 or 255.
namespace data_channel {
// The channel's text ("none" text for 255), empty when the zone is missing
// or the stored value is no channel.
std::string Text();
// Sets the data channel: 255 or a channel that exists in the first zone,
// whose data function is turned on. False when refused or unchanged.
bool Set(int value);
}  // namespace data_channel

}  // namespace zrp
