// The key assignment editor on real data sets: what each store does to the
// five bytes of a key record, the function lists under the model rules, the
// hold time's clamping and spin cycle, the emergency key, and Left/Right
// movement over the editable cells.
#include "editors/key_assignment_model.h"

#include <gtest/gtest.h>

#include <array>

#include "core/dataset.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/switches.h"
#include "editors/channel_info_model.h"
#include "editors/store_fixture.h"
#include "support/machine_names.h"

namespace zrp {
namespace {

using Bytes = std::array<std::uint8_t, 5>;
constexpr std::uint8_t N = 0xFF;  // none

// Grid rows: AUX (record 2), Side 1 (record 0), Side 2 (record 1).
constexpr int kAuxRow = 1;
constexpr int kSide1Row = 2;
constexpr int kSide2Row = 3;
constexpr int P = kKeyPressColumn;
constexpr int H = kKeyHoldColumn;
constexpr int T = kKeyTimeColumn;

// Builds a five-byte key record: three function bytes, then the hold time in milliseconds with the
// low byte first. Ms(N, N, N, 1000) ends in 0xE8, 0x03.
Bytes Ms(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint16_t ms) {
  return {b0, b1, b2, static_cast<std::uint8_t>(ms & 0xFF), static_cast<std::uint8_t>(ms >> 8)};
}

class KeyAssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override { UseModel(test::kVhfK); }
  // Switches() is state shared by every test. Resetting it keeps a multi-zone setting from one
  // test from reaching the next.
  void TearDown() override { Switches() = {}; }

  // Shadows test::UseModel so the option flags are written again after each model switch,
  // including the switches made inside case loops.
  void UseModel(int model, std::uint8_t variant = kVariantPlain) {
    test::UseModel(model, variant);
    // Hold functions in use, AUX not the emergency key.
    Image()[keys::kOptionFlags] = 0xFE;
  }
  // Returns a copy, so a comparison sees the bytes as they were at the call.
  static Bytes Record(int k) {
    Bytes b{};
    std::copy_n(keys::Record(Image(), k), 5, b.begin());
    return b;
  }
  static void SetRecord(int k, const Bytes& b) { std::copy(b.begin(), b.end(), keys::Record(Image(), k)); }
  // Keeps only the function codes of a list, so a test can count how often a code is offered.
  static std::vector<int> Codes(const ValueList& list) {
    std::vector<int> codes;
    for (const ValueEntry& e : list) codes.push_back(e.value);
    return codes;
  }

