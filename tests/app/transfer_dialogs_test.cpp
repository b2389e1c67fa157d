// The Read and Write dialogs against the virtual transceiver.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include "app/dialogs/password_dialog.h"
#include "app/dialogs/read_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app_fixture.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/out_of_band.h"
#include "editors/channel_store.h"
#include "core/switches.h"
#include "platform/qt/qt_message_pump.h"

namespace zrp::test {
namespace {

using namespace app;

// Counts (and swallows) quit requests that reach the application.
class QuitCounter : public QObject {
 public:
  // Filters all of the application's events from construction to destruction; Quit events are
  // counted and swallowed by returning true, so a posted quit cannot end the test run.
  QuitCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~QuitCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Quit) {
      ++count;
      return true;
    }
    return QObject::eventFilter(o, e);
  }
  // Number of Quit events seen so far.
  int count = 0;
};

class TransferDialogsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The write options are reset before Start so the program starts with defaults and not with
    // what an earlier test left.
    CurrentWriteOptions() = {};
    ASSERT_TRUE(Start());
    // Start-up messages are cleared so each test sees only its own prompts.
    prompt.shown.clear();
  }
  void TearDown() override {
    // The interrupt and the simulator are cleared before the base teardown, so the next test has
    // no pending stop and no running transceiver.
    ClearInterrupt();
    sim_.reset();
    CurrentWriteOptions() = {};
    AppTest::TearDown();
  }
  // Presses the dialog's button once the dialog is up.
  template <class T>
  void PressWhenUp() {
    // WhenModal runs the callback once a modal dialog of type T is up; the click starts its
    // transfer.
    WhenModal<T>([](T* d) { d->ActionButton()->click(); });
  }

};

TEST_F(TransferDialogsTest, ReadBringsTheRadiosDataSet) {
  StartSim({"--model", "XR-4470:M", "--variant", "0", "--programmed"});
  // An editor is opened first, so the count at the end shows that the read closed it and left only
  // channel information.
  Frame().RunCommand(cmd::kOptionalFeatures);
  std::vector<QString> progress;
  WhenModal<ReadDialog>([&progress](ReadDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), Text(10401001));
    EXPECT_EQ(d->ActionButton()->text().toStdString(), Text(10002005));
    // Before the click, the progress line counts 0 of 30 blocks.
    EXPECT_EQ(d->ProgressText().toStdString(), Text(10401004) + " 0 / 30");
    // While the transfer runs the dialog cannot be closed or cancelled.
    QTimer::singleShot(30, d, [d, &progress] {
      // The timer fires 30 ms after the click, so reaching this shows events kept being processed
      // during the transfer, with the title showing its running text.
      progress.push_back(d->windowTitle());
      EXPECT_TRUE(d->Busy());
      EXPECT_FALSE(d->ActionButton()->isEnabled());
      EXPECT_FALSE(d->CancelButton()->isEnabled());
      // Close and reject are both tried while the transfer is busy; the quit posted afterwards
      // must be dropped, which is checked once the command returns.
      d->close();
      d->reject();
      EXPECT_TRUE(d->isVisible()) << "neither Close nor Escape ends a running transfer";
      QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    });
    d->ActionButton()->click();
  });
  // Constructed after WhenModal and before the command, so it sees the read and the events
  // processed after it.
  QuitCounter quits;
  Frame().RunCommand(cmd::kReadFromRadio);
  QCoreApplication::processEvents();
  // Even after the pending events are processed, no quit from the read reaches the application.
  EXPECT_EQ(quits.count, 0) << "the quit request during the read was dropped";
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10401003});
  EXPECT_EQ(prompt.shown[0].captionId, 10401005);
  EXPECT_EQ(prompt.shown[0].icon, Icon::Information);
  ASSERT_EQ(progress.size(), 1u) << "the dialog was repainted and served during the transfer";
  EXPECT_EQ(progress[0].toStdString(), Text(10401002));
  // Model index 4 and variant 0 come from the simulator's start options, and the freshly read data
  // set counts as unmodified.
  EXPECT_EQ(CurrentModel().Index(), 4);
  EXPECT_TRUE(CurrentModel().IsVariant0());
  EXPECT_FALSE(Data().IsModified());
  EXPECT_NE(Frame().windowTitle().indexOf(QStringLiteral("XR-4470: M")), -1);
  // The editors are rebuilt after the read, leaving only channel information.
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));
  EXPECT_EQ(Frame().EditorCount(), 1);
}

