// The key assignment window in the program, driven by real key events: a
// function chosen by typing its first letter, Left/Right over the editable
// cells, the emergency key box, and the key image window following the
// grid's current row with its blinking highlight.
#include "app/key_assignment_view.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/grid_widget.h"
#include "app/key_image_view.h"
#include "app_fixture.h"
#include "core/image.h"
#include "core/keys.h"
#include "editors/key_assignment_model.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::KeyAssignmentView;
using app::KeyImageView;
namespace cmd = app::cmd;

constexpr int kEditMenu = 10003003;

class KeyAssignmentViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app::SetFactoryForTesting(cmd::kKeyAssignment, nullptr);  // the real editor
  }
  KeyAssignmentView* OpenFromMenu() {
    ShowActive(Frame());
    QMenu* edit = Menu(kEditMenu);
    if (!edit || !TriggerCommand(edit, cmd::kKeyAssignment)) return nullptr;
    auto* view = dynamic_cast<KeyAssignmentView*>(Frame().Editor(cmd::kKeyAssignment));
    if (view) {
      view->Keys()->setFocus(Qt::OtherFocusReason);
      view->Keys()->SetCurrent({2, kKeyPressColumn});  // Side 1: key record 0
    }
    return view;
  }
  static const std::uint8_t* Side1() { return keys::Record(Image(), 0); }
};

TEST_F(KeyAssignmentViewTest, AFunctionTypedByItsFirstLetterIsStoredAndLeftRightSkip) {
  ASSERT_TRUE(Start());
  Image()[keys::kOptionFlags] = 0xFE;  // hold functions in use
  KeyAssignmentView* view = OpenFromMenu();
  ASSERT_NE(view, nullptr);
  app::GridWidget* grid = view->Keys();
  ASSERT_EQ(Focused(), grid);

  // "T" opens the list on Transmit Power; Enter stores it and moves on.
  Type("T");
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::List);
  Press(Qt::Key_Return);
  EXPECT_EQ(Side1()[keys::kPress], 40);
  EXPECT_EQ(grid->ShownText(2, kKeyPressColumn).toStdString(), Text(10307510));

  // Monitor Momentary leaves the hold column fixed: Right skips it.
  grid->SetCurrent({2, kKeyPressColumn});
  Type("M");
  Press(Qt::Key_Down);  // Monitor, then Monitor Momentary
  Press(Qt::Key_Return);
  ASSERT_EQ(Side1()[keys::kPress], 43);
  grid->SetCurrent({2, kKeyPressColumn});
  Press(Qt::Key_Right);
  EXPECT_EQ(grid->Current(), (GridCell{2, kKeyTimeColumn}));
  Press(Qt::Key_Left);
  EXPECT_EQ(grid->Current(), (GridCell{2, kKeyPressColumn}));

  // Delete on the press cell stores "none".
  Press(Qt::Key_Delete);
  EXPECT_EQ(Side1()[keys::kPress], 0xFF);
}

TEST_F(KeyAssignmentViewTest, TheEmergencyBoxReservesTheAuxKey) {
  ASSERT_TRUE(Start());
  KeyAssignmentView* view = OpenFromMenu();
  ASSERT_NE(view, nullptr);
  auto* box = qobject_cast<QCheckBox*>(view->Control(0, KeyAssignmentModel::kEmergencyRow));
  ASSERT_NE(box, nullptr);
  box->setFocus();
  Press(Qt::Key_Space);
  EXPECT_EQ(Image()[keys::kOptionFlags] & 0x02, 0);
  EXPECT_EQ(keys::Record(Image(), 2)[keys::kHold], 31);
  EXPECT_EQ(view->Keys()->ShownText(1, kKeyHoldColumn).toStdString(), Text(10307508));
  // The AUX row opens only its time.
  view->Keys()->setFocus();
  view->Keys()->SetCurrent({1, kKeyPressColumn});
  Press(Qt::Key_Return);
  EXPECT_EQ(view->Keys()->EditedCell(), (GridCell{1, kKeyTimeColumn}));
  Press(Qt::Key_Escape);
}

TEST_F(KeyAssignmentViewTest, TheKeyImageFollowsTheCurrentRowAndBlinks) {
  ASSERT_TRUE(Start());
  KeyAssignmentView* view = OpenFromMenu();
  ASSERT_NE(view, nullptr);
  auto* button = qobject_cast<QPushButton*>(view->Control(0, KeyAssignmentModel::kImageRow));
  ASSERT_NE(button, nullptr);
  button->click();
  auto* image = dynamic_cast<KeyImageView*>(Frame().Editor(cmd::kKeyImage));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->SelectedRow(), 2);
  EXPECT_EQ(Frame().Editor(cmd::kKeyAssignment), view);

  view->Keys()->setFocus();
  Press(Qt::Key_Up);
  EXPECT_EQ(image->SelectedRow(), 1);
  const bool lit = image->HighlightLit();
  EXPECT_TRUE(WaitFor([&] { return image->HighlightLit() != lit; }, 3000));
  // Each key lights where it is, and only there.
  for (int row : {1, 2, 3}) {
    const QImage lit = image->Picture(row, true);
    const QImage unlit = image->Picture(row, false);
    for (int other : {1, 2, 3}) {
      const QRect area = KeyImageView::KeyArea(other);
      EXPECT_EQ(lit.copy(area) != unlit.copy(area), other == row) << row << " " << other;
    }
  }

  // Closing the key assignment window leaves the bare picture.
  Frame().EditorWindow(cmd::kKeyAssignment)->close();
  EXPECT_EQ(image->SelectedRow(), 0);
}

}  // namespace
}  // namespace zrp::test
