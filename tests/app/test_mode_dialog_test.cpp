// The Test Mode command against the virtual transceiver: the test-mode
// dialog's controls, an adjustment page stepped and applied, the watched
// values and the automatic adjustment, closing with the transmitter keyed,
// the checks that end the command before the dialog opens, and a pulled
// cable in the middle of a session.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <fstream>
#include <sstream>

#include "app/service/alignment_page_dialog.h"
#include "app/service/exchange_queue.h"
#include "app/service/test_mode_dialog.h"
#include "app/service/test_mode_widgets.h"
#include "app/print_output.h"
#include "app_fixture.h"
#include "editors/listing_document.h"
#include "comm/alignment.h"
#include "comm/interrupt.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/switches.h"
#include "support/data_sets.h"
#include "support/sim_process.h"

namespace zrp::test {
namespace {

using namespace app;

// Counts the windows of type T that were shown while it lives.
template <class T>
class ShowCounter final : public QObject {
 public:
  // Installing the filter on the application routes the events of every object through
  // eventFilter, so windows of any owner are counted.
  ShowCounter() { qApp->installEventFilter(this); }
  // The filter is removed here so that counting stops when the counter leaves scope; tests rely on
  // this to count only the shows during one command.
  ~ShowCounter() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  // Each Show event of an object that casts to T adds one, so a window shown twice counts twice.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && dynamic_cast<T*>(watched)) ++shown;
    // Returning false lets the event reach its target, so the counter only observes and never
    // changes what the window does.
    return false;
  }
};

class TestModeDialogTest : public AppTest {
 protected:
  void SetUp() override {
    // A failed start ends the setup, and the test body is skipped.
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    // An XR-4470 market E: three channel spacings, the automatic items.
    MakeDataSet(5, 6);
    // Messages raised while the fixture starts are dropped here, so each test's checks of
    // prompt.shown see only its own command.
    prompt.shown.clear();
  }
  void TearDown() override {
    // The demo switch and any interrupt are reset because individual tests set them, and they
    // would leak into the next test.
    Switches().demo = false;
    ClearInterrupt();
    // The simulated transceiver is destroyed before the base class tears down.
    sim_.reset();
    AppTest::TearDown();
  }
  // The transceiver with the data set's memory (or `memory`), logging what
  // it takes and sends.
  void StartSim(const char* model, std::vector<std::string> options = {},
                std::optional<ImageBytes> memory = std::nullopt) {
    const fs::path dir = work.Path() / "radio";
    fs::create_directories(dir);
    // Without `memory` the transceiver starts with the data set's own image, which is the case
    // where the test-mode checks agree.
    const ImageBytes m = memory ? *memory : Data().ImageArray();
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the transceiver is started.
    std::ofstream(dir / "memory.bin", std::ios::binary).write(reinterpret_cast<const char*>(m.data()), m.size());
    // The fixed options go in front, so a call such as StartSim("XR-4470:E", {"--fault",
    // "nak:apply"}) passes "--model XR-4470:E --log <work>/wire.log --fault nak:apply".
    options.insert(options.begin(), {"--model", model, "--log", LogPath().string()});
    AppTest::StartSim(options);
  }
  fs::path LogPath() const { return work.Path() / "wire.log"; }
  // The whole log is reread on each call, so it reflects what the transceiver has written so far;
  // a log not yet created reads as empty.
  std::string Log() const {
    std::ifstream in(LogPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // This is a plain substring test, so callers end the text with "\n" where a prefix would also
  // match, as "## test channel 1" would inside "## test channel 12".
  bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
  // The events of the log that contain `text`, in order.
  std::vector<std::string> Events(const std::string& text) const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("## ", 0) == 0 && line.find(text) != std::string::npos) out.push_back(line.substr(3));
    return out;
  }
  // Waits until the log holds `text` (the transceiver logs as it goes).
  bool WaitForLog(const std::string& text, int ms = 5000) {
    // Each poll rereads the full log through LogHas until the text appears or `ms` runs out.
    return WaitFor([&] { return LogHas(text); }, ms);
  }
  // OpenPage takes a listed row rather than an item number, so the tests convert through the model
  // view's listing.
  static int RowOfItem(int item) { return ListedRowOfItem(item, ModelView()); }
  static void TypeInto(QSpinBox* box, const QString& text) {
    box->setFocus();
    // Selecting first makes the typed text replace the box's contents instead of being inserted
    // into them.
    box->selectAll();
    QTest::keyClicks(box, text);
    // Return commits the typed text, so the box's value and the dialog's handlers see it at once.
    QTest::keyClick(box, Qt::Key_Return);
  }
};

TEST_F(TestModeDialogTest, ControlsSendTheirCommandsAndRefuseWhatTheRadioCannotDo) {
  StartSim("XR-4470:E");
  bool seen = false;
  // The handler is registered before RunCommand because the dialog is modal; the lambda is what
  // drives and closes it, and `seen` proves it ran.
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    seen = true;
    // A reference, so every later check reads the session's live state after each control is used.
    const TestModeState& s = d->Session().State();
    // The box is one-based while the state holds a zero-based channel.
    EXPECT_EQ(d->ChannelBox()->value(), s.channel + 1);
    EXPECT_EQ(d->findChild<QLineEdit*>("receiveFrequency")->text().toStdString(),
              GetTestFrequency(s.channel, Direction::Receive));
    EXPECT_EQ(d->ItemList()->count(), static_cast<int>(ListedRows(ModelView()).size()));
    EXPECT_EQ(d->SpacingList()->count(), 3) << "market E has the middle spacing";

    // A set test channel is taken; an unset one leaves the channel as it is.
    int unset = -1;
    // Searching from the top for a channel with no test frequency; if every channel is set,
    // `unset` stays -1 and the refusal check below is skipped.
    for (int c = kTestChannelCount - 1; c >= 0 && unset < 0; --c)
      if (!TestChannelSet(c)) unset = c;
    int other = -1;
    // The first set channel that differs from the current one, so typing it is a real change.
    for (int c = 0; c < kTestChannelCount && other < 0; ++c)
      if (TestChannelSet(c) && c != s.channel) other = c;
    ASSERT_GE(other, 0);
    TypeInto(d->ChannelBox(), QString::number(other + 1));
    EXPECT_EQ(s.channel, other);
    EXPECT_TRUE(WaitForLog("## test channel " + std::to_string(other + 1) + "\n"));
    EXPECT_EQ(d->findChild<QLineEdit*>("transmitFrequency")->text().toStdString(),
              GetTestFrequency(other, Direction::Transmit));
    if (unset >= 0) {
      TypeInto(d->ChannelBox(), QString::number(unset + 1));
      EXPECT_EQ(s.channel, other);
      // The refused entry puts the box back to the one-based current channel, and the status line
      // explains the refusal.
      EXPECT_EQ(d->ChannelBox()->value(), other + 1) << "the edit returns to the current channel";
      EXPECT_FALSE(d->StatusLine()->text().isEmpty());
    }

    // Signalling 3 is never selectable; 5 is.
    TypeInto(d->SignallingBox(), "3");
    EXPECT_EQ(s.signalling, 0);
    // The box shows the previous one-based value; typing 5 then stores 4.
    EXPECT_EQ(d->SignallingBox()->value(), 1);
    TypeInto(d->SignallingBox(), "5");
    EXPECT_EQ(s.signalling, 4);
    EXPECT_TRUE(WaitForLog("## test signalling 5\n"));

    // A squelch level typed beyond the top is sent as 9.
    TypeInto(d->SquelchBox(), "12");
    // Twelve is beyond the top, so both the state and the box hold 9, and 9 is what reaches the
    // radio.
    EXPECT_EQ(s.squelchLevel, 9);
    EXPECT_EQ(d->SquelchBox()->value(), 9);
    EXPECT_TRUE(WaitForLog("## squelch level 9\n"));

    // The entry is chosen by its item data rather than its position, since which spacings are
    // listed depends on the market.
    d->SpacingList()->setCurrentIndex(d->SpacingList()->findData(2));
    EXPECT_EQ(s.channelSpacing, 2);
    EXPECT_TRUE(WaitForLog("## channel spacing F\n"));
    d->MskList()->setCurrentIndex(d->MskList()->findData(1));
    EXPECT_EQ(s.mskBaud, 1);
    d->PowerList()->setCurrentIndex(d->PowerList()->findData(0));
    EXPECT_EQ(s.transmitPower, 0);
    EXPECT_TRUE(WaitForLog("## high power off\n"));
    d->BeatShiftBox()->click();
    d->CompanderBox()->click();
    EXPECT_TRUE(s.beatShift && s.compander);
    EXPECT_TRUE(WaitForLog("## beat shift on\n") && WaitForLog("## compander on\n"));

    // The transmit button toggles and says what the next press does.
    const QString idle = d->TransmitButton()->text();
    d->TransmitButton()->click();
    EXPECT_TRUE(s.transmitting);
    EXPECT_TRUE(d->TransmitButton()->isChecked());
    EXPECT_NE(d->TransmitButton()->text(), idle);
    d->TransmitButton()->click();
    EXPECT_FALSE(s.transmitting);
    EXPECT_EQ(d->TransmitButton()->text(), idle);
    // The radio logs asynchronously, so the test waits for both events before comparing the whole
    // list.
    EXPECT_TRUE(WaitFor([&] { return Events("transmitter").size() == 2; }));
    EXPECT_EQ(Events("transmitter"), (std::vector<std::string>{"transmitter keyed", "transmitter off"}));
    // Print offers the test settings as the dialog shows them.
    auto* print = d->findChild<QPushButton*>("printButton");
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->isEnabled());
    // The report is built from the dialog's own section, so it must contain the transmit frequency
    // exactly as the field shows it.
    const std::string html = ReportHtml(SectionOfDialog(*d, d->windowTitle()));
    EXPECT_NE(html.find(d->findChild<QLineEdit*>("transmitFrequency")->text().toStdString()), std::string::npos)
        << html;
    d->CloseButton()->click();
  });
  Frame().RunCommand(cmd::kTestMode);
  EXPECT_TRUE(seen);
  // gtest evaluates the streamed message only on failure, so front() is never read from an empty
  // list.
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
  EXPECT_TRUE(WaitForLog("## left test mode"));
  // Leaving the command closes the link as well as test mode.
  EXPECT_FALSE(App().Link().IsOpen());
}

