// The emergency editor in the program: opened from the Edit menu and typed
// into with real key events.
#include <QLineEdit>

#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/menus.h"
#include "app_fixture.h"
#include "core/image.h"
#include "editors/emergency_rules.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using namespace app;

class EmergencyViewTest : public AppTest {};

TEST_F(EmergencyViewTest, TypedReceiveDurationIsClampedIntoTheDataSet) {
  ASSERT_TRUE(Start());
  QMenu* edit = Menu(MenuBar()[kEditMenu].titleId);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(TriggerCommand(edit, cmd::kEmergency));
  auto* form = dynamic_cast<EditorForm*>(Frame().Editor(cmd::kEmergency));
  ASSERT_NE(form, nullptr);
  // The row is found by its name, not its position, so reordering the emergency rows does not
  // break the test.
  int row = -1;
  for (int r = 0; r < form->Model().RowCount(0); ++r)
    if (form->Model().Row(0, r).name == "emergency.receive-duration") row = r;
  ASSERT_GE(row, 0);
  form->FocusRow(0, row);
  auto* spin = dynamic_cast<StepSpinBox*>(form->Control(0, row));
  ASSERT_NE(spin, nullptr);
  // Selecting all first makes "500" replace the shown value instead of being inserted into it.
  spin->Edit()->selectAll();
  Type("500");
  Press(Qt::Key_Return);
  // 500 is above the allowed range, so both the stored 16-bit value and the text shown after Enter
  // are clamped to 180.
  EXPECT_EQ(GetU16(Image() + emergency::At(emergency::kReceiveTime)), 180);
  EXPECT_EQ(spin->Edit()->text(), "180");
}

}  // namespace
}  // namespace zrp::test
