// The 2-tone editor over a real default data set: typed values and steps
// with the bytes they leave and the text shown again, the period counts
// written with every decode tone, the slot grid's lists and off values, the
// enable rules, and that nothing outside the block changes.
#include "editors/two_tone_model.h"

#include <gtest/gtest.h>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "support/data_sets.h"
#include "support/machine_names.h"

namespace zrp {
namespace {

using namespace two_tone;

// Rows of the encode page (tab 0) and of a decode page (tabs 1-3).
enum EncodeRow { kFirstDur, kSecondDur, kSingleDur, kSingle, kTone1, kTone2, kGap, kDelay, kSidetone };
enum DecodeRow { kSlots, kA, kB, kC, kD, kTranspond, kShort, kAutoHeading, kAutoResetRow };
// Slot grid columns.
enum SlotColumn { kSequence = 1, kResponse, kLed, kAlertTone };

class TwoToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDataSet(0, 0);
    SetDecimalSeparator('.');
    before = Data().ImageArray();
  }
  void ExpectOnlyBlockChanged() const { test::ExpectUnchangedOutside(before, Block::TwoTone); }
  static std::uint16_t Word(int address) { return GetU16(Image() + address); }
  TwoToneModel model;
  ImageBytes before{};
};

TEST_F(TwoToneTest, TypedValuesAreClampedToRangeAndStep) {
  struct Case {
    int tab;
    int row;
    const char* typed;
    int address;
    std::uint16_t stored;
    const char* shown;
  };
  const int b2 = EntryBase(1);
  const Case cases[] = {
      {0, kFirstDur, "0.2", kFirstDuration, 500, "0.5"},
      {0, kFirstDur, "1.26", kFirstDuration, 1200, "1.2"},
      {0, kSecondDur, "9", kSecondDuration, 4000, "4.0"},
      {0, kSingleDur, "3.05", kSingleDuration, 3000, "3.0"},
      {0, kTone1, "5000", kFirstTone, 31060, "3106.0"},
      {0, kTone1, "100", kFirstTone, 2885, "288.5"},
      {0, kTone2, "1000.06", kSecondTone, 10000, "1000.0"},
      {0, kGap, "250", kGapTime, 200, "200"},
      {0, kDelay, "1020", kFirstToneDelay, 1000, "1000"},
      {0, kDelay, "75", kFirstToneDelay, 50, "50"},
      // Auto reset timer: 1-300 s, a value that reads as 0 is off.
      {2, kAutoResetRow, "301", b2 + kAutoReset, 300, "300"},
      {2, kAutoResetRow, "0", b2 + kAutoReset, 0xFFFF, "Off"},
      {2, kAutoResetRow, "12", b2 + kAutoReset, 12, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    model.StoreText(c.tab, c.row, c.typed);
    EXPECT_EQ(Word(c.address), c.stored);
    EXPECT_EQ(model.Text(c.tab, c.row), c.row == kAutoResetRow && c.stored == 0xFFFF ? Text(10300003) : c.shown);
  }
  ExpectOnlyBlockChanged();
}

TEST_F(TwoToneTest, EveryStoredDecodeToneRewritesItsPeriodCounts) {
  struct Case {
    int entry;
    DecodeRow row;
    const char* typed;  // nullptr: one step up
    std::uint16_t tone;
    std::uint16_t low;   // count at tone × 0.98
    std::uint16_t high;  // count at tone × 1.02
  };
  const Case cases[] = {
      {0, kA, "321.7", 3217, 38063, 36570},
      {1, kC, "5000", 31060, 3942, 3787},
      {2, kD, "100", 2885, 42443, 40778},
      {2, kD, nullptr, 2886, 42428, 40764},
  };
  // Make every tone editable: slot 1 A then B, slot 2 C then D.
  for (int entry = 0; entry < kEntryCount; ++entry) {
    Image()[EntryBase(entry) + kSlotCode] = '0';
    Image()[EntryBase(entry) + kSlotCode + kSlotStride] = '8';
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "step");
    const int at = EntryBase(c.entry) + kTone + kToneStride * (c.row - kA);
    PutU16(Image() + at + 2, 0);  // stale counts
    if (c.typed) model.StoreText(1 + c.entry, c.row, c.typed);
    else model.Step(1 + c.entry, c.row, +1);
    EXPECT_EQ(Word(at), c.tone);
    EXPECT_EQ(Word(at + 2), c.low);
    EXPECT_EQ(Word(at + 4), c.high);
  }
}

TEST_F(TwoToneTest, TonesAreEnabledOnlyWhileASlotUsesThem) {
  struct Case {
    std::uint8_t slot1;
    std::uint8_t slot2;
    bool a, b, c, d;
  };
  const Case cases[] = {
      {'0', kNoSequence, true, true, false, false},  // A then B
      {'2', kNoSequence, true, false, false, true},  // A then D
      {'7', '?', false, true, true, true},           // C then B, D alone
      {'9', '>', true, false, true, true},           // D then A, C alone
      {';', '=', false, true, true, true},           // D then C, B alone
      {0x12, kNoSequence, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.slot1)));
    Image()[EntryBase(0) + kSlotCode] = c.slot1;
    Image()[EntryBase(0) + kSlotCode + kSlotStride] = c.slot2;
    EXPECT_EQ(model.Enabled(1, kA), c.a);
    EXPECT_EQ(model.Enabled(1, kB), c.b);
    EXPECT_EQ(model.Enabled(1, kC), c.c);
    EXPECT_EQ(model.Enabled(1, kD), c.d);
  }
  // A disabled tone takes nothing.
  EXPECT_FALSE(model.StoreText(1, kA, "400"));
  // Single tone disables the 2nd tone of the encode page.
  EXPECT_TRUE(model.Enabled(0, kTone2));
  model.StoreValue(0, kSingle, 0);
  EXPECT_EQ(Image()[kSingleTone], 0);
  EXPECT_FALSE(model.Enabled(0, kTone2));
}

