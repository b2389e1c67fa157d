// The UnitRelay editor on real data sets: fleet and ID offsets and
// clamping, the pair rules (with and without "all"), the blocks whose ends
// follow each other, the fleet/ID list commands with the channels that
// refer to its entries, and the pages and rows each variant uses.
#include "editors/unit_relay_model.h"

#include <gtest/gtest.h>

#include "core/language.h"
#include "editors/fleet_list.h"
#include "support/machine_names.h"
#include "editors/store_fixture.h"

namespace zrp {
namespace {

using U = UnitRelayModel;
// Image address of the data channel mode byte; Use writes '1' there, and the pages test writes '0'
// to show which rows depend on it.
constexpr int kDataChannelMode = 0x1BA;
constexpr int kPttIdListInUse = 0x1A4;  // optional features: channels may send list entries

// Each test starts from the plain variant of the VHF K model with UnitRelay selected as the data
// channel mode, and drives the editor by page number rather than by tab.
class UnitRelayTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kVariantPlain); }
  // Use can be called again in a test: it reselects the model, writes the data channel mode, then
  // builds a new editor, so the editor is always created after the image holds the selected
  // variant.
  void Use(std::uint8_t variant) {
    test::UseModel(test::kVhfK, variant);
    Image()[kDataChannelMode] = '1';  // UnitRelay selected
    editor = std::make_unique<UnitRelayModel>();
  }
  // Pages and tabs differ because a variant can drop pages; in variant 2 the pages are 1, 3 and 6,
  // and page 4 maps to -1.
  int Tab(int page) const { return editor->TabOfPage(page); }
  bool Store(int page, int row, const char* text) { return editor->StoreText(Tab(page), row, text); }
  std::string Shown(int page, int row) const { return editor->Text(Tab(page), row); }
  // Reads a 16-bit field of the image with GetU16, for fields two bytes wide.
  static std::uint16_t Word(int address) { return GetU16(Image() + address); }

  test::ScriptedPrompt prompt;
  std::unique_ptr<UnitRelayModel> editor;
};

