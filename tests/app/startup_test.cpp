// Start-up, switches and the values kept between runs.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <fstream>
#include <cstring>

#include "app/dialogs/security_dialog.h"
#include "app/help.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "comm/radio_link.h"
#include "core/catalogue.h"
#include "core/image.h"
#include "core/switches.h"
#include "support/data_sets.h"

namespace zrp::test {
namespace {

using app::ParseSwitches;

// ---- Switches ----------------------------------------------------------------

struct SwitchCase {
  // The arguments handed to ParseSwitches.
  std::vector<std::string> args;
  // Only the seven flags compared in the loop are checked.
  StartupSwitches expected;
  std::string port;
  // Defaults to empty, so a case that names no file expects options.file to be empty.
  std::string file = "";
};

TEST(Switches, MatchTheirCaseRule) {
  // with starts from a default StartupSwitches and lets the lambda set the flags a case expects,
  // so each case lists only what differs from the defaults.
  auto with = [](auto set) {
    StartupSwitches s;
    set(s);
    return s;
  };
  // Lower-case developer, supportutility and alertselect set nothing, while DEVELOPER,
  // SupportUtility and AlertSelect do. demo, ackwaitlong, memmap and multizone work in any case.
  // --port takes the next argument or a value after =, an unknown -x is ignored, and -- makes the
  // next argument the file even though it starts with a dash.
  const SwitchCase cases[] = {
      {{"multizone"}, with([](StartupSwitches& s) { s.multiZone = true; }), ""},
      {{"DEMO", "ackwaitlong", "MEMMAP"},
       with([](StartupSwitches& s) { s.demo = s.ackWaitLong = s.memmap = true; }), ""},
      {{"developer", "supportutility", "alertselect"}, StartupSwitches{}, ""},
      {{"DEVELOPER", "SupportUtility", "AlertSelect"},
       with([](StartupSwitches& s) { s.developer = s.supportUtility = s.alertSelect = true; }), ""},
      {{"file.dat", "-x", "--port", "/dev/ttyUSB3"}, StartupSwitches{}, "/dev/ttyUSB3", "file.dat"},
      {{"--port=4", "MultiZone"}, with([](StartupSwitches& s) { s.multiZone = true; }), "4"},
      // The first argument that is no switch names the file; the value of
      // --port and the id display are none.
      {{"--port", "radio.dat", "_DB", "demo", "site.dat", "other.dat"},
       with([](StartupSwitches& s) { s.demo = true; }), "radio.dat", "site.dat"},
      {{"--", "-odd.dat", "demo"}, StartupSwitches{}, "", "-odd.dat"},
  };
  for (const SwitchCase& c : cases) {
    // Switches() is global. Presetting demo shows that ParseSwitches clears every flag not named,
    // instead of only setting the named ones.
    Switches().demo = true;  // left over from an earlier run: must be reset
    // ParseSwitches returns the port and file and writes the flags into the global Switches().
    const app::StartupOptions options = ParseSwitches(c.args);
    const StartupSwitches& s = Switches();
    // Failures are labelled with the case's first argument.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(s.supportUtility, c.expected.supportUtility);
    EXPECT_EQ(s.demo, c.expected.demo);
    EXPECT_EQ(s.ackWaitLong, c.expected.ackWaitLong);
    EXPECT_EQ(s.multiZone, c.expected.multiZone);
    EXPECT_EQ(s.memmap, c.expected.memmap);
    EXPECT_EQ(s.developer, c.expected.developer);
    EXPECT_EQ(s.alertSelect, c.expected.alertSelect);
    EXPECT_EQ(options.port, c.port);
    EXPECT_EQ(options.file, c.file);
  }
  // An empty argument list leaves every flag at its default, so later tests do not inherit the
  // last case's switches.
  ParseSwitches({});
}

// ---- Help pages ----------------------------------------------------------------

TEST(HelpPages, AreFoundBesideTheProgramOrInTheInstalledDataFolder) {
  TempDir root;
  // The installed copy sits under share/zrp417e/help beside the bin folder, relative to the same
  // root.
  const fs::path installed = root / "share/zrp417e/help/zrp417e-help.html";
  fs::create_directories(installed.parent_path());
  std::ofstream(installed) << "<html></html>";
  fs::create_directories(root / "bin");
  // With only the installed copy present, it is the one found from the bin folder.
  EXPECT_EQ(app::HelpFileFor(root / "bin"), installed);
  const fs::path beside = root / "bin/help/zrp417e-help.html";
  fs::create_directories(beside.parent_path());
  std::ofstream(beside) << "<html></html>";
  // Once a copy exists in bin/help beside the program, it is preferred over the installed one.
  EXPECT_EQ(app::HelpFileFor(root / "bin"), beside);
}

// ---- Formats -------------------------------------------------------------------

TEST(SettingsFormat, ModelBlockNeedsSixteenHexFields) {
  // The block mixes printable bytes with bytes such as 0xFF and 0xC0, so every byte must come out
  // as two hex digits.
  const std::uint8_t block[16] = {'P', 'X', 'R', ' ', '4', '4', '7', '0', 0xFF, 0xFF, 1, 7, 0xC0, 0xFF, 0xFC, 0xFF};
  const std::string text = app::FormatModelBlock(block);
  // Each byte becomes two upper-case hex digits joined by colons, for example 'P' gives 50 and 1
  // gives 01, making 16 fields.
  EXPECT_EQ(text, "50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF:FC:FF");
  const auto back = app::ParseModelBlock(text);
  ASSERT_TRUE(back);
  // Parsing the formatted text gives back the same 16 bytes.
  EXPECT_EQ(0, std::memcmp(back->data(), block, 16));
  // Lower-case hex digits are accepted too.
  EXPECT_TRUE(app::ParseModelBlock("50:58:52:20:34:34:37:30:ff:ff:01:07:c0:ff:fc:ff"));
  // Rejected inputs: 15 or 17 fields, a three-digit field, an empty field, empty text and text
  // that is not hex.
  for (const char* bad : {"50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF:FC",      // 15 fields
                          "50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF:FC:FF:00",  // 17
                          "50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF:FC:1FF",  // 3 digits
                          "50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF::FF", "", "hello"}) {
    EXPECT_FALSE(app::ParseModelBlock(bad)) << bad;
  }
}

TEST(SettingsFormat, PlacementHasTenIntegers) {
  // Only six fields are set; the other four keep their defaults, which the expected text shows as
  // -1.
  app::WindowPlacement p;
  p.flags = 2;
  p.showCommand = 3;
  p.left = -8;
  p.top = 10;
  p.right = 1200;
  p.bottom = 900;
  const std::string text = app::FormatPlacement(p);
  // Ten colon-separated integers in this order: flags, showCommand, the four defaulted fields,
  // then left, top, right and bottom.
  EXPECT_EQ(text, "2:3:-1:-1:-1:-1:-8:10:1200:900");
  const auto back = app::ParsePlacement(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->showCommand, 3);
  EXPECT_EQ(back->left, -8);
  EXPECT_EQ(back->bottom, 900);
  // Rejected inputs: nine or eleven fields, a non-number, an exponent form and empty text.
  for (const char* bad : {"2:3:-1:-1:-1:-1:-8:10:1200", "2:3:-1:-1:-1:-1:-8:10:1200:900:5", "2:3:-1:-1:-1:-1:-8:10:1200:x",
                          "2:3:-1:-1:-1:-1:-8:10:1200:9e2", ""}) {
    EXPECT_FALSE(app::ParsePlacement(bad)) << bad;
  }
}

TEST(SettingsFormat, ProtectKeepsThePasswordOutOfSight) {
  // Every password, including the empty one and one of all zeros, is tried with both ask values.
  // The encoded text must decode back to the same pair.
  for (const std::string password : {"", "7", "123456", "000000"}) {
    for (bool ask : {false, true}) {
      const std::string text = app::EncodeProtect(password, ask);
      // The empty password is skipped, because find("") always matches at position 0.
      if (!password.empty()) {
        EXPECT_EQ(text.find(password), std::string::npos) << text;
      }
      const auto back = app::DecodeProtect(text);
      ASSERT_TRUE(back) << text;
      EXPECT_EQ(back->password, password);
      EXPECT_EQ(back->askAtStartup, ask);
    }
  }
  // Flipping the character at index 3 (to 1 if it was 0, otherwise to 0) must make decoding fail.
  std::string tampered = app::EncodeProtect("4711", true);
  tampered[3] = tampered[3] == '0' ? '1' : '0';
  EXPECT_FALSE(app::DecodeProtect(tampered));
  // A bare password or empty text is not accepted as encoded Protect text.
  EXPECT_FALSE(app::DecodeProtect("4711"));
  EXPECT_FALSE(app::DecodeProtect(""));
}

// ---- Start-up and program end -----------------------------------------------------

using StartupTest = AppTest;

// The folder CurrentFile().folder is expected to fall back to: a fixed two-level subfolder of the
// user's documents location.
fs::path DefaultFolder() {
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString()) / "TORVANE" /
         "ZRP-417E";
}

// Every setting is written before Start, checked after it, and checked again in the settings file
// after CloseFrame and Finish.
TEST_F(StartupTest, ReadsEverySettingAndWritesItBackAtTheEnd) {
  // XR-4470 market M, variant 0, option A on, both state flags on.
  const std::string model = "50:58:52:20:34:34:37:30:FF:FF:01:07:E0:FF:FC:FF";
  const fs::path folder = work.Path() / "radios";
  fs::create_directories(folder);
  WriteSetting("LastModel", QString::fromStdString(model));
  // Port 7 is used as the link's port number and shown in the port pane as COM7.
  WriteSetting("ComPort", 7);
  WriteSetting("LastFilePath", QString::fromStdString(folder.string()));
  WriteSetting("Language", 7);
  WriteSetting("LastWinPos", "0:1:-1:-1:-1:-1:40:30:840:630");
  WriteSetting("DataFile", 1);
  // askAtStartup is false, so Start runs without the password dialog while DataPassword still
  // receives the password.
  WriteSetting("Protect", QString::fromStdString(app::EncodeProtect("2468", false)));

  ASSERT_TRUE(Start());
  const std::uint8_t* m = Image() + kModelBase;
  // Only byte 14 changes, from FC to FF; the other 15 bytes are kept.
  EXPECT_EQ(app::FormatModelBlock(m), "50:58:52:20:34:34:37:30:FF:FF:01:07:E0:FF:FF:FF");  // state flags off
  EXPECT_TRUE(CurrentModel().IsUhf());
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(App().Link().PortNumber(), 7);
  EXPECT_EQ(Frame().PortPaneText().toStdString(), "COM7");
  EXPECT_EQ(CurrentFile().folder, folder);
  // With the unknown Language value the current column is the English one.
  EXPECT_EQ(Language::Instance().LanguageName(Language::Instance().CurrentColumn()), "English");
  EXPECT_EQ(DataPassword(), "2468");
  EXPECT_FALSE(Frame().isMaximized());
  // The placement 40:30:840:630 gives position 40,30 and size 800x600: width 840 − 40, height 630
  // − 30.
  EXPECT_EQ(Frame().geometry(), QRect(40, 30, 800, 600));
  // The first window is the channel information editor.
  EXPECT_EQ(Frame().EditorCount(), 1);
  EXPECT_NE(Frame().EditorWindow(app::cmd::kChannelInformation), nullptr);

  // This geometry is written as 50:60:750:560: right is 50 + 700 and bottom is 60 + 500.
  Frame().setGeometry(50, 60, 700, 500);
  ASSERT_TRUE(CloseFrame());
  // The settings are read back only after Finish, which writes them.
  App().Finish();
  EXPECT_EQ(ReadSetting("LastModel"), "50:58:52:20:34:34:37:30:FF:FF:01:07:E0:FF:FF:FF");
  EXPECT_EQ(ReadSetting("ComPort"), "7");
  EXPECT_EQ(ReadSetting("LastFilePath"), folder.string());
  EXPECT_EQ(ReadSetting("Language"), "1");  // 7 is not in the table: English
  EXPECT_EQ(ReadSetting("LastWinPos"), "0:1:-1:-1:-1:-1:50:60:750:560");
  EXPECT_EQ(ReadSetting("DataFile"), "1");
  const auto protect = app::DecodeProtect(ReadSetting("Protect").value_or(""));
  ASSERT_TRUE(protect);
  EXPECT_EQ(protect->password, "2468");
  EXPECT_FALSE(protect->askAtStartup);
  // The stored Protect text does not contain the password in plain form.
  EXPECT_EQ(ReadSetting("Protect")->find("2468"), std::string::npos);
}

// key and value are written before Start. A null value stands for a folder path that is deleted
// before Start. check then runs against the started application.
struct FallbackCase {
  const char* key;
  const char* value;
  std::function<void(app::Application&)> check;
};

TEST_F(StartupTest, BadValuesFallBackOnTheirDefaults) {
  const fs::path gone = work.Path() / "deleted";
  // Port values 25, 0 and a non-number all fall back to port 1.
  const FallbackCase cases[] = {
      {"ComPort", "25", [](app::Application& a) { EXPECT_EQ(a.Link().PortNumber(), 1); }},
      {"ComPort", "0", [](app::Application& a) { EXPECT_EQ(a.Link().PortNumber(), 1); }},
      {"ComPort", "three", [](app::Application& a) { EXPECT_EQ(a.Link().PortNumber(), 1); }},
      {"LastModel", "50:58:52:20:34:34:37:30:FF:FF:01:07:C0:FF:FC",  // 15 fields
       [](app::Application&) { EXPECT_EQ(CurrentModel().Index(), 0); }},
      {"LastModel", "50:58:52:20:34:31:36:30:FF:FF:00:04:C2:FF:FF:FF",  // market K with variant 2
       [](app::Application&) {
         // A block with this market and variant combination falls back to model index 0 as a plain
         // model.
         EXPECT_EQ(CurrentModel().Index(), 0);
         EXPECT_TRUE(CurrentModel().IsPlain());
       }},
      {"LastFilePath", nullptr, [](app::Application&) { EXPECT_EQ(CurrentFile().folder, DefaultFolder()); }},
      {"LastWinPos", "0:1:-1:-1:-1:-1:40:30:840", [](app::Application& a) { EXPECT_TRUE(a.Frame()->isMaximized()); }},
      {"LastWinPos", "0:1:-1:-1:-1:-1:-9000:-9000:-8000:-8000",  // on no screen
       [](app::Application& a) { EXPECT_TRUE(a.Frame()->isMaximized()); }},
      {"Protect", "00112233", [](app::Application&) { EXPECT_EQ(DataPassword(), ""); }},
      {"Language", "x", [](app::Application&) { EXPECT_EQ(Language::Instance().CurrentColumn(), 0); }},
  };
  // Each case starts from an empty settings file, so no earlier case's value carries over.
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(deleted folder)"));
    fs::remove(IniPath());
    // The folder exists when its path is written and is removed before Start, so LastFilePath
    // names a folder that has gone.
    fs::create_directories(gone);
    WriteSetting(c.key, c.value ? QString::fromLatin1(c.value) : QString::fromStdString(gone.string()));
    WriteSetting("DataFile", 1);
    fs::remove_all(gone);
    ASSERT_TRUE(Start());
    c.check(App());
    // Falling back on a default shows no message.
    EXPECT_TRUE(prompt.shown.empty()) << "nothing is reported";
    // The application is dropped, so the next Start builds a new one.
    app_.reset();
  }
}

