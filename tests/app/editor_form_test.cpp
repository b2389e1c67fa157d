// The form that draws any editor model, over a small model of its own:
// values outside their range or list, hidden rows, the focus leaving a
// disabled control, Enter and the page keys.
#include "app/editor_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "app/form_controls.h"
#include "app_fixture.h"
#include "core/language.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::EditorForm;

// Page 0: a number 1..10 (row 0), a list A/B (1), a check box (2), a
// heading (3), a value with spin buttons hidden while the box is ticked (4),
// a text enabled only while the list holds A (5), and a button that sets the
// list to B (6). Page 1: one text.
class FakeModel final : public EditorModel {
 public:
  int TitleId() const override { return 10306000; }
  int TabCount() const override { return 2; }
  int TabLabelId(int tab) const override { return 10306001 + tab; }
  int RowCount(int tab) const override { return tab == 0 ? 7 : 1; }
  RowSpec Row(int tab, int row) const override {
    static constexpr ControlKind kKinds[] = {ControlKind::Edit,         ControlKind::List,     ControlKind::CheckBox,
                                             ControlKind::GroupHeading, ControlKind::EditSpin, ControlKind::Edit,
                                             ControlKind::Button};
    return {10305502 + row, tab == 0 ? kKinds[row] : ControlKind::Edit};
  }
  std::string Text(int tab, int row) const override {
    if (tab == 1) return second;
    switch (row) {
      case 0: return number >= 1 && number <= 10 ? std::to_string(number) : std::string();
      case 4: return std::to_string(spin);
      case 5: return text;
      default: return {};
    }
  }
  std::optional<int> Value(int, int row) const override {
    if (row == 1 && (list == 1 || list == 2)) return list;
    if (row == 2) return box ? 1 : 0;
    return std::nullopt;
  }
  ValueList Entries(int, int row) const override {
    return row == 1 ? ValueList{{0, 1, "A"}, {0, 2, "B"}} : ValueList{};
  }
  EditLimits Limits(int tab, int row) const override {
    return tab == 0 && row == 0 ? EditLimits{2, "0123456789"} : EditLimits{};
  }
  bool Enabled(int tab, int row) const override { return !(tab == 0 && row == 5) || list == 1; }
  bool Shown(int tab, int row) const override { return !(tab == 0 && row == 4) || !box; }
  bool StoreText(int tab, int row, std::string_view t) override {
    ++stores;
    if (tab == 1) second = std::string(t);
    else if (row == 0) number = std::clamp(std::stoi(std::string(t)), 1, 10);
    else if (row == 5) text = std::string(t);
    return true;
  }
  bool StoreValue(int, int row, int value) override {
    ++stores;
    if (row == 1) list = value;
    if (row == 2) box = value != 0;
    return true;
  }
  bool Step(int, int, int direction) override {
    spin += direction;
    return true;
  }
  bool Press(int, int) override {
    list = 2;
    return true;
  }

  int number = 99;  // outside its range
  int list = 7;     // not in its list
  bool box = false;
  int spin = 3;
  std::string text = "t";
  std::string second = "s";
  int stores = 0;
};

class EditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<FakeModel>();
    model = owned.get();
    form = std::make_unique<EditorForm>(std::move(owned));
    form->changed = [this] { ++changes; };
    ShowActive(*form);
  }
  QLineEdit* Edit(int tab, int row) const { return qobject_cast<QLineEdit*>(form->Control(tab, row)); }
  QComboBox* List() const { return qobject_cast<QComboBox*>(form->Control(0, 1)); }

  FakeModel* model = nullptr;
  std::unique_ptr<EditorForm> form;
  int changes = 0;
};

