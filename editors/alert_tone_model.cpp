#include "editors/alert_tone_model.h"

#include <string>

#include "core/language.h"

namespace zrp {

namespace {

using namespace alert;
using K = ControlKind;

constexpr int kContinuousText = 10304031;
constexpr int kRestText = 10304030;
constexpr int kStepLabel = 10304013;  // "Step 1"; step k at + k
constexpr int kStepHeader = 18210001;

// A tone number. An empty text stores the off value where the field has
// one, else 0. With `spinThroughOff` false the spin buttons wrap within the
// range and leave the off value out (a rest is typed or cleared, not spun).
class ToneNumberField final : public NumberField {
 public:
  ToneNumberField(NumberSpec spec, bool spinThroughOff) : NumberField(spec), spinThroughOff_(spinThroughOff) {}
  bool StoreText(std::string_view text) override {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    return NumberField::StoreText(blank && !Spec().off ? std::string_view("0") : text);
  }
  bool Step(int direction) override {
    if (spinThroughOff_) return NumberField::Step(direction);
    NumberSpec plain = Spec();
    plain.off.reset();
    return NumberField(plain).Step(direction);
  }

 private:
  bool spinThroughOff_;
};

std::shared_ptr<Field> Number(NumberSpec spec, bool spinThroughOff = true) {
  return std::make_shared<ToneNumberField>(spec, spinThroughOff);
}

std::string Prefix(int tone) { return "alert-tones." + std::to_string(tone + 1); }

std::unique_ptr<FieldGrid> MakeStepGrid(int tone) {
  const std::string prefix = Prefix(tone) + ".";
  std::vector<std::string> labels, names;
  for (int k = 0; k < kStepCount; ++k) {
    labels.push_back(Text(kStepLabel + k));
    names.push_back("step-" + std::to_string(k + 1));
  }
  auto grid = std::make_unique<FieldGrid>(
      std::vector<FieldGrid::Column>{
          {"", kStepHeader, 60, CellEditor::None},
          {prefix + "frequency", 10304011, 100, CellEditor::EditSpin},
          {prefix + "length", 10304012, 100, CellEditor::EditSpin},
      },
      std::move(labels));
  grid->SetRowNames(std::move(names));
  const int base = RecordBase(tone);
  for (int k = 0; k < kStepCount; ++k) {
    const int at = base + kSteps + 2 * k;
    // Hz ÷ 10, typed and shown in Hz by 10 Hz; 0 is a rest.
    grid->Put(k + 1, 1,
              {Number({.address = at, .width = 1, .min = kMinFrequency, .max = kMaxFrequency, .off = 0,
                       .offTextId = kRestText, .scale = 10},
                      false),
               {}});
    // ms ÷ 10, typed and shown in ms by 10 ms.
    grid->Put(k + 1, 2, {Number({.address = at + 1, .width = 1, .min = 0, .max = kMaxLength, .scale = 10}), {}});
  }
  return grid;
}

EditorTab TonePage(int tone, FieldGrid* steps) {
  const std::string p = Prefix(tone);
  const int base = RecordBase(tone);
  EditorTab tab{10304001 + tone, {}};
  // 1..255 cycles; 0 (continuous) lies between 255 and 1 on the spin.
  tab.rows.push_back(FieldRow(p + ".cycle", 10304009, K::EditSpin,
                              Number({.address = base + kCycle, .width = 1, .min = 1, .max = 255, .off = 0,
                                      .offTextId = kContinuousText})));
  // Seconds 0..255 in a word whose high byte is always written 0.
  tab.rows.push_back(FieldRow(p + ".interval", 10304010, K::EditSpin,
                              Number({.address = base + kInterval, .width = 2, .min = 0, .max = 255})));
  EditorRow grid = FieldRow(p, 0, K::Grid);
  grid.grid = steps;
  tab.rows.push_back(std::move(grid));
  return tab;
}

}  // namespace

AlertToneModel::AlertToneModel() : AlertToneModel([] {
  Grids grids;
  for (int tone = 0; tone < kToneCount; ++tone) grids[static_cast<std::size_t>(tone)] = MakeStepGrid(tone);
  return grids;
}()) {}

AlertToneModel::AlertToneModel(Grids steps)
    : TableEditor(10304000,
                  [&steps] {
                    std::vector<EditorTab> tabs;
                    for (int tone = 0; tone < kToneCount; ++tone)
                      tabs.push_back(TonePage(tone, steps[static_cast<std::size_t>(tone)].get()));
                    return tabs;
                  }()),
      steps_(std::move(steps)) {}

}  // namespace zrp
