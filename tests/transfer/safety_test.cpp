// The safety nets of the Read and Write commands against the virtual
// transceiver: the backup every read keeps, the verify after a write (with a
// memory byte that silently keeps its old value), the backup before a write
// and writing a backup back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <cstring>
#include <regex>

#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/backups.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "platform/posix_serial_line.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "transfer/sim_fixture.h"

namespace zrp {
namespace {

namespace fs = std::filesystem;
using test::MakeDataSet;

// Records the phases a transfer goes through.
class PhaseLog final : public Progress {
 public:
  // Exercises the safety steps around transfers, through the library calls and through the
  // command-line program. These steps are the backup each read keeps, the pruning of old backups,
  // the verify read after a write, the backup taken before a write, and restoring a backup by
  // writing it. SafetyTest starts an XR-4160 of market K through SimFixture and points the backup
  // place at the test's folder. The backup place and write options are global, so they are reset
  // in both SetUp and TearDown. PhaseLog records each phase id the transfer reports, and
  // NoPassword declines any password question. A stuck-byte fault in the simulator makes a written
  // byte keep its old value, which verify must catch. CliSafetyTest redirects HOME and
  // XDG_CONFIG_HOME into the temporary folder, so settings and the default backup folder belong to
  // the test.
  void SetRange(int) override {}
  void SetPosition(int) override {}
  void SetPhase(int textId) override { phases.push_back(textId); }
  std::vector<int> phases;
};

class NoPassword final : public WriteDialogs {
 public:
  std::optional<std::string> AskOverwritePassword() override { return std::nullopt; }
};

// Matches the simulator option "stuck:0x0900": the byte at this image offset keeps its old value,
// 0xFF on a fresh radio, whatever is written to it.
constexpr int kStuck = 0x0900;  // in the zone area

class SafetyTest : public test::SimFixture {
 protected:
  void SetUp() override {
    CurrentWriteOptions() = {};
    // Backups go under the test's folder with the default keep count. The default data set is
    // rebuilt for each test.
    SetBackupPlace(BackupPlace{dir / "backups", kDefaultBackupsKept});
    MakeDataSet(0, 0);
  }
  void TearDown() override {
    // Clearing the backup place keeps it from leaking into other tests.
    SetBackupPlace(std::nullopt);
    CurrentWriteOptions() = {};
  }
  // An XR-4160 of market K with the given options.
  void StartRadio(std::vector<std::string> options) {
    // The model option is placed first, so the caller's options come after it.
    options.insert(options.begin(), {"--model", "XR-4160:K"});
    Start(options);
  }
  // Loads a data file into the data set's scratch area and returns a copy of that area. A load
  // failure is recorded as a test failure but still returns whatever scratch holds.
  static ImageBytes ImageOf(const fs::path& file) {
    EXPECT_EQ(LoadDataFile(file).code, kDataLoaded) << file;
    return Data().ScratchArray();
  }