  test::ScriptedPrompt prompt;
  KeyAssignmentModel editor;
  // Bound to the editor's own grid, so grid stores and the editor's check boxes work on the same
  // records.
  KeyGridModel& grid = editor.Keys();
};

TEST_F(KeyAssignmentTest, StoresKeepWhereThePressFunctionLives) {
  struct Case {
    const char* what;
    Bytes before;
    int column;
    int code;
    Bytes after;
    int pressId;  // texts shown afterwards
    int holdId;
    const char* time;
  };
  // The cases show the layout. With no hold, the press sits in byte 0; a hold goes in byte 1, and
  // a press that has a hold moves to byte 2, as with scrambler 83 and its hold 84. Every stored
  // change here also rewrites the time: 3000 ms for the 83/84 pair and 1000 ms otherwise.
  const Case cases[] = {
      {"paired press sets its hold and moves to byte 2", Ms(N, N, N, 1000), P, 83, Ms(N, 84, 83, 3000), 10307528,
       10307529, "3.0"},
      {"another hold moves the press to byte 2", Ms(40, N, N, 2000), H, 42, Ms(N, 42, 40, 1000), 10307510, 10307511,
       "1.0"},
      {"no hold moves it back", Ms(N, 42, 40, 1000), H, 255, Ms(40, N, N, 1000), 10307510, 10307501, "1.0"},
      {"a new press clears a hold that is not its companion", Ms(N, 42, 40, 2500), P, 37, Ms(37, N, N, 1000), 10307509,
       10307501, "1.0"},
      {"none clears the key", Ms(N, 84, 83, 3000), P, 255, Ms(N, N, N, 1000), 10307501, 10307501, "1.0"},
      {"a hold offered only with its press is refused", Ms(40, N, N, 2000), H, 84, Ms(40, N, N, 2000), 10307510,
       10307501, "2.0"},
      {"a function of another variant is refused", Ms(N, N, N, 1000), P, 8, Ms(N, N, N, 1000), 10307501, 10307501,
       "1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord(0, c.before);
    const CellStore r = grid.StoreValue(kSide1Row, c.column, c.code);
    // A refused code leaves the record equal to its starting bytes, so the expected result is
    // derived from the bytes instead of listed per case.
    EXPECT_EQ(r, c.before == c.after ? CellStore::Unchanged : CellStore::Stored);
    EXPECT_EQ(Record(0), c.after);
    EXPECT_EQ(grid.CellText(kSide1Row, P), Text(c.pressId));
    EXPECT_EQ(grid.CellText(kSide1Row, H), Text(c.holdId));
    EXPECT_EQ(grid.CellText(kSide1Row, T), c.time);
  }
}

TEST_F(KeyAssignmentTest, ZoneKeysPairWithTheirContinuousHoldInMultiZoneMode) {
  EXPECT_EQ(grid.StoreValue(kSide2Row, P, 74), CellStore::Unchanged);  // needs multi-zone mode
  Switches().multiZone = true;
  EXPECT_EQ(grid.StoreValue(kSide2Row, P, 74), CellStore::Stored);
  // Zone up 74 brings its continuous hold 75 with it and stays in byte 0, unlike the 83/84 pair.
  EXPECT_EQ(Record(1), Ms(74, 75, N, 1000));
  // The press stays in byte 0 under its companion; another hold moves it.
  EXPECT_EQ(grid.StoreValue(kSide2Row, H, 42), CellStore::Stored);
  EXPECT_EQ(Record(1), Ms(N, 42, 74, 1000));
}

TEST_F(KeyAssignmentTest, AFunctionCodeTheListDoesNotKnowShowsEmptyAndStays) {
  // 0x99 is no listed function and 7000 ms lies above 5.0 s. Both cells show empty, and reading
  // them writes nothing back.
  SetRecord(1, Ms(0x99, N, N, 7000));
  EXPECT_EQ(grid.CellText(kSide2Row, P), "");
  EXPECT_EQ(grid.CellText(kSide2Row, T), "");  // outside 0.1-5.0 s
  EXPECT_EQ(Record(1), Ms(0x99, N, N, 7000));
}

TEST_F(KeyAssignmentTest, TypedHoldTimesAreClampedAndCutToTenths) {
  struct Case {
    bool emergencyHold;
    const char* typed;
    std::uint16_t ms;
    std::string shown;
  };
  // Plain hold times clamp to 0.1-5.0 s and drop the hundredths: 7.25 gives 5000, 2.99 gives 2900
  // rather than 3000, and 0 gives 100. With AUX as the emergency key, 0 or empty stores 0xFFFF,
  // which shows as a fixed text instead of a time.
  const Case cases[] = {
      {false, "7.25", 5000, "5.0"}, {false, "0.37", 300, "0.3"},         {false, "2.99", 2900, "2.9"},
      {false, "0", 100, "0.1"},     {true, "0", 0xFFFF, Text(10300008)}, {true, "", 0xFFFF, Text(10300008)},
      {true, "1.5", 1500, "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StoreEmergencyKey(c.emergencyHold);
    // The time is reset to 2000 ms before each store, so no case inherits the previous case's
    // result.
    PutU16(keys::Record(Image(), 2) + keys::kHoldTime, 2000);
    grid.StoreText(kAuxRow, T, c.typed);
    EXPECT_EQ(GetU16(keys::Record(Image(), 2) + keys::kHoldTime), c.ms);
    EXPECT_EQ(grid.CellText(kAuxRow, T), c.shown);
  }
}

TEST_F(KeyAssignmentTest, HoldTimeSpinsWrapAndPassImmediateOnlyForTheEmergencyHold) {
  auto time = [] { return GetU16(keys::Record(Image(), 2) + keys::kHoldTime); };
  auto put = [](std::uint16_t ms) { PutU16(keys::Record(Image(), 2) + keys::kHoldTime, ms); };
  put(5000);
  // Plain holds wrap in 100 ms steps: one step above 5000 gives 100, and one step below 100 gives
  // 5000.
  grid.StepCell(kAuxRow, T, +1);
  EXPECT_EQ(time(), 100);
  grid.StepCell(kAuxRow, T, -1);
  EXPECT_EQ(time(), 5000);

  StoreEmergencyKey(true);
  put(5000);
  // For the emergency hold, 0xFFFF joins the cycle between the ends. Going up, 5000 becomes
  // 0xFFFF, then 100, then 200; going down, 100 becomes 0xFFFF, then 5000, then 4900.
  const std::uint16_t up[] = {0xFFFF, 100, 200};
  for (std::uint16_t expected : up) {
    grid.StepCell(kAuxRow, T, +1);
    EXPECT_EQ(time(), expected);
  }
  put(100);
  const std::uint16_t down[] = {0xFFFF, 5000, 4900};
  for (std::uint16_t expected : down) {
    grid.StepCell(kAuxRow, T, -1);
    EXPECT_EQ(time(), expected);
  }
}

TEST_F(KeyAssignmentTest, TheEmergencyKeyBoxRewritesTheAuxKeyAndLeavesOtherFlags) {
  Image()[keys::kOptionFlags] = 0xF6;  // bit 1 set: not the emergency key
  SetRecord(2, Ms(40, N, N, 2500));
  ASSERT_TRUE(editor.StoreChecked(0, KeyAssignmentModel::kEmergencyRow, true));
  // Ticking the box clears bit 1 only, turning 0xF6 into 0xF4. It rewrites record 2 to hold
  // function 31 at 1000 ms, dropping press 40 and its 2500 ms.
  EXPECT_EQ(Image()[keys::kOptionFlags], 0xF4);
  EXPECT_EQ(Record(2), Ms(N, 31, N, 1000));
  EXPECT_EQ(editor.Value(0, KeyAssignmentModel::kEmergencyRow), 1);
  // The AUX row offers its time cell only; 31 is never offered elsewhere.
  EXPECT_EQ(grid.EditorOf(kAuxRow, P), CellEditor::None);
  EXPECT_EQ(grid.EditorOf(kAuxRow, H), CellEditor::None);
  EXPECT_EQ(grid.EditTarget({kAuxRow, P}), (GridCell{kAuxRow, T}));
  EXPECT_EQ(grid.EditorOf(kAuxRow, T), CellEditor::EditSpin);
  // Function 31 is allowed only as the hold of record 2, and only while AUX is the emergency key,
  // as the check after unticking shows.
  EXPECT_TRUE(KeyFunctionAllowed(2, H, 31));
  EXPECT_FALSE(KeyFunctionAllowed(2, P, 31));
  EXPECT_FALSE(KeyFunctionAllowed(0, H, 31));

  ASSERT_TRUE(editor.StoreChecked(0, KeyAssignmentModel::kEmergencyRow, false));
  // Unticking sets bit 1 again and empties the AUX record instead of bringing back press 40.
  EXPECT_EQ(Image()[keys::kOptionFlags], 0xF6);
  EXPECT_EQ(Record(2), Ms(N, N, N, 1000));
  EXPECT_FALSE(KeyFunctionAllowed(2, H, 31));

  // The Hold box stores bit 0 alone.
  ASSERT_TRUE(editor.StoreChecked(0, KeyAssignmentModel::kHoldRow, false));
  // A set bit 0 means hold functions are off, so unticking Hold turns 0xF6 into 0xF7.
  EXPECT_EQ(Image()[keys::kOptionFlags], 0xF7);
}

TEST_F(KeyAssignmentTest, FunctionsAreOfferedUnderTheModelRules) {
  struct Case {
    const char* what;
    int model;
    std::uint8_t variant;
    bool multiZone;
    std::uint8_t zoneType;
    Bytes side1;  // record 0
    int column;
    std::uint8_t code;
    bool offered;
  };
  const Bytes none = Ms(N, N, N, 1000);
  const Case cases[] = {
      {"autodial, market K", test::kVhfK, kVariantPlain, false, '1', none, P, 0, true},
      {"autodial, market code 3", test::kVhfE, kVariantPlain, false, '1', none, P, 0, false},
      {"autodial, market code 4", 6, kVariantPlain, false, '1', none, P, 0, false},
      {"autodial, variant 2", test::kVhfK, kVariant2, false, '1', none, P, 0, false},
      {"call alert, variant 2", test::kVhfK, kVariant2, false, '1', none, H, 1, false},
      {"selective call, variant 2", test::kVhfK, kVariant2, false, '1', none, P, 8, true},
      {"selective call, other variants", test::kVhfK, kVariant0, false, '1', none, P, 8, false},
      {"monitor momentary on hold", test::kVhfK, kVariantPlain, false, '1', none, H, 43, false},
      {"fleet/ID select, variant 0", test::kVhfK, kVariant0, false, '1', none, P, 46, false},
      {"fleet/ID select, variant 2", test::kVhfK, kVariant2, false, '1', none, P, 46, false},
      {"status message 2, plain variant", test::kVhfK, kVariantPlain, false, '1', none, H, 65, true},
      {"scan, voting zone", test::kVhfK, kVariantPlain, false, '2', none, P, 51, false},
      {"scan delete/add, priority zone", test::kVhfK, kVariantPlain, false, '1', none, P, 52, true},
      {"GPS report, variant 0", test::kVhfK, kVariant0, false, '1', none, P, 59, false},
      {"zone up without multi-zone mode", test::kVhfK, kVariantPlain, false, '1', none, P, 74, false},
      {"zone up (continuous) with zone up pressed", test::kVhfK, kVariantPlain, true, '1', Ms(74, 75, N, 1000), H, 75,
       true},
      {"zone up (continuous) with another press", test::kVhfK, kVariantPlain, true, '1', Ms(76, 77, N, 1000), H, 75,
       false},
      {"scrambler code select with scrambler pressed", test::kVhfK, kVariantPlain, false, '1', Ms(N, 84, 83, 3000), H,
       84, true},
      {"scrambler code select as a press", test::kVhfK, kVariantPlain, false, '1', none, P, 84, false},
      {"wide/narrow: codes above 86 always", test::kVhfK, kVariant2, false, '3', none, H, 87, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets model, variant, the multi-zone switch, the default zone type and Side 1's
    // record before asking whether the code is allowed.
    UseModel(c.model, c.variant);
    Switches().multiZone = c.multiZone;
    Channels().SetDefaultZoneType(c.zoneType);
    SetRecord(0, c.side1);
    EXPECT_EQ(KeyFunctionAllowed(0, c.column, c.code), c.offered);
    const auto codes = Codes(grid.CellEntries(kSide1Row, c.column));
    // Counting rather than searching also catches a code offered twice, and it checks that the
    // list agrees with KeyFunctionAllowed.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), c.code), c.offered ? 1 : 0);
  }
}

TEST_F(KeyAssignmentTest, CellsThatCannotChangeAreDisabledOrGreyed) {
  SetRecord(0, Ms(43, N, N, 1000));  // monitor momentary: no hold
  EXPECT_EQ(grid.EditorOf(kSide1Row, H), CellEditor::None);
  EXPECT_TRUE(grid.CellGreyed(kSide1Row, H));
  EXPECT_TRUE(grid.CellEnabled(kSide1Row, P));
  EXPECT_FALSE(grid.CellGreyed(kSide1Row, T));
  // Hold functions off: hold and time cells greyed, still editable.
  Image()[keys::kOptionFlags] = 0xFF;
  SetRecord(1, Ms(N, N, N, 1000));
  EXPECT_TRUE(grid.CellGreyed(kSide2Row, H));
  EXPECT_TRUE(grid.CellGreyed(kSide2Row, T));
  // Greying only changes the look: with hold functions off, the hold cell still opens a list
  // editor.
  EXPECT_EQ(grid.EditorOf(kSide2Row, H), CellEditor::List);
  // The emergency hold disables the press cell; its time is not greyed.
  StoreEmergencyKey(true);
  // The emergency key's press cell is disabled outright, while its time stays editable and is not
  // greyed.
  EXPECT_FALSE(grid.CellEnabled(kAuxRow, P));
  EXPECT_FALSE(grid.CellGreyed(kAuxRow, T));
}

TEST_F(KeyAssignmentTest, DeleteStoresNoneOnFunctionCells) {
  SetRecord(0, Ms(N, 42, 40, 1000));
  // Clearing the hold moves the press back from byte 2 to byte 0, the same as storing no hold.
  EXPECT_TRUE(grid.ClearRows(kSide1Row, kSide1Row, H));
  EXPECT_EQ(Record(0), Ms(40, N, N, 1000));
  EXPECT_TRUE(grid.ClearRows(kSide1Row, kSide1Row, P));
  EXPECT_EQ(Record(0), Ms(N, N, N, 1000));
  // The time cell has no "none" value, so Delete opens its editor, while a function cell is
  // cleared without one.
  EXPECT_TRUE(grid.ClearOpensEditorAt({kSide1Row, T}));
  EXPECT_FALSE(grid.ClearOpensEditorAt({kSide1Row, P}));
}

TEST_F(KeyAssignmentTest, LeftAndRightSkipCellsThatCannotChange) {
  struct Case {
    const char* what;
    std::uint8_t flags;
    Bytes side1;
    GridCell from;
    int direction;
    GridCell to;
  };
  const Bytes none = Ms(N, N, N, 1000);
  const Bytes noHold = Ms(43, N, N, 1000);
  // Cells with no editor are passed over. Press 43 can take no hold, so Right goes on to the time.
  // With holds off (0xFF), Right from a press reaches the next row's press. With AUX as the
  // emergency key (0xFC), its press and hold are skipped.
  const Case cases[] = {
      {"on along the row", 0xFE, none, {kAuxRow, P}, +1, {kAuxRow, H}},
      {"past the row's end", 0xFE, none, {kAuxRow, T}, +1, {kSide1Row, P}},
      {"back to the row before", 0xFE, none, {kSide1Row, P}, -1, {kAuxRow, T}},
      {"the first cell stays", 0xFE, none, {kAuxRow, P}, -1, {kAuxRow, P}},
      {"the last cell stays", 0xFE, none, {kSide2Row, T}, +1, {kSide2Row, T}},
      {"a hold that cannot change is skipped", 0xFE, noHold, {kSide1Row, P}, +1, {kSide1Row, T}},
      {"without holds a press goes to the next row", 0xFF, none, {kSide1Row, P}, +1, {kSide2Row, P}},
      {"the emergency key's row goes to its time", 0xFC, none, {kAuxRow, P}, +1, {kAuxRow, T}},
      {"and Left stops there", 0xFC, none, {kAuxRow, T}, -1, {kAuxRow, T}},
      {"from below to the emergency key's time", 0xFC, none, {kSide1Row, P}, -1, {kAuxRow, T}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image()[keys::kOptionFlags] = 0xFF;
    // A clear bit 1 in the case's flags means AUX is the emergency key, so StoreEmergencyKey is
    // called to match. The flags are then written exactly, overriding any bits it changed.
    StoreEmergencyKey((c.flags & 0x02) == 0);
    Image()[keys::kOptionFlags] = c.flags;
    SetRecord(0, c.side1);
    EXPECT_EQ(grid.CellLeftRight(c.from, c.direction), c.to);
  }
}

TEST_F(KeyAssignmentTest, AVotingZoneTypeTakesTheScanKeysOffTheGrid) {
  // Code 51 is offered as scan, which the voting zone type '2' does not allow.
  SetRecord(1, Ms(51, N, N, 1000));
  ASSERT_EQ(grid.CellText(kSide2Row, P), Text(10307515));
  ChannelInfoModel channels;
  // The Yes answer confirms the zone type change, which then empties the Side 2 record that held
  // scan.
  prompt.answers.push_back(Answer::Yes);
  ASSERT_TRUE(channels.SetZoneType('2'));
  EXPECT_EQ(Record(1), Ms(N, N, N, 1000));
  EXPECT_EQ(grid.CellText(kSide2Row, P), Text(10307501));
  const auto codes = Codes(grid.CellEntries(kSide2Row, P));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 51), 0);
}

TEST_F(KeyAssignmentTest, AChangeToVariant0TakesItsFunctionsOffTheKeys) {
  ASSERT_EQ(grid.StoreValue(kSide1Row, P, 59), CellStore::Stored);
  ASSERT_EQ(grid.StoreValue(kSide2Row, P, 40), CellStore::Stored);
  ASSERT_EQ(grid.StoreValue(kSide2Row, H, 64), CellStore::Stored);
  ModelSelection s = CurrentSelection();
  s.variant = kVariant0;
  // The change removes functions that variant 0 does not offer. GPS report 59 empties record 0,
  // and dropping hold 64 puts press 40 back in byte 0 of record 1.
  ApplyModelChangeMask(s, WorkOutModelChange(s).mask);
  ASSERT_TRUE(ModelView().IsVariant0());
  EXPECT_EQ(Record(0), Ms(N, N, N, 1000));
  EXPECT_EQ(Record(1), Ms(40, N, N, 1000));  // the press function stays
  EXPECT_EQ(grid.CellText(kSide1Row, P), Text(10307501));
  EXPECT_EQ(grid.CellText(kSide2Row, H), Text(10307501));
}

TEST_F(KeyAssignmentTest, CellsAreFoundByTheirKeyRecords) {
  struct Case {
    const char* name;
    GridCell cell;
  };
  // Names number the keys by record from p1, so p3 is record 2, the AUX row at the top of the
  // grid.
  const Case cases[] = {{"key-assignment.keys.p1.press", {kSide1Row, P}},
                        {"key-assignment.keys.p2.hold", {kSide2Row, H}},
                        {"key-assignment.keys.p3.hold-time", {kAuxRow, T}}};
  for (const Case& c : cases) {
    const auto found = FindCellByName(editor, c.name);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->cell, c.cell) << c.name;
  }
}

TEST_F(KeyAssignmentTest, EverySettingHasItsOwnMachineName) { test::ExpectMachineNames(editor, "key-assignment"); }

}  // namespace
}  // namespace zrp
