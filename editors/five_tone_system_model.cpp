/*
 * Builds the five-tone system editor and the maker tone editor. System fields are addressed inside
 * the record that `system` selects in the system table, and they read that index on each access,
 * so SelectSystem re-targets every row and the keys grid at once. The keys grid and the index live
 * in FiveToneSystemParts, which is built before TableEditor takes the grid's pointer. Each maker
 * tone is stored in tenths of a hertz next to two period counts derived from it. A typed tone that
 * falls within a few percent of another tone raises a warning.
 */
#include "editors/five_tone_system_model.h"

#include <algorithm>
#include <string>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "core/prompt.h"
#include "editors/digit_fields.h"
#include "editors/five_tone_codes_model.h"
#include "editors/table_rows.h"

namespace zrp {

namespace five_tone {

namespace {

// These factors are given to TonePeriodCount to derive the two counts stored with each tone.
constexpr double kLowFactor = 0.975;
constexpr double kHighFactor = 1.025;

// Tone j is a 16-bit word at kMakerTones + 2 × j.
int StoredTone(int j) { return GetU16(Image() + kMakerTones + 2 * j); }

// Writes tone j (0.1 Hz) with its two period counts.
void PutMakerTone(int j, int tone) {
  // Each tone has 4 bytes of counts at kMakerCounts + 4 × j: the low-factor count comes first,
  // then the high-factor count.
  const auto word = static_cast<std::uint16_t>(tone);
  PutU16(Image() + kMakerTones + 2 * j, word);
  PutU16(Image() + kMakerCounts + 4 * j, TonePeriodCount(word, kLowFactor));
  PutU16(Image() + kMakerCounts + 4 * j + 2, TonePeriodCount(word, kHighFactor));
}

}  // namespace

// A tone is near another when it lies within 94%..106% of it, with both bounds rounded. For
// example, another tone of 10000 gives bounds 9400..10600, so 10500 counts as near.
bool MakerToneNearAnother(int j) {
  const long tone = StoredTone(j);
  for (int other = 0; other < kMakerToneCount; ++other) {
    if (other == j) continue;
    const double t = StoredTone(other);
    const long low = static_cast<long>(t * 0.94 + 0.05);
    const long high = static_cast<long>(t * 1.06 + 0.05);
    if (low <= tone && tone <= high) return true;
  }
  return false;
}

namespace {

// ---- Maker tone ------------------------------------------------------------------

// A tone in hertz, stored in 0.1 Hz; every store rewrites its period counts.
class MakerToneField final : public Field {
 public:
  explicit MakerToneField(int j) : j_(j) {}
  std::string Text() const override {
    const int tone = StoredTone(j_);
    // Out-of-range tones show empty, and tenths are dropped from the text, so a stored 12345 shows
    // "1234".
    if (tone < kMakerMinHz * 10 || tone > kMakerMaxHz * 10) return {};
    return std::to_string(tone / 10);
  }
  EditLimits Limits() const override { return {4, "0123456789"}; }
  bool StoreText(std::string_view text) override {
    if (!ParseInteger(text)) return false;
    std::string t(text);
    // The typed value is clamped to the hertz range and stored multiplied by 10, so its tenth is
    // always zero.
    const long hz = ClampInteger(t, kMakerMaxHz, kMakerMinHz, 1);
    const bool changed = Put(static_cast<int>(hz) * 10);
    // The warning comes after the store, and the near tone stays stored.
    if (MakerToneNearAnother(j_)) ShowWarning(kCloseToneWarning);
    return changed;
  }
  // Steps of 1 Hz, wrapping at the ends; no warning while spinning.
  bool Step(int direction) override {
    long hz = StoredTone(j_) / 10;
    // An out-of-range tone starts spinning from the maximum when going up and from the minimum
    // when going down.
    if (hz < kMakerMinHz || hz > kMakerMaxHz) hz = direction > 0 ? kMakerMaxHz : kMakerMinHz;
    return Put(static_cast<int>(SpinValue(hz, kMakerMaxHz, kMakerMinHz, 1, direction)) * 10);
  }

