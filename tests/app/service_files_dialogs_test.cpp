// The Tuning Data, ROM Correction and Write Announcement Data dialogs
// against the virtual transceiver, and what the support utility's options
// change in them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "app/service/announcement_dialog.h"
#include "app/service/rom_correction_dialog.h"
#include "app/service/tuning_dialog.h"
#include "app_fixture.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/switches.h"
#include "core/tuningfile.h"
#include "support/hex_files.h"

namespace zrp::test {
namespace {

using namespace app;

// Serves as the version byte of firmware files and as a voice language code. The radio's flash log
// then shows version=3.
constexpr std::uint8_t kVersionFrench = 3;  // text 10506104

class ServiceFilesTest : public AppTest {
 protected:
  // The options are switched off before Start. The TuningFile singleton is then pointed at the
  // work folder, given its default name back and zeroed, so no values carry over from an earlier
  // test.
  void SetUp() override {
    AppTest::SetUp();
    SetEncryptMode(false);
    SetFileInformation(false);
    ASSERT_TRUE(Start());
    prompt.shown.clear();
    TuningFile::Instance().SetFolder(work.Path());
    TuningFile::Instance().ResetTuningFileName();
    TuningFile::Instance().TuningBuffer().fill(0);
  }
  void TearDown() override {
    // The two options and the switches are reset after each test, since tests here switch them on.
    ClearInterrupt();
    SetEncryptMode(false);
    SetFileInformation(false);
    ParseSwitches({});
    AppTest::TearDown();
  }
  fs::path State(const std::string& name) const { return work.Path() / "radio" / name; }
  // The radio's state files are complete once it has stopped.
  std::vector<std::uint8_t> RadioFile(const std::string& name) {
    // The simulator stays stopped afterwards; tests that need the radio again call StartSim.
    sim_->Stop();
    return ReadBytes(State(name));
  }
  std::string RadioText(const std::string& name) {
    sim_->Stop();
    return ReadText(State(name));
  }
  // A radio whose identity is no catalogue model.
  void StartUnknownRadio() {
    // A known model is started first so that identity.bin exists. Its first eight bytes are then
    // replaced by an identity no catalogue model has, and the radio is started again.
    StartSim({"--model", "XR-4160:K"});
    auto identity = RadioFile("identity.bin");
    std::memcpy(identity.data(), "PXR 9999", 8);
    WriteBytes(State("identity.bin"), identity);
    StartSim();
  }
  // A tuning file with these values and a unit record "55501234".
  fs::path TuningFileWith(const std::string& name, std::uint8_t seed) {
    // kTuningFileSize bytes of 0xFF, with ZRP417E at offset 0, a version text at 10, type byte
    // 0x54 at 32 and the unit record at 64.
    std::vector<std::uint8_t> f(kTuningFileSize, 0xFF);
    std::memcpy(f.data(), "ZRP417E", 7);
    std::memcpy(f.data() + 10, "V1.10", 5);
    f[32] = 0x54;
    std::memcpy(f.data() + 64, "55501234", 8);
    // Values start at offset 96 and run to the file's end. Value i is seed + 3 * i modulo 256, so
    // seed 7 gives 7, 10, 13, and i = 83 wraps to 0.
    for (int i = 0; i < kTuningBufferSize; ++i) f[96 + i] = static_cast<std::uint8_t>(seed + 3 * i);
    WriteBytes(work.Path() / name, f);
    return work.Path() / name;
  }
  static std::vector<std::uint8_t> Buffer() {
    const auto& b = TuningFile::Instance().TuningBuffer();
    return {b.begin(), b.end()};
  }
  fs::path HexFile(const std::string& name, const FlashPieces& pieces) {
    WriteText(work.Path() / name, HexText(pieces));
    return work.Path() / name;
  }
  // A firmware file for the voice area (file kind 1) with this version.
  fs::path Area1File(const std::string& name, std::uint8_t version) {
    // The version byte comes first, then 600 pattern bytes: 601 bytes at kVersionAddress. The file
    // kind byte 1 sits at kFileKindAddress.
    std::vector<std::uint8_t> area1 = Pattern(600, 5);
    area1.insert(area1.begin(), version);
    return HexFile(name, {{kFileKindAddress, {1}}, {kVersionAddress, area1}});
  }
  fs::path VoiceFolder() {
    const fs::path folder = work.Path() / "voice";
    fs::create_directories(folder);
    return folder;
  }
};

// ---- Tuning data -------------------------------------------------------------

TEST_F(ServiceFilesTest, TuningReadEditWriteAndSave) {
  StartSim({"--model", "XR-4160:K"});
  std::vector<std::uint8_t> edited;
  WhenModal<TuningDialog>([&](TuningDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), Text(10406000));
    EXPECT_FALSE(d->Loaded());
    EXPECT_FALSE(d->WriteButton()->isEnabled()) << "nothing to write yet";
    EXPECT_FALSE(d->SaveButton()->isEnabled());

    // Read fills the values from the radio. A Result of 0 is success, and a fresh read leaves
    // Changed false.
    d->ActionButton()->click();  // Read
    ASSERT_EQ(d->Result(), 0);
    EXPECT_TRUE(d->Loaded());
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(d->UnitField()->text().toStdString(), "41700123/A001");
    EXPECT_EQ(d->FileField()->text().toStdString(), kDefaultTuningFileName);
    EXPECT_EQ(d->ProgressText().toStdString(), Text(10401004) + " 0 / 1");
    EXPECT_EQ(d->Values()->item(1, 0)->text().toStdString(), "1F01");
    EXPECT_EQ(d->Values()->item(1, 1)->text().toInt(), Buffer()[1]);
    EXPECT_TRUE(d->WriteButton()->isEnabled());

    // The spin field edits the selected value.
    d->Values()->setCurrentCell(5, 1);
    EXPECT_EQ(d->ValueSpin()->value(), Buffer()[5]);
    const int old = Buffer()[5];
    // Adds one, or wraps 255 to 0, so the value always changes and Changed must turn true.
    d->ValueSpin()->setValue(old == 255 ? 0 : old + 1);
    EXPECT_TRUE(d->Changed());
    // The table cell follows the new value in the buffer.
    EXPECT_EQ(d->Values()->item(5, 1)->text().toInt(), Buffer()[5]);
    edited = Buffer();

    // Reading again would replace the change: asked first, Cancel keeps it.
    prompt.answers = {Answer::Cancel};
    // The Cancel answer to the read-again question leaves the edited values in place.
    d->ActionButton()->click();
    EXPECT_EQ(Buffer(), edited);

    prompt.answers = {Answer::Ok};  // the unit-record question
    d->WriteButton()->click();
    EXPECT_EQ(d->Result(), 0);

    // Save As writes unit.tun, clears Changed and shows the new file name.
    dialogs.saveAnswers = {work.Path() / "unit.tun"};
    d->SaveAsButton()->click();
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(d->FileField()->text().toStdString(), "unit.tun");
    d->CancelButton()->click();  // Close: nothing unsaved, no question
  });
  Frame().RunCommand(cmd::kTuningData);
  // The four messages follow the actions in order: the read, the read-again question, the write
  // question and the success text.
  ASSERT_EQ(prompt.Ids(), (std::vector<int>{10406007, 10007010, 10007045, 10402003}));
  EXPECT_EQ(prompt.shown[0].captionId, 10406000);
  EXPECT_EQ(prompt.shown[0].icon, Icon::Information);
  EXPECT_EQ(prompt.shown[1].buttons, Buttons::YesNoCancel);
  EXPECT_NE(prompt.shown[1].text.find("\"zrp417e.tun\""), std::string::npos) << prompt.shown[1].text;
  EXPECT_EQ(prompt.shown[2].defaultButton, 1) << "Cancel is the default of the write question";
  // The write question names the unit record shown in the dialog.
  EXPECT_NE(prompt.shown[2].text.find(": 41700123/A001 \n"), std::string::npos) << prompt.shown[2].text;
  EXPECT_EQ(prompt.shown[3].captionId, 10406000);

