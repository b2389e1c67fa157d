// The MDC-1200, 2-tone, test frequency and advanced settings editors in the
// program: each opened from the Edit menu and one field committed with real
// key events; the refresh when the data changes elsewhere and the closing
// when the data set is replaced.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "app_fixture.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/advanced_settings_model.h"
#include "editors/mdc1200_model.h"
#include "editors/two_tone_model.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::EditorForm;

constexpr int kEditMenu = 10003003;

class SignallingEditorsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    SetDecimalSeparator('.');
    // VHF K with variant 0: both the MDC-1200 and the 2-tone editor are in
    // the Edit menu.
    ModelSelection s;
    s.modelIndex = 0;
    s.bandIndex = kModels[0].bandFirst;
    s.variant = kVariant0;
    ApplyModelChangeMask(s, kChangeRebuild);
    ShowActive(Frame());
  }
  // Chooses the editor's entry of the Edit menu; the form it opened.
  EditorForm* OpenFromMenu(int command) {
    QMenu* edit = Menu(kEditMenu);
    if (!edit || !TriggerCommand(edit, command)) return nullptr;
    return dynamic_cast<EditorForm*>(Frame().Editor(command));
  }
  static QLineEdit* EditOf(EditorForm* form, int tab, int row) {
    QWidget* control = form->Control(tab, row);
    if (auto* spin = dynamic_cast<app::StepSpinBox*>(control)) return spin->Edit();
    return qobject_cast<QLineEdit*>(control);
  }
  // Replaces a row's text by typing, then Enter.
  static void TypeInto(EditorForm* form, int tab, int row, const QString& text) {
    form->FocusRow(tab, row);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
    Press(Qt::Key_Return);
  }
};

TEST_F(SignallingEditorsTest, Mdc1200IdTypedAndStepped) {
  EditorForm* form = OpenFromMenu(app::cmd::kMdc1200);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(EditOf(form, 0, 0)->text(), "0001");
  ASSERT_TRUE(form->Control(0, 0)->isAncestorOf(Focused()) || form->Control(0, 0) == Focused());

  // Lower-case letters come out as capitals; Enter stores and moves on.
  TypeInto(form, 0, 0, "1f");
  EXPECT_EQ(GetU16(Image() + mdc1200::kOwnId), 0x001F);
  EXPECT_EQ(EditOf(form, 0, 0)->text(), "001F");
  EXPECT_EQ(form->FocusedRow(), 1);

  // A typed ID is stored before the Up key steps it past the digit F.
  form->FocusRow(0, 0);
  Press(Qt::Key_A, Qt::ControlModifier);
  Type("e");
  Press(Qt::Key_Up);
  EXPECT_EQ(GetU16(Image() + mdc1200::kOwnId), 0x0010);
  EXPECT_EQ(EditOf(form, 0, 0)->text(), "0010");

  TypeInto(form, 0, 2, "0.05");
  EXPECT_EQ(GetU16(Image() + mdc1200::kAckDelay), 100);
  EXPECT_EQ(EditOf(form, 0, 2)->text(), "0.1");
}

TEST_F(SignallingEditorsTest, TwoToneDecodeToneAndSlotByKeys) {
  EditorForm* form = OpenFromMenu(app::cmd::kTwoTone);
  ASSERT_NE(form, nullptr);
  Press(Qt::Key_Tab, Qt::ControlModifier);  // Decode 1
  ASSERT_EQ(form->CurrentTab(), 1);

  TypeInto(form, 1, 1, "321.7");
  const int a = two_tone::EntryBase(0) + two_tone::kTone;
  EXPECT_EQ(GetU16(Image() + a), 3217);
  EXPECT_EQ(GetU16(Image() + a + 2), 38063);
  EXPECT_EQ(GetU16(Image() + a + 4), 36570);

  // C Tone waits for a slot that uses C: slot 2 chosen by its first letter.
  EXPECT_FALSE(form->Control(1, 3)->isEnabled());
  app::GridWidget* grid = form->Grid(1, 0);
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  grid->SetCurrent({1, 3});
  Press(Qt::Key_Down);  // slot 2 has no sequence: only its first column
  EXPECT_EQ(grid->Current(), (GridCell{2, 1}));
  Press(Qt::Key_Right);
  EXPECT_EQ(grid->Current(), (GridCell{2, 1}));
  Type("C");
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::List);
  Press(Qt::Key_Return);
  EXPECT_EQ(Image()[two_tone::EntryBase(0) + two_tone::kSlotCode + two_tone::kSlotStride], '6');  // C then A
  EXPECT_EQ(grid->ShownText(2, 1).toStdString(), Text(10310507));
  EXPECT_TRUE(form->Control(1, 3)->isEnabled());

  // The alert tone number: a typed number is stored before Up steps it.
  grid->SetCurrent({2, 4});
  Type("5");
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::EditSpin);
  Press(Qt::Key_Up);
  EXPECT_EQ(Image()[two_tone::EntryBase(0) + two_tone::kSlotAlertTone + two_tone::kSlotStride], 6);
  Press(Qt::Key_Return);
  EXPECT_EQ(grid->ShownText(2, 4), "6");
}

