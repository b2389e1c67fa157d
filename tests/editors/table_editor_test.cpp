// The editor machinery on a small made-up editor: fields over real image
// bytes, enabled and shown rules, the focus rule, and the grid's Enter
// movement.
#include "editors/table_editor.h"

#include <gtest/gtest.h>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/grid_model.h"
#include "support/data_sets.h"

namespace zrp {
namespace {

constexpr int kBase = 0x180;  // some bytes of the optional features block

// Four settings: a timer with a step, a value with an off state, a list, a
// check box stored active-low; the last two rows depend on the list.
class FakeEditor : public TableEditor {
 public:
  FakeEditor() : TableEditor(10306000, Tabs()) {}

 private:
  static std::vector<EditorTab> Tabs() {
    auto list = std::make_shared<ListField>(kBase + 15, 1,
                                            ValueList{{10306501, 4, {}}, {10305601, 6, {}}, {10305602, 3, {}}});
    auto listIs = [](int v) { return [v] { return Image()[kBase + 15] == v; }; };
    EditorTab tab{10306001, {}};
    tab.rows.push_back(FieldRow("fake.timer", 10306101, ControlKind::EditSpin,
                                std::make_shared<NumberField>(NumberSpec{kBase + 0, 2, 15, 1200, 15, {}})));
    tab.rows.push_back(FieldRow("", 10306113, ControlKind::GroupHeading));
    tab.rows.push_back(FieldRow("fake.value", 10306102, ControlKind::EditSpin,
                                std::make_shared<NumberField>(NumberSpec{kBase + 2, 2, 1, 10, 1, 0xFFFF})));
    tab.rows.push_back(FieldRow("fake.list", 10306106, ControlKind::List, list));
    tab.rows.push_back(FieldRow("fake.box-1", 10306111, ControlKind::CheckBox, std::make_shared<BitField>(kBase + 28, 0x08)));
    tab.rows.back().enabled = listIs(4);
    tab.rows.push_back(FieldRow("fake.box-2", 10306112, ControlKind::CheckBox, std::make_shared<BitField>(kBase + 28, 0x10)));
    tab.rows.back().shown = listIs(6);
    return {tab};
  }
};

class TableEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDataSet(0, 0);
    PutU16(Image() + kBase, 180);
    PutU16(Image() + kBase + 2, 0xFFFF);
    Image()[kBase + 15] = 4;
    Image()[kBase + 28] = 0xFF;
  }
  FakeEditor editor;
};

TEST_F(TableEditorTest, NumbersClampToRangeAndStep) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"20", "15"}, {"2000", "1200"}, {"0", "15"}, {"44", "30"}, {"60", "60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    editor.StoreText(0, 0, c.typed);
    EXPECT_EQ(editor.Text(0, 0), c.shown);
  }
  EXPECT_FALSE(editor.StoreText(0, 0, "abc"));  // nothing to store
  EXPECT_EQ(editor.Text(0, 0), "60");

  // A stored value outside the range shows empty and stays.
  PutU16(Image() + kBase, 5000);
  EXPECT_EQ(editor.Text(0, 0), "");
  EXPECT_EQ(GetU16(Image() + kBase), 5000);
  // Spinning wraps from maximum to minimum.
  PutU16(Image() + kBase, 1200);
  EXPECT_TRUE(editor.Step(0, 0, +1));
  EXPECT_EQ(editor.Text(0, 0), "15");
}

TEST_F(TableEditorTest, AnOffValueLiesBetweenMaximumAndMinimum) {
  EXPECT_EQ(editor.Text(0, 2), Text(10300003));
  editor.Step(0, 2, +1);
  EXPECT_EQ(editor.Text(0, 2), "1");
  PutU16(Image() + kBase + 2, 10);
  editor.Step(0, 2, +1);
  EXPECT_EQ(GetU16(Image() + kBase + 2), 0xFFFF);
  editor.StoreText(0, 2, "7");
  EXPECT_EQ(editor.Text(0, 2), "7");
  editor.StoreText(0, 2, "");  // empty text stores off
  EXPECT_EQ(GetU16(Image() + kBase + 2), 0xFFFF);
}

TEST_F(TableEditorTest, ListsAndCheckBoxes) {
  EXPECT_EQ(editor.Value(0, 3), 4);
  EXPECT_EQ(editor.Text(0, 3), Text(10306501));
  EXPECT_FALSE(editor.StoreValue(0, 3, 5));  // not a value of the list
  Image()[kBase + 15] = 9;
  EXPECT_EQ(editor.Value(0, 3), std::nullopt);  // shows empty
  EXPECT_EQ(editor.Text(0, 3), "");
  EXPECT_EQ(Image()[kBase + 15], 9);
  EXPECT_TRUE(editor.StoreValue(0, 3, 6));

  // Ticked when the bit is clear.
  EXPECT_EQ(editor.Value(0, 5), 0);
  EXPECT_TRUE(editor.StoreChecked(0, 5, true));
  EXPECT_EQ(Image()[kBase + 28], 0xEF);
  EXPECT_EQ(editor.Value(0, 5), 1);
}