  ASSERT_EQ(edited.size(), static_cast<std::size_t>(kTuningBufferSize));
  // The radio's tuning file matches the edited buffer byte for byte.
  EXPECT_EQ(RadioFile("tuning.bin"), edited) << "the edited values reached the radio";
  const auto saved = ReadBytes(work.Path() / "unit.tun");
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(kTuningFileSize));
  // The saved file holds the values from offset 96 and the radio's unit record at offsets 64 to
  // 71.
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 96, saved.end()), edited);
  EXPECT_EQ(std::string(saved.begin() + 64, saved.begin() + 72), "41700123") << "the unit record goes with them";
}

TEST_F(ServiceFilesTest, TuningFailuresLeaveValuesAndFilesAsTheyWere) {
  struct Case {
    const char* name;
    std::vector<std::string> simOptions;  // empty: no radio at all
    bool unknownRadio;
    int message;
  };
  const Case cases[] = {
      {"no port", {}, false, 10007002},
      {"silence", {"--model", "XR-4160:K", "--fault", "silent:unit"}, false, 10007003},
      {"pulled cable", {"--model", "XR-4160:K", "--fault", "hangup:block:0"}, false, link_text::kConnectionLost},
      {"unknown radio", {}, true, 10007004},
  };
  // The same tuning file is opened in every case. Its bytes are compared at the end to show that a
  // failed read never rewrote it.
  const fs::path file = TuningFileWith("kept.tun", 7);
  const auto fileBytes = ReadBytes(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    fs::remove_all(work.Path() / "radio");
    // unknownRadio is checked first, since that case also has no simulator options.
    if (c.unknownRadio) StartUnknownRadio();
    else if (c.simOptions.empty()) App().UsePort({1, (work.Path() / "no-such-device").string()});
    else StartSim(c.simOptions);
    prompt.shown.clear();
    // A copy of the data set, which no tuning action may change.
    const ImageBytes dataSet = Data().ImageArray();
    std::vector<std::uint8_t> opened;
    WhenModal<TuningDialog>([&](TuningDialog* d) {
      // The file is opened before the read, so the failure has values, a unit record and a file
      // name to leave alone.
      dialogs.openAnswers = {file};
      d->OpenButton()->click();
      ASSERT_TRUE(d->Loaded());
      opened = Buffer();
      d->ActionButton()->click();  // Read fails
      // Every case here, the missing port included, ends with Result 1.
      EXPECT_EQ(d->Result(), 1);
      EXPECT_EQ(Buffer(), opened) << "a failed read keeps the values";
      EXPECT_EQ(d->UnitField()->text().toStdString(), "55501234");
      EXPECT_EQ(d->FileField()->text().toStdString(), "kept.tun");
      // Read and Write both stay available after the failure.
      EXPECT_TRUE(d->ActionButton()->isEnabled());
      EXPECT_TRUE(d->WriteButton()->isEnabled());
      d->CancelButton()->click();
    });
    Frame().RunCommand(cmd::kTuningData);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().textId, c.message);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ReadBytes(file), fileBytes);
    EXPECT_TRUE(Data().ImageArray() == dataSet) << "the data set is untouched";
  }
}

