// The grid over a small grid model of its own, driven by real key events:
// the Enter movement, printable keys on lists, Escape, refused values,
// Delete on rows, the context-menu rule and the clipboard tries.
#include "app/grid_widget.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>
#include <map>

#include "support/scripted_prompt.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::GridWidget;

// Four rows under the header. Column 1 is a list (Low, High, Off), column 2
// an edit of up to four digits that refuses "0", column 3 a digit with spin
// buttons. The list cell of row 4 is disabled.
class FakeGrid final : public GridModel {
 public:
  static inline const ValueList kLevels{{0, 1, "Low"}, {0, 2, "High"}, {0, 3, "Off"}};

  int RowCount() const override { return 5; }
  int ColumnCount() const override { return 4; }
  int HeaderTextId(int column) const override { return 10305009 + column; }
  int ColumnWidth(int) const override { return 50; }
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string CellText(int row, int column) const override {
    switch (column) {
      case 1: return TextOfValue(kLevels, level[row]).value_or("");
      case 2: return text[row];
      case 3: return std::to_string(digit[row]);
      default: return {};
    }
  }
  bool CellEnabled(int row, int column) const override { return !(row == 4 && column == 1); }
  CellEditor EditorOf(int row, int column) const override {
    if (!CellEnabled(row, column)) return CellEditor::None;
    return column == 1 ? CellEditor::List : column == 2 ? CellEditor::Edit : CellEditor::EditSpin;
  }
  ValueList CellEntries(int, int column) const override { return column == 1 ? kLevels : ValueList{}; }
  EditLimits CellLimits(int, int column) const override {
    if (column == 2) return {4, "0123456789"};
    if (column == 3) return {1, "0123456789"};
    return {};
  }
  CellStore StoreText(int row, int column, std::string_view t) override {
    ++stores;
    if (column == 2) {
      if (t == "0") return CellStore::Refused;
      text[row] = std::string(t);
      return CellStore::Stored;
    }
    if (column == 3 && !t.empty()) {
      digit[row] = t[0] - '0';
      return CellStore::Stored;
    }
    return CellStore::Unchanged;
  }
  CellStore StoreValue(int row, int column, int value) override {
    ++stores;
    if (column != 1) return CellStore::Unchanged;
    level[row] = value;
    return CellStore::Stored;
  }
  bool StepCell(int row, int, int direction) override {
    digit[row] = (digit[row] + direction + 10) % 10;
    return true;
  }
  bool ClearRows(int first, int last, int) override {
    cleared.push_back({first, last});
    for (int r = first; r <= last; ++r) text[r].clear();
    return true;
  }
  GridPopup Popup() const override { return GridPopup::WithClip; }
  bool CanPaste() const override { return copied.first > 0; }
  bool CopyRows(int first, int last) override {
    copied = {first, last};
    return true;
  }
  bool PasteRows(int first, int last) override {
    pasted = {first, last};
    return true;
  }
  std::string RowsAsText(int first, int last, bool withTitle) const override {
    return (withTitle ? "title\n" : "") + std::to_string(first) + "-" + std::to_string(last);
  }

  std::array<int, 5> level{0, 1, 2, 3, 1};
  std::array<std::string, 5> text{"", "10", "20", "30", "40"};
  std::array<int, 5> digit{0, 1, 2, 3, 4};
  std::vector<std::pair<int, int>> cleared;
  std::pair<int, int> copied{0, 0};
  std::pair<int, int> pasted{0, 0};
  int stores = 0;
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    grid = new GridWidget(model, &window);
    other = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    window.resize(500, 400);
    ShowActive(window);
    grid->setFocus();
    changes = 0;
    grid->changed = [this] { ++changes; };
  }
  void TearDown() override { app::SetClipboardTryForTesting({}); }

  QString EditorText() const {
    QWidget* w = grid->EditorWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    return {};
  }

  ScriptedPrompt prompt;
  FakeGrid model;
  QWidget window;
  GridWidget* grid = nullptr;
  QLineEdit* other = nullptr;
  int changes = 0;
};