TEST_F(TestModeDialogTest, PageStepsAppliesAndChangesPointsWithTheKeys) {
  StartSim("XR-4470:E");
  int applied = -1;
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    // The transmitter is keyed before the page opens, so the page's first check shows that opening
    // it unkeys.
    d->TransmitButton()->click();
    ASSERT_TRUE(d->Session().State().transmitting);
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      AlignmentPage& page = p->Page();
      EXPECT_FALSE(page.Transmitting()) << "opening the page stopped the transmitter";
      EXPECT_EQ(p->PointTabs()->count(), 6);
      EXPECT_EQ(p->findChild<QLabel*>("lowEnd")->text(), "1");
      EXPECT_EQ(p->findChild<QLabel*>("highEnd")->text(), "256");

      // Ctrl+Tab goes on to the next point, Ctrl+Shift+Tab back, cycling.
      QTest::keyClick(p->Slider(), Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(page.Point(), 1);
      QTest::keyClick(p->Slider(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      QTest::keyClick(p->Slider(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(page.Point(), 5);
      p->PointTabs()->setCurrentIndex(2);
      ASSERT_EQ(page.Point(), 2);
      EXPECT_TRUE(WaitForLog("## point 63 open")) << "item 4 at point 2 is 0x63";
      EXPECT_EQ(p->PointTabs()->currentIndex(), 2);

      // Keys on the slider: Up as Right, Page Up raises by a page.
      const int start = page.Current();
      // These bounds keep start+1, start-1 and a page step inside the slider's range, so no key
      // result is clamped.
      ASSERT_GE(start, 20);
      ASSERT_LE(start, 230);
      // With start 100 and a page step of 10, the presses give 101, 100, 99 and then 109.
      QTest::keyClick(p->Slider(), Qt::Key_Up);
      EXPECT_EQ(page.Current(), start + 1);
      QTest::keyClick(p->Slider(), Qt::Key_Down);
      QTest::keyClick(p->Slider(), Qt::Key_Left);
      EXPECT_EQ(page.Current(), start - 1);
      QTest::keyClick(p->Slider(), Qt::Key_PageUp);
      EXPECT_EQ(page.Current(), start - 1 + p->Slider()->pageStep());
      EXPECT_EQ(p->ValueBox()->value(), page.Current() + 1) << "the spin box shows the value plus 1";
      EXPECT_EQ(p->CurrentField()->text().trimmed().toInt(), page.Current() + 1);
      // The log carries the raw value, not the one-based value the boxes show.
      EXPECT_TRUE(WaitForLog("## value 63 " + std::to_string(page.Current()) + "\n")) << "the radio follows at once";

      // The spin box takes a value as shown (Enter there is no transmit).
      TypeInto(p->ValueBox(), "101");
      EXPECT_FALSE(page.Transmitting());
      EXPECT_EQ(page.Current(), 100);
      EXPECT_EQ(p->Slider()->value(), 100);
      p->ApplyButton()->click();
      EXPECT_EQ(page.Applied(), 100);
      EXPECT_EQ(p->AppliedField()->text().trimmed(), "101");
      EXPECT_TRUE(WaitForLog("## applied 63 100\n"));
      // The applied value is kept so the test can check, after the modal loop returns, that the
      // page's lambda reached this point.
      applied = page.Applied();

      p->SineWaveBox()->click();
      EXPECT_TRUE(page.SineWave());
      EXPECT_TRUE(WaitForLog("## sine wave on"));
      p->TransmitButton()->setFocus();
      // Return on the focused transmit button toggles the transmitter, unlike Return in the spin
      // box.
      QTest::keyClick(p->TransmitButton(), Qt::Key_Return);
      EXPECT_TRUE(page.Transmitting()) << "Enter on the button toggles the transmitter";
      p->CloseButton()->click();
    });
    // OpenPage returns only after the page closes, so the page is gone and its transmitter state
    // is settled by the next line.
    d->OpenPage(RowOfItem(4));
    EXPECT_EQ(d->Page(), nullptr);
    EXPECT_FALSE(d->Session().State().transmitting) << "closing the page stopped the transmitter";
    EXPECT_FALSE(d->TransmitButton()->isChecked());
    d->CloseButton()->click();
  });
  Frame().RunCommand(cmd::kTestMode);
  EXPECT_EQ(applied, 100);
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
  EXPECT_TRUE(WaitForLog("## left test mode"));
  // The page gave the test mode its context back when it closed.
  const std::string log = Log();
  // The spacing command is searched for only after the page closed, which shows the test settings
  // were sent again then.
  const auto closed = log.find("## point 63 closed");
  ASSERT_NE(closed, std::string::npos);
  EXPECT_NE(log.find("## channel spacing G", closed), std::string::npos);
  // Four events: the test dialog keys, opening the page unkeys, the page keys, and closing the
  // page unkeys.
  EXPECT_EQ(Events("transmitter"),
            (std::vector<std::string>{"transmitter keyed", "transmitter off", "transmitter keyed", "transmitter off"}));
}

TEST_F(TestModeDialogTest, WatchedValuesAndTheAutomaticAdjustmentArePolledByTheTimer) {
  StartSim("XR-4470:E");
  std::string automaticText;
  QString volts;
  int value = -1;
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    // A watched row: the current value is read every 550 ms by itself.
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      // A watched row has no automatic group but runs its poll timer, so the wire line appears
      // without any click.
      EXPECT_EQ(p->AutomaticGroup(), nullptr);
      EXPECT_TRUE(p->PollTimer()->isActive());
      EXPECT_TRUE(WaitFor([&] { return Log().find("PC> 1E 0C") != std::string::npos; }, 5000));
      p->CloseButton()->click();
    });
    d->OpenPage(RowOfItem(26));

    // An automatic row: Start, then the timer follows the run to its end.
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      ASSERT_NE(p->AutomaticGroup(), nullptr);
      // Stop is enabled only while a run is going.
      EXPECT_FALSE(p->StopButton()->isEnabled());
      p->StartButton()->click();
      EXPECT_EQ(p->Page().AutomaticStatus(), kAutomaticStatusRunning);
      EXPECT_TRUE(p->StopButton()->isEnabled());
      EXPECT_EQ(p->AutomaticStatus()->text().toStdString(), Text(10408021));
      // Only the timer moves the status off running, so waiting up to 8000 ms checks that polling
      // carries the run to its end.
      EXPECT_TRUE(WaitFor([&] { return p->Page().AutomaticStatus() != kAutomaticStatusRunning; }, 8000));
      automaticText = p->AutomaticStatus()->text().toStdString();
      volts = p->VoltIndicator()->text();
      value = p->Page().Current();
      p->CloseButton()->click();
    });
    // Row 0 is opened only after the watched page closes; the test's automatic case depends on
    // item 0.
    d->OpenPage(RowOfItem(0));
    d->CloseButton()->click();
  });
  Frame().RunCommand(cmd::kTestMode);
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
  EXPECT_EQ(automaticText, Text(18225008));
  EXPECT_EQ(value, 0x80) << "the value the automatic run left";
  EXPECT_TRUE(volts.endsWith(" V")) << volts.toStdString();
  EXPECT_TRUE(WaitForLog("## automatic run finished on D8"));
}

