// The special alert tone editor in the program: opened from its menu
// command and typed into with real key events; the Alert Test dialog with
// its tone list kept on the editor's page, Play and Stop in both outputs,
// Close stopping the sound, and the real sound device failing soft on a
// machine without one.
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/alert_sound.h"
#include "app/alert_test_dialog.h"
#include "app/alert_tone_view.h"
#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "app_fixture.h"
#include "core/image.h"
#include "core/switches.h"
#include "editors/alert_tones.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::AlertTestDialog;
using app::AlertToneView;

// What the dialogs' sound output was asked to do.
struct SoundLog {
  // Drives both Available and Play's return, so a test sets it to true to act as if a sound device
  // were present.
  bool available = false;
  std::vector<std::vector<std::uint8_t>> plays;
  int stops = 0;
};
// A function-local static, so the RecordingSound objects that the program creates through the
// factory and the test itself share one log; SetUp clears it.
SoundLog& Log() {
  static SoundLog log;
  return log;
}

class RecordingSound final : public SoundOutput {
 public:
  bool Available() const override { return Log().available; }
  // Records every wave, even when `available` is false, so beep steps can still be checked on a
  // machine without a device.
  bool Play(std::vector<std::uint8_t> wav) override {
    Log().plays.push_back(std::move(wav));
    return Log().available;
  }
  void Stop() override { ++Log().stops; }
};
std::unique_ptr<SoundOutput> MakeRecordingSound() { return std::make_unique<RecordingSound>(); }

class AlertToneViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Cleared and the factory installed before Start, so every sound output the program makes
    // records into a fresh log.
    Log() = {};
    app::SetSoundOutputFactoryForTesting(&MakeRecordingSound);
    ASSERT_TRUE(Start());
    ShowActive(Frame());
  }
  void TearDown() override {
    // Puts back the real sound output and clears AlertSelect, so later tests start from the
    // defaults.
    app::SetSoundOutputFactoryForTesting(nullptr);
    Switches().alertSelect = false;
    AppTest::TearDown();
  }
  AlertToneView* Open() {
    QMenu* edit = Menu(10003003);
    // Returns nullptr when the menu or the command is not there, so callers ASSERT on the result.
    if (!edit || !ChooseCommand(edit, app::cmd::kSpecialAlertTone)) return nullptr;
    return dynamic_cast<AlertToneView*>(Frame().Editor(app::cmd::kSpecialAlertTone));
  }
  // Tone `index`: the given steps, the rest empty.
  static void PutTone(int index, std::uint8_t cycle, std::initializer_list<AlertStep> steps) {
    std::uint8_t* r = Image() + alert::RecordBase(index);
    // The whole record is zeroed first, so steps beyond the given list are empty and only the
    // listed steps sound.
    std::fill(r, r + alert::kRecordSize, 0);
    r[alert::kCycle] = cycle;
    int k = 0;
    for (const AlertStep& s : steps) {
      r[alert::kSteps + 2 * k] = s.frequency;
      r[alert::kSteps + 2 * k + 1] = s.length;
      ++k;
    }
  }
  AlertTestDialog* OpenTest(AlertToneView* view) {
    view->TestButton()->click();
    AlertTestDialog* dialog = view->Test();
    if (dialog) {
      // Waits for the window to be shown, so later key and mouse events reach it.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    return dialog;
  }
};

