/*
 * Builds the two-tone editor: one encode tab and one tab per decode entry, each a table of rows
 * bound to fields that read and write the data image directly. Each decode tab starts with a
 * two-row grid of sequence slots. A slot's sequence code decides which decode tones are enabled
 * and whether that slot's other cells are. Decode tones go through a field that also rewrites the
 * two period counts stored after each tone, so all three values stay in step. The grids are made
 * first and owned by the model; the tabs only point at them.
 */
#include "editors/two_tone_model.h"

#include <algorithm>

#include "core/convert.h"
#include "core/image.h"

namespace zrp {

namespace two_tone {

// The valid codes run from '0' (0x30) through '?' (0x3F), sixteen in all; any other byte means the
// slot holds no sequence.
bool IsSequenceCode(std::uint8_t code) { return code >= '0' && code <= '?'; }

bool SequenceHasTone(std::uint8_t code, int tone) {
  if (!IsSequenceCode(code)) return false;
  const int index = code - '0';
  // Indexes 12 to 15 are single tones 0 to 3; for example, '=' is index 13, which is tone 1 alone.
  if (index >= 12) return index - 12 == tone;  // a tone alone
  // Below 12, index / 3 picks the first tone, and index % 3 picks the second among the remaining
  // three, skipping the first. Index 7 gives first 2 and place 1, so the second tone is 1. Index 5
  // gives first 1 and place 2, so the second tone is 3.
  const int first = index / 3;
  const int place = index % 3;  // of the second among the other three
  const int second = place < first ? place : place + 1;
  return tone == first || tone == second;
}

bool ToneUsed(int entry, int tone) {
  const std::uint8_t* base = Image() + EntryBase(entry);
  // A tone counts as used when either slot's sequence contains it.
  return SequenceHasTone(base[kSlotCode], tone) || SequenceHasTone(base[kSlotCode + kSlotStride], tone);
}

void PutDecodeTone(int entry, int tone, std::uint16_t value) {
  // Each tone takes three 16-bit values starting at kTone + kToneStride * tone: the tone itself,
  // then its period counts from kLowFactor and kHighFactor.
  std::uint8_t* at = Image() + EntryBase(entry) + kTone + kToneStride * tone;
  PutU16(at, value);
  PutU16(at + 2, TonePeriodCount(value, kLowFactor));
  PutU16(at + 4, TonePeriodCount(value, kHighFactor));
}

}  // namespace two_tone

namespace {

using namespace two_tone;
using K = ControlKind;

constexpr long kToneMin = 2885;   // 288.5 Hz
constexpr long kToneMax = 31060;  // 3106.0 Hz

// Tenths of a hertz shown as hertz with one decimal.
NumberSpec ToneSpec(int address) {
  // A stored 4405 shows as 440.5, and one step moves it to 440.6 or 440.4.
  return {.address = address, .width = 2, .min = kToneMin, .max = kToneMax, .step = 1, .divisor = 10, .decimals = 1};
}

// Milliseconds shown as seconds, by 0.1 s.
std::shared_ptr<Field> Seconds(int address, long minMs, long maxMs) {
  // With divisor 1000 and step 100, the first tone duration's 500 to 1500 ms shows as 0.5 to 1.5
  // and steps by 0.1.
  return std::make_shared<NumberField>(
      NumberSpec{.address = address, .width = 2, .min = minMs, .max = maxMs, .step = 100, .divisor = 1000, .decimals = 1});
}

std::shared_ptr<Field> Milliseconds(int address, long max, long step) {
  // Plain milliseconds from 0, shown as stored. The step comes from the caller: 100 for the gap
  // time and 50 for the first tone delay.
  return std::make_shared<NumberField>(NumberSpec{.address = address, .width = 2, .min = 0, .max = max, .step = step});
}

// A decode tone: every store and step also writes the two period counts.
class DecodeToneField final : public NumberField {
 public:
  DecodeToneField(int entry, int tone)
      : NumberField(ToneSpec(EntryBase(entry) + kTone + kToneStride * tone)), entry_(entry), tone_(tone) {}
  bool StoreText(std::string_view text) override { return Rewrite(NumberField::StoreText(text)); }
  bool Step(int direction) override { return Rewrite(NumberField::Step(direction)); }

