// The dialogs of the main window: Model Information, Communication Port,
// Security and Language File Setup.
#include <QLabel>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "app/dialogs/comm_port_dialog.h"
#include "app/dialogs/computer_info_dialog.h"
#include "app/dialogs/language_setup_dialog.h"
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/security_dialog.h"
#include "app_fixture.h"
#include "comm/radio_link.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "platform/qt/settings_store.h"
#include "platform/serial_devices.h"

namespace zrp::test {
namespace {

using namespace app;

// Each test starts from a running program, and any messages shown during startup are dropped so
// that prompt.Ids() later holds only what the test itself caused.
class DialogsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    prompt.shown.clear();
  }
  // Rebuilds the data set for the given model, band and variant, then names the file "site.dat". A
  // later model change that renames the file to "zrp417e.dat" can then be told apart from one that
  // leaves it alone. Messages from the rebuild are cleared.
  void UseModel(int model, int band, std::uint8_t variant = kVariantPlain) {
    ModelSelection s;
    s.modelIndex = model;
    s.bandIndex = band;
    s.variant = variant;
    ApplyModelChangeMask(s, kChangeRebuild);
    CurrentFile().name = "site.dat";
    prompt.shown.clear();
  }
};

// Changing only the band asks question 10007017 first. Cancel leaves the dialog unaccepted and the
// data untouched. OK applies the new band code, removes the zones and resets the test frequency,
// but keeps bytes owned by other editors.
TEST_F(DialogsTest, ModelChangeOfTheBandAsksAndKeepsTheRest) {
  UseModel(3, 3);  // XR-4470 K, 450-520 MHz
  ASSERT_EQ(Channels().AddZone(0, '1'), 1);
  ASSERT_EQ(Channels().AddChannel(0, 0), 1);
  // This marker byte in the Scan block belongs to no field the band change handles, so it should
  // survive the change; it is checked again after OK.
  Image()[BlockBase(Block::Scan)] = 0x5A;  // a setting of another editor
  ModelInfoDialog dialog(&Frame());
  EXPECT_EQ(dialog.Bands()->count(), 2);
  // findData looks the band up by its stored index rather than its row, so the test does not
  // depend on the order of the list.
  dialog.Bands()->setCurrentIndex(dialog.Bands()->findData(4));  // 400-470 MHz

  // One answer is queued per expected question. Cancel here must stop accept() before the model
  // changes.
  prompt.answers = {Answer::Cancel};
  dialog.accept();
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007017});
  EXPECT_EQ(prompt.shown[0].defaultButton, 1);
  EXPECT_EQ(dialog.result(), QDialog::Rejected) << "Cancel keeps the dialog open";
  EXPECT_EQ(CurrentModel().BandCode(), 6);
  EXPECT_TRUE(Channels().ChannelExists(0, 0));

  prompt.answers = {Answer::Ok};
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentModel().BandCode(), 7);
  EXPECT_FALSE(Channels().ZoneExists(0));
  EXPECT_EQ(GetTestFrequency(0, Direction::Receive), "435.05000");
  EXPECT_EQ(Image()[BlockBase(Block::Scan)], 0x5A);
  EXPECT_EQ(CurrentFile().name, "zrp417e.dat");
  // The channel information editor is reopened after the change without blocking the test, so the
  // test waits for its window.
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));
}