TEST_F(TestModeDialogTest, ClosingWithTheTransmitterKeyedUnkeysIt) {
  StartSim("XR-4470:E");
  struct Case {
    const char* name;
    std::function<void(TestModeDialog*)> close;
  };
  const Case cases[] = {
      {"close button", [](TestModeDialog* d) { d->CloseButton()->click(); }},
      {"escape", [](TestModeDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"window closed", [](TestModeDialog* d) { d->close(); }},
      {"main window told to close",
       [this](TestModeDialog*) {
         // The program ends after the session; keep it for the next case.
         RequestInterrupt(kInterruptByClose);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts are taken before each case, so every case checks only the events it adds.
    const std::size_t before = Events("transmitter").size();
    const std::size_t left = Events("left test mode").size();
    WhenModal<TestModeDialog>([&](TestModeDialog* d) {
      d->TransmitButton()->click();
      ASSERT_TRUE(d->Session().State().transmitting);
      c.close(d);
    });
    // One answer is queued for the report an interrupt shows; the other cases clear it unused.
    prompt.answers.push_back(Answer::Ok);  // the report of a stop request
    Frame().RunCommand(cmd::kTestMode);
    EXPECT_TRUE(WaitFor([&] { return Events("left test mode").size() == left + 1; }));
    const std::vector<std::string> events = Events("transmitter");
    // Each case adds exactly two events: the keying in the lambda and the unkeying on close.
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events.back(), "transmitter off");
    EXPECT_FALSE(LogHas("ended with the transmitter keyed"));
    EXPECT_FALSE(App().Link().IsOpen());
    // Only the interrupt case, which is last in the table, gets here; its report must say the
    // transmitter was unkeyed.
    if (InterruptReason() != 0) {
      const auto report = std::find_if(prompt.shown.begin(), prompt.shown.end(),
                                       [](const Message& m) { return m.textId == ending_text::kInterrupted; });
      ASSERT_NE(report, prompt.shown.end());
      EXPECT_NE(report->text.find(Text(ending_text::kUnkeyed)), std::string::npos) << report->text;
      return;  // the program is ending
    }
    EXPECT_TRUE(prompt.shown.empty());
    prompt.answers.clear();
  }
}

TEST_F(TestModeDialogTest, MismatchesEndTheCommandBeforeTheDialogOpens) {
  struct Case {
    const char* name;
    const char* model;
    std::vector<std::string> options;
    // The byte is changed in the transceiver's copy only, so the radio and the data set disagree
    // there.
    int changedByte;  // in the transceiver's memory; -1 none
    int message;
  };
  const Case cases[] = {
      {"another model", "XR-4160:K", {}, -1, 10007006},
      {"another test channel", "XR-4470:E", {}, kTestFreqBase + 2, 10007005},
      {"other test frequencies", "XR-4470:E", {}, kTuningBase + 21, 10007034},
      {"no answer", "XR-4470:E", {"--fault", "silent:tuning"}, -1, 10007003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a fresh transceiver, directory and log, so a wait cannot match a line left
    // by an earlier case.
    sim_.reset();
    fs::remove_all(work.Path() / "radio");
    fs::remove(LogPath());
    ImageBytes memory = Data().ImageArray();
    // XOR with a nonzero mask makes the byte differ from the data set's whatever its value.
    if (c.changedByte >= 0) memory[static_cast<std::size_t>(c.changedByte)] ^= 0x11;
    StartSim(c.model, c.options, memory);
    prompt.shown.clear();
    // The counter lives through the command, so any TestModeDialog shown would be counted even if
    // it closed again.
    ShowCounter<TestModeDialog> counter;
    Frame().RunCommand(cmd::kTestMode);
    EXPECT_EQ(counter.shown, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The command ends with exactly one message and no dialog.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown.back().textId, c.message);
    EXPECT_FALSE(App().Link().IsOpen());
    // Only the silent-radio case skips the check that test mode was left.
    if (c.message != 10007003) {
      EXPECT_TRUE(WaitForLog("## left test mode")) << "the mode was left";
    }
  }
}

TEST_F(TestModeDialogTest, PulledCableEndsPageAndTestModeWithTheLostConnectionMessage) {
  StartSim("XR-4470:E");
  bool pageClosed = false;
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      // The watched page polls by itself; the cable goes while it does.
      ASSERT_TRUE(p->Page().WantsPolling());
      sim_->Stop();
    });
    d->OpenPage(RowOfItem(26));
    pageClosed = d->Page() == nullptr;
  });
  Frame().RunCommand(cmd::kTestMode);
  EXPECT_TRUE(pageClosed);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_FALSE(prompt.shown.empty());
  EXPECT_EQ(prompt.shown.front().textId, link_text::kConnectionLost);
  // A single message: the connection-lost report comes with no Retry question.
  EXPECT_EQ(prompt.shown.size(), 1u) << "no Retry question for a device that is gone";
  EXPECT_FALSE(App().Link().IsOpen());
}

