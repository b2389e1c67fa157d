// The channel information editor's grid model over the channel store.
#include "editors/channel_info_model.h"

#include <gtest/gtest.h>

#include "core/convert.h"
#include "core/image.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/switches.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

// Each test starts single-zone, with a fresh data set, a reset channel store and frequency limits
// applied. TearDown turns multi-zone off again, so a test that switched it on does not carry it
// into the next.
class ChannelInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Switches().multiZone = false;
    test::MakeDataSet(0, 0);
    Channels().Reset();
    ApplyFrequencyLimits();
  }
  void TearDown() override { Switches().multiZone = false; }

  // ColumnOfField gives -1 for a field that the data set's variant has no column for.
  int Col(int field) const { return model.ColumnOfField(field); }
  // Typing a receive frequency into an empty row creates the channel. The ASSERT inside this
  // helper ends only the helper, not the test.
  void AddChannel(int row, const char* rx) {
    ASSERT_EQ(model.StoreText(row, Col(kFieldReceive), rx), CellStore::Stored);
  }

  // The scripted prompt records the message ids it is shown and hands back queued answers.
  test::ScriptedPrompt prompt;
  ChannelInfoModel model;
};

TEST_F(ChannelInfoTest, TheReceiveFrequencyStartsAChannel) {
  // Any other column of an empty row sends the editor to the receive frequency.
  EXPECT_EQ(model.EditTarget({3, Col(kFieldDecode)}), (GridCell{3, Col(kFieldReceive)}));
  // An empty row gives power no editor at all; only the receive frequency cell edits.
  EXPECT_EQ(model.EditorOf(3, Col(kFieldPower)), CellEditor::None);
  EXPECT_EQ(model.EditorOf(3, Col(kFieldReceive)), CellEditor::Edit);

  AddChannel(3, "155.0125");
  EXPECT_EQ(model.CellText(3, Col(kFieldReceive)), "155.01250");
  EXPECT_EQ(model.CellText(3, Col(kFieldTransmit)), "155.01250");  // copied into the blank transmit side
  EXPECT_EQ(model.CellText(3, 0), "");
  EXPECT_EQ(model.RowLabel(3), "3");

  // Without a transmit frequency, encode and power lead to it.
  EXPECT_EQ(model.StoreText(3, Col(kFieldTransmit), ""), CellStore::Stored);
  EXPECT_EQ(model.EditTarget({3, Col(kFieldEncode)}), (GridCell{3, Col(kFieldTransmit)}));
  EXPECT_EQ(model.EditTarget({3, Col(kFieldPower)}), (GridCell{3, Col(kFieldTransmit)}));
  // Decode does not depend on the transmit side, so it keeps its own cell.
  EXPECT_EQ(model.EditTarget({3, Col(kFieldDecode)}), (GridCell{3, Col(kFieldDecode)}));
}

TEST_F(ChannelInfoTest, FrequencyEditsTakeEitherDecimalPoint) {
  const int rx = Col(kFieldReceive);
  const EditLimits limits = model.CellLimits(1, rx);
  // Digits and the first point of either kind are kept, and the later point and the letter are
  // dropped: "145,5.2x" becomes "145,52". Input is cut to nine characters.
  EXPECT_EQ(limits.Filter("145,5.2x"), "145,52");  // digits and one point, either sign
  EXPECT_EQ(limits.Filter("1234567890123"), "123456789");
  // Whatever the locale's separator, a comma is the decimal point and the
  // digits behind it are kept.
  for (char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    SetDecimalSeparator(separator);
    AddChannel(2, "145,5");
    EXPECT_EQ(model.CellText(2, rx), separator == '.' ? "145.50000" : "145,50000");
    AddChannel(2, "146.25");
    EXPECT_EQ(model.CellText(2, rx), separator == '.' ? "146.25000" : "146,25000");
  }
  SetDecimalSeparator('.');
}