TEST_F(AlertToneViewTest, TypingIntoTheStepGridAndTheCycle) {
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  app::EditorForm* form = view->Form();
  form->SetCurrentTab(1);
  const auto place = FindRowByName(form->Model(), "alert-tones.2");
  ASSERT_TRUE(place);
  app::GridWidget* grid = form->Grid(place->tab, place->row);
  ASSERT_NE(grid, nullptr);
  // Record 1 belongs to the tone named alert-tones.2; offset kSteps + 4 is the third step's
  // frequency byte, and the byte after it holds its length.
  const int step3 = alert::RecordBase(1) + alert::kSteps + 4;
  grid->setFocus(Qt::OtherFocusReason);
  grid->SetCurrent({3, 1});
  Type("405");
  Press(Qt::Key_Return);
  // "405" is stored in tens, rounded down, as 40 and shown as "400"; "3000" is expected to end at
  // 250, shown as "2500".
  EXPECT_EQ(Image()[step3], 40);
  EXPECT_EQ(grid->ShownText(3, 1), "400");
  grid->SetCurrent({3, 2});
  Type("3000");
  Press(Qt::Key_Return);
  EXPECT_EQ(Image()[step3 + 1], 250);
  EXPECT_EQ(grid->ShownText(3, 2), "2500");

  const auto cycle = FindRowByName(form->Model(), "alert-tones.2.cycle");
  form->FocusRow(cycle->tab, cycle->row);
  auto* spin = dynamic_cast<app::StepSpinBox*>(form->Control(cycle->tab, cycle->row));
  ASSERT_NE(spin, nullptr);
  spin->Edit()->selectAll();
  Type("Continuous");
  Press(Qt::Key_Return);
  // The word "Continuous" stores cycle 0.
  EXPECT_EQ(Image()[alert::RecordBase(1) + alert::kCycle], 0);
  EXPECT_EQ(spin->Edit()->text(), "Continuous");
}

TEST_F(AlertToneViewTest, TheToneListFollowsThePageAndChoosesIt) {
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  view->Form()->SetCurrentTab(2);
  AlertTestDialog* dialog = OpenTest(view);
  ASSERT_NE(dialog, nullptr);
  // The dialog starts on the editor's current page and follows later page changes.
  EXPECT_EQ(dialog->Tone(), 2);
  view->Form()->SetCurrentTab(6);
  EXPECT_EQ(dialog->Tone(), 6);
  auto* list = dialog->findChild<QComboBox*>("tones");
  ASSERT_NE(list, nullptr);
  ShowActive(*dialog);
  list->setFocus(Qt::OtherFocusReason);
  // The link works both ways: moving the list up to tone 5 also turns the editor to page 5.
  Press(Qt::Key_Up);
  EXPECT_EQ(dialog->Tone(), 5);
  EXPECT_EQ(view->Form()->CurrentTab(), 5);
  EXPECT_EQ(list->count(), 8);
  EXPECT_EQ(list->itemText(7), "Alert Tone 8");
  EXPECT_EQ(dialog->findChild<QComboBox*>("output"), nullptr) << "offered only with AlertSelect";
}

TEST_F(AlertToneViewTest, BeepPlaysStepsUntilStopAndCloseStopsTheSound) {
  // No sound device: the steps are played one by one (through the sound
  // output, which has nothing to play on).
  PutTone(0, 0, {{100, 3}, {0, 2}, {200, 3}});
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  AlertTestDialog* dialog = OpenTest(view);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Output(), AlertOutput::Beep);
  EXPECT_FALSE(dialog->Status()->text().isEmpty()) << "says there is no sound device";
  QTest::mouseClick(dialog->PlayButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->PlayButton()->isEnabled());
  EXPECT_TRUE(dialog->StopButton()->isEnabled());
  // Frequency 100 and length 3 become BeepWav(1000, 30), the silent 0 step adds no wave, and cycle
  // 0 repeats the tone, so the third play is 1000 again.
  ASSERT_TRUE(WaitFor([] { return Log().plays.size() >= 4; }));
  EXPECT_EQ(Log().plays[0], BeepWav(1000, 30));
  EXPECT_EQ(Log().plays[1], BeepWav(2000, 30));
  EXPECT_EQ(Log().plays[2], BeepWav(1000, 30)) << "continuous: the tone starts again";

  QTest::mouseClick(dialog->StopButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([dialog] { return dialog->PlayButton()->isEnabled(); }));
  EXPECT_FALSE(dialog->StopButton()->isEnabled());
  EXPECT_FALSE(dialog->Playing());
  std::size_t played = Log().plays.size();
  QTest::qWait(200);
  // An unchanged count after 200 ms shows that no timer is left running after Stop.
  EXPECT_EQ(Log().plays.size(), played) << "nothing sounds after Stop";

  // Close while playing: the player confirms, the dialog closes, silence.
  QTest::mouseClick(dialog->PlayButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([played] { return Log().plays.size() > played; }));
  // Counted before Close, so the check below proves that closing called Stop.
  const int stops = Log().stops;
  // The QPointer becomes null once the dialog is deleted, which is how the test sees that Close
  // destroyed it.
  QPointer<AlertTestDialog> guard = dialog;
  QTest::mouseClick(dialog->findChild<QPushButton*>("close"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([guard] { return guard.isNull(); }));
  EXPECT_GT(Log().stops, stops);
  played = Log().plays.size();
  QTest::qWait(200);
  EXPECT_EQ(Log().plays.size(), played);
}

