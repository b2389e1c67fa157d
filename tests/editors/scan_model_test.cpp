// The scan information editor on real data sets: typed numbers and times,
// the voting levels with their shared range, the priority rules, the
// priority channel check against the first zone, and which page exists and
// is enabled for the market and the zone type.
#include "editors/scan_model.h"

#include <gtest/gtest.h>

#include "core/language.h"
#include "support/machine_names.h"
#include "editors/store_fixture.h"

namespace zrp {
namespace {

constexpr int kVhfM = 1;  // market code 1: has the voting page
// Tab indices of the two scan pages.
constexpr int kPage1 = 0;
constexpr int kPage2 = 1;
using S = ScanModel;

// SetUp uses market 1 with zone type '2'; Use builds a fresh editor after switching the model and
// default zone type.
class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kVhfM, '2'); }
  void Use(int model, std::uint8_t zoneType) {
    test::UseModel(model);
    Channels().SetDefaultZoneType(zoneType);
    editor = std::make_unique<ScanModel>();
  }
  static std::uint16_t Word(int address) { return GetU16(Image() + address); }

  // Records the ids of the prompts the editor raises, checked after a refused priority channel.
  test::ScriptedPrompt prompt;
  std::unique_ptr<ScanModel> editor;
};

TEST_F(ScanTest, TypedValuesAreClampedCutAndShownAsStored) {
  struct Case {
    int tab;
    int row;
    const char* typed;
    int address;
    int width;
    int stored;
    const char* shown;
  };
  // Quick level is stored as a positive magnitude and shown negative, in steps of 5 up to 120:
  // "95" and "-100" keep their value, "83" drops to 80, "123" clamps to 120, and "0" stores 0xFF,
  // shown "Off".
  const Case cases[] = {
      {kPage2, S::kVotingLinkDelay, "5", 0x430, 2, 10, "10"},
      {kPage2, S::kVotingDropoutDelay, "1234", 0x432, 2, 1230, "1230"},
      {kPage2, S::kVotingDwellDelay, "9000", 0x434, 2, 5000, "5000"},
      {kPage2, S::kQuickLevel, "-100", 0x436, 1, 100, "-100"},
      {kPage2, S::kQuickLevel, "95", 0x436, 1, 95, "-95"},
      {kPage2, S::kQuickLevel, "123", 0x436, 1, 120, "-120"},
      {kPage2, S::kQuickLevel, "83", 0x436, 1, 80, "-80"},
      {kPage2, S::kQuickLevel, "0", 0x436, 1, 0xFF, "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    editor->StoreText(c.tab, c.row, c.typed);
    EXPECT_EQ(c.width == 2 ? Word(c.address) : Image()[c.address], c.stored);
    EXPECT_EQ(editor->Text(c.tab, c.row), c.shown);
  }

  // Page 1 is used under zone type '1'.
  Use(kVhfM, '1');
  // Lookback times are typed in seconds and stored in milliseconds in steps of 0.05 s: "0.73"
  // gives 700 and "1.27" gives 1250; B starts at 0.50 and both clamp at 5.00.
  const Case page1[] = {
      {kPage1, S::kDropoutDelay, "400", 0x423, 2, 300, "300"}, {kPage1, S::kDwellTime, "12", 0x425, 2, 12, "12"},
      {kPage1, S::kLookbackA, "0.73", 0x427, 2, 700, "0.70"},  {kPage1, S::kLookbackA, "9", 0x427, 2, 5000, "5.00"},
      {kPage1, S::kLookbackB, "0.1", 0x429, 2, 500, "0.50"},   {kPage1, S::kLookbackB, "1.27", 0x429, 2, 1250, "1.25"},
  };
  Image()[0x420] = '0';  // lookback times need priority on
  for (const Case& c : page1) {
    SCOPED_TRACE(c.typed);
    editor->StoreText(c.tab, c.row, c.typed);
    EXPECT_EQ(Word(c.address), c.stored);
    EXPECT_EQ(editor->Text(c.tab, c.row), c.shown);
  }
}

// The standard level must be at least 5 above the quick level's magnitude: with quick 100, "100"
// is raised to 105 and "-118" lowered to 115.
TEST_F(ScanTest, TheStandardLevelStaysBelowTheQuickLevel) {
  editor->StoreText(kPage2, S::kQuickLevel, "100");
  editor->StoreText(kPage2, S::kStandardLevel, "100");
  EXPECT_EQ(Image()[0x437], 105);
  editor->StoreText(kPage2, S::kStandardLevel, "-118");
  EXPECT_EQ(Image()[0x437], 115);
  // A quick level above it takes the standard level along.
  editor->StoreText(kPage2, S::kQuickLevel, "115");
  EXPECT_EQ(Image()[0x437], 120);
  editor->StoreText(kPage2, S::kQuickLevel, "120");
  EXPECT_EQ(Image()[0x437], 0xFF);
  EXPECT_EQ(editor->Text(kPage2, S::kStandardLevel), Text(10300003));
  // Turning the quick level off by typing leaves the standard level.
  editor->StoreText(kPage2, S::kQuickLevel, "90");
  editor->StoreText(kPage2, S::kStandardLevel, "100");
  editor->StoreText(kPage2, S::kQuickLevel, "");
  EXPECT_EQ(Image()[0x436], 0xFF);
  EXPECT_EQ(Image()[0x437], 100);
}

// Spinning up from Off starts at 80, the lowest quick level; +1 from 120 wraps to Off and -1 from
// Off returns to 120.
TEST_F(ScanTest, VotingLevelsSpinThroughOff) {
  const int quickUp[] = {80, 85};
  Image()[0x436] = 0xFF;
  for (int expected : quickUp) {
    editor->Step(kPage2, S::kQuickLevel, +1);
    EXPECT_EQ(Image()[0x436], expected);
  }
  Image()[0x436] = 120;
  editor->Step(kPage2, S::kQuickLevel, +1);
  EXPECT_EQ(Image()[0x436], 0xFF);
  editor->Step(kPage2, S::kQuickLevel, -1);
  EXPECT_EQ(Image()[0x436], 120);
  // The standard level's cycle starts above the quick level.
  Image()[0x436] = 110;
  Image()[0x437] = 0xFF;
  // With quick at 110 the standard cycle starts at 115, the first level 5 above it.
  editor->Step(kPage2, S::kStandardLevel, +1);
  EXPECT_EQ(Image()[0x437], 115);
  editor->Step(kPage2, S::kStandardLevel, -1);
  EXPECT_EQ(Image()[0x437], 0xFF);
}

TEST_F(ScanTest, PriorityDecidesTheTalkbackRevertChannels) {
  Use(kVhfM, '1');
  auto revertCodes = [this] {
    std::vector<int> codes;
    for (const ValueEntry& e : editor->Entries(kPage1, S::kRevertChannel)) codes.push_back(e.value);
    return codes;
  };
  ASSERT_TRUE(editor->StoreValue(kPage1, S::kPriority, '0'));
  ASSERT_TRUE(editor->StoreValue(kPage1, S::kRevertChannel, '5'));
  // Priority '0' offers five revert codes; '1' offers three and resets the stored '5' to '0' at
  // 0x422.
  EXPECT_EQ(revertCodes(), (std::vector<int>{'0', '2', '3', '4', '5'}));
  ASSERT_TRUE(editor->StoreValue(kPage1, S::kPriority, '1'));
  EXPECT_EQ(Image()[0x422], '0');
  EXPECT_EQ(revertCodes(), (std::vector<int>{'0', '2', '3'}));
  EXPECT_FALSE(editor->StoreValue(kPage1, S::kRevertChannel, '4'));
  // Priority decides which rows are in use.
  EXPECT_FALSE(editor->Enabled(kPage1, S::kPriorityChannel));
  EXPECT_TRUE(editor->Enabled(kPage1, S::kLookbackA));
  editor->StoreValue(kPage1, S::kPriority, 0xFF);
  EXPECT_FALSE(editor->Enabled(kPage1, S::kLookbackB));
  editor->StoreValue(kPage1, S::kPriority, '2');
  EXPECT_TRUE(editor->Enabled(kPage1, S::kPriorityChannel));
}

TEST_F(ScanTest, ThePriorityChannelMustExistInTheFirstZone) {
  Use(kVhfM, '1');
  // Channels 0 and 2 appear as "1" and "3"; the list is off plus these two.
  ASSERT_EQ(Channels().AddZone(0, '1'), 1);
  for (int ch : {0, 2}) ASSERT_EQ(Channels().SetFrequency(0, ch, kFieldReceive, "150", false), 1);
  Image()[0x420] = '0';
  ValueList entries = editor->Entries(kPage1, S::kPriorityChannel);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].Shown(), "3");

  EXPECT_TRUE(editor->StoreText(kPage1, S::kPriorityChannel, "3"));
  EXPECT_EQ(Image()[0x42D], 3);
  // Channel 2 does not exist, so the store is refused with a prompt and the byte stays 3.
  EXPECT_FALSE(editor->StoreText(kPage1, S::kPriorityChannel, "2"));
  EXPECT_EQ(prompt.Ids(), std::vector<int>{scan_text::kNoSuchChannel});
  EXPECT_EQ(Image()[0x42D], 3);
  EXPECT_EQ(editor->Text(kPage1, S::kPriorityChannel), "3");
  // A typed off text is matched by its first letter and stores 0xFF.
  EXPECT_TRUE(editor->StoreText(kPage1, S::kPriorityChannel, "o"));  // the off text's first letter
  EXPECT_EQ(Image()[0x42D], 0xFF);
  EXPECT_EQ(editor->Text(kPage1, S::kPriorityChannel), Text(10300001));
}