// Each case starts from a freshly built model with the Scan marker set, makes one choice in the
// dialog and answers OK to any question. rebuilt says whether the marker was overwritten. The
// "plain to variant 0" and "option A" cases show that a change without a rebuild still resets the
// file name, while "nothing" keeps "site.dat".
TEST_F(DialogsTest, ModelChangeCases) {
  struct Case {
    const char* what;
    int fromModel, fromBand;
    std::uint8_t fromVariant;
    std::function<void(ModelInfoDialog&)> choose;
    std::vector<int> questions;
    bool rebuilt;
    const char* fileName;  // after OK
  };
  const Case cases[] = {
      {"market", 0, 0, kVariantPlain, [](ModelInfoDialog& d) { d.Models()->setCurrentRow(1); }, {10007013}, true,
       "zrp417e.dat"},
      {"to variant 2", 1, 1, kVariantPlain,
       [](ModelInfoDialog& d) { d.Variants()->setCurrentIndex(d.Variants()->findData(kVariant2)); }, {10007013}, true,
       "zrp417e.dat"},
      {"plain to variant 0", 0, 0, kVariantPlain,
       [](ModelInfoDialog& d) { d.Variants()->setCurrentIndex(d.Variants()->findData(kVariant0)); }, {}, false,
       "zrp417e.dat"},
      {"option A", 0, 0, kVariantPlain, [](ModelInfoDialog& d) { d.OptionA()->setCurrentIndex(1); }, {}, false,
       "zrp417e.dat"},
      {"nothing", 0, 0, kVariantPlain, [](ModelInfoDialog&) {}, {}, false, "site.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseModel(c.fromModel, c.fromBand, c.fromVariant);
    Image()[BlockBase(Block::Scan)] = 0x5A;
    ModelInfoDialog dialog(&Frame());
    c.choose(dialog);
    prompt.answers = {Answer::Ok};
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.Ids(), c.questions);
    // The marker differs from 0x5A exactly when the change rebuilt the image.
    EXPECT_EQ(Image()[BlockBase(Block::Scan)] != 0x5A, c.rebuilt);
    const ModelSelection now = CurrentSelection();
    const ModelSelection chosen = dialog.Selection();
    EXPECT_EQ(now.modelIndex, chosen.modelIndex);
    EXPECT_EQ(now.variant, chosen.variant);
    EXPECT_EQ(now.optionA, chosen.optionA);
    EXPECT_EQ(CurrentFile().name, c.fileName);
    // Whatever the case, the model block written into the image must still pass validation.
    EXPECT_TRUE(ValidateModelBlock(Image() + kModelBase));
  }
}

// Variant 2 is listed only for models whose marketCode is nonzero. Moving from model 1 with
// variant 2 chosen to model 0 must also drop variant 2 from the selection, not just from the list.
TEST_F(DialogsTest, ModelDialogOffersVariant2OnlyWhereItIsValid) {
  ModelInfoDialog dialog(&Frame());
  for (int model = 0; model < kModelCount; ++model) {
    dialog.Models()->setCurrentRow(model);
    const bool offered = dialog.Variants()->findData(kVariant2) >= 0;
    EXPECT_EQ(offered, kModels[model].marketCode != 0) << ModelCaption(model);
  }
  dialog.Models()->setCurrentRow(1);
  dialog.Variants()->setCurrentIndex(dialog.Variants()->findData(kVariant2));
  dialog.Models()->setCurrentRow(0);  // market K: variant 2 goes away
  EXPECT_NE(dialog.Selection().variant, kVariant2);
}

// Numbered ports without a device file must be disabled; ports whose device exists are not checked
// either way. Probing the devices must leave the link on port 5 and closed. A typed path selects
// the path choice but keeps the number. An empty path with the path choice is refused with message
// 18600009.
TEST_F(DialogsTest, CommunicationPortOffersNumbersAndPaths) {
  App().UsePort({5, ""});
  CommPortDialog dialog(App().Link(), PortSelection{5, ""}, &Frame());
  for (int n = kFirstPort; n <= kLastPort; ++n) {
    std::error_code ec;
    // The error_code overload makes a device that cannot be inspected count as absent instead of
    // throwing.
    const bool exists = fs::exists(CurrentPortNamer().DeviceForPort(n), ec);
    if (!exists) {
      EXPECT_FALSE(dialog.PortButton(n)->isEnabled()) << n;
    }
  }
  EXPECT_TRUE(dialog.PortButton(5)->isChecked());
  EXPECT_EQ(App().Link().PortNumber(), 5) << "the probe restores the port";
  // What to do about a device this user may not open.
  const QString access = dialog.findChild<QLabel*>("accessNote")->text();
  // The note must name both the group and the udev rules file a user needs in order to open a
  // device.
  EXPECT_TRUE(access.contains("dialout") && access.contains("60-zrp417e-cables.rules")) << access.toStdString();
  EXPECT_FALSE(App().Link().IsOpen());

  dialog.PathField()->setEditText("/tmp/zrp417e-radio");
  EXPECT_TRUE(dialog.PathButton()->isChecked());
  const PortSelection s = dialog.Selection();
  EXPECT_EQ(s.device, "/tmp/zrp417e-radio");
  EXPECT_EQ(s.number, 5);

  dialog.PathField()->setEditText("");
  dialog.PathButton()->setChecked(true);
  dialog.accept();
  EXPECT_EQ(prompt.Ids(), std::vector<int>{18600009});
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The chosen path must reach three places: the link, the port pane of the window, and the
// "ComDevice" setting.
TEST_F(DialogsTest, CommunicationPortChoiceIsStored) {
  WhenModal<CommPortDialog>([](CommPortDialog* d) {
    d->PathField()->setEditText("/dev/ttyUSB7");
    d->accept();
  });
  Frame().RunCommand(cmd::kCommunicationPort);
  EXPECT_EQ(App().Link().DevicePath(), "/dev/ttyUSB7");
  EXPECT_EQ(Frame().PortPaneText().toStdString(), "/dev/ttyUSB7");
  EXPECT_EQ(ReadSetting("ComDevice"), "/dev/ttyUSB7");
}

// The report must contain the Qt version, the settings file name and each serial device path. The
// copy button must put exactly the shown text on the clipboard, so it is clicked before the dialog
// closes.
TEST_F(DialogsTest, ComputerInformationFromTheToolMenuCopiesItsReport) {
  QString shown;
  WhenModal<ComputerInfoDialog>([&](ComputerInfoDialog* d) {
    shown = d->Text();
    QTest::mouseClick(d->findChild<QPushButton*>("copy"), Qt::LeftButton);
    d->reject();
  });
  Frame().Action(cmd::kComputerInformation)->trigger();
  EXPECT_TRUE(shown.contains(qVersion())) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(App().Store().Store().FileName()))) << shown.toStdString();
  // Every serial device the command line's ports lists, by its device path.
  for (const SerialDeviceInfo& d : DescribeSerialDevices())
    EXPECT_TRUE(shown.contains(QString::fromStdString(d.device))) << d.device;
  EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