TEST_F(TestModeDialogTest, CancelAfterAFailureClosesPageAndTestMode) {
  // Every apply is refused.
  StartSim("XR-4470:E", {"--fault", "nak:apply"});
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      // Both answers are queued before the click: the first refusal is answered Retry, the second
      // Cancel, which gives the same message twice.
      prompt.answers = {Answer::Retry, Answer::Cancel};
      p->ApplyButton()->click();
    });
    // Neither lambda closes a dialog, so Cancel alone must close the page and the test-mode
    // dialog.
    d->OpenPage(RowOfItem(2));
  });
  Frame().RunCommand(cmd::kTestMode);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007023, 10007023}));
  EXPECT_TRUE(WaitForLog("## left test mode"));
  EXPECT_FALSE(App().Link().IsOpen());
}

TEST_F(TestModeDialogTest, DemoSwitchWorksWithoutARadio) {
  // The port names a path that does not exist in the work directory, so no device can open.
  App().UsePort({1, (work.Path() / "no-such-device").string()});
  Switches().demo = true;
  bool paged = false;
  WhenModal<TestModeDialog>([&](TestModeDialog* d) {
    d->TransmitButton()->click();
    EXPECT_TRUE(d->Session().State().transmitting);
    TypeInto(d->SquelchBox(), "4");
    EXPECT_EQ(d->Session().State().squelchLevel, 4);
    WhenModal<AlignmentPageDialog>([&](AlignmentPageDialog* p) {
      paged = true;
      QTest::keyClick(p->Slider(), Qt::Key_PageDown);
      p->ApplyButton()->click();
      // In demo mode an apply takes the current value at once, with no radio to refuse it.
      EXPECT_EQ(p->Page().Applied(), p->Page().Current());
      p->StartButton()->click();
      EXPECT_TRUE(p->StopButton()->isEnabled());
      p->StopButton()->click();
      p->CloseButton()->click();
    });
    d->OpenPage(RowOfItem(0));
    d->CloseButton()->click();
  });
  Frame().RunCommand(cmd::kTestMode);
  // The switch is reset as soon as the command returns; TearDown resets it as well if a check
  // stops the test earlier.
  Switches().demo = false;
  EXPECT_TRUE(paged);
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
  EXPECT_FALSE(App().Link().IsOpen());
}

