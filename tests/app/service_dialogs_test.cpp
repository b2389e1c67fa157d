// The Radio Information dialog against the virtual transceiver, and the
// Support Utility's run-time options.
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "app/service/radio_info_dialog.h"
#include "app/print_output.h"
#include "app_fixture.h"
#include "editors/listing_document.h"
#include "comm/interrupt.h"
#include "comm/radio_info.h"
#include "comm/transfer.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/switches.h"

namespace zrp::test {
namespace {

using namespace app;
namespace t = radio_info_text;

class RadioInfoDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    // Messages shown during start-up are dropped, so each test sees only its own.
    prompt.shown.clear();
  }
  void TearDown() override {
    // The interrupt state is cleared and the simulator stopped, so neither carries into the next
    // test.
    ClearInterrupt();
    sim_.reset();
    AppTest::TearDown();
  }
  // Runs the command. The dialog reads by itself; `busy` sees it during
  // the read, `look` once the read has ended while it is still open.
  // Returns the read's result (-1: the dialog closed itself).
  int RunDialog(const std::function<void(RadioInfoDialog*)>& look = {},
                const std::function<void(RadioInfoDialog*)>& busy = {}) {
    // Stays -1 when the dialog closes itself before giving a result, because its timer goes with
    // it and never records one.
    int result = -1;
    WhenModal<RadioInfoDialog>([&](RadioInfoDialog* d) {
      // The timer is a child of the dialog, so it is deleted together with the dialog.
      auto* poll = new QTimer(d);
      QObject::connect(poll, &QTimer::timeout, d, [&, d, poll] {
        // While the read runs, only busy is called, once per tick.
        if (d->Busy()) {
          if (busy) busy(d);
          return;
        }
        // A Result of -1 here means the read has not produced a result yet, so polling goes on.
        if (d->Result() == -1) return;
        poll->stop();
        result = d->Result();
        if (look) look(d);
        // Cancel closes the dialog, which lets RunCommand return.
        d->CancelButton()->click();
      });
      poll->start(5);
    });
    Frame().RunCommand(cmd::kRadioInformation);
    return result;
  }
  static std::string Field(RadioInfoDialog* d, int labelId) { return d->Field(labelId)->text().toStdString(); }

};

TEST_F(RadioInfoDialogTest, ShowsTheRecordsOfTheRadio) {
  // Paced like a real line, so that the read lasts long enough to be seen.
  StartSim({"--model", "XR-4470:M", "--variant", "2", "--option-a", "--firmware", "V2.15", "--pace"});
  // A byte in the test-frequency area marks the data set, so the final comparison would catch any
  // write into it.
  Image()[kTestFreqBase] = 0x55;
  const ImageBytes before = Data().ImageArray();
  std::vector<std::vector<std::string>> grid;
  std::map<int, std::string> fields;
  bool busyWhileReading = false;
  std::string printedHtml;
  std::size_t printedOptions = 0;
  const int result = RunDialog(
      [&](RadioInfoDialog* d) {
        for (int id : {t::kModelType, t::kFrequency, t::kSerialNumber, t::kFirmwareVersion, t::kChecksum, t::kBootVersion})
          fields[id] = Field(d, id);
        for (int r = 0; r < d->OptionGrid()->rowCount(); ++r)
          grid.push_back(
              {d->OptionGrid()->item(r, 0)->text().toStdString(), d->OptionGrid()->item(r, 1)->text().toStdString()});
        // Print offers the records as the dialog shows them.
        EXPECT_TRUE(d->ActionButton()->isEnabled());
        const ListedSection printed = SectionOfDialog(*d, d->windowTitle());
        printedHtml = ReportHtml(printed);
        for (const ListedItem& item : printed.items)
          if (item.kind == ListedItem::Kind::Table) printedOptions = item.table.cells.size();
        EXPECT_TRUE(d->CancelButton()->isEnabled());
      },
      [&](RadioInfoDialog* d) {
        busyWhileReading = true;
        // Both calls arrive while the read runs; the check after them shows the dialog ignores
        // them.
        d->reject();
        d->close();
        EXPECT_TRUE(d->isVisible()) << "neither Escape nor Close ends a running read";
      });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(busyWhileReading);
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().text;
  // rfind at position 0 tests that the text begins with two spaces and then the model name.
  EXPECT_EQ(fields[t::kModelType].rfind("  XR-4470", 0), 0u) << fields[t::kModelType];
  EXPECT_GT(fields[t::kFrequency].size(), 2u) << "the band of the radio";
  EXPECT_EQ(fields[t::kFirmwareVersion], "  V2.15");
  EXPECT_EQ(fields[t::kBootVersion], "  BOOT1.02");
  // The checksum must show as exactly four upper-case hex digits after the two spaces.
  EXPECT_TRUE(QRegularExpression("^  [0-9A-F]{4}$").match(QString::fromStdString(fields[t::kChecksum])).hasMatch())
      << fields[t::kChecksum];
  EXPECT_NE(fields[t::kSerialNumber].find(':'), std::string::npos) << fields[t::kSerialNumber];
  EXPECT_NE(printedHtml.find("V2.15"), std::string::npos) << printedHtml;
  EXPECT_NE(printedHtml.find("BOOT1.02"), std::string::npos) << printedHtml;
  EXPECT_EQ(printedOptions, grid.size());
  // Three option rows in this order: the variant given to the simulator, then two rows whose
  // labels and values come from text ids.
  const std::vector<std::vector<std::string>> expected{
      {Text(t::kVariant), "  2"}, {Text(10200007), "  " + Text(10300002)}, {Text(10200008), "  " + Text(10300001)}};
  EXPECT_EQ(grid, expected);
  EXPECT_TRUE(Data().ImageArray() == before) << "the data set is untouched";

  // The radio was left out of program mode: it serves the next command.
  NoProgress progress;
  EXPECT_EQ(ReadFromTransceiver(App().Link(), progress), 0);
}