// Each case types a text, then checks the raw stored value and the text shown back. Fleets are
// stored minus 99 and IDs minus 999, both clamped: fleet "350" is clamped to 349 and stored as
// 250, while ID "6000" is clamped to 4999 and stored as 4000. A busy wait of "0.2" is raised to
// 500 ms. "12.37" keeps only tenths, as 12300. An auto reset timer of "0" is stored as 0xFFFF and
// shown as off.
TEST_F(UnitRelayTest, NumbersAreStoredWithTheirOffsetsAndClamped) {
  struct Case {
    int page;
    int row;
    const char* typed;
    int address;
    int width;
    int stored;
    std::string shown;
  };
  const Case cases[] = {
      {1, U::kOwnFleet, "350", 0x500, 1, 250, "349"},
      {1, U::kOwnFleet, "99", 0x500, 1, 1, "100"},
      {1, U::kOwnFleet, "0", 0x500, 1, 1, "100"},  // no "all" here
      {1, U::kOwnId, "1000", 0x501, 2, 1, "1000"},
      {1, U::kOwnId, "6000", 0x501, 2, 4000, "4999"},
      {2, U::kAutoResetTimer, "301", 0x508, 2, 300, "300"},
      {2, U::kAutoResetTimer, "0", 0x508, 2, 0xFFFF, Text(10300003)},
      {2, U::kAlertPaging, "9", 0x50C, 1, 8, "8"},
      {3, U::kBusyWait, "0.2", 0x532, 2, 500, "0.5"},
      {3, U::kMaxAckWait, "12.37", 0x534, 2, 12300, "12.3"},
      {3, U::kTransmitDelay, "99", 0x538, 2, 25000, "25.0"},
      {3, U::kModulationDelay, "6001", 0x53A, 2, 6000, "6000"},
      {5, U::kTargetFleet, "0", 0x53C, 1, 0, Text(kAllTextId)},
      {5, U::kTargetId, "1500", 0x53D, 2, 501, "1500"},
      {5, U::kStatusMessage1, "5", 0x527, 1, 10, "10"},
      {5, U::kStatusMessage1, "", 0x527, 1, 0xFF, ""},
      {6, U::kBaseId, "4999", 0x541, 2, 4000, "4999"},
      {6, U::kNumberOfTimes, "61", 0x544, 1, 60, "60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Store(c.page, c.row, c.typed);
    // The width picks a 16-bit word read or a single byte read at the case's address.
    EXPECT_EQ(c.width == 2 ? Word(c.address) : Image()[c.address], c.stored);
    EXPECT_EQ(Shown(c.page, c.row), c.shown);
  }
  // Text without a number stores nothing.
  EXPECT_FALSE(Store(1, U::kOwnFleet, "x"));
  EXPECT_EQ(Shown(1, U::kOwnFleet), "100");
}

// Typing one half of a fleet/ID pair into an unset pair fills the other half. Own and base pairs
// take the lowest number: typing fleet 120 stores 21 and ID 1 (1000). Target pairs take "all",
// which is stored as 0.
TEST_F(UnitRelayTest, PairsFillTheirOtherHalf) {
  struct Case {
    const char* what;
    int page;
    int row;
    const char* typed;
    int fleet;  // stored afterwards
    int id;
  };
  const Case cases[] = {
      {"own fleet sets the ID to 1000", 1, U::kOwnFleet, "120", 21, 1},
      {"own ID sets the fleet to 100", 1, U::kOwnId, "2000", 1, 1001},
      {"base fleet sets the ID to 1000", 6, U::kBaseFleet, "300", 201, 1},
      {"target fleet makes the ID all", 5, U::kTargetFleet, "120", 21, 0},
      {"target ID makes the fleet all", 5, U::kTargetId, "2000", 0, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fleet byte sits at 0x500 on page 1, 0x53C on page 5 and 0x540 on page 6, and its ID word
    // starts one byte later.
    const int fleetAt = c.page == 1 ? 0x500 : c.page == 5 ? 0x53C : 0x540;
    // Both halves are set to unset (0xFF and 0xFFFF) before each case, so the fill rule is what
    // writes the other half.
    Image()[fleetAt] = 0xFF;
    PutU16(Image() + fleetAt + 1, 0xFFFF);
    ASSERT_TRUE(Store(c.page, c.row, c.typed));
    EXPECT_EQ(Image()[fleetAt], c.fleet);
    EXPECT_EQ(Word(fleetAt + 1), c.id);
    // An empty text clears both halves.
    ASSERT_TRUE(Store(c.page, c.row, ""));
    EXPECT_EQ(Image()[fleetAt], 0xFF);
    EXPECT_EQ(Word(fleetAt + 1), 0xFFFF);
  }
}

// Stepping a field that accepts "all" cycles through 100 … 349, then all, then back to 100. From
// unset, +1 gives all, and the paired ID follows. From 100, two -1 steps pass through all to 349.
// From 349, +1 returns to all.
TEST_F(UnitRelayTest, WildcardFieldsSpinThroughAll) {
  const int tab = Tab(5);
  Image()[0x53C] = 0xFF;
  PutU16(Image() + 0x53D, 0xFFFF);
  editor->Step(tab, U::kTargetFleet, +1);  // not set: all
  EXPECT_EQ(Image()[0x53C], 0);
  EXPECT_EQ(Word(0x53D), 0);  // the ID follows as all
  editor->Step(tab, U::kTargetFleet, +1);
  EXPECT_EQ(Shown(5, U::kTargetFleet), "100");
  editor->Step(tab, U::kTargetFleet, -1);
  editor->Step(tab, U::kTargetFleet, -1);
  EXPECT_EQ(Shown(5, U::kTargetFleet), "349");
  editor->Step(tab, U::kTargetFleet, +1);
  EXPECT_EQ(Shown(5, U::kTargetFleet), Text(kAllTextId));
  // Without "all" the cycle wraps from the highest number to the lowest.
  Image()[0x500] = 250;
  editor->Step(Tab(1), U::kOwnFleet, +1);
  EXPECT_EQ(Image()[0x500], 1);
  // The auto reset timer passes through off.
  PutU16(Image() + 0x508, 300);
  editor->Step(Tab(2), U::kAutoResetTimer, +1);
  EXPECT_EQ(Word(0x508), 0xFFFF);
  editor->Step(Tab(2), U::kAutoResetTimer, +1);
  EXPECT_EQ(Word(0x508), 1);
}

// Block ends keep first ≤ last by moving the other end. Typing last 2500 with no first stores
// first as 1 (1000) and last as 1501 (2500 − 999). Raising the first to 3000 past that last leaves
// the last showing 4999, and a last of 2000 typed below the first is raised to 3000.
TEST_F(UnitRelayTest, BlockEndsFollowEachOther) {
  // Unit ID Encode Block.
  ASSERT_TRUE(Store(1, U::kEncodeLast, "2500"));
  EXPECT_EQ(Word(0x503), 1);  // the first ID was not set: 1000
  EXPECT_EQ(Word(0x505), 1501);
  ASSERT_TRUE(Store(1, U::kEncodeFirst, "3000"));
  EXPECT_EQ(Word(0x503), 2001);
  EXPECT_EQ(Shown(1, U::kEncodeLast), "4999");
  Store(1, U::kEncodeLast, "2000");  // not below the first
  EXPECT_EQ(Shown(1, U::kEncodeLast), "3000");
  // Clearing the first clears the whole block. A first typed afterwards leaves the last showing
  // 4999.
  ASSERT_TRUE(Store(1, U::kEncodeFirst, ""));
  EXPECT_EQ(Word(0x503), 0xFFFF);
  EXPECT_EQ(Word(0x505), 0xFFFF);
  Store(1, U::kEncodeFirst, "1200");
  EXPECT_EQ(Shown(1, U::kEncodeLast), "4999");

  // GPS Report Status Number Block, in use with the Status box ticked.
  ASSERT_TRUE(editor->StoreChecked(Tab(6), U::kCombinationStatus, true));
  Image()[0x545] = 10;
  Image()[0x546] = 40;
  // First 50 above last 40 drags the last up to 50. The following last 20 below first 50 drags the
  // first down to 20.
  ASSERT_TRUE(Store(6, U::kStatusBlockFirst, "50"));
  EXPECT_EQ(Image()[0x545], 50);
  EXPECT_EQ(Image()[0x546], 50);
  ASSERT_TRUE(Store(6, U::kStatusBlockLast, "20"));
  EXPECT_EQ(Image()[0x545], 20);
  EXPECT_EQ(Image()[0x546], 20);
  // The first number steps only up to the last.
  editor->Step(Tab(6), U::kStatusBlockFirst, +1);
  EXPECT_EQ(Image()[0x545], 10);

  // GPS Time Mark below the interval.
  PutU16(Image() + 0x548, 150);
  PutU16(Image() + 0x54A, 180);
  ASSERT_TRUE(Store(6, U::kInterval, "100"));
  EXPECT_EQ(Word(0x548), 99);
  Store(6, U::kTimeMark, "500");
  EXPECT_EQ(Word(0x548), 99);
}

// "Al" counts as "all" for a fleet cell: it stores 0 at 0x550, and the unset ID of that entry then
// also shows all. An ID typed into an entry with no fleet makes that fleet show all. Text with no
// number leaves the cell Unchanged.
TEST_F(UnitRelayTest, TheFleetIdListTakesAllAndCommandsWorkOnEntries) {
  FleetIdListGrid& list = editor->FleetIdList();
  EXPECT_EQ(list.StoreText(1, 1, "Al"), CellStore::Stored);
  EXPECT_EQ(Image()[0x550], 0);
  EXPECT_EQ(list.CellText(1, 1), Text(kAllTextId));
  EXPECT_EQ(list.CellText(1, 2), Text(kAllTextId));
  EXPECT_EQ(list.StoreText(2, 2, "4321"), CellStore::Stored);
  EXPECT_EQ(list.CellText(2, 1), Text(kAllTextId));
  EXPECT_EQ(list.StoreText(2, 1, "150"), CellStore::Stored);
  EXPECT_EQ(list.StoreText(2, 1, "nothing"), CellStore::Unchanged);
  EXPECT_EQ(list.CellText(2, 1), "150");

  // Copy entries 1-2, paste from entry 7: entry 8 takes the second, and
  // nothing is written past the list.
  const std::uint8_t after[4] = {0x12, 0x34, 0x56, 0x78};
  std::copy(std::begin(after), std::end(after), Image() + 0x570);
  list.CopyRows(1, 2);
  ASSERT_TRUE(list.CanPaste());
  // Pasting two copied rows at entry 8 has room for only the first, which is all/all.
  EXPECT_TRUE(list.PasteRows(8, 8));
  EXPECT_EQ(list.CellText(8, 1), Text(kAllTextId));
  // Pasting at entry 7 puts the first copied row in 7 and the second (150/4321) in 8.
  EXPECT_TRUE(list.PasteRows(7, 7));
  EXPECT_EQ(list.CellText(8, 1), "150");
  EXPECT_EQ(list.CellText(8, 2), "4321");
  EXPECT_TRUE(std::equal(std::begin(after), std::end(after), Image() + 0x570));

  // After rows 1–2 are deleted, the first eight list bytes all read 0xFF, and entry 0 no longer
  // exists.
  EXPECT_TRUE(list.DeleteRows(1, 2));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Image()[0x550 + i], 0xFF);
  EXPECT_FALSE(FleetListEntryExists(0));
  // The clear-list button empties the remaining entries, so entry 6, filled by the paste, is gone
  // too.
  EXPECT_TRUE(editor->Press(Tab(4), U::kClearListButton));
  EXPECT_FALSE(FleetListEntryExists(6));
}

TEST_F(UnitRelayTest, DeletingAnEntryAChannelRefersToUpdatesTheChannel) {
  // The existing comment on kPttIdListInUse says channels may send list entries only with this
  // feature on; it is set before a channel is made to point at entry 3.
  Image()[kPttIdListInUse] = '1';
  // The channel is given a receive frequency before its PTT ID field is set. Each channel call
  // returns 1 here.
  ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldReceive, "150", false), 1);
  ASSERT_EQ(editor->FleetIdList().StoreText(3, 1, "200"), CellStore::Stored);
  ASSERT_EQ(Channels().SetListValue(0, 0, kFieldPttId, '3' + 256 * 3), 1);
  ASSERT_EQ(Channels().FieldValue(0, 0, kFieldPttId), '3' + 256 * 3);

  // Deleting entry 3 must change a channel field that referred to it, so the field no longer holds
  // the old value.
  editor->FleetIdList().DeleteRows(3, 3);
  EXPECT_NE(Channels().FieldValue(0, 0, kFieldPttId), '3' + 256 * 3);
}