TEST_F(StartupTest, MissingLanguageFileEndsTheProgramWithTheFixedMessage) {
  // The only language search folder is the work folder, which holds no language file.
  Language::Instance().SetSearchFolders({work.Path()});
  EXPECT_FALSE(Start());
  // Exactly one message: a stop message with the product name as caption, and no main window is
  // created.
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].Resolved(), kLanguageMissingText);
  EXPECT_EQ(prompt.shown[0].Caption(), kProductName);
  EXPECT_EQ(prompt.shown[0].icon, Icon::Stop);
  EXPECT_EQ(App().Frame(), nullptr);
  App().Finish();  // start-up failed: nothing is written
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(StartupTest, StartupPasswordGetsThreeTries) {
  // entries are typed one per dialog in order; wrongMessages counts the messages with text id
  // 10007027.
  struct Case {
    std::vector<std::string> entries;  // typed one after the other
    bool starts;
    int wrongMessages;
  };
  const Case cases[] = {
      {{"1", "2", "4711"}, true, 2},
      {{"1", "2", "3"}, false, 3},
      {{}, false, 0},  // Cancel
  };
  for (const Case& c : cases) {
    fs::remove(IniPath());
    WriteSetting("Protect", QString::fromStdString(app::EncodeProtect("4711", true)));
    prompt.shown.clear();
    // The list sits behind a shared_ptr, so every copy of the handler consumes the same remaining
    // entries. type is captured by reference so the handler can register itself again.
    auto entries = std::make_shared<std::vector<std::string>>(c.entries);
    std::function<void(app::SecurityDialog*)> type = [entries, &type](app::SecurityDialog* d) {
      if (entries->empty()) {
        d->reject();
        return;
      }
      d->PasswordField()->setText(QString::fromStdString(entries->front()));
      entries->erase(entries->begin());
      // The next handler is registered before accept, so it is already waiting when the dialog
      // comes back after a wrong entry; no handler follows the last entry.
      if (!entries->empty()) WhenModal<app::SecurityDialog>(type);  // the next try
      d->accept();
    };
    WhenModal<app::SecurityDialog>(type);
    EXPECT_EQ(Start(), c.starts);
    int wrong = 0;
    for (const Message& m : prompt.shown) wrong += m.textId == 10007027;
    EXPECT_EQ(wrong, c.wrongMessages);
    if (!c.starts) {
      App().Finish();
      // A refused start writes no settings at Finish.
      EXPECT_FALSE(ReadSetting("LastModel")) << "a failed start writes nothing";
    }
    app_.reset();
  }
}