 private:
  bool Put(int tone) const {
    // Snapshots the image from the tone table through the end of the count table, so a change to
    // either the tone or its counts is reported.
    const std::vector<std::uint8_t> before(Image() + kMakerTones, Image() + kMakerCounts + 4 * kMakerToneCount);
    PutMakerTone(j_, tone);
    return !std::equal(before.begin(), before.end(), Image() + kMakerTones);
  }
  int j_;
};

// ---- System parameter ------------------------------------------------------------

constexpr std::uint8_t kMonitorFunctionOne = '1';

const ValueList kStandards{{10316501, 0, {}}, {10316502, 1, {}}, {10316503, 2, {}},
                           {10316504, 3, {}}, {10316505, 4, {}}, {10316506, 5, {}}};
const ValueList kMonitorFunctions{{10305618, '0', {}}, {10315000, '1', {}}};
const ValueList kScanConfigurations{{10305617, '0', {}}, {10305618, '1', {}}, {10315000, '2', {}},
                                    {10316507, '3', {}}, {10316508, '4', {}}, {10316509, '5', {}}};
// After 0xFF come tone values 11..13, labelled with the letters given instead of text ids.
const ValueList kMuteMonitorTones{{10300003, 0xFF, {}}, {0, 11, "B"}, {0, 12, "C"}, {0, 13, "D"}};
const ValueList kMonitorBit{{10300007, 1, {}}, {10306507, 0, {}}};
const ValueList kMonitorTwoBits{{10300007, 1, {}}, {10306507, 0, {}}, {10306506, 2, {}}};

constexpr int kDigitLabels = 18160001;  // "Digit 1".."Digit 8"

}  // namespace
}  // namespace five_tone

using namespace five_tone;

namespace {

const std::string kKeysGrid = "five-tone-system.keys";

// The address is resolved each time, at kSystems + offset + kSystemSize × *system.
Address SystemAt(int offset, const int* system) { return Address(kSystems + offset).Within(system, kSystemSize); }

// Eight check boxes, digit n on bit n - 1, ticked when the bit is clear.
void AddDigitChecks(std::vector<EditorRow>& rows, const std::string& name, int headingId, Address address) {
  // Check names end in -1..-8, and digit n is bit n - 1 of the byte at `address`.
  rows.push_back(rows::Heading(name, headingId));
  for (int digit = 1; digit <= 8; ++digit)
    rows.push_back(rows::Check(name + "-" + std::to_string(digit), kDigitLabels + digit - 1, address,
                               1u << (digit - 1)));
}

std::vector<EditorTab> SystemTabs(int* system, FieldGrid* keys) {
  const std::string p = "five-tone-system.";
  const auto at = [system](int offset) { return SystemAt(offset, system); };
  auto scan = std::make_shared<ListField>(at(2), 1, kScanConfigurations);
  const Address monitorFunction = at(3);
  // Scan configurations "2" and "4" need a monitor function other than "1".
  scan->OfferedWhen([monitorFunction](int value) {
    // The filter reads the monitor function byte each time the list is built. While it is '1', a
    // stored '2' or '4' is not offered and shows empty.
    return (value != '2' && value != '4') || Image()[monitorFunction.At()] != kMonitorFunctionOne;
  });

  EditorTab page1{10316001, {
      rows::List(p + "standard", 10316101, at(0), 1, kStandards),
      rows::Number(p + "tone-period", 10316102, {.address = at(1), .min = 20, .max = 255}),
      rows::Number(p + "receive-gap-period", 10316103, {.address = at(14), .width = 2, .max = 640}, ControlKind::Edit),
      rows::List(p + "monitor-function", 10316104, at(3), 1, kMonitorFunctions),
      rows::Of(p + "group-tone", 10316105, ControlKind::Edit, std::make_shared<ToneDigitField>(at(5), 14, 10300001)),
      rows::Of(p + "repeat-tone", 10316106, ControlKind::Edit, std::make_shared<ToneDigitField>(at(6), 14, 10300001)),
      rows::Of(p + "scan-configuration", 10316107, ControlKind::List, scan),
      rows::List(p + "mute-monitor-tone", 10316108, at(4), 1, kMuteMonitorTones),
      rows::Number(p + "min-mute-tone-period", 10316109, {.address = at(12), .width = 2, .min = 20, .max = 7000},
                   ControlKind::Edit),
  }};
  // Both groups are appended after page 1's fixed rows, in this order.
  AddDigitChecks(page1.rows, p + "automatic-close", 10316110, at(9));
  AddDigitChecks(page1.rows, p + "receive-group-digit", 10316111, at(7));

  EditorTab page2{10309002, {}};
  AddDigitChecks(page2.rows, p + "decode-code", 10316113, at(8));

  ValueList releasingCodes = EncodeCodeList(10300001);
  // Entry '0' goes right after the none entry. Its value, 48, is outside 0..31, so it cannot match
  // an encode code.
  releasingCodes.insert(releasingCodes.begin() + 1, {10316510, '0', {}});
  auto pause = std::make_shared<NumberField>(
      NumberSpec{.address = at(16), .width = 2, .min = 1, .max = 300, .off = 0xFFFF, .zeroIsOff = true});
  EditorTab page3{10316002, {
      rows::Of(p + "encode-pause-time", 10316114, ControlKind::Edit, pause),
      rows::Heading(p + "pressing-ptt", 10316115),
      rows::List(p + "pressing-ptt-encode-code", 10306138, at(18), 1, EncodeCodeList(10300001)),
      rows::List(p + "pressing-ptt-monitor", 10309117, at(20), 1, kMonitorBit, 0x01),
      rows::Check(p + "pressing-ptt-encode-off", 10316116, at(20), 0x02),
      rows::Heading(p + "releasing-ptt", 10316117),
      rows::List(p + "releasing-ptt-encode-code", 10306138, at(19), 1, releasingCodes),
      rows::Check(p + "releasing-ptt-encode-off", 10316116, at(20), 0x04),
  }};

  EditorTab page4{10316003, {rows::Grid(kKeysGrid, keys)}};
  return {page1, page2, page3, page4};
}

// Page 4: encode code and monitor of the function keys, power-on and
// channel change; power-on has no encode code, channel change no monitor.
std::unique_ptr<FieldGrid> KeysGrid(const int* system) {
  const auto at = [system](int offset) { return SystemAt(offset, system); };
  // Column 0 holds the row labels and has no editor.
  auto grid = std::make_unique<FieldGrid>(
      std::vector<FieldGrid::Column>{{{}, 10000001, 150, CellEditor::None},
                                     {kKeysGrid + ".encode-code", 10306138, 110, CellEditor::List},
                                     {kKeysGrid + ".monitor", 10309117, 110, CellEditor::List}},
      std::vector<std::string>{Text(10316118), Text(10316119), Text(10316120), Text(10313103)});
  // The row names follow the order of the labels: keys 1 and 2, power-on, then channel change.
  grid->SetRowNames({"function-key-1", "function-key-2", "power-on", "channel-change"});
  const auto code = [&](int offset) {
    return FieldGrid::Cell{std::make_shared<ListField>(at(offset), 1, EncodeCodeList(10300001)), {}};
  };
  const auto monitor = [&](unsigned mask, const ValueList& list) {
    // Every monitor cell edits byte 24 under its own mask, so the three rows share one byte
    // without overwriting each other's bits.
    return FieldGrid::Cell{std::make_shared<ListField>(at(24), 1, list, mask), {}};
  };
  grid->Put(1, 1, code(22));
  grid->Put(1, 2, monitor(0x01, kMonitorBit));
  grid->Put(2, 1, code(23));
  grid->Put(2, 2, monitor(0x02, kMonitorBit));
  // Power-on uses the two bits 0x0C, with the three-entry list. No cell is put at (3, 1), so that
  // row has no encode code.
  grid->Put(3, 2, monitor(0x0C, kMonitorTwoBits));
  // No cell is put at (4, 2), so channel change has no monitor.
  grid->Put(4, 1, code(25));
  return grid;
}

std::vector<EditorTab> MakerToneTabs() {
  // Tone j takes character j as its name suffix, which covers at most 15 tones.
  static constexpr const char* kToneNames = "0123456789abcde";
  EditorTab tab{0, {}};
  for (int j = 0; j < kMakerToneCount; ++j)
    tab.rows.push_back(rows::Of(std::string("five-tone-maker-tone.tone-") + kToneNames[j], 10318101 + j,
                                ControlKind::EditSpin, std::make_shared<MakerToneField>(j)));
  return {tab};
}

}  // namespace

// The grid keeps the address of `system` and reads it on each access, so it always edits the
// selected system.
FiveToneSystemParts::FiveToneSystemParts() : keys(KeysGrid(&system)) {}

FiveToneSystemModel::FiveToneSystemModel() : FiveToneSystemParts(), TableEditor(10316000, SystemTabs(&system, keys.get())) {}

// Out-of-range indexes select the nearest system.
void FiveToneSystemModel::SelectSystem(int index) { system = std::clamp(index, 0, kSystemCount - 1); }

ValueList FiveToneSystemModel::Systems() {
  ValueList list;
  for (int n = 1; n <= kSystemCount; ++n)
    list.push_back({0, n - 1, FormatText("%s %d", {zrp::Text(10305610), std::to_string(n)})});
  return list;
}

MakerToneModel::MakerToneModel() : TableEditor(10318000, MakerToneTabs()) {}

}  // namespace zrp
