// The two grids of the optional features editor (data-channel options and
// scrambler codes) and the data channel of the first zone.
#include <algorithm>
#include <cmath>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/language.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/optional_features_model.h"

namespace zrp {

namespace {

using namespace features;

constexpr int kNoneText = 10300001;
constexpr std::uint8_t kNone = 0xFF;

// A writable reference into the image at a block offset, so the grid code below can change bits in
// place.
std::uint8_t& Byte(int offset) { return Image()[At(offset)]; }

}  // namespace

// ---- Scrambler codes ---------------------------------------------------------

namespace scrambler {

// Codes are 1-based, two bytes each: code 1 sits at the table start and code 16 at 30 bytes in. No
// range check happens here; callers check 1..kCodes first.
std::uint16_t Entry(int code) { return GetU16(Image() + channel_rules::kScramblerTable + 2 * (code - 1)); }

namespace {
// Writes even when the word is equal, and reports whether it differed.
bool Put(int code, std::uint16_t value) {
  std::uint8_t* p = Image() + channel_rules::kScramblerTable + 2 * (code - 1);
  const bool changed = GetU16(p) != value;
  PutU16(p, value);
  return changed;
}
}  // namespace

// Rounds to the nearest unit by adding 0.5 before truncation: 2000 Hz gives 12195 units, and 12195
// units convert back to 2000 Hz.
std::uint16_t UnitsOfHz(int hz) { return static_cast<std::uint16_t>(hz * kUnitsPerHz + 0.5); }
int HzOfUnits(std::uint16_t units) { return static_cast<int>(units / kUnitsPerHz + 0.5); }

}  // namespace scrambler

std::string ScramblerGrid::ColumnName(int column) const { return column == 1 ? "frequency" : "code"; }
int ScramblerGrid::HeaderTextId(int column) const { return column == 0 ? 10306146 : 10306147; }
int ScramblerGrid::ColumnWidth(int column) const { return column == 0 ? 50 : 190; }

std::string ScramblerGrid::CellText(int row, int column) const {
  // Only the frequency column of rows 1..16 has cell text; row 0 and column 0 give none here.
  if (row < 1 || row > scrambler::kCodes || column != 1) return {};
  const std::uint16_t v = scrambler::Entry(row);
  if (v == scrambler::kNotSet) return {};
  if (v == scrambler::kDefault) return Text(10316506);
  return std::to_string(scrambler::HzOfUnits(v));
}

CellEditor ScramblerGrid::EditorOf(int row, int column) const {
  return row >= 1 && column == 1 ? CellEditor::Edit : CellEditor::None;
}

EditLimits ScramblerGrid::CellLimits(int, int) const { return {4, "0123456789"}; }

bool ScramblerGrid::ClearCode(int code) {
  if (code < 1 || code > scrambler::kCodes) return false;
  // Clearing code 1 writes the default value instead of unsetting it, and skips the channel
  // revalidation.
  if (code == 1) return scrambler::Put(1, scrambler::kDefault);
  const bool changed = scrambler::Put(code, scrambler::kNotSet);
  // Channels that used the code fall back to code 1.
  if (changed) Channels().RevalidateChannels();
  return changed;
}

CellStore ScramblerGrid::StoreText(int row, int column, std::string_view text) {
  if (row < 1 || row > scrambler::kCodes || column != 1) return CellStore::Unchanged;
  // Text that is empty or only spaces clears the code instead of storing a frequency.
  if (text.find_first_not_of(' ') == std::string_view::npos)
    return ClearCode(row) ? CellStore::Stored : CellStore::Unchanged;
  if (!ParseInteger(text)) return CellStore::Unchanged;  // shows the stored frequency again
  std::string t(text);
  // ClampInteger gets kMaxHz and kMinHz as its bounds. The result is converted to units and stored
  // only when the word differs.
  const long hz = ClampInteger(t, scrambler::kMaxHz, scrambler::kMinHz, 1);
  return scrambler::Put(row, scrambler::UnitsOfHz(static_cast<int>(hz))) ? CellStore::Stored : CellStore::Unchanged;
}

bool ScramblerGrid::ClearRows(int firstRow, int lastRow, int) {
  bool changed = false;
  // The row range is cut to 1..kCodes and the column is ignored. The |= still calls ClearCode for
  // every row, so each code is cleared even after the first change.
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, scrambler::kCodes); ++row) changed |= ClearCode(row);
  return changed;
}

// ---- Data channel --------------------------------------------------------------

namespace data_channel {

namespace {
int HeaderByte() {
  // The byte lives in the header of the first zone; when that zone is missing the result is -1.
  const int start = zones::ZoneStart(Image(), 0);
  return start < 0 ? -1 : start + zones::header::kDataChannel;
}
}  // namespace

std::string Text() {
  const int at = HeaderByte();
  if (at < 0) return {};
  const int v = Image()[at];
  if (v == kNone) return zrp::Text(kNoneText);
  // A stored byte that is neither 255 nor in 1..kMaxPerZone shows as empty text.
  return v >= 1 && v <= zones::kMaxPerZone ? std::to_string(v) : std::string();
}

bool Set(int value) {
  const int at = HeaderByte();
  if (at < 0) return false;
  // Refuses numbers past the zone's size and channel slots that do not exist. The value is
  // 1-based, while the store's index is 0-based.
  if (value != kNone && (value < 1 || value > zones::kMaxPerZone || !Channels().ChannelExists(0, value - 1)))
    return false;
  // Comparing before writing makes an unchanged choice report false and skips the data change
  // below.
  if (Image()[at] == value) return false;
  Image()[at] = static_cast<std::uint8_t>(value);
  // The data channel carries data.
  if (value != kNone) Channels().SetListValue(0, value - 1, kFieldData, 0);
  return true;
}

}  // namespace data_channel

