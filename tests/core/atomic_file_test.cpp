// The atomic writer under a save that is killed between any two of its
// steps, and when it is handed a symbolic link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "core/atomic_file.h"
#include "core/file_checks.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

namespace fs = std::filesystem;
using atomic_write_testing::Step;

Step g_stopAt = Step::Created;
int g_stopSignal = SIGKILL;

void StopHere(Step step) {
  if (step == g_stopAt) ::raise(g_stopSignal);
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

const std::vector<std::uint8_t> kOld(7697, 0x11);
const std::vector<std::uint8_t> kNew(7697, 0x22);
const std::vector<std::uint8_t> kNext(176, 0x33);

// Saves kNew in a child process that sends itself `signal` at `step`.
pid_t SaveInChild(const fs::path& target, Step step, bool unnamed, int signal) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    atomic_write_testing::SetUnnamedTemporaries(unnamed);
    g_stopAt = step;
    g_stopSignal = signal;
    atomic_write_testing::SetStepHook(StopHere);
    const bool failed = static_cast<bool>(WriteFileAtomically(target, kNew));
    ::_exit(failed ? 3 : 0);
  }
  return pid;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { atomic_write_testing::SetUnnamedTemporaries(true); }
  test::TempDir dir;
};

TEST_F(AtomicFileTest, KilledSaveLeavesOldOrNewAndTheNextSaveLeavesNoStrays) {
  struct Case {
    Step step;
    bool newContents;  // the target holds the new bytes after the kill
  };
  const Case cases[] = {{Step::Created, false}, {Step::Written, false}, {Step::Synced, false},
                        {Step::Named, false},   {Step::Replaced, true}};
  // Files that only look like ours, or are another name's, always stay.
  const std::set<std::string> others{"keep.txt", ".other.dat.AbC123", ".site.dat.AbC12", ".site.dat.AbC1234",
                                     ".site.dat.AbC-12"};
  for (const bool unnamed : {true, false}) {
    for (const Case& c : cases) {
      if (!unnamed && c.step == Step::Named) continue;  // a named file is never renamed twice
      SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + " temporary, step " +
                   std::to_string(static_cast<int>(c.step)));
      fs::remove_all(dir.Path());
      fs::create_directory(dir.Path());
      const fs::path target = dir / "site.dat";
      test::WriteBytes(target, kOld);
      for (const std::string& name : others) test::WriteBytes(dir / name, {1, 2, 3});

      int status = 0;
      ASSERT_GT(::waitpid(SaveInChild(target, c.step, unnamed, SIGKILL), &status, 0), 0);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
      EXPECT_EQ(test::ReadBytes(target), c.newContents ? kNew : kOld);

      ASSERT_FALSE(WriteFileAtomically(target, kNext));
      EXPECT_EQ(test::ReadBytes(target), kNext);
      std::set<std::string> expected = others;
      expected.insert("site.dat");
      EXPECT_EQ(Entries(dir.Path()), expected);
    }
  }
}

TEST_F(AtomicFileTest, ARunningSaveKeepsItsTemporaryFile) {
  // A save held up after writing (stopped, not dead) while another save of
  // the same file runs: the second must not take the first one's file for a
  // leftover, and both complete.
  const fs::path target = dir / "site.dat";
  test::WriteBytes(target, kOld);
  const pid_t pid = SaveInChild(target, Step::Written, false, SIGSTOP);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(Entries(dir.Path()).size(), 2u) << "the stopped save's temporary file is there";

  ASSERT_FALSE(WriteFileAtomically(target, kNext));
  EXPECT_EQ(Entries(dir.Path()).size(), 2u) << "and still there after another save";

  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(test::ReadBytes(target), kNew);
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"site.dat"});
}

TEST_F(AtomicFileTest, SymbolicLinksAreSavedThroughInTheTargetsFolder) {
  fs::create_directories(dir / "store" / "deep");
  test::WriteBytes(dir / "store" / "deep" / "real.dat", kOld);
  fs::permissions(dir / "store" / "deep" / "real.dat", fs::perms(0640));
  // A chain: relative link to a link in another folder.
  fs::create_symlink("deep/real.dat", dir / "store" / "inner.lnk");
  fs::create_symlink("store/inner.lnk", dir / "site.dat");

  ASSERT_FALSE(WriteFileAtomically(dir / "site.dat", kNew));
  EXPECT_TRUE(fs::is_symlink(dir / "site.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "store" / "inner.lnk"));
  EXPECT_EQ(test::ReadBytes(dir / "store" / "deep" / "real.dat"), kNew);
  EXPECT_EQ(fs::status(dir / "store" / "deep" / "real.dat").permissions() & fs::perms::all, fs::perms(0640));

  // A link to itself is refused, not followed for ever.
  fs::create_symlink("loop.dat", dir / "loop.dat");
  EXPECT_EQ(WriteFileAtomically(dir / "loop.dat", kNew), std::errc::too_many_symbolic_link_levels);
  EXPECT_TRUE(fs::is_symlink(dir / "loop.dat"));
}

TEST_F(AtomicFileTest, ReadingRefusesWhatIsNotARegularFileAtOnce) {
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(dir / "folder", bytes), MakeError(FileProblem::Directory));
  EXPECT_EQ(ReadWholeFile(dir / "pipe", bytes), MakeError(FileProblem::Pipe));
  EXPECT_EQ(ReadWholeFile("/dev/null", bytes), MakeError(FileProblem::Device));
  EXPECT_EQ(ReadWholeFile(dir / "missing", bytes), std::errc::no_such_file_or_directory);

  // A limit reads the start and still tells the whole size.
  test::WriteBytes(dir / "big", std::vector<std::uint8_t>(100000, 7));
  std::uintmax_t size = 0;
  ASSERT_FALSE(ReadRegularFile(dir / "big", bytes, 7697, &size));
  EXPECT_EQ(bytes.size(), 7697u);
  EXPECT_EQ(size, 100000u);
  ASSERT_FALSE(ReadWholeFile(dir / "big", bytes));
  EXPECT_EQ(bytes.size(), 100000u);
}

}  // namespace
}  // namespace zrp