TEST_F(TransferDialogsTest, WriteThenReadBackGivesTheSameData) {
  StartSim({"--model", "XR-4160:K"});
  // Text in the message block makes the written image differ from a fresh data set.
  std::memcpy(Image() + BlockBase(Block::Message), "FROM THE DIALOG", 15);
  const ImageBytes written = Data().ImageArray();
  PressWhenUp<WriteDialog>();
  Frame().RunCommand(cmd::kWriteToRadio);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10402003});
  EXPECT_EQ(prompt.shown[0].captionId, 10402005);

  // A new data set is made before the read, so a match below shows the bytes came back from the
  // radio.
  NewDataSet();
  prompt.shown.clear();
  PressWhenUp<ReadDialog>();
  Frame().RunCommand(cmd::kReadFromRadio);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10401003});
  for (int i = 0; i < kImageSize; ++i) {
    // The excluded range and the single state byte of the model block are skipped; every other
    // byte must equal what was written.
    if (i >= kExcludedFirst && i < kExcludedEnd) continue;
    if (i >= kModelBase + model_block::kState && i < kModelBase + model_block::kState + 1) continue;
    ASSERT_EQ(Image()[i], written[static_cast<std::size_t>(i)]) << "offset " << i;
  }
}

TEST_F(TransferDialogsTest, OverwritePasswordIsAskedInItsDialog) {
  StartSim({"--model", "XR-4160:K", "--overwrite-password", "4711"});
  // The first entry is wrong and the second matches the simulator's password, so the password
  // dialog appears twice.
  std::vector<std::string> entries{"1", "4711"};
  // Held in a std::function so it can capture itself and register for the next password dialog
  // before accepting the current one, for as long as entries remain.
  std::function<void(PasswordDialog*)> type = [&entries, &type](PasswordDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), Text(10306703));
    QTest::keyClicks(d->Field(), QString::fromStdString(entries.front()));
    entries.erase(entries.begin());
    if (!entries.empty()) WhenModal<PasswordDialog>(type);
    d->accept();
  };
  WhenModal<WriteDialog>([&type](WriteDialog* d) {
    WhenModal<PasswordDialog>(type);
    d->ActionButton()->click();
  });
  Frame().RunCommand(cmd::kWriteToRadio);
  // One message after the wrong entry, then the completion message.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007009, 10402003}));
  EXPECT_TRUE(entries.empty());
}

TEST_F(TransferDialogsTest, ContinuousModeKeepsTheDialogOpen) {
  StartSim({"--model", "XR-4160:K"});
  int writes = 0;
  WhenModal<WriteDialog>([&writes](WriteDialog* d) {
    EXPECT_FALSE(d->OptionsShown()) << "the options are hidden at first";
    // The shortcut works in the active window: on a busy machine the dialog
    // is modal a moment before it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // Ctrl+Shift+O shows the hidden options.
    QTest::keyClick(d, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(d->OptionsShown());
    d->ContinuousBox()->setChecked(true);
    // Ticking the box sets the shared write options at once.
    EXPECT_TRUE(CurrentWriteOptions().continuous);
    d->ActionButton()->click();
    ++writes;
    EXPECT_TRUE(d->isVisible()) << "ready for the next radio";
    EXPECT_TRUE(d->ActionButton()->isEnabled());
    // After a continuous-mode write the dialog stays open with its button enabled and the position
    // back at 0.
    EXPECT_EQ(d->Position(), 0);
    d->ActionButton()->click();
    ++writes;
    // Cancel ends the dialog; each of the two writes gave one completion message.
    d->CancelButton()->click();
  });
  Frame().RunCommand(cmd::kWriteToRadio);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10402003, 10402003}));
}