// ---- Data-channel options --------------------------------------------------------

namespace {

constexpr unsigned kOnOffBit = 0x40;
constexpr unsigned kDelayMask = 0x30;
constexpr int kDelayShift = 4;
constexpr unsigned kTypeMask = 0x0F;
constexpr std::uint8_t kModeData = '1';

// The mode column reads the whole mode byte; the other columns read a bit field of the options
// byte, picked out by mask and shift.
struct OptionColumn {
  const char* name;
  int labelId;
  int width;
  unsigned mask;  // 0: the mode byte
  int shift;
};
constexpr OptionColumn kOptionColumns[] = {
    {"item", 10306140, 120, 0, 0},
    {"mode", 10306141, 175, 0, 0},
    {"operation", 10306142, 90, kOnOffBit, 6},
    {"delay", 10306143, 90, kDelayMask, kDelayShift},
    {"type", 10306144, 120, kTypeMask, 0},
};

// A stored value missing from a column's list has no text and cannot be chosen: operation offers
// only 1, and delay only 0 and 2.
ValueList OptionEntries(int column) {
  switch (column) {
    case 1: return {{kNoneText, kNone, {}}, {10306540, kModeData, {}}};
    case 2: return {{10306501, 1, {}}};
    case 3: return {{0, 0, "1"}, {0, 2, "2"}};  // 1000 and 2000 ms, in seconds
    case 4: return {{10306541, 0, {}}, {10306542, 1, {}}, {10306543, 2, {}}, {10306544, 3, {}}, {10306545, 4, {}}};
    default: return {};
  }
}

int OptionValue(int column) {
  const OptionColumn& c = kOptionColumns[column];
  if (c.mask == 0) return Byte(kDataMode);
  // Extracts the bit field: options 0x63 gives operation 1, delay 2 and type 3.
  return static_cast<int>((Byte(kDataOptions) & c.mask) >> c.shift);
}

}  // namespace

std::string DataChannelGrid::ColumnName(int column) const { return kOptionColumns[column].name; }
int DataChannelGrid::HeaderTextId(int column) const { return kOptionColumns[column].labelId; }
int DataChannelGrid::ColumnWidth(int column) const { return kOptionColumns[column].width; }
std::string DataChannelGrid::RowLabel(int row) const { return row == 1 ? Text(10306145) : std::string(); }

std::string DataChannelGrid::CellText(int row, int column) const {
  if (row != 1 || column < 1 || column > 4) return {};
  return TextOfValue(OptionEntries(column), OptionValue(column)).value_or(std::string());
}

bool DataChannelGrid::CellEnabled(int row, int column) const {
  if (row != 1) return false;
  switch (column) {
    // The mode cannot be changed on variant 0, and the other options stay disabled while no mode
    // is set.
    case 1: return !ModelView().IsVariant0();
    case 2:
    case 3:
    case 4: return Byte(kDataMode) != kNone;
    default: return false;
  }
}

CellEditor DataChannelGrid::EditorOf(int row, int column) const {
  return CellEnabled(row, column) ? CellEditor::List : CellEditor::None;
}

ValueList DataChannelGrid::CellEntries(int, int column) const { return OptionEntries(column); }

CellStore DataChannelGrid::StoreValue(int row, int column, int value) {
  // Refuses disabled cells and values the column's list does not offer.
  if (!CellEnabled(row, column) || !TextOfValue(OptionEntries(column), value)) return CellStore::Unchanged;
  if (OptionValue(column) == value) return CellStore::Unchanged;
  std::uint8_t& options = Byte(kDataOptions);
  if (column == 1) {
    // A new mode starts from its own defaults: operation on, type 3, and a
    // delay of 1 s for data reports, 2 s otherwise.
    Byte(kDataMode) = static_cast<std::uint8_t>(value);
    // Sets bit 6, clears bits 2..3 and sets bits 0..1, so the type becomes 3. From options 0x00,
    // choosing data gives 0x43 with delay 0, and choosing none gives 0x63 with delay 2.
    options = static_cast<std::uint8_t>(((options | kOnOffBit) & ~0x0Cu) | 0x03u);
    if (value != kModeData) options = static_cast<std::uint8_t>((options & ~0x10u) | 0x20u);
    else options = static_cast<std::uint8_t>(options & ~0x30u);
    return CellStore::Stored;
  }
  const OptionColumn& c = kOptionColumns[column];
  // Replaces only the column's bits: delay 2 stored into 0x43 clears bits 4..5 and ORs in 0x20,
  // giving 0x63.
  options = static_cast<std::uint8_t>((options & ~c.mask) | ((static_cast<unsigned>(value) << c.shift) & c.mask));
  return CellStore::Stored;
}

}  // namespace zrp