TEST(ExchangeQueueTest, ActionsThatComeDuringAnExchangeRunAfterItInOrder) {
  ExchangeQueue queue;
  std::vector<std::string> done;
  // Run called inside a running action only queues its argument; the queued actions run after the
  // outer one ends, in the order they came.
  queue.Run([&] {
    done.push_back("first starts");
    // As if a click and a timer tick were handled while the first waited.
    queue.Run([&] { done.push_back("click"); });
    // While the queue is busy, RunIfIdle neither runs nor keeps the tick, so "tick" never shows up
    // in the order below.
    EXPECT_FALSE(queue.RunIfIdle([&] { done.push_back("tick"); }));
    queue.Run([&] {
      done.push_back("second click");
      // An action queued from a queued action runs after it, still within the same outer Run.
      queue.Run([&] { done.push_back("from the second"); });
    });
    // Only the two Run calls are waiting; the refused tick is not counted.
    EXPECT_EQ(queue.Waiting(), 2);
    done.push_back("first ends");
  });
  EXPECT_FALSE(queue.Busy());
  EXPECT_EQ(done, (std::vector<std::string>{"first starts", "first ends", "click", "second click", "from the second"}));
  // Once idle, RunIfIdle runs the action at once and reports true.
  EXPECT_TRUE(queue.RunIfIdle([&] { done.push_back("tick"); }));
  EXPECT_EQ(done.back(), "tick");
}