// The group ID grid is disabled while its box word is 0xFFFF: no cell editor and no store. Ticking
// the box writes 0xFEFF. Each row is a 16-bit word from 0x510, so row 10 is at 0x510 + 18. A typed
// 999 is raised to 1000 and stored as 1.
TEST_F(UnitRelayTest, GroupIdsClampAndWaitForTheirBox) {
  GroupIdGrid& ids = editor->GroupIds();
  PutU16(Image() + 0x50E, 0xFFFF);  // Group ID box cleared
  EXPECT_FALSE(editor->Enabled(Tab(1), U::kGroupIdGrid));
  EXPECT_EQ(ids.EditorOf(1, 1), CellEditor::None);
  EXPECT_EQ(ids.StoreText(1, 1, "2000"), CellStore::Unchanged);
  ASSERT_TRUE(editor->StoreChecked(Tab(1), U::kGroupIdBox, true));
  EXPECT_EQ(Word(0x50E), 0xFEFF);
  EXPECT_EQ(ids.StoreText(10, 1, "999"), CellStore::Stored);
  EXPECT_EQ(Word(0x510 + 18), 1);
  EXPECT_EQ(ids.CellText(10, 1), "1000");
  EXPECT_TRUE(ids.ClearRows(10, 10, 1));
  EXPECT_EQ(Word(0x510 + 18), 0xFFFF);
}