TEST_F(SignallingEditorsTest, TestFrequencyTypedRefusedAndDeleted) {
  EditorForm* form = OpenFromMenu(app::cmd::kTestFrequency);
  ASSERT_NE(form, nullptr);
  app::GridWidget* grid = form->Grid(0, 0);
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  grid->SetCurrent({8, 1});
  Type("150.0125");
  Press(Qt::Key_Return);
  EXPECT_EQ(GetTestFrequency(7, Direction::Receive), "150.01250");
  EXPECT_EQ(grid->ShownText(8, 2), "150.01250");
  ASSERT_EQ(grid->Current(), (GridCell{8, 2}));

  // Outside the band: the transmit message, nothing stored, the editor open.
  Type("180");
  Press(Qt::Key_Return);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007016});
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  EXPECT_EQ(GetTestFrequency(7, Direction::Transmit), "150.01250");
  Press(Qt::Key_Escape);

  // Deleting every entry brings the defaults back.
  grid->SelectAllRows();
  grid->RunCommand(grid_command::kDelete);
  EXPECT_EQ(grid->ShownText(1, 1), "155.05000");
  EXPECT_EQ(grid->ShownText(8, 1), "");
}

TEST_F(SignallingEditorsTest, AdvancedSettingsBatteryStepShowsItsVoltage) {
  EditorForm* form = OpenFromMenu(app::cmd::kAdvancedSettings);
  ASSERT_NE(form, nullptr);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(form->CurrentTab(), 2);
  TypeInto(form, 2, 2, "90");  // Li-ion high/sufficient: two digits at most
  EXPECT_EQ(Image()[0x1D65], 81);
  EXPECT_EQ(EditOf(form, 2, 2)->text(), "81");
  ASSERT_NE(form->Note(2, 2), nullptr);
  EXPECT_EQ(form->Note(2, 2)->text().toStdString(), "8.97 " + Text(10313118));
}

TEST_F(SignallingEditorsTest, EditorsFollowOtherChangesAndCloseWithTheDataSet) {
  const int commands[] = {app::cmd::kMdc1200, app::cmd::kTwoTone, app::cmd::kTestFrequency,
                          app::cmd::kAdvancedSettings};
  std::vector<QPointer<EditorForm>> forms;
  for (int command : commands) {
    forms.emplace_back(OpenFromMenu(command));
    ASSERT_NE(forms.back(), nullptr) << command;
  }
  // Another view changed the data: every open editor reads it again.
  PutU16(Image() + mdc1200::kOwnId, 0x0ABC);
  Image()[advanced::kTxdPin] = '1';
  SetTestFrequency(0, Direction::Receive, "140");
  Frame().RefreshEditors();
  EXPECT_EQ(EditOf(forms[0], 0, 0)->text(), "0ABC");
  EXPECT_TRUE(forms[3]->Control(1, 2)->isEnabled());  // TxD active level
  EXPECT_EQ(forms[2]->Grid(0, 0)->ShownText(1, 1), "140.00000");

  // A new data set closes them all.
  prompt.answers = {Answer::Ok, Answer::No};  // replace, without saving
  Frame().RunCommand(app::cmd::kNew);
  for (int command : commands) EXPECT_EQ(Frame().EditorWindow(command), nullptr) << command;
}

}  // namespace
}  // namespace zrp::test
