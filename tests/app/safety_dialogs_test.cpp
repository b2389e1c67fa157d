// The safety nets in the desktop program against the virtual transceiver:
// the backup every read keeps, the Write dialog's verify and backup options
// (remembered in the settings), continuous writing verifying each radio, and
// File > Restore From Backup writing a radio's old memory back.
#include <QCheckBox>
#include <QStandardPaths>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/dialogs/read_dialog.h"
#include "app/dialogs/restore_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "comm/interrupt.h"
#include "core/backups.h"
#include "core/image.h"
#include "platform/data_folder.h"
#include "support/temp_dir.h"

namespace zrp::test {
namespace {

using namespace app;

// Must equal the address given to the simulator's stuck fault in the verify test, so that the byte
// the radio keeps is the one the test edits.
constexpr int kStuck = 0x0900;  // in the zone area

class SafetyDialogsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::error_code ec;
    // Backups left by earlier tests are removed before the program starts, so each check for
    // exactly one backup sees only this test's. A missing folder is ignored through the error
    // code.
    fs::remove_all(BackupsFolder(), ec);
    ASSERT_TRUE(Start());
    prompt.shown.clear();
  }
  void TearDown() override {
    ClearInterrupt();
    sim_.reset();
    // The write options go back to their defaults, because the Write dialog changes them and the
    // verify test expects verify on and backup off at first.
    CurrentWriteOptions() = {};
    AppTest::TearDown();
  }
  void Read() {
    // The handler is set before the command because the dialog runs modally, and the command
    // returns only after the dialog has closed.
    WhenModal<ReadDialog>([](ReadDialog* d) { d->ActionButton()->click(); });
    Frame().RunCommand(cmd::kReadFromRadio);
  }
  std::vector<std::uint8_t> Memory() {
    // Stopping the simulator first completes its state files. Afterwards no radio runs until the
    // next StartSim.
    sim_.reset();
    return ReadBytes(work.Path() / "radio" / "memory.bin");
  }
  std::string Log() const {
    std::ifstream in(work.Path() / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SafetyDialogsTest, AReadThroughTheDialogKeepsABackup) {
  StartSim({"--model", "XR-4160:K", "--programmed"});
  Read();
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10401003});
  const auto backups = ListBackups(BackupsFolder());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(BackupsFolder().parent_path(), DefaultDataFolder());
  ASSERT_EQ(LoadDataFile(backups[0].path).code, kDataLoaded);
  const auto memory = Memory();
  // The radio's memory must equal the data set's scratch copy over the whole image size.
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), Data().Scratch(), Data().Scratch() + kImageSize));
}