TEST_F(UnitRelayTest, PagesAndRowsFollowTheVariantAndTheSelections) {
  EXPECT_EQ(editor->TabCount(), 6);
  // GPS report: only while UnitRelay is the data channel mode; timing, the
  // status block and the emergency report follow their boxes.
  PutU16(Image() + 0x54E, 0xFFFF);
  EXPECT_FALSE(editor->Enabled(Tab(6), U::kReportTiming));
  EXPECT_FALSE(editor->Enabled(Tab(6), U::kStatusBlockFirst));
  ASSERT_TRUE(editor->StoreChecked(Tab(6), U::kCombinationPttId, true));
  EXPECT_TRUE(editor->Enabled(Tab(6), U::kReportTiming));
  // The emergency combination row follows the byte at 0x614: enabled at '2', disabled at '1'.
  Image()[0x614] = '2';
  EXPECT_TRUE(editor->Enabled(Tab(6), U::kCombinationEmergency));
  Image()[0x614] = '1';
  EXPECT_FALSE(editor->Enabled(Tab(6), U::kCombinationEmergency));
  // With the data channel mode no longer UnitRelay, the GPS report rows go off while page 1 rows
  // stay enabled.
  Image()[kDataChannelMode] = '0';
  EXPECT_FALSE(editor->Enabled(Tab(6), U::kBaseFleet));
  EXPECT_TRUE(editor->Enabled(Tab(1), U::kOwnFleet));

  Use(kVariant2);
  EXPECT_EQ(U::PagesOfModel(), (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(editor->TabCount(), 3);
  EXPECT_EQ(editor->TabOfPage(4), -1);
  // Walks every row of the three variant-2 pages and collects the enabled ones, so any row enabled
  // by mistake also breaks the comparison.
  std::vector<std::pair<int, int>> enabled;
  for (int page : {1, 3, 6})
    for (int row = 0; row < editor->RowCount(Tab(page)); ++row)
      if (editor->Enabled(Tab(page), row)) enabled.emplace_back(page, row);
  const std::vector<std::pair<int, int>> expected{{1, U::kBaudRate}, {3, U::kModulationDelay}, {6, U::kReportMode},
                                                  {6, U::kTimeMark}, {6, U::kMessageType},     {6, U::kInterval}};
  EXPECT_EQ(enabled, expected);
  Image()[kDataChannelMode] = '0';
  EXPECT_FALSE(editor->Enabled(Tab(1), U::kBaudRate));
}

// Runs the machine name check for both the plain variant and variant 2, because they show
// different pages and rows.
TEST_F(UnitRelayTest, EverySettingHasItsOwnMachineName) {
  test::ExpectMachineNames(*editor, "unit-relay");
  Use(kVariant2);
  test::ExpectMachineNames(*editor, "unit-relay");
}

}  // namespace
}  // namespace zrp