TEST_F(GridTest, EnterCommitsAndMovesRightThenOnToTheNextRow) {
  struct Case {
    GridCell from;
    Qt::KeyboardModifiers mods;
    const char* typed;
    GridCell to;
  };
  // 5 rows (header and 4), 4 columns (labels and 3).
  const Case cases[] = {
      {{1, 2}, Qt::NoModifier, "12", {1, 3}},
      {{1, 3}, Qt::NoModifier, "5", {2, 1}},             // past the last column: the next row
      {{4, 3}, Qt::NoModifier, "7", {4, 3}},             // the last cell of the last row stays
      {{2, 2}, Qt::ShiftModifier, "34", {2, 2}},         // Shift and Ctrl keep the cell
      {{3, 2}, Qt::ControlModifier, "56", {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid->SetCurrent(c.from);
    grid->setFocus();
    Type(c.typed);  // the first key opens the editor with itself
    ASSERT_NE(grid->OpenEditorKind(), CellEditor::None);
    EXPECT_EQ(EditorText(), c.typed);
    Press(Qt::Key_Return, c.mods);
    EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
    EXPECT_EQ(model.CellText(c.from.row, c.from.column), c.typed);
    EXPECT_EQ(grid->ShownText(c.from.row, c.from.column).toStdString(), c.typed);
    EXPECT_EQ(grid->Current(), c.to);
    EXPECT_EQ(Focused(), grid);
  }
  EXPECT_EQ(changes, 5);

  // Enter on a cell without an editor moves by the same rule.
  grid->SetCurrent({4, 1});
  Press(Qt::Key_Return);
  EXPECT_EQ(grid->Current(), (GridCell{4, 2}));
}

TEST_F(GridTest, PrintableKeysOpenAListAtTheFirstMatchingEntry) {
  grid->SetCurrent({2, 1});  // shows "High"
  Press(Qt::Key_O);          // "Off"
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::List);
  EXPECT_EQ(EditorText(), "Off");
  Press(Qt::Key_Escape);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(model.level[2], 2);

  // No entry begins with x, and a blank is no printable key: nothing opens.
  for (Qt::Key key : {Qt::Key_X, Qt::Key_Space}) {
    Press(key);
    EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
    EXPECT_EQ(Focused(), grid);
  }
  // A disabled cell opens nothing either.
  grid->SetCurrent({4, 1});
  Press(Qt::Key_L);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);

  grid->SetCurrent({2, 1});
  Press(Qt::Key_L);
  EXPECT_EQ(EditorText(), "Low");
  EXPECT_EQ(Focused(), grid->EditorWidget());
  Press(Qt::Key_Down);  // the closed list steps to the next entry
  EXPECT_EQ(model.stores, 0);
  Press(Qt::Key_Return);
  EXPECT_EQ(model.level[2], 2);  // High again: nothing to store
  EXPECT_EQ(model.stores, 0);
  grid->SetCurrent({2, 1});
  Press(Qt::Key_L);
  EXPECT_EQ(Focused(), grid->EditorWidget());
  Press(Qt::Key_Return);
  EXPECT_EQ(model.level[2], 1);
  EXPECT_EQ(grid->ShownText(2, 1), "Low");
  EXPECT_EQ(grid->Current(), (GridCell{2, 2}));

  // Opened with its list dropped down (a double click), the editor stays
  // open while the list is down, and a choice there commits at once.
  ASSERT_TRUE(grid->BeginEdit({3, 1}, std::nullopt, std::nullopt, true));
  auto* list = static_cast<QComboBox*>(grid->EditorWidget());
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::List);
  QAbstractItemView* entries = list->view();
  QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(entries->model()->index(1, 0)).center());
  EXPECT_EQ(model.level[3], 2);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(grid->Current(), (GridCell{3, 1}));
}

TEST_F(GridTest, EscapeRestoresAndARefusedValueKeepsTheEditorOpen) {
  grid->SetCurrent({1, 2});
  Press(Qt::Key_Return);  // opens with the cell text, selected
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  Type("9a9");  // the letter is refused by the edit
  EXPECT_EQ(EditorText(), "99");
  Press(Qt::Key_Escape);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(model.text[1], "10");
  EXPECT_EQ(model.stores, 0);
  EXPECT_EQ(Focused(), grid);

  Type("0");
  Press(Qt::Key_Return);
  EXPECT_EQ(model.stores, 1);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::Edit);  // refused: the user corrects it
  EXPECT_EQ(grid->Current(), (GridCell{1, 2}));
  EXPECT_EQ(Focused(), grid->EditorWidget());
  Type("5");
  Press(Qt::Key_Return);
  EXPECT_EQ(model.text[1], "05");
  EXPECT_EQ(grid->Current(), (GridCell{1, 3}));
}