TEST_F(ServiceFilesTest, ABrokenTuningFileChangesNothingButTheInformationBlock) {
  const fs::path good = TuningFileWith("good.tun", 1);
  // A data file given the tuning extension: type byte 0x44.
  auto dat = ReadBytes(TuningFileWith("data.tun", 90));
  // The values come from seed 90 and are then turned into a data file: the type byte becomes 0x44,
  // and OTHERUNIT is written over the unit record.
  dat[32] = 0x44;
  std::memcpy(dat.data() + 64, "OTHERUNIT", 9);
  WriteBytes(work.Path() / "data.tun", dat);
  WhenModal<TuningDialog>([&](TuningDialog* d) {
    // The two Open clicks use these answers in turn: the good file first, then the broken one.
    dialogs.openAnswers = {good, work.Path() / "data.tun"};
    d->OpenButton()->click();
    const auto values = Buffer();
    d->OpenButton()->click();
    // The broken file leaves the values, file name, unit field and Changed as the good file set
    // them.
    EXPECT_EQ(Buffer(), values);
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(d->FileField()->text().toStdString(), "good.tun");
    EXPECT_EQ(d->UnitField()->text().toStdString(), "55501234") << "the values keep their own unit record";
    // Only the information block takes the broken file's bytes from offset 64 on, OTHERUNIT among
    // them.
    const auto& block = TuningFile::Instance().InformationBlock();
    EXPECT_EQ(std::string(block.begin(), block.begin() + 9), "OTHERUNIT") << "the file's bytes 64-95, as they were read";
    d->CancelButton()->click();
  });
  Frame().RunCommand(cmd::kTuningData);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007014});
}

// ---- ROM correction ---------------------------------------------------------