 private:
  // The counts follow the tone even when the tone itself kept its value
  // (counts left stale by another program are mended).
  bool Rewrite(bool toneChanged) const {
    // This snapshot is taken after the base store has run, so comparing against it detects only
    // what PutDecodeTone changes across the tone's six bytes.
    const std::uint8_t* at = Image() + Spec().address.At();
    const std::array<std::uint8_t, 6> before{at[0], at[1], at[2], at[3], at[4], at[5]};
    // A stored tone outside 2885 to 31060 leaves the counts untouched, and the result is simply
    // the base store's.
    if (Stored() < kToneMin || Stored() > kToneMax) return toneChanged;
    PutDecodeTone(entry_, tone_, static_cast<std::uint16_t>(Stored()));
    // Reports a change even when only the counts were mended, so callers comparing before and
    // after still see the write.
    return toneChanged || !std::equal(before.begin(), before.end(), at);
  }
  int entry_;
  int tone_;
};

// The tone sequence of a slot: the sixteen codes less the one the other
// slot holds; slot 2 may also hold none.
class SequenceField final : public Field {
 public:
  SequenceField(int entry, int slot) : entry_(entry), slot_(slot) {}
  ValueList Entries() const override {
    ValueList list;
    // Only the second slot (slot_ 1) offers "no sequence", and it is listed first.
    if (slot_ == 1) list.push_back({10300001, kNoSequence, {}});
    const std::uint8_t other = Code(1 - slot_);
    // Leaving out the other slot's code keeps the two slots from holding the same sequence.
    for (int code = '0'; code <= '?'; ++code)
      if (code != other) list.push_back({10310501 + (code - '0'), code, {}});
    return list;
  }
  std::optional<int> Value() const override {
    const int code = Code(slot_);
    const ValueList list = Entries();
    // A code the list does not offer, including the other slot's code, reads as no value, which
    // ShownValue lists as empty.
    const bool offered = std::any_of(list.begin(), list.end(), [code](const ValueEntry& e) { return e.value == code; });
    return offered ? std::optional<int>(code) : std::nullopt;
  }
  bool StoreValue(int value) override {
    const ValueList list = Entries();
    // Values the list does not offer are refused without writing. The return value says whether
    // the byte actually changed, so storing the current code returns false.
    if (std::none_of(list.begin(), list.end(), [value](const ValueEntry& e) { return e.value == value; })) return false;
    std::uint8_t& code = Image()[EntryBase(entry_) + kSlotCode + kSlotStride * slot_];
    const bool changed = code != value;
    code = static_cast<std::uint8_t>(value);
    return changed;
  }