  PhaseLog progress;
  NoPassword dialogs;
};

TEST_F(SafetyTest, EveryReadLeavesOneNewBackupEqualToTheRadiosMemory) {
  StartRadio({"--programmed"});
  ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
  ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
  EXPECT_TRUE(prompt.shown.empty());
  const auto backups = ListBackups(dir / "backups");
  // Two reads in the same second must still produce two files, so the names cannot depend on the
  // time alone.
  ASSERT_EQ(backups.size(), 2u) << "a backup of the same second gets a name of its own";
  EXPECT_NE(backups[0].path, backups[1].path);
  const std::vector<std::uint8_t> memory = Memory();
  for (const BackupEntry& b : backups) {
    EXPECT_EQ(b.name.model, "XR-4160-K");
    EXPECT_EQ(b.name.radio, "41700123-A001") << "the serial number of the radio's unit record";
    EXPECT_EQ(b.model, "XR-4160 [VHF]: K");
    const ImageBytes kept = ImageOf(b.path);
    ASSERT_TRUE(std::equal(kept.begin(), kept.end(), memory.begin(), memory.end())) << b.path;
  }
}

TEST_F(SafetyTest, AReadWhoseBackupCannotBeKeptWarnsAndKeepsItsData) {
  std::ofstream(dir / "not-a-folder") << "x";
  // The backup folder would sit under a plain file, so it can never be created.
  SetBackupPlace(BackupPlace{dir / "not-a-folder" / "backups", kDefaultBackupsKept});
  StartRadio({"--programmed"});
  // Image()[0x900] is set to 0x42 first, so the comparison after AdoptReadData shows the read's
  // byte replaced it.
  Image()[0x900] = 0x42;
  ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
  // A lost backup after a read only warns. The read still returns 0 and its data can be adopted.
  ASSERT_EQ(prompt.Ids(), std::vector<int>{backup_text::kNotKeptAfterRead});
  EXPECT_EQ(prompt.shown[0].icon, Icon::Exclamation);
  EXPECT_NE(prompt.shown[0].text.find("not-a-folder"), std::string::npos) << prompt.shown[0].text;
  ASSERT_TRUE(AdoptReadData());
  EXPECT_EQ(Image()[0x900], Memory()[0x900]) << "the data read is the data set all the same";
}

TEST_F(SafetyTest, TheNewestBackupsAreKeptAndOtherFilesLeftAlone) {
  fs::create_directories(dir / "backups");
  // Three of these names follow the backup pattern, with or without a serial number. notes.dat and
  // XR-4160-K.dat do not, so pruning must leave them alone.
  for (const char* name : {"XR-4160-K_2020-01-01_10-00-00.dat", "XR-4160-K_2020-01-02_10-00-00.dat",
                           "XR-4160-K_41700123-A001_2020-01-03_10-00-00.dat", "notes.dat", "XR-4160-K.dat"})
    std::ofstream(dir / "backups" / name) << "old";
  SetBackupPlace(BackupPlace{dir / "backups", 2});
  StartRadio({"--programmed"});
  ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
  const auto backups = ListBackups(dir / "backups");
  // With a keep count of 2, the new backup and the newest old one (dated 01-03) remain and the two
  // older ones are deleted. ListBackups lists the newest first.
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(backups[0].path, LastBackup()) << "the new one is the newest";
  EXPECT_EQ(backups[1].path.filename(), "XR-4160-K_41700123-A001_2020-01-03_10-00-00.dat");
  EXPECT_TRUE(fs::exists(dir / "backups" / "notes.dat"));
  EXPECT_TRUE(fs::exists(dir / "backups" / "XR-4160-K.dat"));
  EXPECT_FALSE(fs::exists(dir / "backups" / "XR-4160-K_2020-01-01_10-00-00.dat"));
}

TEST_F(SafetyTest, VerifyFindsAByteTheRadioKeptAndNoVerifyDoesNot) {
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "verify" : "no verify");
    // Each pass starts a fresh simulator, and its state folder is removed at the end, so the stuck
    // byte starts at 0xFF both times.
    StartRadio({"--fault", "stuck:0x0900"});
    MakeDataSet(0, 0);
    Image()[kStuck] = 0x42;
    Data().TakeSnapshot();
    CurrentWriteOptions().verify = verify;
    prompt.shown.clear();
    progress.phases.clear();
    // With verify, the write returns 1 and reports a single differing byte. Without it, the write
    // returns 0, shows no prompt and reports no phases.
    EXPECT_EQ(WriteToTransceiver(link, dialogs, progress), verify ? 1 : 0);
    EXPECT_FALSE(link.IsOpen());
    if (verify) {
      ASSERT_EQ(prompt.Ids(), std::vector<int>{verify_text::kDiffers});
      const std::string text = prompt.shown[0].Resolved();
      EXPECT_NE(text.find(FormatText(Text(verify_text::kDiffers), {"1"})), std::string::npos) << text;
      EXPECT_NE(text.find("0x0900 (zone area): written 42, read back FF"), std::string::npos) << text;
      EXPECT_EQ(progress.phases, (std::vector<int>{verify_text::kPhaseWrite, verify_text::kPhaseVerify}));
    } else {
      EXPECT_TRUE(prompt.shown.empty());
      EXPECT_TRUE(progress.phases.empty());
    }
    // A failed verify changes neither the data set nor its modified flag.
    EXPECT_EQ(Image()[kStuck], 0x42) << "the data set stays as it was";
    EXPECT_FALSE(Data().IsModified());
    EXPECT_EQ(Memory()[kStuck], 0xFF) << "the radio kept its old byte";
    fs::remove_all(dir / "radio");
  }
}