TEST_F(StartupTest, SwitchesChangeTheWindow) {
  // Upper-case DEVELOPER and SupportUtility are honoured: both developer panes appear, the title
  // ends with ten spaces and text 18900001 because of demo, and the support utility action is in
  // menu 10003005.
  ASSERT_TRUE(Start({"DEVELOPER", "demo", "SupportUtility"}));
  EXPECT_NE(Frame().findChild<QLabel*>("developerPane1"), nullptr);
  EXPECT_NE(Frame().findChild<QLabel*>("developerPane2"), nullptr);
  const QString demo = QString(10, u' ') + QString::fromStdString(Text(18900001));
  EXPECT_TRUE(Frame().windowTitle().endsWith(demo)) << Frame().windowTitle().toStdString();
  EXPECT_NE(Menu(10003005)->actions().indexOf(Frame().Action(app::cmd::kSupportUtility)), -1);
  app_.reset();

  // Lower-case developer sets nothing, and _DB makes texts show as ID: followed by their number,
  // as the New action's text shows.
  ASSERT_TRUE(Start({"developer", "_DB"}));
  EXPECT_EQ(Frame().findChild<QLabel*>("developerPane1"), nullptr);
  EXPECT_EQ(Frame().windowTitle().indexOf(QString::fromStdString(Text(18900001))), -1);
  EXPECT_EQ(Frame().Action(app::cmd::kNew)->text().toStdString(), "ID:10003101");
  EXPECT_EQ(Menu(10003005)->actions().indexOf(Frame().Action(app::cmd::kSupportUtility)), -1);
  // The id display is turned off again so later tests see real texts.
  Language::Instance().SetIdDisplay(false);
}