TEST_F(ChannelInfoTest, EnterWithoutAnEditorMovesDownAndPasteNeedsACopy) {
  // Enter moves one row down, except on row 16, the last row, where it stays.
  EXPECT_EQ(model.CellAfterEnterWithoutEditor({4, 3}), (GridCell{5, 3}));
  EXPECT_EQ(model.CellAfterEnterWithoutEditor({16, 3}), (GridCell{16, 3}));
  EXPECT_TRUE(model.ClearOpensEditor());
  EXPECT_FALSE(model.CanPaste());
  model.CopyRows(1, 1);  // an empty row is a copy all the same
  EXPECT_TRUE(model.CanPaste());
}

TEST_F(ChannelInfoTest, OutOfBandFrequenciesAreStoredAsRewrittenWithTheMessage) {
  AddChannel(1, "150");
  // Even though 300 is rewritten to the band's upper edge, the store still reports Stored, and the
  // message is raised once.
  EXPECT_EQ(model.StoreText(1, Col(kFieldReceive), "300"), CellStore::Stored);
  EXPECT_EQ(model.CellText(1, Col(kFieldReceive)), "174.00000");
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007015});
}

TEST_F(ChannelInfoTest, TonesFromTheListAndTyped) {
  AddChannel(1, "150");
  const int decode = Col(kFieldDecode);
  EXPECT_EQ(model.EditorOf(1, decode), CellEditor::EditableList);
  const ValueList tones = model.CellEntries(1, decode);
  ASSERT_EQ(tones.size(), static_cast<std::size_t>(kSignalListSize));
  EXPECT_EQ(model.StoreValue(1, decode, 9), CellStore::Stored);  // 88.5 from the list
  EXPECT_EQ(model.CellText(1, decode), "88.5");
  EXPECT_EQ(model.StoreText(1, decode, "d8a9x"), CellStore::Stored);  // typed and normalised
  EXPECT_EQ(model.CellText(1, decode), "D777N");
  // TakeNote empties the note left by the typed store.
  model.TakeNote();
}

TEST_F(ChannelInfoTest, TypedTonesKeepTheirMeaningOrSaySoInTheNote) {
  AddChannel(1, "150");
  struct Case {
    const char* typed;
    const char* stored;
    bool noted;  // stored otherwise than typed in more than its form
  };
  // Changes of form only, such as case, a comma, a trailing zero or a missing N suffix, are
  // silent. Values replaced by another value are noted: 300 becomes 254.1, "abc" becomes 67.0, and
  // 88.55 becomes 88.5.
  const Case cases[] = {
      {"d023i", "D023I", false}, {"88,5", "88.5", false},  {"88.50", "88.5", false}, {"D023", "D023N", false},
      {"off", "Off", false},     {"300", "254.1", true},   {"abc", "67.0", true},    {"88.55", "88.5", true},
      {"D8A9X", "D777N", true},  {"D023X", "D023N", true},
  };
  // Both tone fields of the same channel run the whole table, each store overwriting the last.
  for (const int field : {kFieldDecode, kFieldEncode}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(field));
      model.StoreText(1, Col(field), c.typed);
      EXPECT_EQ(model.CellText(1, Col(field)), c.stored);
      const std::string note = model.TakeNote();
      EXPECT_EQ(!note.empty(), c.noted) << note;
      if (c.noted) {
        EXPECT_NE(note.find(c.typed), std::string::npos) << note;
        EXPECT_NE(note.find(c.stored), std::string::npos) << note;
      }
      EXPECT_EQ(model.TakeNote(), "");  // taken once
    }
  }
}

TEST_F(ChannelInfoTest, RowCommands) {
  // Rows 1 to 5 get channels at 151 to 155 MHz.
  for (int row = 1; row <= 5; ++row) AddChannel(row, ("15" + std::to_string(row)).c_str());
  // Copy five rows and paste them at row 14: rows 14 to 16 only.
  model.CopyRows(1, 5);
  // Of the five copied rows, only three fit from row 14 to row 16, so the count becomes 5 + 3 = 8.
  EXPECT_TRUE(model.PasteRows(14, 14));
  EXPECT_EQ(model.CellText(14, Col(kFieldReceive)), "151.00000");
  EXPECT_EQ(model.CellText(16, Col(kFieldReceive)), "153.00000");
  EXPECT_EQ(Channels().ChannelCount(0), 8);

  // With true, the first line carries the header text checked next, and each row follows as its
  // number, a tab and its cells.
  const std::string text = model.RowsAsText(1, 2, true);
  EXPECT_EQ(text.substr(0, text.find('\n')).find(Text(10305009)) != std::string::npos, true) << text;
  EXPECT_NE(text.find("1\t151.00000"), std::string::npos) << text;

  // Delete on a range of rows deletes those channels.
  EXPECT_TRUE(model.ClearRows(2, 4, Col(kFieldReceive)));
  EXPECT_EQ(model.CellText(3, Col(kFieldReceive)), "");
  EXPECT_EQ(Channels().ChannelCount(0), 5);
  // DeleteRows returns false when the rows hold no channel.
  EXPECT_FALSE(model.DeleteRows(2, 4));  // nothing left there
}