TEST_F(TransferDialogsTest, FailuresEndTheDialogWithCancel) {
  struct Case {
    std::vector<std::string> simOptions;  // empty: no transceiver at all
    int message;
  };
  // No transceiver at the port, a radio silent at identify, and a foreign device, each expecting
  // its own message id.
  const Case cases[] = {
      {{}, 10007002},
      {{"--model", "XR-4160:K", "--fault", "silent:identify"}, 10007003},
      {{"--foreign", "7320"}, 10007021},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    sim_.reset();
    // Without a simulator the port points at a path in the work folder that does not exist.
    if (c.simOptions.empty()) App().UsePort({1, (work.Path() / "no-such-device").string()});
    else StartSim(c.simOptions);
    // The changed byte makes the data set modified, so the first prompt asks to save; answering No
    // puts the failure message at index 1.
    Image()[kTestFreqBase] = 0x77;
    const ImageBytes before = Data().ImageArray();
    prompt.shown.clear();
    prompt.answers = {Answer::No};  // do not save first
    int result = -1;
    WhenModal<ReadDialog>([&result](ReadDialog* d) {
      d->ActionButton()->click();
      result = d->Result();
      EXPECT_EQ(d->windowTitle().toStdString(), Text(10401001));
    });
    Frame().RunCommand(cmd::kReadFromRadio);
    // The dialog's result is 1 after each failure.
    EXPECT_EQ(result, 1);
    ASSERT_GE(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].textId, c.message);
    EXPECT_TRUE(Data().ImageArray() == before) << "the data set is untouched";
  }
}

TEST_F(TransferDialogsTest, DemoSwitchNeedsNoRadio) {
  app_.reset();
  // Restarted with the demo switch, the read and the write both complete although the port points
  // at a path that does not exist.
  ASSERT_TRUE(Start({"demo"}));
  App().UsePort({1, (work.Path() / "no-such-device").string()});
  prompt.shown.clear();
  PressWhenUp<ReadDialog>();
  Frame().RunCommand(cmd::kReadFromRadio);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10401003});
  PressWhenUp<WriteDialog>();
  Frame().RunCommand(cmd::kWriteToRadio);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10401003, 10402003}));
  // An empty switch list is parsed at the end so the demo switch is not left in effect for later
  // tests.
  ParseSwitches({});
}