TEST_F(ServiceFilesTest, RomCorrectionFlashesAFileWithProgressAndStages) {
  // Pacing makes the flash last long enough for the timer to fire while it runs.
  StartSim({"--model", "XR-4160:K", "--pace"});
  const fs::path hex = Area1File("voice-area.hex", kVersionFrench);
  bool seenBusy = false;
  QString endProgress, endStage;
  WhenModal<RomCorrectionDialog>([&](RomCorrectionDialog* d) {
    EXPECT_FALSE(d->ActionButton()->isEnabled()) << "no file chosen yet";
    EXPECT_TRUE(d->FileTypeLabel()->parentWidget()->isHidden()) << "File Information is off";
    dialogs.openAnswers = {hex};
    // Browse takes the file from the queued open answer. Loading it enables Write and shows 0 %.
    d->BrowseButton()->click();
    ASSERT_TRUE(d->ActionButton()->isEnabled());
    EXPECT_EQ(d->ProgressText().toStdString(), "0 %");
    // Fires 300 ms later, while the flash started by the click is still running, and checks the
    // dialog's busy state.
    QTimer::singleShot(300, d, [&, d] {
      seenBusy = d->Busy();
      EXPECT_FALSE(d->ActionButton()->isEnabled());
      EXPECT_FALSE(d->CancelButton()->isEnabled());
      EXPECT_FALSE(d->BrowseButton()->isEnabled());
      EXPECT_FALSE(d->StageText().isEmpty());
      d->close();
      d->reject();
      EXPECT_TRUE(d->isVisible()) << "neither Close nor Escape ends a running flash";
    });
    // The click returns only when the flash has ended, so progress and stage are read at that
    // point.
    d->ActionButton()->click();
    endProgress = d->ProgressText();
    endStage = d->StageText();
    EXPECT_EQ(d->Result(), 0);
  });
  Frame().RunCommand(cmd::kRomCorrection);
  EXPECT_TRUE(seenBusy);
  EXPECT_EQ(endProgress.toStdString(), "100 %");
  EXPECT_EQ(endStage.toStdString(), Text(10007068));
  // The radio had no voice language: the change is shown, the flash goes on.
  ASSERT_EQ(prompt.Ids(), (std::vector<int>{10007063, 10007069}));
  // The first message names the language of text 10506104.
  EXPECT_NE(prompt.shown[0].text.find(Text(10506104)), std::string::npos) << prompt.shown[0].text;
  EXPECT_EQ(prompt.shown[1].captionId, 10502000);
  EXPECT_NE(RadioText("flash.txt").find("version=3"), std::string::npos);
  const auto flash = ReadBytes(State("flash.bin"));
  FirmwareImage image;
  ASSERT_TRUE(LoadHexFile(hex, image));
  // 601 bytes from kVersionAddress in the radio's flash must match the loaded image's buffer
  // starting one byte further on.
  EXPECT_TRUE(std::equal(flash.begin() + kVersionAddress, flash.begin() + kVersionAddress + 601,
                         image.Buffer().begin() + 1 + kVersionAddress));
}