TEST_F(StartupTest, PortOnTheCommandLineIsForThisRunOnly) {
  // The stored port 4 is overridden for this run by a device path, which the port pane shows.
  WriteSetting("ComPort", 4);
  ASSERT_TRUE(Start({"--port", "/tmp/zrp417e-radio"}));
  EXPECT_EQ(App().Link().DevicePath(), "/tmp/zrp417e-radio");
  EXPECT_EQ(Frame().PortPaneText().toStdString(), "/tmp/zrp417e-radio");
  ASSERT_TRUE(CloseFrame());
  App().Finish();
  // At the end the stored port is still 4 and no ComDevice setting is written.
  EXPECT_EQ(ReadSetting("ComPort"), "4");
  EXPECT_FALSE(ReadSetting("ComDevice"));
  app_.reset();

  // --port=9 picks port number 9, with no device path.
  ASSERT_TRUE(Start({"--port=9"}));
  EXPECT_EQ(App().Link().PortNumber(), 9);
  EXPECT_TRUE(App().Link().DevicePath().empty());
}

// A file manager starts the program with a data file's path (or its URL).
TEST_F(StartupTest, OpensTheDataFileNamedOnTheCommandLine) {
  MakeDataSet(3, 4);  // XR-4470 market K, 400-470 MHz
  const fs::path file = work / "site.dat";
  ASSERT_EQ(SaveDataFile(file).code, 0);
  const fs::path cwd = fs::current_path();
  fs::current_path(work.Path());  // a name relative to the working folder
  const bool started = Start({"demo", "site.dat"});
  // The working folder is restored right after Start, before the assertion can end the test.
  fs::current_path(cwd);
  ASSERT_TRUE(started);
  EXPECT_TRUE(Switches().demo);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(CurrentModel().Index(), 3);
  EXPECT_EQ(CurrentFile().folder, work.Path());
  EXPECT_EQ(CurrentFile().name, "site.dat");
  EXPECT_FALSE(Data().IsModified());
  EXPECT_NE(Frame().windowTitle().indexOf(QStringLiteral("site.dat")), -1);
  EXPECT_NE(Frame().EditorWindow(app::cmd::kChannelInformation), nullptr);
  app_.reset();

  // The same file given as a file URL opens with the same model and name.
  ASSERT_TRUE(Start({QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString()}));
  EXPECT_EQ(CurrentModel().Index(), 3);
  EXPECT_EQ(CurrentFile().name, "site.dat");
}