TEST_F(TwoToneTest, SlotListsLeaveOutTheOtherSlotsSequence) {
  FieldGrid& grid = model.Slots(0);
  // Defaults: slot 1 A then B, slot 2 none.
  EXPECT_EQ(grid.CellText(1, kSequence), Text(10310501));
  EXPECT_EQ(grid.CellText(2, kSequence), Text(10300001));
  const ValueList slot2 = grid.CellEntries(2, kSequence);
  ASSERT_EQ(slot2.size(), 16u);  // none and fifteen sequences
  EXPECT_EQ(slot2.front().value, kNoSequence);
  for (const ValueEntry& e : slot2) EXPECT_NE(e.value, '0');
  EXPECT_EQ(grid.StoreValue(2, kSequence, '0'), CellStore::Unchanged);  // held by slot 1
  EXPECT_EQ(Image()[EntryBase(0) + kSlotCode + kSlotStride], kNoSequence);

  // Slot 1 never offers none; its list drops slot 2's sequence.
  EXPECT_EQ(grid.StoreValue(2, kSequence, '>'), CellStore::Stored);
  const ValueList slot1 = grid.CellEntries(1, kSequence);
  ASSERT_EQ(slot1.size(), 15u);
  for (const ValueEntry& e : slot1) {
    EXPECT_NE(e.value, kNoSequence);
    EXPECT_NE(e.value, '>');
  }
  EXPECT_TRUE(model.Enabled(1, kC));
}

TEST_F(TwoToneTest, ASlotWithoutSequenceHasOnlyItsFirstColumn) {
  FieldGrid& grid = model.Slots(2);
  for (int column : {kResponse, kLed, kAlertTone}) {
    EXPECT_FALSE(grid.CellEnabled(2, column));
    EXPECT_EQ(grid.EditTarget({2, column}), (GridCell{2, kSequence}));
    EXPECT_EQ(grid.StoreText(2, column, "3"), CellStore::Unchanged);
    EXPECT_TRUE(grid.CellEnabled(1, column));
  }
  grid.StoreValue(2, kSequence, '1');
  EXPECT_TRUE(grid.CellEnabled(2, kAlertTone));
}

TEST_F(TwoToneTest, SlotCellsStoreTheirCodes) {
  FieldGrid& grid = model.Slots(1);
  const int base = EntryBase(1);
  struct Case {
    int column;
    const char* typed;  // nullptr: a list value, or a step when value is 0
    int value;
    int address;
    std::uint8_t stored;
    const char* shown;
  };
  const Case cases[] = {
      {kAlertTone, "9", 0, base + kSlotAlertTone, 8, "8"},
      {kAlertTone, "0", 0, base + kSlotAlertTone, 0xFF, "Off"},
      {kAlertTone, nullptr, +1, base + kSlotAlertTone, 1, "1"},  // off, then 1
      {kAlertTone, "8", 0, base + kSlotAlertTone, 8, "8"},
      {kAlertTone, nullptr, +1, base + kSlotAlertTone, 0xFF, "Off"},
      {kResponse, nullptr, '1', base + kSlotResponse, '1', "Automatic Reply"},
      {kLed, nullptr, '1', base + kSlotLed, '1', "On"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    if (c.typed) grid.StoreText(1, c.column, c.typed);
    else if (c.column == kAlertTone) grid.StepCell(1, c.column, c.value);
    else grid.StoreValue(1, c.column, c.value);
    EXPECT_EQ(Image()[c.address], c.stored);
    const std::string shown = c.stored == 0xFF ? Text(10300003)
                              : c.column == kResponse ? Text(10309504)
                              : c.column == kLed      ? Text(10309508)
                                                      : c.shown;
    EXPECT_EQ(grid.CellText(1, c.column), shown);
  }
  ExpectOnlyBlockChanged();
}

TEST_F(TwoToneTest, FlagsLeaveTheOtherBits) {
  const int flags = EntryBase(0) + kDecodeFlags;
  Image()[flags] = 0xFF;
  model.StoreChecked(1, kTranspond, true);
  model.StoreChecked(1, kShort, true);
  EXPECT_EQ(Image()[flags], 0xDE);
  model.StoreChecked(0, kSidetone, false);
  EXPECT_EQ(Image()[kEncodeFlags] & 0x01, 0x01);
}

TEST_F(TwoToneTest, StoredValuesOutOfRangeShowEmptyAndStay) {
  PutU16(Image() + kFirstTone, 100);
  Image()[EntryBase(0) + kSlotCode] = 0x20;
  Image()[EntryBase(0) + kSlotAlertTone] = 9;
  EXPECT_EQ(model.Text(0, kTone1), "");
  EXPECT_EQ(model.Slots(0).CellText(1, kSequence), "");
  EXPECT_EQ(model.Slots(0).CellText(1, kAlertTone), "");
  EXPECT_EQ(Word(kFirstTone), 100);
  EXPECT_EQ(Image()[EntryBase(0) + kSlotCode], 0x20);
}

TEST_F(TwoToneTest, EveryRowAndColumnHasAMachineName) { test::ExpectMachineNames(model, "two-tone"); }

}  // namespace
}  // namespace zrp