TEST_F(ServiceFilesTest, RomCorrectionFailuresEndWithTheirMessageAndAllowAnotherTry) {
  // How the radio is set up for a case: a simulator, no port at all, an unknown identity, or a
  // simulator stopped once the chunks are being sent.
  enum class Radio { Plain, None, Unknown, PulledMidWrite };
  struct Case {
    const char* name;
    Radio radio;
    std::vector<std::string> simOptions;
    bool area0;            // a file for area 0: the firmware question comes
    std::vector<int> ids;  // the messages shown
    int result;
  };
  // Result is 2 only when there is no port; every other failure gives 1.
  const Case cases[] = {
      {"no port", Radio::None, {}, false, {10007002}, 2},
      {"unknown radio", Radio::Unknown, {}, false, {10007004}, 1},
      {"no answer to FLASH", Radio::Plain, {"--fault", "silent:flash"}, false, {10007003}, 1},
      {"checksum mismatch", Radio::Plain, {"--fault", "nak:checksum"}, false, {10007063, 10007061}, 1},
      {"firmware question cancelled", Radio::Plain, {}, true, {10007062}, 1},
      {"no answer to the erase", Radio::Plain, {"--fault", "silent:erase"}, false, {10007063, 10007003}, 1},
      {"cable pulled while writing", Radio::PulledMidWrite, {"--pace"}, false, {10007063, link_text::kConnectionLost}, 1},
  };
  const fs::path area1 = Area1File("area1.hex", kVersionFrench);
  // A file of kind 3 with data at 0x10000, used by the cases that want the firmware question.
  const fs::path area0 = HexFile("area0.hex", {{kFileKindAddress, {3}}, {0x10000, Pattern(300, 2)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    fs::remove_all(work.Path() / "radio");
    // Every simulated radio is an XR-4160:K, and the case's options are appended to that.
    std::vector<std::string> options{"--model", "XR-4160:K"};
    options.insert(options.end(), c.simOptions.begin(), c.simOptions.end());
    if (c.radio == Radio::None) App().UsePort({1, (work.Path() / "no-such-device").string()});
    else if (c.radio == Radio::Unknown) StartUnknownRadio();
    else StartSim(options);
    prompt.shown.clear();
    // Built directly rather than through the command, so LoadFile and Write are called without a
    // modal loop.
    RomCorrectionDialog d(App().Link(), dialogs, &Frame());
    d.show();
    ASSERT_TRUE(d.LoadFile(c.area0 ? area0 : area1));
    // The radio goes away once the chunks are being sent.
    if (c.radio == Radio::PulledMidWrite) {
      auto* watch = new QTimer(&d);
      // Polls every 5 ms and stops the simulator at the first tick in the Writing stage.
      QObject::connect(watch, &QTimer::timeout, &d, [&, watch] {
        if (d.Stage() != FlashStage::Writing) return;
        watch->stop();
        sim_->Stop();
      });
      watch->start(5);
    }
    d.Write();
    EXPECT_EQ(d.Result(), c.result);
    // The whole list of messages, in order, must match the case.
    EXPECT_EQ(prompt.Ids(), c.ids);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.ActionButton()->isEnabled()) << "the write can be run again";
    EXPECT_EQ(d.ProgressText().toStdString(), "0 %");
    EXPECT_FALSE(App().Link().IsOpen());
    if (c.area0) EXPECT_FALSE(fs::exists(State("flash.bin"))) << "a cancelled flash writes nothing";
  }
}

TEST_F(ServiceFilesTest, ABrokenHexFileKeepsWriteOff) {
  std::string text = HexText({{kFileKindAddress, {1}}, {kVersionAddress, {0, 1, 2, 3}}});
  // Flips the lowest bit of the character before the first line break, which is the last digit of
  // the first record. For example, 7 (0x37) becomes 6 (0x36), so the record's sum no longer holds.
  text[text.find("\r\n") - 1] ^= 1;  // the first record's checksum
  WriteText(work.Path() / "broken.hex", text);
  RomCorrectionDialog d(App().Link(), dialogs, &Frame());
  // A good file is loaded first, so the failed load must switch Write off again, not merely leave
  // it off.
  ASSERT_TRUE(d.LoadFile(Area1File("good.hex", 0)));
  EXPECT_FALSE(d.LoadFile(work.Path() / "broken.hex"));
  EXPECT_FALSE(d.ActionButton()->isEnabled()) << "no write of a file that did not load";
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007001});
  EXPECT_NE(prompt.shown[0].text.find(FormatText(Text(18800076), {"1"})), std::string::npos)
      << "the message names what is wrong: " << prompt.shown[0].text;
}

// ---- Announcement data -------------------------------------------------------

TEST_F(ServiceFilesTest, AnnouncementWithoutVoiceFilesSaysSoAndIsNotShown) {
  bool shown = false;
  WhenModal<AnnouncementDialog>([&](AnnouncementDialog* d) {
    shown = true;
    d->reject();
  }, 500);
  Frame().RunCommand(cmd::kAnnouncementData);  // the program's folder holds no voice file
  // The dialog is never shown, and message 10007060 is the only one.
  EXPECT_FALSE(shown);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007060});
}