TEST_F(TableEditorTest, RulesAndTheFocus) {
  Image()[kBase + 15] = 4;
  EXPECT_TRUE(editor.Enabled(0, 4));
  EXPECT_FALSE(editor.Shown(0, 5));
  // A disabled row refuses commits.
  Image()[kBase + 15] = 3;
  EXPECT_FALSE(editor.Enabled(0, 4));
  EXPECT_FALSE(editor.StoreChecked(0, 4, true));
  EXPECT_EQ(Image()[kBase + 28], 0xFF);
  // The focus moves on past headings, disabled and hidden rows, wrapping.
  EXPECT_EQ(NextFocusableRow(editor, 0, 0), 2);
  EXPECT_EQ(NextFocusableRow(editor, 0, 3), 0);
}

// Milliseconds shown as seconds with one decimal, in the locale's
// separator: clamped, lowered to the step, stored to the nearest unit.
TEST(DecimalNumbers, ClampLowerAndRoundToTheStoredUnit) {
  test::MakeDataSet(0, 0);
  NumberField seconds(NumberSpec{.address = kBase, .width = 2, .min = 500, .max = 60000, .step = 100,
                                 .divisor = 1000, .decimals = 1});
  struct Case {
    char separator;
    const char* typed;
    long stored;
    const char* shown;
  };
  const Case cases[] = {
      {'.', "0.05", 500, "0.5"},   {'.', "61", 60000, "60.0"}, {'.', "2.37", 2300, "2.3"},
      {',', "1,25", 1200, "1,2"},  {',', "0.7", 700, "0,7"},   {'.', "4.1", 4100, "4.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetDecimalSeparator(c.separator);
    PutU16(Image() + kBase, 1000);
    seconds.StoreText(c.typed);
    EXPECT_EQ(GetU16(Image() + kBase), c.stored);
    EXPECT_EQ(seconds.Text(), c.shown);
  }
  SetDecimalSeparator('.');
  EXPECT_FALSE(seconds.StoreText("s"));  // no number: nothing stored
  EXPECT_EQ(GetU16(Image() + kBase), 4100);
  PutU16(Image() + kBase, 60100);  // out of range: empty, kept
  EXPECT_EQ(seconds.Text(), "");
  EXPECT_EQ(GetU16(Image() + kBase), 60100);
  PutU16(Image() + kBase, 60000);
  EXPECT_TRUE(seconds.Step(+1));  // wraps by the stored step
  EXPECT_EQ(GetU16(Image() + kBase), 500);
  EXPECT_TRUE(seconds.Step(-1));
  EXPECT_EQ(seconds.Text(), "60.0");
}

// A list over two bits of a flag byte whose entries depend on another byte,
// addressed inside whichever of three 4-byte records is selected.
TEST_F(TableEditorTest, RecordListsOverBitsWithAFilter) {
  int record = 1;
  ListField list(Address(kBase + 40).Within(&record, 4), 1,
                 {{0, 0, "zero"}, {0, 1, "one"}, {0, 2, "two"}}, 0x0C);
  list.OfferedWhen([](int v) { return v != 2 || Image()[kBase + 60] == 0; });
  for (int i = 0; i < 12; ++i) Image()[kBase + 40 + i] = 0xFF;
  Image()[kBase + 60] = 1;

  EXPECT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Value(), std::nullopt) << "bits 3 in a list without 3 show empty";
  EXPECT_TRUE(list.StoreValue(1));
  EXPECT_EQ(Image()[kBase + 44], 0xF7) << "only the masked bits of the selected record change";
  EXPECT_EQ(Image()[kBase + 40], 0xFF);
  EXPECT_FALSE(list.StoreValue(2)) << "not offered while the other byte is set";
  Image()[kBase + 60] = 0;
  EXPECT_TRUE(list.StoreValue(2));
  EXPECT_EQ(Image()[kBase + 44], 0xFB);
  record = 2;
  EXPECT_TRUE(list.Step(+1));  // from an unlisted value to the first entry
  EXPECT_EQ(Image()[kBase + 48], 0xF3);
  EXPECT_EQ(Image()[kBase + 44], 0xFB);
}

TEST_F(TableEditorTest, TheOffTextFitsTheEditThatShowsIt) {
  NumberField oneDigit({kBase + 4, 1, 1, 8, 1, 255});
  const EditLimits limits = oneDigit.Limits();
  EXPECT_GE(limits.maxLength, static_cast<int>(Text(10300003).size()));
  EXPECT_EQ(limits.Filter(Text(10300003)), Text(10300003));
  EXPECT_EQ(limits.Filter("7"), "7");
}

TEST(GridRules, EnterMovesRightThenToTheNextRow) {
  struct Case {
    GridCell from;
    GridCell to;
  };
  // 17 rows (header and 16), 5 columns (label and 4).
  const Case cases[] = {
      {{1, 1}, {1, 2}}, {{1, 4}, {2, 1}}, {{16, 3}, {16, 4}}, {{16, 4}, {16, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellAfterEnter(c.from, 17, 5), c.to);
}

TEST(GridRules, ListsAndEditLimits) {
  const ValueList list{{0, 1, "Low"}, {0, 2, "high"}, {10300001, 255, {}}};
  EXPECT_EQ(FirstEntryStartingWith(list, 'H'), 1);
  EXPECT_EQ(FirstEntryStartingWith(list, 'x'), -1);
  EXPECT_EQ(TextOfValue(list, 255), Text(10300001));
  EXPECT_EQ(TextOfValue(list, 3), std::nullopt);
  EditLimits limits{5, "0123456789ABCDE", true};
  EXPECT_EQ(limits.Filter("12ab-f9c0"), "12AB9");
}

}  // namespace
}  // namespace zrp
