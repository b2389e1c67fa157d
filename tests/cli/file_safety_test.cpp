// The command line handed paths that are not plain files: folders, pipes,
// devices, links, read-only and damaged files, on both sides of a command,
// and saves killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zrp::test::ReadBytes;
using zrp::test::WriteBytes;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CliResult {
  int status;
  std::string err;  // standard error and standard output together
};

class FileSafetyTest : public ::testing::Test {
 protected:
  // Each test starts with a plain data file, a copy carrying data password 1234, a folder and a
  // named pipe; good keeps the first file's bytes for later comparisons.
  void SetUp() override {
    ASSERT_EQ(Cli("new --model XR-4160:K -o good.dat").status, 0);
    ASSERT_EQ(Cli("copy good.dat -o locked.dat --data-password 1234").status, 0);
    good = ReadBytes(dir / "good.dat");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  }

  // Runs the program in the test's folder, without a terminal and with a
  // time limit: a command that waits on a pipe fails with status 124.
  CliResult Cli(const std::string& args) {
    // 2>&1 merges both streams into kOut, which is why even info's report is searched in err.
    const std::string cmd = "cd '" + dir.Path().string() + "' && LC_ALL=C timeout 20 '" ZRP_CLI "' " + args +
                            " </dev/null >" + kOut + " 2>&1";
    const int raw = std::system(cmd.c_str());
    // A run that did not end by exit, for instance one killed by a signal, is reported as -1.
    CliResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / kOut)};
    fs::remove(dir / kOut);
    return r;
  }

  // Its name does not begin with ".dst.dat.", so the stray-file scan in the last test never counts
  // it.
  static constexpr const char* kOut = "..cli-output";
  zrp::test::TempDir dir;
  std::vector<std::uint8_t> good;
};

TEST_F(FileSafetyTest, InputsThatAreNotDataFiles) {
  std::vector<std::uint8_t> bytes = good;
  // good is 7697 bytes for this model, so cutting to 100 leaves 7597 missing and cutting to 3000
  // leaves 4697, the counts the cases expect.
  bytes.resize(100);
  WriteBytes(dir / "cut100.dat", bytes);
  bytes = good;
  bytes.resize(3000);
  WriteBytes(dir / "cut3000.dat", bytes);
  bytes = good;
  // One million extra bytes of 0xAB past the end, which are reported as ignored.
  bytes.resize(good.size() + 1000000, 0xAB);
  WriteBytes(dir / "long.dat", bytes);
  WriteBytes(dir / "unreadable.dat", good);
  fs::create_directory(dir / "folder.tun");
  fs::permissions(dir / "unreadable.dat", fs::perms::none);
  // root can open a file whatever its permission bits, so the unreadable case runs only for other
  // users.
  const bool root = ::geteuid() == 0;

  struct Case {
    std::string args;
    int status;
    std::vector<std::string> says;
  };
  // Refusals end with status 1, while a short or long file still loads with status 0 and its
  // length named.
  const std::vector<Case> cases = {
      {"info folder", 1, {"\"folder\"", "is a folder"}},
      {"info pipe.dat", 1, {"\"pipe.dat\"", "named pipe"}},
      {"info missing.dat", 1, {"\"missing.dat\"", "No such file or directory"}},
      {"info /dev/null", 1, {"\"/dev/null\"", "is a device"}},
      {"import good.dat folder -o x.dat", 1, {"\"folder\"", "is a folder"}},
      {"import good.dat pipe.dat -o x.dat", 1, {"\"pipe.dat\"", "named pipe"}},
      {"copy folder -o x.dat", 1, {"\"folder\"", "is a folder"}},
      {"tuning-write --port /dev/null folder.tun", 1, {"\"folder.tun\"", "is a folder"}},
      {"hex-info pipe.dat", 1, {"\"pipe.dat\": it is a named pipe"}},
      {"flash --port /dev/null folder", 1, {"\"folder\": it is a folder"}},
      {"info cut100.dat", 0, {"100 bytes long", "7597 bytes shorter", "byte 36 ", "key byte"}},
      {"info cut3000.dat", 0, {"4697 bytes shorter", "byte 2935 "}},
      {"info long.dat", 0, {"1000000 bytes longer", "ignored"}},
      {"copy cut3000.dat -o x.dat", 0, {"4697 bytes shorter", "Saved x.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& s : c.says) EXPECT_NE(r.err.find(s), std::string::npos) << s << " in:\n" << r.err;
    // Failing commands must leave no x.dat, and x.dat is removed after every case so that the next
    // one starts without it.
    if (c.status != 0) {
      EXPECT_FALSE(fs::exists(dir / "x.dat"));
    }
    fs::remove(dir / "x.dat");
  }
  if (!root) {
    const CliResult r = Cli("info unreadable.dat");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"unreadable.dat\": Permission denied"), std::string::npos) << r.err;
  }
  // None of the commands touched the inputs: the good file is unchanged and the pipe is still a
  // pipe.
  EXPECT_EQ(ReadBytes(dir / "good.dat"), good);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.dat"));
}