// Asking at startup without a password is an error (10007035), and a mismatched confirmation is
// refused with 10007036. Only a matching pair is accepted, and it carries the password along with
// both ticked boxes.
TEST_F(DialogsTest, SecurityRefusesEmptyAndMismatchedPasswords) {
  SecurityDialog dialog(SecuritySettings{}, &Frame());
  EXPECT_FALSE(dialog.ConfirmationField()->isEnabled()) << "no confirmation without a password";
  dialog.AskAtStartupBox()->setChecked(true);
  dialog.accept();
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007035});
  EXPECT_EQ(prompt.shown.back().captionId, kCaptionError);

  dialog.PasswordField()->setText("1234");
  EXPECT_TRUE(dialog.ConfirmationField()->isEnabled());
  dialog.ConfirmationField()->setText("1243");
  dialog.accept();
  EXPECT_EQ(prompt.shown.back().textId, 10007036);
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.ConfirmationField()->setText("1234");
  dialog.ProtectFilesBox()->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Settings(), (SecuritySettings{"1234", true, true}));

  // Letters never get into the field.
  dialog.PasswordField()->clear();
  // Only digits get in, and at most six of them: "12ab3x4567" keeps 1,2,3,4,5,6,7 and the seventh
  // digit is dropped, giving "123456".
  QTest::keyClicks(dialog.PasswordField(), "12ab3x4567");
  EXPECT_EQ(dialog.PasswordField()->text().toStdString(), "123456");
}

// The password goes into the data set at once. The settings are checked only after the frame is
// closed and the program finished: DataFile becomes "1", and Protect decodes to the password with
// askAtStartup off, because that box was never ticked.
TEST_F(DialogsTest, SecurityChangeReachesDataFilesAndTheStore) {
  WhenModal<SecurityDialog>([](SecurityDialog* d) {
    d->PasswordField()->setText("55");
    d->ConfirmationField()->setText("55");
    d->ProtectFilesBox()->setChecked(true);
    d->accept();
  });
  Frame().RunCommand(cmd::kSecurity);
  EXPECT_EQ(DataPassword(), "55");
  ASSERT_TRUE(CloseFrame());
  App().Finish();
  EXPECT_EQ(ReadSetting("DataFile"), "1");
  const auto protect = DecodeProtect(ReadSetting("Protect").value_or(""));
  ASSERT_TRUE(protect);
  EXPECT_EQ(protect->password, "55");
  EXPECT_FALSE(protect->askAtStartup);
}

// The language file offers a single language. Accepting stores its index and the folder, and the
// folder is added last to the language search folders.
TEST_F(DialogsTest, LanguageSetupListsTheFilesLanguages) {
  LanguageSetupDialog dialog(App().Store(), &Frame());
  ASSERT_EQ(dialog.Languages()->count(), 1);
  EXPECT_EQ(dialog.Languages()->itemText(0).toStdString(), Text(19000001));
  dialog.FolderField()->setText(QString::fromStdString(work.Path().string()));
  dialog.accept();
  EXPECT_EQ(ReadSetting("Language"), "1");
  EXPECT_EQ(ReadSetting("LanguageFolder"), work.Path().string());
  EXPECT_EQ(Language::Instance().SearchFolders().back(), work.Path());
}

}  // namespace
}  // namespace zrp::test
