/*
 * Builds the three pages of the advanced settings editor, plus the Parameter 1 parser and the
 * battery voltage text they use. Each page is an EditorTab of FieldRows whose fields read and
 * write bytes of the data set image through Image(), at the addresses declared in the header.
 * Every page therefore shows the current image without keeping a copy. The model owns the tuning
 * point grid, and the second page only holds its pointer. Both field classes defined here return
 * true from a store only when the stored bytes changed.
 */
#include "editors/advanced_settings_model.h"

#include <algorithm>
#include <cctype>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"

namespace zrp {

namespace advanced {

namespace {
// Looked up through Text; ParseParameter1 compares only the first letter of the result with the
// typed text.
constexpr int kOffText = 10313504;
}

// Text that is empty or all spaces means off before any number is tried. The first-letter test
// ignores case, so any text starting with that letter is off, whatever follows it.
std::optional<std::uint16_t> ParseParameter1(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return kParameter1Off;
  const std::string off = Text(kOffText);
  if (!off.empty() && std::toupper(static_cast<unsigned char>(text[first])) ==
                          std::toupper(static_cast<unsigned char>(off[0])))
    return kParameter1Off;
  const auto index = ParseInteger(text);
  if (!index) return std::nullopt;
  // The typed index is clamped and the table value is stored, not the typed number: "7" gives
  // index 3 and "-2" gives index 0.
  return kParameter1Values[static_cast<std::size_t>(std::clamp(*index, 0L, 3L))];
}

std::string BatteryVoltageText(int step) {
  // The radio's scale: single-precision volts per step above 5.904 V.
  return FormatDecimal(step * 0.0378490686416626 + 5.9 + 0.004, 2);
}

}  // namespace advanced

namespace {

using namespace advanced;
using K = ControlKind;

// Parameter 1: shown as the index of its value; the spin buttons cycle the
// indexes 0-3 and off.
class Parameter1Field final : public Field {
 public:
  std::string Text() const override {
    const int index = Index();
    if (index == kOff) return zrp::Text(10313504);
    return index >= 0 ? std::to_string(index) : std::string();
  }
  EditLimits Limits() const override { return {8, {}, false}; }
  bool StoreText(std::string_view text) override {
    const auto value = ParseParameter1(text);
    return value && Put(*value);
  }
  // Up runs 0, 1, 2, 3, off, 0 and down runs the reverse. A stored word outside the list jumps to
  // 0 going up or to 3 going down. The result is whether the stored word changed.
  bool Step(int direction) override {
    const int index = Index();
    int next;
    if (direction > 0) next = index == kOff ? 0 : index < 0 ? 0 : index == 3 ? kOff : index + 1;
    else next = index == kOff ? 3 : index < 0 ? 3 : index == 0 ? kOff : index - 1;
    return Put(next == kOff ? kParameter1Off : kParameter1Values[static_cast<std::size_t>(next)]);
  }

 private:
  static constexpr int kOff = 4;
  // 0-3, kOff, or -1 for a value that is neither.
  static int Index() {
    const std::uint16_t v = GetU16(Image() + kParameter1);
    if (v == kParameter1Off) return kOff;
    const auto it = std::find(kParameter1Values.begin(), kParameter1Values.end(), v);
    return it == kParameter1Values.end() ? -1 : static_cast<int>(it - kParameter1Values.begin());
  }
  static bool Put(std::uint16_t value) {
    const std::uint16_t before = GetU16(Image() + kParameter1);
    PutU16(Image() + kParameter1, value);
    return before != value;
  }
};

// A level chosen from a list and kept in one bit: active high (bit set) or
// active low; the other bits stay.
class LevelField final : public Field {
 public:
  explicit LevelField(unsigned mask) : mask_(mask) {}
  std::optional<int> Value() const override { return (Image()[kActiveLevels] & mask_) ? 1 : 0; }
  ValueList Entries() const override { return {{10312506, 1, {}}, {10312505, 0, {}}}; }
  // Only 0 and 1 are accepted. Only this field's mask bit is set or cleared, so the TxD field
  // (0x01) and the 5MS field (0x02) can share one byte.
  bool StoreValue(int value) override {
    if (value != 0 && value != 1) return false;
    std::uint8_t& byte = Image()[kActiveLevels];
    const std::uint8_t before = byte;
    byte = static_cast<std::uint8_t>(value ? (byte | mask_) : (byte & ~mask_));
    return byte != before;
  }