TEST_F(StartupTest, AFileThatCannotBeOpenedGivesItsMessageAndANewDataSet) {
  std::ofstream(work / "notes.dat") << "just some text\n";
  struct Case {
    fs::path file;
    int message;
  };
  // A missing file and a text file each give exactly one message with their own id. The program
  // then starts with the default file name, model 0, no changes and the channel editor open.
  for (const Case& c : {Case{work / "missing.dat", 10007001}, Case{work / "notes.dat", 10007026}}) {
    SCOPED_TRACE(c.file.string());
    prompt.shown.clear();
    ASSERT_TRUE(Start({c.file.string()}));
    EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
    EXPECT_EQ(CurrentFile().name, kDefaultDataFileName);
    EXPECT_EQ(CurrentModel().Index(), 0);
    EXPECT_FALSE(Data().IsModified());
    EXPECT_NE(Frame().EditorWindow(app::cmd::kChannelInformation), nullptr);
    app_.reset();
  }
}

TEST_F(StartupTest, ClosingAsksTheExitQuestionThenToSave) {
  ASSERT_TRUE(Start());
  Image()[kTestFreqBase] = 0x12;  // modified
  // Answers are used in order: Ok to the exit question, then Cancel to the save question, so the
  // window stays open.
  prompt.answers = {Answer::Ok, Answer::Cancel};
  EXPECT_FALSE(Frame().close());
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[0].textId, 10104001);
  EXPECT_EQ(prompt.shown[0].Caption(), Text(10104002));
  // The save question names the current file, zrp417e.dat.
  EXPECT_EQ(prompt.shown[1].Resolved(), Text(10007010) + " \"zrp417e.dat\" ?");
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_FALSE(ReadSetting("LastWinPos")) << "the placement is saved only when the window closes";

  prompt.shown.clear();
  prompt.answers = {Answer::Cancel};
  EXPECT_FALSE(Frame().close());
  EXPECT_EQ(prompt.shown.size(), 1u) << "Cancel on the exit question asks nothing more";

  // Ok to exit and No to saving lets the window close, and only then is LastWinPos written.
  prompt.answers = {Answer::Ok, Answer::No};
  EXPECT_TRUE(Frame().close());
  EXPECT_TRUE(ReadSetting("LastWinPos"));
}

TEST_F(StartupTest, MinimisedWindowStoresHowItWillComeBack) {
  ASSERT_TRUE(Start());
  // The window is maximized before it is minimized, so the placement records that it comes back
  // maximized.
  Frame().showMaximized();
  Frame().showMinimized();
  // Minimizing may not take effect at once, so the test waits until the frame reports it
  // minimized.
  WaitFor([this] { return Frame().isMinimized(); });
  const app::WindowPlacement p = Frame().Placement();
  EXPECT_EQ(p.showCommand, app::WindowPlacement::kShowMaximized);
  EXPECT_EQ(p.flags, app::WindowPlacement::kRestoreToMaximized);
}

}  // namespace
}  // namespace zrp::test
