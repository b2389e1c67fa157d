// The optional features editor in the program: opened from the Edit menu,
// typed into with real key events, and the data password dialog.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "app/dialogs/data_password_dialog.h"
#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/menus.h"
#include "app_fixture.h"
#include "core/image.h"
#include "editors/data_passwords.h"
#include "editors/optional_features_model.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using namespace app;

class OptionalFeaturesViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetFactoryForTesting(cmd::kOptionalFeatures, nullptr);  // the real editor
  }
  EditorForm* OpenFromMenu() {
    QMenu* edit = Menu(MenuBar()[kEditMenu].titleId);
    if (!edit || !TriggerCommand(edit, cmd::kOptionalFeatures)) return nullptr;
    return dynamic_cast<EditorForm*>(Frame().Editor(cmd::kOptionalFeatures));
  }
};

TEST_F(OptionalFeaturesViewTest, TypedTimerIsClampedIntoTheDataSet) {
  ASSERT_TRUE(Start());
  EditorForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  // The time-out timer is the first row of the first page and has the focus.
  auto* tot = dynamic_cast<StepSpinBox*>(form->Control(0, 0));
  ASSERT_NE(tot, nullptr);
  ASSERT_TRUE(tot->isAncestorOf(Focused()) || Focused() == tot);
  tot->Edit()->selectAll();
  Type("20");
  Press(Qt::Key_Return);
  const int address = features::At(features::kTot);
  EXPECT_EQ(GetU16(Image() + address), 15);
  EXPECT_EQ(tot->Edit()->text(), "15");
  // Enter moved on to the next row.
  EXPECT_EQ(form->FocusedRow(), 1);
  // The spin steps by the timer's step.
  tot->stepBy(1);
  EXPECT_EQ(GetU16(Image() + address), 30);
}

TEST_F(OptionalFeaturesViewTest, PasswordDialogAsksForAMatchingConfirmation) {
  ASSERT_TRUE(Start());
  EditorForm* form = OpenFromMenu();
  ASSERT_NE(form, nullptr);
  int buttonRow = -1;
  for (int row = 0; row < form->Model().RowCount(0); ++row)
    if (form->Model().Row(0, row).name == "optional-features.data-password") buttonRow = row;
  auto* button = qobject_cast<QPushButton*>(form->Control(0, buttonRow));
  ASSERT_NE(button, nullptr);

  bool sawMismatch = false;
  WhenModal<DataPasswordDialog>([&](DataPasswordDialog* dialog) {
    Reactivate(*dialog, nullptr);
    EXPECT_FALSE(dialog->ConfirmationField()->isEnabled());
    dialog->ReadField()->setText("12");
    dialog->OverwriteField()->setFocus();
    Type("4711");
    EXPECT_TRUE(dialog->ConfirmationField()->isEnabled());
    Press(Qt::Key_Return);  // moves on to the confirmation
    EXPECT_EQ(Focused(), dialog->ConfirmationField());
    Type("4712");
    dialog->accept();
    sawMismatch = prompt.Ids() == std::vector<int>{10007024};
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Focused(), dialog->ConfirmationField());
    dialog->ConfirmationField()->setText("4711");
    dialog->accept();
  });
  button->click();
  EXPECT_TRUE(sawMismatch);
  EXPECT_EQ(LoadDataPasswords().read, "12");
  EXPECT_EQ(LoadDataPasswords().overwrite, "4711");

  // Emptying the overwrite password empties and closes its confirmation.
  WhenModal<DataPasswordDialog>([&](DataPasswordDialog* dialog) {
    EXPECT_EQ(dialog->OverwriteField()->text(), "4711");
    dialog->OverwriteField()->clear();
    EXPECT_FALSE(dialog->ConfirmationField()->isEnabled());
    EXPECT_TRUE(dialog->ConfirmationField()->text().isEmpty());
    dialog->accept();
  });
  button->click();
  EXPECT_EQ(LoadDataPasswords().overwrite, "");
}

}  // namespace
}  // namespace zrp::test