TEST_F(SafetyTest, AVerifyThatCannotReadBackSaysTheWriteCompleted) {
  struct Case {
    const char* fault;
    int cause;
  };
  // Each fault makes the verify read-back fail at a different point. The cause's own message id is
  // the one shown.
  const Case cases[] = {{"silent:read:3", 10007003}, {"hangup:read:5", link_text::kConnectionLost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    StartRadio({"--fault", c.fault});
    MakeDataSet(0, 0);
    Image()[kStuck] = 0x42;
    prompt.shown.clear();
    EXPECT_EQ(WriteToTransceiver(link, dialogs, progress), 1);
    ASSERT_EQ(prompt.Ids(), std::vector<int>{c.cause});
    EXPECT_NE(prompt.shown[0].text.find(Text(c.cause)), std::string::npos);
    // The message must carry both the cause and the note that the data was not verified. The
    // memory check after it shows the write itself landed.
    EXPECT_NE(prompt.shown[0].text.find(Text(verify_text::kNotVerified)), std::string::npos);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(Memory()[kStuck], 0x42) << "the write itself went through";
    fs::remove_all(dir / "radio");
  }
}

TEST_F(SafetyTest, ABackupFromBeforeTheWriteGivesTheRadioItsOldMemoryBack) {
  StartRadio({"--programmed"});
  MakeDataSet(0, 0);
  std::memcpy(Image() + BlockBase(Block::Message), "NEW PLAN", 8);
  Image()[kStuck] = 0x42;
  // The backup phase runs before the write and verify phases, as the expected phase list shows.
  CurrentWriteOptions().backupFirst = true;
  ASSERT_EQ(WriteToTransceiver(link, dialogs, progress), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(progress.phases,
            (std::vector<int>{verify_text::kPhaseBackup, verify_text::kPhaseWrite, verify_text::kPhaseVerify}));
  const auto backups = ListBackups(dir / "backups");
  ASSERT_EQ(backups.size(), 1u);
  const fs::path before = backups[0].path;
  const ImageBytes old = ImageOf(before);
  // The backup was taken before the write, so it still holds the radio's old byte at kStuck, not
  // 0x42.
  ASSERT_NE(old[kStuck], 0x42);

  // Restore: the backup is opened as the data set and written.
  CurrentWriteOptions().backupFirst = false;
  ASSERT_EQ(OpenDataFile(before), OpenOutcome::Opened);
  ASSERT_EQ(WriteToTransceiver(link, dialogs, progress), 0);
  const std::vector<std::uint8_t> memory = Memory();
  // The restore must match the backup everywhere except the half-open excluded range
  // [kExcludedFirst, kExcludedEnd), which a write never sends.
  for (int a = 0; a < kImageSize; ++a) {
    if (a >= kExcludedFirst && a < kExcludedEnd) continue;
    ASSERT_EQ(memory[static_cast<std::size_t>(a)], old[static_cast<std::size_t>(a)]) << "address " << a;
  }
}

TEST_F(SafetyTest, NothingIsWrittenWhenTheBackupFirstFails) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool folderUsable;
    int message;
  };
  // The first case fails the backup's read, and the second cannot create the backup folder. In
  // both cases the write stops with exit 1 before any block.
  const Case cases[] = {
      {"the read fails", {"--fault", "silent:read:2"}, true, 10007003},
      {"the backup cannot be kept", {}, false, backup_text::kNotKeptBeforeWrite},
  };
  // A plain file named "file" makes dir/file/backups impossible to create, so the backup folder is
  // unusable.
  std::ofstream(dir / "file") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBackupPlace(BackupPlace{c.folderUsable ? dir / "backups" : dir / "file" / "backups", 5});
    StartRadio(c.options);
    CurrentWriteOptions().backupFirst = true;
    prompt.shown.clear();
    EXPECT_EQ(WriteToTransceiver(link, dialogs, progress), 1);
    EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
    sim->Stop();
    const std::string log = Log();
    // A block write is X or Z with an address; the key byte 5A alone is no write.
    EXPECT_FALSE(std::regex_search(log, std::regex("PC> 5[8A] [0-9A-F]{2}"))) << "no block was written";
    // The log is removed so the next case's regex sees only its own traffic.
    fs::remove(dir / "log.txt");
  }
}

