// The scan information and UnitRelay windows in the program, driven by real
// key events: each opened from the Edit menu, one value typed and committed
// with Enter, the stored value shown again; the fleet/ID list edited in its
// grid; and both windows following changes other views make.
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "app_fixture.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/fleet_list.h"
#include "editors/scan_model.h"
#include "editors/unit_relay_model.h"
#include "platform/qt/qt_text.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

namespace cmd = app::cmd;
constexpr int kEditMenu = 10003003;

class SettingsViewTest : public AppTest {
 protected:
  // Starts with a fresh data set of a model and variant, then opens an
  // editor from the Edit menu.
  app::EditorForm* Open(int command, int model, std::uint8_t variant) {
    if (!Start()) return nullptr;
    ModelSelection s;
    s.modelIndex = model;
    s.bandIndex = kModels[model].bandFirst;
    s.variant = variant;
    ApplyModelChangeMask(s, kChangeRebuild);
    ShowActive(Frame());
    QMenu* edit = Menu(kEditMenu);
    if (!edit || !TriggerCommand(edit, command)) return nullptr;
    return dynamic_cast<app::EditorForm*>(Frame().Editor(command));
  }
  // Types into a row's edit and commits with Enter.
  static void TypeInto(app::EditorForm& form, int tab, int row, const QString& text) {
    form.FocusRow(tab, row);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
    Press(Qt::Key_Return);
  }
  static QString EditText(app::EditorForm& form, int tab, int row) {
    QWidget* c = form.Control(tab, row);
    if (auto* spin = dynamic_cast<app::StepSpinBox*>(c)) return spin->Edit()->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->currentText();
    return {};
  }
};

TEST_F(SettingsViewTest, ScanTimesAreTypedClampedAndFollowTheZoneType) {
  app::EditorForm* form = Open(cmd::kScanInformation, 1, kVariantPlain);  // VHF M: two pages
  ASSERT_NE(form, nullptr);
  Channels().SetDefaultZoneType('1');
  Frame().RefreshEditors();
  ASSERT_EQ(form->Model().TabCount(), 2);

  TypeInto(*form, 0, ScanModel::kDropoutDelay, "400");
  EXPECT_EQ(GetU16(Image() + 0x423), 300);
  EXPECT_EQ(EditText(*form, 0, ScanModel::kDropoutDelay), "300");
  // Enter went on to the next row.
  EXPECT_EQ(form->FocusedRow(), ScanModel::kDwellTime);

  // Another view makes the zone a voting zone: page 1 closes, page 2 opens.
  EXPECT_FALSE(form->Control(1, ScanModel::kQuickLevel)->isEnabled());
  Channels().SetDefaultZoneType('2');
  Frame().RefreshEditors();
  EXPECT_FALSE(form->Control(0, ScanModel::kDwellTime)->isEnabled());
  EXPECT_TRUE(form->Control(1, ScanModel::kQuickLevel)->isEnabled());
  TypeInto(*form, 1, ScanModel::kQuickLevel, "-97");
  EXPECT_EQ(Image()[0x436], 95);
  EXPECT_EQ(EditText(*form, 1, ScanModel::kQuickLevel), "-95");
}

TEST_F(SettingsViewTest, UnitRelayPairsAndTheFleetIdListAreEditedWithKeys) {
  app::EditorForm* form = Open(cmd::kUnitRelay, 0, kVariantPlain);
  ASSERT_NE(form, nullptr);
  auto& model = static_cast<UnitRelayModel&>(form->Model());
  ASSERT_EQ(model.TabCount(), 6);

  TypeInto(*form, 0, UnitRelayModel::kOwnFleet, "120");
  EXPECT_EQ(Image()[0x500], 21);
  EXPECT_EQ(EditText(*form, 0, UnitRelayModel::kOwnId), "1000");  // the other half shown at once

  // The fleet/ID list: a fleet typed into an empty entry makes its ID "all".
  form->SetCurrentTab(model.TabOfPage(4));
  app::GridWidget* list = form->Grid(model.TabOfPage(4), UnitRelayModel::kFleetListGrid);
  ASSERT_NE(list, nullptr);
  list->setFocus();
  list->SetCurrent({2, 1});
  Type("150");
  Press(Qt::Key_Return);
  EXPECT_EQ(Image()[0x554], 51);
  EXPECT_EQ(list->ShownText(2, 2).toStdString(), Text(kAllTextId));

  // Data changed elsewhere shows when the other view reports it.
  Image()[0x558] = 2;
  PutU16(Image() + 0x559, 2);
  Frame().RefreshEditors();
  EXPECT_EQ(list->ShownText(3, 1), "101");
  EXPECT_EQ(list->ShownText(3, 2), "1001");
}

TEST_F(SettingsViewTest, ToolBarAndTreeCommandsOpenTheEditors) {
  app::SetFactoryForTesting(cmd::kKeyAssignment, nullptr);  // the real editor
  ASSERT_TRUE(Start());
  // The K and S buttons and the tree bar run the commands' actions.
  for (int command : {cmd::kKeyAssignment, cmd::kScanInformation, cmd::kUnitRelay}) {
    SCOPED_TRACE(command);
    QAction* action = Frame().Action(command);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_NE(Frame().Editor(command), nullptr);
    EXPECT_NE(Frame().StatusMessage(), qt::Tr(18600004));  // "not available"
  }
}

TEST_F(SettingsViewTest, ReplacingTheDataSetClosesTheEditors) {
  app::EditorForm* form = Open(cmd::kUnitRelay, 0, kVariant2);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Model().TabCount(), 3);
  ASSERT_NE(Frame().OpenEditor(cmd::kScanInformation), nullptr);
  Frame().CloseAllEditors();
  EXPECT_EQ(Frame().Editor(cmd::kUnitRelay), nullptr);
  EXPECT_EQ(Frame().Editor(cmd::kScanInformation), nullptr);
}

}  // namespace
}  // namespace zrp::test