TEST_F(GridTest, LeavingTheEditorCommitsItAndSpinButtonsStep) {
  grid->SetCurrent({2, 2});
  Type("77");
  Press(Qt::Key_Up);  // a plain edit has no use for it: the cell stays
  EXPECT_EQ(grid->Current(), (GridCell{2, 2}));
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  other->setFocus();
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(model.text[2], "77");
  EXPECT_EQ(changes, 1);

  grid->setFocus();
  grid->SetCurrent({2, 3});
  Press(Qt::Key_Return);
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::EditSpin);
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(model.digit[2], 4);
  EXPECT_EQ(EditorText(), "4");
  EXPECT_EQ(grid->ShownText(2, 3), "4");
  Press(Qt::Key_Return);
  EXPECT_EQ(model.stores, 1);  // the steps were stored as they came
}

TEST_F(GridTest, ShiftExtendsTheRowRangeAndDeleteClearsIt) {
  grid->SetCurrent({1, 2});
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->FirstSelectedRow(), 1);
  EXPECT_EQ(grid->LastSelectedRow(), 3);
  Press(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(grid->LastSelectedRow(), 2);
  Press(Qt::Key_Delete);
  Press(Qt::Key_Down);  // a plain move selects one row again
  EXPECT_EQ(grid->FirstSelectedRow(), 3);
  EXPECT_EQ(grid->LastSelectedRow(), 3);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(model.cleared, (std::vector<std::pair<int, int>>{{1, 2}, {3, 3}}));
  EXPECT_EQ(grid->ShownText(2, 2), "");
  EXPECT_EQ(changes, 2);
}

TEST_F(GridTest, TheContextMenuOpensOnSelectedRowsOnly) {
  grid->SetCurrent({2, 1});
  Press(Qt::Key_Down, Qt::ShiftModifier);  // rows 2 and 3
  EXPECT_FALSE(grid->RequestContextMenu(1, QPoint(10, 10)));
  EXPECT_FALSE(grid->RequestContextMenu(0, QPoint(10, 10)));  // the header row wants every row

  MenuShape shape;
  {
    MenuCatcher catcher([&](QMenu* menu) {
      shape = ShapeOf(menu);
      TriggerCommand(menu, grid_command::kCopy);
    });
    EXPECT_TRUE(grid->RequestContextMenu(2, QPoint(10, 10)));
  }
  EXPECT_EQ(shape.commands, (std::vector<int>{32741, 32742, 32740, 0, 32797, 32811}));
  EXPECT_FALSE(shape.enabled[1]);  // nothing copied yet: no Paste
  EXPECT_EQ(model.copied, (std::pair<int, int>{2, 3}));

  // Every row selected, it opens on the header row too; the menu key opens
  // it on the current row.
  grid->SelectAllRows();
  {
    MenuCatcher catcher([&](QMenu* menu) {
      shape = ShapeOf(menu);
      TriggerCommand(menu, grid_command::kPaste);
    });
    EXPECT_TRUE(grid->RequestContextMenu(0, QPoint(10, 10)));
  }
  EXPECT_TRUE(shape.enabled[1]);
  EXPECT_EQ(model.pasted, (std::pair<int, int>{1, 4}));
  Reactivate(window, grid);
  MenuCatcher catcher([](QMenu*) {});
  Press(Qt::Key_Menu);
  EXPECT_TRUE(catcher.Seen());
}

TEST_F(GridTest, CopyingAsTextTriesTheClipboardThreeTimes) {
  struct Case {
    int busyTries;  // tries that find the clipboard held by another program
    bool placed;
    int tries;
  };
  const Case cases[] = {{0, true, 1}, {2, true, 3}, {3, false, 3}, {5, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busyTries);
    int tries = 0;
    std::string placed;
    app::SetClipboardTryForTesting([&](const std::string& text) {
      if (++tries <= c.busyTries) return false;
      placed = text;
      return true;
    });
    EXPECT_EQ(app::CopyTextToClipboard("rows"), c.placed);
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(placed, c.placed ? "rows" : "");
  }

  // The grid's command tells the user when every try failed.
  app::SetClipboardTryForTesting([](const std::string&) { return false; });
  grid->RunCommand(grid_command::kToClipWithTitle);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007022});
  // And places the editor's text when the clipboard is free.
  app::SetClipboardTryForTesting({});
  grid->SetCurrent({2, 1});
  grid->RunCommand(grid_command::kToClipWithTitle);
  EXPECT_EQ(QApplication::clipboard()->text(), "title\n2-2");
  EXPECT_EQ(prompt.shown.size(), 1u);
}

}  // namespace
}  // namespace zrp::test