TEST_F(ScanTest, PagesFollowTheMarketAndTheZoneType) {
  // Market kVhfK has only one page; markets 1, kVhfE and 6 have two.
  Use(test::kVhfK, '1');
  EXPECT_EQ(editor->TabCount(), 1);
  for (int model : {kVhfM, test::kVhfE, 6}) {
    Use(model, '1');
    EXPECT_EQ(editor->TabCount(), 2);
  }
  // A priority zone: page 2 shown but disabled.
  for (int row = 0; row < editor->RowCount(kPage2); ++row) EXPECT_FALSE(editor->Enabled(kPage2, row));
  EXPECT_FALSE(editor->StoreText(kPage2, S::kVotingDwellDelay, "100"));
  // A voting zone: page 1 disabled; the link delay waits for the standard
  // level while the quick level is set.
  Use(kVhfM, '3');
  for (int row = 0; row < editor->RowCount(kPage1); ++row) EXPECT_FALSE(editor->Enabled(kPage1, row));
  EXPECT_TRUE(editor->Enabled(kPage2, S::kVotingLinkDelay));
  // Quick set and standard Off disable the link delay.
  Image()[0x436] = 100;
  Image()[0x437] = 0xFF;
  EXPECT_FALSE(editor->Enabled(kPage2, S::kVotingLinkDelay));
}

TEST_F(ScanTest, FlagsAreTickedWhenTheirBitIsClear) {
  Use(kVhfM, '1');
  // Flags are ticked when their bit is clear: 0xF0 ticks the stop tone, and unticking power-on
  // scan sets bit 0x02, giving 0xF2.
  Image()[0x42F] = 0xF0;
  EXPECT_EQ(editor->Value(kPage1, S::kStopTone), 1);
  ASSERT_TRUE(editor->StoreChecked(kPage1, S::kPowerOnScan, false));
  EXPECT_EQ(Image()[0x42F], 0xF2);
}

TEST_F(ScanTest, EverySettingHasItsOwnMachineName) { test::ExpectMachineNames(*editor, "scan"); }

}  // namespace
}  // namespace zrp