// Told to quit during a transfer (a signal to the process, or the main window
// closed): the transfer stops the way its own failures do, the user learns
// what state the radio was left in, and the program ends; the radio is out
// of program mode for whatever comes next.
TEST_F(TransferDialogsTest, AStopDuringATransferEndsTheProgramWithTheRadioOutOfProgramMode) {
  struct Case {
    const char* name;
    bool write;
    bool bySignal;  // otherwise the main window is told to close
    // 143 for SIGTERM, which is 128 plus its signal number 15; 0 when the window is closed.
    int status;
    std::vector<int> says;
  };
  const Case cases[] = {
      {"read, SIGTERM", false, true, 143, {}},
      {"write, window closed", true, false, 0, {ending_text::kPartlyConfiguration}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_.reset();
    ASSERT_TRUE(Start());
    StartSim({"--model", "XR-4160:K", "--pace"});
    Image()[kTestFreqBase] = 0x77;
    Data().TakeSnapshot();
    // Kept to show that an interrupted read leaves the image as it was.
    const ImageBytes before = Data().ImageArray();
    prompt.shown.clear();
    // Polls every 10 ms; once the running transfer reaches block 5 it stops polling and sends
    // SIGTERM to this process or closes the main window, and the timer, a child of the dialog,
    // goes with it.
    auto stopAtBlockFive = [this, &c](TransferDialog* d) {
      auto* poll = new QTimer(d);
      QObject::connect(poll, &QTimer::timeout, d, [this, &c, d, poll] {
        if (!d->Busy() || d->Position() < 5) return;
        poll->stop();
        if (c.bySignal) ::kill(::getpid(), SIGTERM);
        else Frame().close();
      });
      poll->start(10);
      d->ActionButton()->click();
    };
    if (c.write) {
      WhenModal<WriteDialog>([&](WriteDialog* d) { stopAtBlockFive(d); });
      Frame().RunCommand(cmd::kWriteToRadio);
    } else {
      WhenModal<ReadDialog>([&](ReadDialog* d) { stopAtBlockFive(d); });
      Frame().RunCommand(cmd::kReadFromRadio);
    }
    EXPECT_EQ(Frame().StopExitStatus(), c.status);
    EXPECT_FALSE(Frame().isVisible()) << "the program ends";
    ASSERT_FALSE(prompt.shown.empty());
    const Message& report = prompt.shown.back();
    // The last message reports the interruption and that the radio left program mode; the write
    // case must also carry its extra text.
    EXPECT_EQ(report.textId, ending_text::kInterrupted);
    EXPECT_NE(report.text.find(TextWithArgument(ending_text::kModeLeft, Text(ending_text::kProgramMode))),
              std::string::npos)
        << report.text;
    for (int id : c.says) EXPECT_NE(report.text.find(Text(id)), std::string::npos) << report.text;
    // No message may report a silent radio, so a stop stays distinct from a failure.
    for (const Message& m : prompt.shown) EXPECT_NE(m.textId, 10007003) << "a stop is not a silent radio";
    if (!c.write) EXPECT_TRUE(Data().ImageArray() == before) << "an interrupted read changes nothing";

    ClearInterrupt();
    NoProgress progress;
    // With the stop cleared, a direct read on the same link returning 0 shows the radio answers
    // commands again.
    EXPECT_EQ(ReadFromTransceiver(App().Link(), progress), 0) << "the radio answers the next command";
  }
}

// Frequencies outside the band are listed before the Write dialog opens; No
// keeps the radio untouched, Yes writes.
TEST_F(TransferDialogsTest, OutOfBandFrequenciesAreAskedAboutBeforeAWrite) {
  StartSim({"--model", "XR-4160:K"});
  // 120 is outside the band: SetFrequency keeps it but returns 0, while the in-band 150 returns 1,
  // and only the first one is listed.
  ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldReceive, "120", false), 0) << "kept, outside the band";
  ASSERT_EQ(Channels().SetFrequency(0, 1, kFieldReceive, "150", false), 1);
  bool opened = false;
  WhenModal<WriteDialog>([&opened](WriteDialog* d) {
    opened = true;
    d->CancelButton()->click();
  }, 500);
  prompt.answers = {Answer::No};
  Frame().RunCommand(cmd::kWriteToRadio);
  QTest::qWait(600);  // the watch for a wrongly opened dialog has ended
  ASSERT_EQ(prompt.Ids(), std::vector<int>{out_of_band_text::kQuestion});
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNo);
  // The list names zone 1, channel 1 with its frequency to five decimals, and nothing of channel
  // 2.
  EXPECT_NE(prompt.shown[0].text.find("Zone 1, channel 1, receive frequency 120.00000 MHz"), std::string::npos)
      << prompt.shown[0].text;
  EXPECT_EQ(prompt.shown[0].text.find("channel 2"), std::string::npos) << prompt.shown[0].text;
  EXPECT_FALSE(opened) << "No ends the command before the dialog";

  prompt.shown.clear();
  // Yes goes on to the dialog, and the write completes.
  prompt.answers = {Answer::Yes};
  PressWhenUp<WriteDialog>();
  Frame().RunCommand(cmd::kWriteToRadio);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{out_of_band_text::kQuestion, 10402003}));
}

}  // namespace
}  // namespace zrp::test