TEST_F(EditorFormTest, ValuesOutsideTheirRangeOrListShowEmptyAndStay) {
  EXPECT_EQ(form->windowTitle().toStdString(), Text(10306000));
  EXPECT_EQ(Edit(0, 0)->text(), "");
  EXPECT_EQ(List()->currentIndex(), -1);
  EXPECT_EQ(List()->currentText(), "");
  // Passing through both controls stores nothing.
  form->FocusFirstControl();
  EXPECT_EQ(form->FocusedRow(), 0);
  Press(Qt::Key_Tab);
  EXPECT_EQ(form->FocusedRow(), 1);
  Press(Qt::Key_Tab);
  EXPECT_EQ(model->number, 99);
  EXPECT_EQ(model->list, 7);
  EXPECT_EQ(model->stores, 0);

  // A typed number is stored as the model clamps it and shown as stored;
  // Enter moves on to the next control.
  form->FocusRow(0, 0);
  Type("5x0");
  EXPECT_EQ(Edit(0, 0)->text(), "50");
  Press(Qt::Key_Return);
  EXPECT_EQ(model->number, 10);
  EXPECT_EQ(Edit(0, 0)->text(), "10");
  EXPECT_EQ(form->FocusedRow(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(EditorFormTest, HiddenRowsCloseUp) {
  QWidget* below = form->Control(0, 5);
  const int shownY = below->y();
  auto* box = qobject_cast<QCheckBox*>(form->Control(0, 2));
  form->FocusRow(0, 2);
  Press(Qt::Key_Space);  // ticks the box: the spin row hides
  EXPECT_TRUE(model->box);
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(form->Control(0, 4)->isVisible());
  QCoreApplication::processEvents();  // the layout follows
  EXPECT_LT(below->y(), shownY);
  // Enter skips the heading and the hidden row.
  model->list = 1;
  form->Refresh();
  form->FocusRow(0, 2);
  Press(Qt::Key_Return);
  EXPECT_EQ(form->FocusedRow(), 5);

  form->FocusRow(0, 2);
  Press(Qt::Key_Space);
  EXPECT_TRUE(form->Control(0, 4)->isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(below->y(), shownY);
}

TEST_F(EditorFormTest, TheFocusLeavesAControlThatBecomesDisabled) {
  model->list = 1;
  form->Refresh();
  form->FocusRow(0, 5);
  ASSERT_EQ(form->FocusedRow(), 5);
  // Another view changes the list: the text's row is disabled under the focus.
  model->list = 2;
  form->Refresh();
  EXPECT_FALSE(form->Control(0, 5)->isEnabled());
  EXPECT_EQ(form->FocusedRow(), 6);
  EXPECT_EQ(List()->currentText(), "B");
  EXPECT_EQ(changes, 0);  // a refresh is no change of this form's own

  // The button's own change disables the row as well; the spin steps.
  model->list = 1;
  form->Refresh();
  form->FocusRow(0, 6);
  Press(Qt::Key_Return);  // presses the button
  EXPECT_EQ(model->list, 2);
  EXPECT_EQ(List()->currentText(), "B");
  form->FocusRow(0, 4);
  Press(Qt::Key_Up);
  EXPECT_EQ(model->spin, 4);
  EXPECT_EQ(static_cast<app::StepSpinBox*>(form->Control(0, 4))->text(), "4");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditorFormTest, CtrlTabSwitchesPages) {
  form->FocusFirstControl();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->CurrentTab(), 1);
  EXPECT_EQ(Focused(), form->Control(1, 0));
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->CurrentTab(), 0);
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->CurrentTab(), 1);
  Type("q");
  Press(Qt::Key_Tab, Qt::ControlModifier);  // leaving the page commits what was typed
  EXPECT_EQ(model->second, "sq");
}

// In the main window the page keys still belong to a form with pages (the
// workspace has its own use for Ctrl+Tab).
class EditorFormInProgramTest : public AppTest {
 protected:
  static app::EditorView* MakeForm(QWidget* parent) { return new EditorForm(std::make_unique<FakeModel>(), parent); }
  void SetUp() override {
    AppTest::SetUp();
    app::SetFactoryForTesting(app::cmd::kOptionalFeatures, &MakeForm);
  }
};

TEST_F(EditorFormInProgramTest, CtrlTabSwitchesPagesInTheWorkspace) {
  ASSERT_TRUE(Start());
  Frame().show();
  ShowActive(Frame());
  auto* form = dynamic_cast<EditorForm*>(Frame().OpenEditor(app::cmd::kOptionalFeatures));
  ASSERT_NE(form, nullptr);
  form->FocusFirstControl();
  ASSERT_EQ(form->FocusedRow(), 0);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->CurrentTab(), 1);
  EXPECT_EQ(Frame().Workspace()->activeSubWindow()->widget(), form);
  CloseFrame();
}

}  // namespace
}  // namespace zrp::test