TEST_F(ServiceFilesTest, AnnouncementWritesTheChosenLanguage) {
  StartSim({"--model", "XR-4160:K"});
  WriteText(VoiceFolder() / "a_polish.hex", HexText(VoicePieces(7)));
  WriteText(VoiceFolder() / "b_english.hex", HexText(VoicePieces(0)));
  WriteText(VoiceFolder() / "c_french.hex", HexText(VoicePieces(kVersionFrench, 400, 3)));
  // The voice folder is passed in, so the dialog lists these three files.
  AnnouncementDialog d(App().Link(), dialogs, {VoiceFolder()}, &Frame());
  d.show();
  ASSERT_TRUE(d.HasVoiceFiles());
  ASSERT_EQ(d.LanguageList()->count(), 3);
  // The list is not in file-name order: entry 0 has code 0 from b_english.hex, and entry 1 has
  // kVersionFrench from c_french.hex.
  EXPECT_EQ(d.LanguageList()->itemText(0).toStdString(), Text(10506101));
  EXPECT_EQ(d.LanguageList()->itemText(1).toStdString(), Text(10506104));
  EXPECT_EQ(d.LanguageList()->itemText(2).toStdString(), Text(10506109));
  EXPECT_EQ(d.SelectedCode(), 0);
  d.LanguageList()->setCurrentIndex(1);
  // Choosing entry 1 selects code kVersionFrench, which reaches the radio's flash log as
  // version=3.
  EXPECT_EQ(d.SelectedCode(), kVersionFrench);
  d.ActionButton()->click();
  EXPECT_EQ(d.Result(), 0);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10402003});
  EXPECT_EQ(prompt.shown[0].captionId, 10506001);
  EXPECT_EQ(d.result(), QDialog::Accepted) << "the dialog closes after the success message";
  EXPECT_NE(RadioText("flash.txt").find("version=3"), std::string::npos);
}

TEST_F(ServiceFilesTest, AnnouncementFailuresKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::vector<std::string> simOptions;
    bool fileChanged;  // the listed file was damaged before Write
    int message;
  };
  const Case cases[] = {
      {"no answer to the erase", {"--fault", "silent:erase"}, false, 10007003},
      {"voice file damaged since listed", {}, true, 10007001},
      {"unknown radio", {}, false, 10007004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    fs::remove_all(work.Path() / "radio");
    if (std::string(c.name) == "unknown radio") {
      StartUnknownRadio();
    } else {
      std::vector<std::string> options{"--model", "XR-4160:K"};
      options.insert(options.end(), c.simOptions.begin(), c.simOptions.end());
      StartSim(options);
    }
    // The English voice file is written after the radio starts, so it exists when the dialog lists
    // its folder.
    WriteText(VoiceFolder() / "english.hex", HexText(VoicePieces(0)));
    prompt.shown.clear();
    AnnouncementDialog d(App().Link(), dialogs, {VoiceFolder()}, &Frame());
    d.show();
    // Damaged after the dialog listed it, so the failure appears only at Write.
    if (c.fileChanged) WriteText(VoiceFolder() / "english.hex", "damaged\r\n");
    d.ActionButton()->click();
    EXPECT_NE(d.Result(), 0);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().textId, c.message);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.ActionButton()->isEnabled());
    EXPECT_TRUE(d.LanguageList()->isEnabled());
    EXPECT_EQ(d.ProgressText().toStdString(), "0 %");
    EXPECT_EQ(sim_->Stop(), 0);
    // Fails only if the file was damaged and flash.bin still exists.
    EXPECT_FALSE(fs::exists(State("flash.bin")) && c.fileChanged) << "a damaged file sends nothing";
  }
}

// ---- The support utility's options --------------------------------------------