// The command line finds the backups without Qt: its documents folder must
// be the one the desktop program finds.
TEST_F(SafetyDialogsTest, TheCommandLineFindsTheSameDocumentsFolder) {
  const fs::path config = std::getenv("XDG_CONFIG_HOME");
  const fs::path dirs = config / "user-dirs.dirs";
  fs::create_directories(config);
  // Three user-dirs.dirs contents are tried: no documents entry, one relative to $HOME, and an
  // absolute path with a space. Each time the command line's answer must equal Qt's.
  for (const char* line : {"", "XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n", "XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n"}) {
    SCOPED_TRACE(line);
    std::ofstream(dirs) << "# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n" << line;
    EXPECT_EQ(DocumentsFolder().string(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
  }
  // With the file removed, the two answers must still agree.
  fs::remove(dirs);
  EXPECT_EQ(DocumentsFolder().string(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
}

TEST_F(SafetyDialogsTest, TheVerifyFindsAKeptByteAndItsOptionsAreRemembered) {
  StartSim({"--model", "XR-4160:K", "--fault", "stuck:0x0900"});
  // The edited byte sits where the fault keeps the radio's old value, so the verify read differs
  // at 0x0900.
  Image()[kStuck] = 0x42;
  Data().TakeSnapshot();
  const ImageBytes before = Data().ImageArray();
  QString lastPhase;
  WhenModal<WriteDialog>([&lastPhase](WriteDialog* d) {
    EXPECT_TRUE(d->VerifyBox()->isVisible()) << "the safety options are always shown";
    EXPECT_TRUE(d->VerifyBox()->isChecked()) << "verify is on by default";
    EXPECT_FALSE(d->BackupFirstBox()->isChecked());
    d->BackupFirstBox()->setChecked(true);
    d->ActionButton()->click();
    lastPhase = d->StageText();
  });
  Frame().RunCommand(cmd::kWriteToRadio);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{verify_text::kDiffers});
  EXPECT_NE(prompt.shown[0].text.find("0x0900 (zone area)"), std::string::npos) << prompt.shown[0].text;
  EXPECT_EQ(lastPhase.toStdString(), Text(verify_text::kPhaseVerify));
  // Only the header block may change after the failed verify. Every other byte of the data set is
  // compared with the copy taken before the write.
  for (int a = 0; a < kImageSize; ++a)
    if (a < kHeaderBase || a >= kHeaderBase + BlockSize(Block::Header))
      ASSERT_EQ(Image()[a], before[static_cast<std::size_t>(a)]) << "the data set stays as it was, " << a;
  EXPECT_EQ(ListBackups(BackupsFolder()).size(), 1u) << "backed up first";
  EXPECT_EQ(ReadSetting("BackupFirst"), "1");
  EXPECT_EQ(ReadSetting("VerifyWrite"), "1");

  // Without verify the same write passes unnoticed; the choice is remembered
  // for the next start.
  prompt.shown.clear();
  WhenModal<WriteDialog>([](WriteDialog* d) {
    EXPECT_TRUE(d->BackupFirstBox()->isChecked());
    d->VerifyBox()->setChecked(false);
    d->BackupFirstBox()->setChecked(false);
    d->ActionButton()->click();
  });
  Frame().RunCommand(cmd::kWriteToRadio);
  // With verify off, the stuck byte goes unnoticed and the only message is the plain success text.
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10402003});
  EXPECT_EQ(prompt.shown[0].text, Text(10402003));
  EXPECT_EQ(ReadSetting("VerifyWrite"), "0");
  ASSERT_TRUE(CloseFrame());
  // The options are cleared before the restart, so the values checked after it can only come from
  // the saved settings.
  CurrentWriteOptions() = {};
  ASSERT_TRUE(Start());
  EXPECT_FALSE(CurrentWriteOptions().verify);
  EXPECT_FALSE(CurrentWriteOptions().backupFirst);
}

TEST_F(SafetyDialogsTest, ContinuousWritingVerifiesEachRadio) {
  StartSim({"--model", "XR-4160:K", "--log", (work.Path() / "log.txt").string()});
  WhenModal<WriteDialog>([](WriteDialog* d) {
    d->ShowOptions();
    d->ContinuousBox()->setChecked(true);
    d->ActionButton()->click();
    // Two clicks write two radios in turn, and Cancel then ends the continuous run.
    d->ActionButton()->click();
    d->CancelButton()->click();
  });
  Frame().RunCommand(cmd::kWriteToRadio);
  ASSERT_EQ(prompt.Ids(), (std::vector<int>{10402003, 10402003}));
  EXPECT_NE(prompt.shown[1].text.find(Text(18260018)), std::string::npos) << prompt.shown[1].text;
  sim_.reset();
  const std::string log = Log();
  int verifyReads = 0;
  // Counts each occurrence of the request line in the log. Incrementing at after each match makes
  // the next find start past it.
  for (std::size_t at = 0; (at = log.find("PC> 53 1D 00 D0", at)) != std::string::npos; ++at) ++verifyReads;
  EXPECT_EQ(verifyReads, 2) << "each write read the radio back to its last block";
}

TEST_F(SafetyDialogsTest, RestoreFromBackupWritesTheRadiosOldMemoryBack) {
  StartSim({"--model", "XR-4160:K", "--programmed"});
  Read();
  const auto old = Memory();
  StartSim({"--model", "XR-4160:K"});
  Image()[kStuck] = 0x42;
  WhenModal<WriteDialog>([](WriteDialog* d) { d->ActionButton()->click(); });
  Frame().RunCommand(cmd::kWriteToRadio);
  // The write must really have changed the radio, or the restore that follows would prove nothing.
  ASSERT_NE(Memory()[kStuck], old[kStuck]);

  StartSim({"--model", "XR-4160:K"});
  prompt.shown.clear();
  prompt.answers = {Answer::No};  // the edited data set is not saved first
  int rows = -1;
  WhenModal<RestoreDialog>([&rows](RestoreDialog* d) {
    rows = d->Table()->rowCount();
    EXPECT_EQ(d->Table()->item(0, 1)->text().toStdString(), "XR-4160 [VHF]: K");
    EXPECT_EQ(d->Table()->item(0, 3)->text().toStdString(), "41700123-A001");
    // Sets how many backups are kept; the value is then expected in the settings as BackupsKept.
    d->KeptBox()->setValue(7);
    d->OpenButton()->click();
  });
  ASSERT_TRUE(ChooseCommand(Menu(10003001), cmd::kRestoreFromBackup));
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(ReadSetting("BackupsKept"), "7");
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(CurrentFile().name, kDefaultDataFileName) << "a Save never changes the backup";
  // The restored data set equals the memory read earlier from the programmed radio.
  EXPECT_TRUE(std::equal(old.begin(), old.end(), Image()));

  WhenModal<WriteDialog>([](WriteDialog* d) { d->ActionButton()->click(); });
  Frame().RunCommand(cmd::kWriteToRadio);
  const auto memory = Memory();
  // After the restored image is written back, the radio matches the old memory everywhere outside
  // the range from kExcludedFirst to kExcludedEnd.
  for (int a = 0; a < kImageSize; ++a)
    if (a < kExcludedFirst || a >= kExcludedEnd)
      ASSERT_EQ(memory[static_cast<std::size_t>(a)], old[static_cast<std::size_t>(a)]) << "address " << a;
}

}  // namespace
}  // namespace zrp::test