TEST_F(FileSafetyTest, OutputsThatAreNotPlainFiles) {
  fs::create_directory(dir / "store");
  const std::vector<std::uint8_t> old{'o', 'l', 'd'};
  WriteBytes(dir / "store" / "real.dat", old);
  // Both link targets are relative to the test folder; store/new.dat does not exist, so
  // dangling.dat points nowhere.
  fs::create_symlink("store/real.dat", dir / "link.dat");
  fs::create_symlink("store/new.dat", dir / "dangling.dat");
  WriteBytes(dir / "readonly.dat", old);
  // 0444 leaves no write bit, so saving over the file must fail with the read-only message.
  fs::permissions(dir / "readonly.dat", fs::perms(0444));
  const bool root = ::geteuid() == 0;
  if (root) {
    // Making a device node needs root; the case that uses it is marked needsRoot and skipped
    // otherwise.
    ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  }

  struct Case {
    std::string args;
    int status;
    std::string says;
    bool needsRoot = false;
  };
  const std::vector<Case> cases = {
      {"new --model XR-4160:K -o folder --yes", 1, "Cannot save to \"folder\": it is a folder"},
      {"new --model XR-4160:K -o pipe.dat --yes", 1, "\"pipe.dat\": it is a named pipe"},
      {"new --model XR-4160:K -o readonly.dat --yes", 1, "\"readonly.dat\": the file is read-only"},
      {"new --model XR-4160:K -o nodir/x.dat --yes", 1, "\"nodir/x.dat\": the folder it should go into does not exist"},
      {"new --model XR-4160:K -o good.dat/x.dat --yes", 1, "Not a directory"},
      {"copy good.dat -o folder --yes", 1, "it is a folder"},
      {"import good.dat missing.itm -o folder --yes", 1, "it is a folder"},
      {"export good.dat -o nodir/x.itm --yes", 1, "does not exist"},
      // Without --yes a dangling link is an existing name: the question comes
      // first and, with no terminal to answer it, nothing is written.
      {"new --model XR-4160:K -o dangling.dat", 1, "dangling.dat -> store/new.dat"},
      {"new --model XR-4160:K -o null --yes", 1, "\"null\": it is a device", true},
      {"new --model XR-4160:K -o /dev/full --yes", 1, "\"/dev/full\": it is a device"},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    SCOPED_TRACE(c.args);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // No refused save may report success.
    EXPECT_EQ(r.err.find("Saved"), std::string::npos) << r.err;
  }
  // Nothing above was touched or created.
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.dat"));
  EXPECT_EQ(ReadBytes(dir / "readonly.dat"), old);
  // Neither the missing folder nor the dangling link's target was created along the way.
  EXPECT_FALSE(fs::exists(dir / "nodir"));
  EXPECT_FALSE(fs::exists(dir / "store" / "new.dat"));
  if (root) {
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // A link is saved through: the link stays, its target takes the file.
  CliResult r = Cli("new --model XR-4160:K -o link.dat --yes");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  // Saving writes through the link: real.dat now equals good, and link.dat is still a link.
  EXPECT_EQ(ReadBytes(dir / "store" / "real.dat"), good);
  r = Cli("new --model XR-4160:K -o dangling.dat --yes");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.dat"));
  // A dangling link gets its target created, here store/new.dat.
  EXPECT_EQ(ReadBytes(dir / "store" / "new.dat"), good);
}

TEST_F(FileSafetyTest, CopyTellsThatTheDataPasswordIsNotCarriedOver) {
  // Without a password option the copy drops the data password and says so.
  CliResult r = Cli("copy locked.dat -o plain.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("\"locked.dat\" carries a data password; the copy carries none"), std::string::npos) << r.err;
  EXPECT_NE(Cli("info plain.dat").err.find("Data Password:     no"), std::string::npos);
  EXPECT_NE(Cli("info locked.dat").err.find("Data Password:     yes"), std::string::npos);

  // Either option spelling gives the copy a password of its own, and then no warning is printed.
  for (const char* option : {"--data-password 99", "--password 99"}) {
    r = Cli(std::string("copy locked.dat -o again.dat --yes ") + option);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("carries a data password"), std::string::npos) << r.err;
    EXPECT_NE(Cli("info again.dat").err.find("Data Password:     yes"), std::string::npos);
  }
  // A password with a letter is a command-line error.
  EXPECT_EQ(Cli("copy locked.dat -o again.dat --yes --data-password 12a").status, 64);
}

TEST_F(FileSafetyTest, SavesKilledAtRandomMomentsLeaveOldOrNewAndNoStrays) {
  // This first copy creates dst.dat, so every killed run below replaces an existing file, which is
  // why those runs need --yes.
  ASSERT_EQ(Cli("copy locked.dat -o dst.dat").status, 0);
  const std::vector<std::uint8_t> saved = ReadBytes(dir / "dst.dat");
  // A fixed seed repeats the same 60 delays, each from 0 to 15 ms, on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
  for (int i = 0; i < 60; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // In the child, the program runs in the test folder; 99 and 98 are the exit codes for a
      // failed chdir or exec.
      if (::chdir(dir.Path().c_str()) != 0) ::_exit(99);
      ::execl(ZRP_CLI, ZRP_CLI, "copy", "locked.dat", "-o", "dst.dat", "--yes", static_cast<char*>(nullptr));
      ::_exit(98);
    }
    // The kill lands somewhere within the first 15 ms of the child's life, which may fall before,
    // during or after its save.
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Every copy of locked.dat writes the same bytes, so saved stands for both the old and the new
    // content; anything else means a partial file survived.
    ASSERT_EQ(ReadBytes(dir / "dst.dat"), saved) << "after kill " << i;
  }
  // One save runs to completion last, and after it no temporary file named after dst.dat may
  // remain in the folder.
  ASSERT_EQ(Cli("copy locked.dat -o dst.dat --yes").status, 0);
  std::vector<std::string> strays;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind(".dst.dat.", 0) == 0) strays.push_back(e.path().filename().string());
  // The message, with strays.front(), is only built when the expectation fails, that is when the
  // list is not empty.
  EXPECT_TRUE(strays.empty()) << strays.size() << " temporary files left, the first " << strays.front();
}

}  // namespace