 private:
  std::uint8_t Code(int slot) const { return Image()[EntryBase(entry_) + kSlotCode + kSlotStride * slot]; }
  int entry_;
  int slot_;
};

std::unique_ptr<FieldGrid> MakeSlotGrid(int entry) {
  const std::string prefix = "two-tone.decode-" + std::to_string(entry + 1) + ".";
  auto grid = std::make_unique<FieldGrid>(
      std::vector<FieldGrid::Column>{
          {"", 10301001, 80, CellEditor::None},
          {prefix + "tone-sequence", 10310109, 130, CellEditor::List},
          {prefix + "response", 10310110, 130, CellEditor::List},
          {prefix + "led", 10310111, 130, CellEditor::List},
          {prefix + "alert-tone", 10310112, 130, CellEditor::EditSpin},
      },
      std::vector<std::string>{"1", "2"});
  const int base = EntryBase(entry);
  for (int slot = 0; slot < 2; ++slot) {
    // Grid row 0 is not a slot, so slot n sits in row n + 1. The row names "1" and "2" become part
    // of the cell names.
    const int row = slot + 1;
    // Only a slot with a sequence has the other three settings.
    auto hasSequence = [base, slot] { return IsSequenceCode(Image()[base + kSlotCode + kSlotStride * slot]); };
    grid->Put(row, 1, {std::make_shared<SequenceField>(entry, slot), {}});
    grid->Put(row, 2,
              {std::make_shared<ListField>(base + kSlotResponse + kSlotStride * slot, 1,
                                           ValueList{{10300005, 0xFF, {}}, {10309116, '0', {}}, {10309504, '1', {}}}),
               hasSequence});
    grid->Put(row, 3,
              {std::make_shared<ListField>(base + kSlotLed + slot, 1, ValueList{{10309507, '0', {}}, {10309508, '1', {}}}),
               hasSequence});
    grid->Put(row, 4,
              {std::make_shared<NumberField>(NumberSpec{.address = base + kSlotAlertTone + kSlotStride * slot,
                                                        .width = 1, .min = 1, .max = 8, .off = 0xFF, .zeroIsOff = true}),
               hasSequence});
  }
  return grid;
}

EditorTab EncodePage() {
  EditorTab tab{10309001, {}};
  const std::string p = "two-tone.encode.";
  auto twoTones = [] { return Image()[kSingleTone] != 0; };
  tab.rows = {
      FieldRow(p + "first-tone-duration", 10310101, K::EditSpin, Seconds(kFirstDuration, 500, 1500)),
      FieldRow(p + "second-tone-duration", 10310102, K::EditSpin, Seconds(kSecondDuration, 1000, 4000)),
      FieldRow(p + "single-tone-duration", 10310103, K::EditSpin, Seconds(kSingleDuration, 3000, 10000)),
      FieldRow(p + "single-tone", 10310104, K::List,
               std::make_shared<ListField>(kSingleTone, 1, ValueList{{10300004, 0, {}}, {10300005, 0xFF, {}}})),
      FieldRow(p + "first-tone", 10310105, K::EditSpin, std::make_shared<NumberField>(ToneSpec(kFirstTone))),
      FieldRow(p + "second-tone", 10310106, K::EditSpin, std::make_shared<NumberField>(ToneSpec(kSecondTone))),
      FieldRow(p + "gap-time", 10310107, K::EditSpin, Milliseconds(kGapTime, 500, 100)),
      FieldRow(p + "first-tone-delay", 10310108, K::EditSpin, Milliseconds(kFirstToneDelay, 1000, 50)),
      FieldRow(p + "sidetone", 10306117, K::CheckBox, std::make_shared<BitField>(kEncodeFlags, 0x01)),
  };
  // Index 5 is the second-tone row, enabled only while the single-tone byte is not 0. Because the
  // rule is attached by position, reordering the rows above must move this index too.
  tab.rows[5].enabled = twoTones;
  return tab;
}

EditorTab DecodePage(int entry, FieldGrid* slots) {
  EditorTab tab{10310001 + entry, {}};
  const std::string p = "two-tone.decode-" + std::to_string(entry + 1) + ".";
  const int base = EntryBase(entry);
  // The grid row has no label id, and the grid it points to is owned by the model, not by the row.
  EditorRow grid = FieldRow(p + "slots", 0, K::Grid);
  grid.grid = slots;
  tab.rows.push_back(std::move(grid));
  static constexpr const char* kToneNames[kToneCount] = {"a-tone", "b-tone", "c-tone", "d-tone"};
  for (int tone = 0; tone < kToneCount; ++tone) {
    EditorRow row = FieldRow(p + kToneNames[tone], 10310113 + tone, K::EditSpin,
                             std::make_shared<DecodeToneField>(entry, tone));
    // A decode tone is enabled only while one of the entry's two sequences uses it, so changing a
    // sequence in the grid switches these rows on or off.
    row.enabled = [entry, tone] { return ToneUsed(entry, tone); };
    tab.rows.push_back(std::move(row));
  }
  tab.rows.push_back(FieldRow(p + "clear-to-transpond", 10309109, K::CheckBox,
                              std::make_shared<BitField>(base + kDecodeFlags, 0x01)));
  tab.rows.push_back(
      FieldRow(p + "short-decode", 10310117, K::CheckBox, std::make_shared<BitField>(base + kDecodeFlags, 0x20)));
  // This heading has no machine name; it only groups the auto-reset row in the listing.
  tab.rows.push_back(FieldRow("", 10309113, K::GroupHeading));
  tab.rows.push_back(FieldRow(p + "auto-reset-timer", 10309114, K::EditSpin,
                              std::make_shared<NumberField>(NumberSpec{.address = base + kAutoReset, .width = 2, .min = 1,
                                                                       .max = 300, .off = 0xFFFF, .zeroIsOff = true})));
  return tab;
}

std::array<std::unique_ptr<FieldGrid>, kEntryCount> MakeSlotGrids() {
  std::array<std::unique_ptr<FieldGrid>, kEntryCount> grids;
  // The grids are built before the tabs, because each decode tab keeps a raw pointer to its
  // entry's grid.
  for (int entry = 0; entry < kEntryCount; ++entry) grids[static_cast<std::size_t>(entry)] = MakeSlotGrid(entry);
  return grids;
}

std::vector<EditorTab> Tabs(const std::array<std::unique_ptr<FieldGrid>, kEntryCount>& slots) {
  std::vector<EditorTab> tabs{EncodePage()};
  for (int entry = 0; entry < kEntryCount; ++entry)
    tabs.push_back(DecodePage(entry, slots[static_cast<std::size_t>(entry)].get()));
  return tabs;
}

}  // namespace

// Delegates so that the grids exist before the base class is built from them.
TwoToneModel::TwoToneModel() : TwoToneModel(MakeSlotGrids()) {}

// The base TableEditor is initialized first and takes its pointers from slots. Moving the
// unique_ptrs into slots_ afterwards keeps those pointers valid, since the grids themselves do not
// move.
TwoToneModel::TwoToneModel(std::array<std::unique_ptr<FieldGrid>, kEntryCount> slots)
    : TableEditor(10310000, Tabs(slots)), slots_(std::move(slots)) {}

}  // namespace zrp