TEST_F(ServiceFilesTest, FileInformationShowsMoreInTheFlashDialogs) {
  // A kind 2 file with pieces at 0x10000 and 0xF0000, which the dialog names as kind 2 with flash
  // areas 0 and 2.
  const fs::path kind2 = HexFile("kind2.hex", {{kFileKindAddress, {2}}, {0x10000, {1, 2}}, {0xF0000, {3}}});
  const fs::path french = Area1File("french.hex", kVersionFrench);
  WriteText(VoiceFolder() / "english.hex", HexText(VoicePieces(0)));
  // Each pass turns File Information off, then on. The labels and the file field are filled either
  // way; only their visibility follows the option.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    SetFileInformation(on);
    RomCorrectionDialog rom(App().Link(), dialogs, &Frame());
    rom.show();
    EXPECT_EQ(rom.FileTypeLabel()->isVisible(), on);
    EXPECT_EQ(rom.VersionLabel()->isVisible(), on);
    ASSERT_TRUE(rom.LoadFile(kind2));
    EXPECT_EQ(rom.FileTypeLabel()->text().toStdString(), "2 (flash areas 0, 2)");
    EXPECT_EQ(rom.VersionLabel()->text().toStdString(), Text(18220004));
    // Loading the area file replaces the version label with the language text.
    ASSERT_TRUE(rom.LoadFile(french));
    EXPECT_EQ(rom.VersionLabel()->text().toStdString(), Text(10506104));

    AnnouncementDialog voice(App().Link(), dialogs, {VoiceFolder()}, &Frame());
    voice.show();
    EXPECT_EQ(voice.FileField()->isVisible(), on);
    EXPECT_EQ(voice.AddButton()->isVisible(), on);
    EXPECT_EQ(voice.FileField()->text().toStdString(), (VoiceFolder() / "english.hex").string());
  }
  // The added file is listed for its language; a file that is no voice file is refused.
  AnnouncementDialog voice(App().Link(), dialogs, {VoiceFolder()}, &Frame());
  // File Information is still on from the last pass; TearDown switches it off.
  dialogs.openAnswers = {french, HexFile("german.hex", VoicePieces(1))};
  // The first queued answer is the firmware file. It is refused with 10007001, and the list keeps
  // its one entry.
  voice.AddButton()->click();
  EXPECT_EQ(voice.LanguageList()->count(), 1) << "a firmware file is not a voice file";
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007001});
  // The second answer is a voice file with code 1. It is added and becomes the current entry.
  voice.AddButton()->click();
  ASSERT_EQ(voice.LanguageList()->count(), 2);
  EXPECT_EQ(voice.LanguageList()->currentText().toStdString(), Text(10506102));
  EXPECT_EQ(voice.SelectedCode(), 1);
}

TEST_F(ServiceFilesTest, EncryptModeScramblesTheSavedFileAndTheLink) {
  // The application from SetUp is dropped so that it can be started again with the SupportUtility
  // switch.
  app_.reset();
  ASSERT_TRUE(Start({"SupportUtility"}));
  Frame().RunCommand(cmd::kSupportUtility);
  auto* encrypt = Frame().Editor(cmd::kSupportUtility)->findChild<QCheckBox*>("encryptMode");
  ASSERT_NE(encrypt, nullptr);
  encrypt->click();
  ASSERT_TRUE(EncryptMode());

  // The data file: a key byte of minute + second + 1, the image XORed with it.
  const ImageBytes image = Data().ImageArray();
  dialogs.saveAnswers = {work.Path() / "scrambled.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  const auto file = ReadBytes(work.Path() / "scrambled.dat");
  // The saved file is 7697 bytes, the same size as the file the safe text test builds, and the key
  // byte sits at offset 114.
  ASSERT_EQ(file.size(), 7697u);
  const std::uint8_t key = file[114];
  EXPECT_GE(key, 1);
  // By the rule above, at minute 34 and second 56 the key is 34 + 56 + 1 = 91.
  EXPECT_LE(key, 120);
  EXPECT_EQ(file[64], static_cast<std::uint8_t>(image[0] ^ key));
  // Two positions are checked: image byte 0 at offset 64, and image byte 150 at offset 215.
  EXPECT_EQ(file[115 + 100], static_cast<std::uint8_t>(image[150] ^ key));

  // The link: a seed of minute + second; with a radio whose own seed is
  // above any such sum the agreed key is never 0.
  StartSim({"--model", "XR-4160:K", "--key-seed", "200", "--log", (work.Path() / "log.txt").string()});
  // A tuning read runs over the link while encrypt mode is on.
  WhenModal<TuningDialog>([](TuningDialog* d) {
    d->ActionButton()->click();
    EXPECT_EQ(d->Result(), 0);
    d->CancelButton()->click();
  });
  Frame().RunCommand(cmd::kTuningData);
  EXPECT_EQ(RadioFile("tuning.bin"), Buffer()) << "the values came over the scrambled link";
  const std::string log = ReadText(work.Path() / "log.txt");
  const auto at = log.find("## key ");
  ASSERT_NE(at, std::string::npos) << log;
  // The two characters after "## key " are the agreed key as the log writes it.
  EXPECT_NE(log.substr(at + 7, 2), "00") << "the link is scrambled";

  // Opened again with the option off, the file gives the same data set.
  encrypt->click();
  prompt.answers = {Answer::No};
  dialogs.openAnswers = {work.Path() / "scrambled.dat"};
  Frame().RunCommand(cmd::kOpen);
  // The file opens with the option off, so reading it does not depend on encrypt mode.
  EXPECT_TRUE(Data().ImageArray() == image);
}

}  // namespace
}  // namespace zrp::test