TEST(SliderKeysTest, UpAndDownActAsRightAndLeftAndThePageKeysStepByAPage) {
  struct Case {
    int key;
    int position;
    std::optional<int> target;
  };
  const Case cases[] = {
      {Qt::Key_Up, 10, 11},       {Qt::Key_Right, 10, 11},   {Qt::Key_Down, 10, 9},      {Qt::Key_Left, 10, 9},
      {Qt::Key_PageUp, 10, 20},   {Qt::Key_PageDown, 10, 0}, {Qt::Key_PageDown, 5, 0},   {Qt::Key_Up, 255, 255},
      {Qt::Key_Home, 77, 0},      {Qt::Key_End, 77, 255},    {Qt::Key_A, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Arguments are key, position, minimum, maximum and page step: PageDown from 5 clamps to 0, Up
    // at 255 stays at 255, Home and End go to the ends, and other keys give no target.
    EXPECT_EQ(SliderKeyTarget(c.key, c.position, 0, 255, 10), c.target);
  }
  // Down at the minimum of a negative range stays at -62, so clamping uses the given minimum
  // rather than zero.
  EXPECT_EQ(SliderKeyTarget(Qt::Key_Down, -62, -62, 61, 10), -62) << "a range below zero";
}

}  // namespace
}  // namespace zrp::test