TEST_F(RadioInfoDialogTest, FailuresAreReportedAndCloseTheDialog) {
  struct Case {
    std::vector<std::string> simOptions;  // empty: no transceiver at all
    int message;
  };
  const Case cases[] = {
      {{}, 10007002},
      {{"--model", "XR-4160:K", "--fault", "silent:identify"}, 10007003},
      {{"--model", "XR-4160:K", "--fault", "silent:boot"}, 10007003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    sim_.reset();
    // Without simulator options, the program is pointed at a port path that does not exist.
    if (c.simOptions.empty()) App().UsePort({1, (work.Path() / "no-such-device").string()});
    else StartSim(c.simOptions);
    prompt.shown.clear();
    bool shown = false;
    // A result of -1 and an unused look handler show that the dialog closed itself after the
    // failure.
    EXPECT_EQ(RunDialog([&shown](RadioInfoDialog*) { shown = true; }), -1);
    EXPECT_FALSE(shown) << "the dialog closed after the failure";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_FALSE(prompt.shown.empty());
    // The last message shown must be the case's failure text.
    EXPECT_EQ(prompt.shown.back().textId, c.message);
  }
}

class SupportUtilityTest : public AppTest {
 protected:
  // Encrypt mode, file information and the switches are set through free functions, not through
  // the application, so they are reset here for the next test.
  void TearDown() override {
    SetEncryptMode(false);
    SetFileInformation(false);
    ParseSwitches({});
    AppTest::TearDown();
  }
};

// Without the SupportUtility switch, the command opens no window and leaves both options off.
TEST_F(SupportUtilityTest, OpensOnlyWithItsSwitch) {
  ASSERT_TRUE(Start());
  Frame().RunCommand(cmd::kSupportUtility);
  EXPECT_EQ(Frame().EditorWindow(cmd::kSupportUtility), nullptr);
  EXPECT_FALSE(EncryptMode());
  EXPECT_FALSE(FileInformation());
}

TEST_F(SupportUtilityTest, BoxesSwitchTheOptionsAtOnce) {
  // The SupportUtility switch given at start makes the command open its view.
  ASSERT_TRUE(Start({"SupportUtility"}));
  Frame().RunCommand(cmd::kSupportUtility);
  EditorView* view = Frame().Editor(cmd::kSupportUtility);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Frame().EditorWindow(cmd::kSupportUtility)->windowTitle().toStdString(), Text(10504001));
  auto* encrypt = view->findChild<QCheckBox*>("encryptMode");
  auto* info = view->findChild<QCheckBox*>("fileInformation");
  ASSERT_TRUE(encrypt && info);
  EXPECT_EQ(encrypt->text().toStdString(), Text(10504002));
  EXPECT_FALSE(encrypt->isChecked());
  EXPECT_FALSE(info->isChecked());

  // Each click switches its option at once, with no confirming step, and leaves the other option
  // as it was.
  encrypt->click();
  EXPECT_TRUE(EncryptMode());
  EXPECT_FALSE(FileInformation());
  info->click();
  EXPECT_TRUE(FileInformation());
  encrypt->click();
  EXPECT_FALSE(EncryptMode());

  // Set elsewhere: the boxes follow on refresh.
  SetEncryptMode(true);
  SetFileInformation(false);
  // Options set outside the view show in the boxes only after Refresh.
  view->Refresh();
  EXPECT_TRUE(encrypt->isChecked());
  EXPECT_FALSE(info->isChecked());
  EXPECT_TRUE(EncryptMode()) << "refreshing the boxes does not switch the options";

  Frame().EditorWindow(cmd::kSupportUtility)->close();
  EXPECT_TRUE(EncryptMode()) << "closing the view keeps the options";
}

}  // namespace
}  // namespace zrp::test