TEST_F(AlertToneViewTest, WavePlaysTheRenderedToneForEachCycle) {
  Log().available = true;
  PutTone(3, 2, {{150, 5}, {0, 0}, {90, 4}});
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  view->Form()->SetCurrentTab(3);
  AlertTestDialog* dialog = OpenTest(view);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Output(), AlertOutput::Wave);
  EXPECT_TRUE(dialog->Status()->text().isEmpty());
  dialog->Play();
  // Cycle 2 gives exactly two plays of the whole rendered tone: the first on Play and the second
  // after the first has finished.
  ASSERT_EQ(Log().plays.size(), 1u) << "the first cycle starts at once";
  EXPECT_EQ(Log().plays[0], RenderAlertWav(AlertTone::FromImage(Image(), 3)));
  ASSERT_TRUE(WaitFor([dialog] { return !dialog->Playing(); }));
  EXPECT_EQ(Log().plays.size(), 2u);
  EXPECT_TRUE(dialog->PlayButton()->isEnabled());

  // A tone without a single length plays nothing and says why.
  PutTone(3, 1, {{150, 0}});
  dialog->Play();
  EXPECT_FALSE(dialog->Playing());
  EXPECT_EQ(Log().plays.size(), 2u);
  EXPECT_FALSE(dialog->Status()->text().isEmpty());

  // Closing the editor closes the dialog and stops a continuous tone.
  PutTone(3, 0, {{150, 5}});
  dialog->Play();
  QPointer<AlertTestDialog> guard = dialog;
  const int stops = Log().stops;
  // Closing the editor's window must delete the dialog at once and stop the continuous tone.
  Frame().EditorWindow(app::cmd::kSpecialAlertTone)->close();
  EXPECT_TRUE(guard.isNull());
  EXPECT_GT(Log().stops, stops);
  const std::size_t played = Log().plays.size();
  QTest::qWait(150);
  EXPECT_EQ(Log().plays.size(), played);
}

TEST_F(AlertToneViewTest, AlertSelectOffersBeepOrWaveFromBeep) {
  Switches().alertSelect = true;
  Log().available = true;
  PutTone(0, 1, {{100, 2}});
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  AlertTestDialog* dialog = OpenTest(view);
  ASSERT_NE(dialog, nullptr);
  auto* output = dialog->findChild<QComboBox*>("output");
  ASSERT_NE(output, nullptr);
  // Even with a device present, AlertSelect starts on Beep; list index 1 is Wave.
  EXPECT_EQ(output->currentText(), "Beep");
  EXPECT_EQ(dialog->Output(), AlertOutput::Beep);
  output->setCurrentIndex(1);
  EXPECT_EQ(dialog->Output(), AlertOutput::Wave);
}

TEST_F(AlertToneViewTest, TheRealSoundDeviceFailsSoftWhereThereIsNone) {
  // Uses the real sound output; the test only checks that Playing turns on and off and that reject
  // while playing destroys the dialog.
  app::SetSoundOutputFactoryForTesting(nullptr);
  PutTone(0, 0, {{100, 2}, {120, 2}});
  AlertToneView* view = Open();
  ASSERT_NE(view, nullptr);
  AlertTestDialog* dialog = OpenTest(view);
  ASSERT_NE(dialog, nullptr);
  dialog->Play();
  ASSERT_TRUE(dialog->Playing());
  QTest::qWait(150);
  dialog->Stop();
  ASSERT_TRUE(WaitFor([dialog] { return !dialog->Playing(); }));
  QPointer<AlertTestDialog> guard = dialog;
  dialog->Play();
  dialog->reject();
  ASSERT_TRUE(WaitFor([guard] { return guard.isNull(); }));
}

}  // namespace
}  // namespace zrp::test