// The command line: read, backups, write with and without verify, backup first.
class CliSafetyTest : public ::testing::Test {
 protected:
  // Runs one command-line call from the temporary folder with HOME and XDG_CONFIG_HOME redirected
  // into it and the C locale set. It captures stdout and stderr into out and err, and returns the
  // exit status, or -1 if the process did not exit normally.
  int Cli(const std::string& args) {
    const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + (dir / "home").string() +
                            "' XDG_CONFIG_HOME='" + (dir / "home" / ".config").string() + "' LC_ALL=C '" ZRP_CLI
                            "' " + args + " </dev/null >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    out = Slurp(dir / "out.txt");
    err = Slurp(dir / "err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path Backups() const { return dir / "home" / "Documents" / "TORVANE" / "ZRP-417E" / "backups"; }

  test::TempDir dir;
  std::string out, err;
};

TEST_F(CliSafetyTest, ReadKeepsABackupThatBackupsListsAndWriteVerifies) {
  fs::create_directories(dir / "home" / ".config" / "TORVANE");
  // The settings file limits the kept backups to two, which the counts at the end of this test
  // rely on.
  std::ofstream(dir / "home" / ".config" / "TORVANE" / "ZRP417E.ini") << "[Backup]\nBackupsKept=2\n";
  // The stuck address is given in decimal here: 1904 is 0x0770, the embedded-message address named
  // in the verify error below.
  test::SimProcess sim(ZRP_SIM, {"--model", "XR-4160:K", "--programmed", "--fault", "stuck:1904"});
  ASSERT_FALSE(sim.Device().empty());
  const std::string port = " --port '" + sim.Device() + "'";

  // Before any read there is no backup, so "backups --newest" exits with 1.
  ASSERT_EQ(Cli("backups --newest"), 1);
  ASSERT_EQ(Cli("read" + port + " -o radio.dat"), 0) << err;
  ASSERT_EQ(ListBackups(Backups()).size(), 1u);
  const fs::path first = ListBackups(Backups())[0].path;
  EXPECT_NE(err.find(FormatText(Text(18260028), {first.string()})), std::string::npos) << err;
  ASSERT_EQ(Cli("backups"), 0) << err;
  EXPECT_NE(out.find("XR-4160 [VHF]: K"), std::string::npos) << out;
  EXPECT_NE(out.find("41700123-A001"), std::string::npos) << out;
  EXPECT_NE(out.find(first.filename().string()), std::string::npos) << out;
  ASSERT_EQ(Cli("backups --newest"), 0);
  EXPECT_EQ(out, first.string() + "\n");
  // "--radio 4170" selects the backup whose serial is 41700123-A001. An unknown value gives an
  // empty JSON array with exit 0.
  ASSERT_EQ(Cli("backups --json --radio 4170"), 0);
  EXPECT_NE(out.find("\"radio\": \"41700123-A001\""), std::string::npos) << out;
  ASSERT_EQ(Cli("backups --json --radio NOSUCH"), 0);
  EXPECT_EQ(out, "[]\n");

  // A plan whose embedded message starts with a letter the radio does not hold.
  std::vector<std::uint8_t> plan = test::ReadBytes(dir / "radio.dat");
  ASSERT_EQ(plan.size(), static_cast<std::size_t>(kDataFileSize));
  ASSERT_EQ(plan[kKeyOffset], 0);
  // The byte is changed to 'Z' (0x5A), the value the verify error reports as written. It is
  // located at image address 0x0770 plus kFileHeaderSize plus one within the file.
  ASSERT_NE(plan[0x0770 + kFileHeaderSize + 1], 'Z');
  plan[0x0770 + kFileHeaderSize + 1] = 'Z';
  test::WriteBytes(dir / "plan.dat", plan);
  // With --no-verify the stuck byte goes unnoticed: the write exits 0 and text 18260018 never
  // appears.
  EXPECT_EQ(Cli("write" + port + " plan.dat --no-verify"), 0) << err;
  EXPECT_EQ(err.find(Text(18260018)), std::string::npos) << err;
  EXPECT_EQ(Cli("write" + port + " plan.dat --backup-first"), 1) << err;
  EXPECT_NE(err.find("address 0x0770 (embedded message): written 5A"), std::string::npos) << err;
  EXPECT_NE(err.find(Text(verify_text::kPhaseVerify)), std::string::npos) << err;
  // The --backup-first write adds a backup before its verify fails. Pruning to two keeps the count
  // at two, and does so again after the later read.
  EXPECT_EQ(ListBackups(Backups()).size(), 2u) << "the backup first, and only the newest two are kept";
  EXPECT_EQ(Cli("read" + port + " -o again.dat"), 0) << err;
  EXPECT_EQ(ListBackups(Backups()).size(), 2u);
}

}  // namespace
}  // namespace zrp