 private:
  unsigned mask_;
};

ValueList PinFunctions() {
  return {{10300001, 0xFF, {}}, {10313505, '0', {}}, {10313506, '1', {}}, {10313507, '2', {}}, {10307104, '3', {}}};
}

EditorTab SignallingPage() {
  EditorTab tab{10313001, {}};
  tab.rows = {
      FieldRow("advanced-settings.qt-reverse-burst-phase", 10313101, K::List,
               std::make_shared<ListField>(kBurstPhase, 1,
                                           ValueList{{10313501, 180, {}}, {10313503, 240, {}}, {10313502, 120, {}}})),
      FieldRow("advanced-settings.parameter-1", 10313102, K::EditSpin, std::make_shared<Parameter1Field>()),
  };
  return tab;
}

EditorTab PinAndTuningPage(TuningPointGrid* tuning) {
  EditorTab tab{10313002, {}};
  const std::string p = "advanced-settings.";
  auto pinUsed = [](int address) { return [address] { return Image()[address] != 0xFF; }; };
  tab.rows = {
      FieldRow("", 10313104, K::GroupHeading),
      FieldRow(p + "txd-pin", 10313105, K::List, std::make_shared<ListField>(kTxdPin, 1, PinFunctions())),
      FieldRow(p + "txd-active-level", 10313106, K::List, std::make_shared<LevelField>(0x01)),
      FieldRow(p + "5ms-pin", 10313107, K::List, std::make_shared<ListField>(kFiveMsPin, 1, PinFunctions())),
      FieldRow(p + "5ms-active-level", 10313108, K::List, std::make_shared<LevelField>(0x02)),
      FieldRow("", 10313109, K::GroupHeading),
      FieldRow(p + "tuning-points", 0, K::Grid),
  };
  // These indexes follow the row order above, so reordering the rows means changing them too. Each
  // active-level row is usable only while its pin byte is not 0xFF. The check reads the image on
  // each call, so choosing a pin enables its level row without rebuilding the page.
  tab.rows[2].enabled = pinUsed(kTxdPin);
  tab.rows[4].enabled = pinUsed(kFiveMsPin);
  tab.rows[6].grid = tuning;
  return tab;
}

EditorTab BatteryPage() {
  struct Pack {
    const char* name;
    int labelId;
    int high;  // high/sufficient; sufficient/low and low/very low below it
  };
  // Each pack's three thresholds lie at high, high-1 and high-2: Li-ion at 0x1D65 down to 0x1D63,
  // NiMH at 0x1D62 down to 0x1D60 (kBatteryFirst), and NiCd at 0x1D68 down to 0x1D66.
  static constexpr Pack kPacks[] = {{"li-ion", 10313112, 0x1D65}, {"nimh", 10313113, 0x1D62}, {"nicd", 10313114, 0x1D68}};
  static constexpr struct {
    const char* name;
    int labelId;
  } kLevels[] = {{"high-sufficient", 10313115}, {"sufficient-low", 10313116}, {"low-very-low", 10313117}};
  EditorTab tab{10313003, {}};
  tab.rows.push_back(FieldRow("", 10313111, K::GroupHeading));
  for (const Pack& pack : kPacks) {
    tab.rows.push_back(FieldRow("", pack.labelId, K::GroupHeading));
    for (int level = 0; level < 3; ++level) {
      const int address = pack.high - level;
      EditorRow row = FieldRow(std::string("advanced-settings.") + pack.name + "." + kLevels[level].name,
                               kLevels[level].labelId, K::EditSpin,
                               std::make_shared<NumberField>(
                                   NumberSpec{.address = address, .width = 1, .min = 0, .max = kBatteryStepMax}));
      // The note reads the step from the image each time it is shown, so it follows edits. A byte
      // above 81 shows the text alone, without a voltage.
      row.note = [address] {
        const int step = Image()[address];
        return step <= kBatteryStepMax ? BatteryVoltageText(step) + " " + Text(10313118) : Text(10313118);
      };
      tab.rows.push_back(std::move(row));
    }
  }
  return tab;
}

}  // namespace

// The grid is created here so that the private constructor can hand its pointer to the pages. The
// base class is built before tuning_, so tuning still holds the grid when .get() is evaluated.
AdvancedSettingsModel::AdvancedSettingsModel() : AdvancedSettingsModel(std::make_unique<TuningPointGrid>()) {}

AdvancedSettingsModel::AdvancedSettingsModel(std::unique_ptr<TuningPointGrid> tuning)
    : TableEditor(10313000, {SignallingPage(), PinAndTuningPage(tuning.get()), BatteryPage()}),
      tuning_(std::move(tuning)) {}

}  // namespace zrp