TEST_F(ChannelInfoTest, ColumnsFollowTheVariant) {
  EXPECT_EQ(model.ColumnCount(), 9);
  EXPECT_EQ(model.ColumnOfField(kFieldPrimaryAddress), -1);
  // Rebuilding the data set with kVariant2 changes the columns of the same model object, adding
  // the primary address column.
  test::MakeDataSet(2, 2, kVariant2);
  EXPECT_EQ(model.ColumnCount(), 10);
  const int address = model.ColumnOfField(kFieldPrimaryAddress);
  ASSERT_GT(address, 0);
  EXPECT_EQ(model.HeaderTextId(address), 10305018);
  AddChannel(1, "150");
  // The filter upper-cases the letters it keeps and drops the 'f'.
  EXPECT_EQ(model.CellLimits(1, address).Filter("12abf9"), "12AB9");
  EXPECT_EQ(model.StoreText(1, address, "123"), CellStore::Stored);
  EXPECT_EQ(model.CellText(1, address), "123");
}

TEST_F(ChannelInfoTest, ZonesAndTheTitle) {
  // Without multi-zone mode, any zone number falls back to the first zone.
  model.SetZoneNumber(3);
  EXPECT_EQ(model.Zone(), 0);  // one zone only without multi-zone mode
  model.ZoneUp();
  EXPECT_EQ(model.Zone(), 0);
  EXPECT_EQ(model.Title(4), Text(10305000) + " [ " + Text(10305501) + " - 4 ]");

  Switches().multiZone = true;
  // With three zones, 7 lands on the last one (index 2), and up from it wraps to index 0 while
  // down wraps back to 2.
  model.SetZoneNumber(7);
  EXPECT_EQ(model.Zone(), 2);
  model.ZoneUp();
  EXPECT_EQ(model.Zone(), 0);
  model.ZoneDown();
  EXPECT_EQ(model.Zone(), 2);
  EXPECT_NE(model.Title(1).find(Text(10305001) + " - 3"), std::string::npos) << model.Title(1);
}

TEST_F(ChannelInfoTest, AVotingZoneTypeTakesTheScanKeysAway) {
  AddChannel(1, "150");
  // Key 0's press function is set to 51. Answering No refuses the voting type and leaves the key
  // as it was.
  keys::Record(Image(), 0)[keys::kPress] = 51;
  prompt.answers = {Answer::No};
  EXPECT_FALSE(model.SetZoneType('2'));
  EXPECT_EQ(model.ZoneTypeValue(), '1');
  EXPECT_EQ(keys::Record(Image(), 0)[keys::kPress], 51);

  prompt.answers = {Answer::Yes};
  EXPECT_TRUE(model.SetZoneType('2'));
  // Each change to the voting type asks once. The Yes clears 51 from every key and also makes '2'
  // the store's default zone type.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007073, 10007073}));
  EXPECT_EQ(model.ZoneTypeValue(), '2');
  EXPECT_FALSE(keys::AnyKeyHas(Image(), 51));
  EXPECT_EQ(Channels().DefaultZoneType(), '2');
  // Back to the plain type asks nothing.
  EXPECT_TRUE(model.SetZoneType('1'));
  // Going back to '1' asks nothing, so the prompt count stays at the two earlier questions.
  EXPECT_EQ(prompt.shown.size(), 2u);
}

}  // namespace
}  // namespace zrp
