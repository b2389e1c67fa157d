// The desktop program's Open, Save and Save As on paths that are not plain
// data files: links, read-only files, folders, pipes and cut files.
#include <sys/stat.h>

#include "app_fixture.h"
#include "core/dataset.h"
#include "core/image.h"

namespace zrp::test {
namespace {

using namespace app;

// Counts the entries directly inside folder, without going into subfolders, so a save that leaves
// a stray file beside its target shows up as an extra entry.
std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class DesktopFileSafetyTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    // Messages shown while the program starts are dropped, so OnlyMessage counts only those raised
    // by the test's own commands.
    prompt.shown.clear();
  }
  // The text of the one message shown since the last call.
  std::string OnlyMessage() {
    // Fails the test unless exactly one message came, yet still returns the last text (or an empty
    // one) so the caller's checks can print it; clearing lets the next call count afresh.
    EXPECT_EQ(prompt.shown.size(), 1u);
    const std::string text = prompt.shown.empty() ? std::string() : prompt.shown.back().Resolved();
    prompt.shown.clear();
    return text;
  }
};

TEST_F(DesktopFileSafetyTest, SaveAsOntoALinkWritesThroughToItsTarget) {
  fs::create_directory(work / "archive");
  WriteBytes(work / "archive" / "site.dat", {'o', 'l', 'd'});
  // The link target is relative, so it resolves against the folder holding current.dat, to
  // work/archive/site.dat.
  fs::create_symlink("archive/site.dat", work / "current.dat");
  Image()[kTestFreqBase] = 0x42;
  dialogs.saveAnswers = {work / "current.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.front().Resolved();
  EXPECT_TRUE(fs::is_symlink(work / "current.dat"));
  const auto saved = ReadBytes(work / "archive" / "site.dat");
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(kDataFileSize));
  // The saved file puts kFileHeaderSize bytes and one more byte before the image, so image byte
  // kTestFreqBase sits at this offset.
  EXPECT_EQ(saved[kFileHeaderSize + 1 + kTestFreqBase], 0x42);
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(Entries(work / "archive"), 1u) << "no temporary file stays behind";
}

TEST_F(DesktopFileSafetyTest, SaveRefusesWhatCannotTakeTheFile) {
  WriteBytes(work / "readonly.dat", {'o', 'l', 'd'});
  // Mode 0444: readable by all, writable by none.
  fs::permissions(work / "readonly.dat", fs::perms(0444));
  fs::create_directory(work / "folder.dat");
  ASSERT_EQ(::mkfifo((work / "pipe.dat").c_str(), 0600), 0);
  Image()[kTestFreqBase] = 0x43;

  // Save: refused before the replace question, with the name and the reason.
  CurrentFile().folder = work.Path();
  // Naming readonly.dat as the current file lets plain Save aim at it without asking for a path.
  CurrentFile().name = "readonly.dat";
  Frame().RunCommand(cmd::kSave);
  std::string text = OnlyMessage();
  EXPECT_NE(text.find("readonly.dat\": the file is read-only"), std::string::npos) << text;
  EXPECT_TRUE(Data().IsModified());

  struct Case {
    const char* name;
    const char* reason;
  };
  // Each refused Save As names the file and its reason, keeps the data marked modified and leaves
  // the current file as readonly.dat.
  for (const Case& c : {Case{"folder.dat", "it is a folder"}, Case{"pipe.dat", "it is a named pipe"},
                        Case{"readonly.dat", "the file is read-only"}}) {
    dialogs.saveAnswers = {work / c.name};
    Frame().RunCommand(cmd::kSaveAs);
    text = OnlyMessage();
    EXPECT_NE(text.find(std::string(c.name) + "\": " + c.reason), std::string::npos) << text;
    EXPECT_TRUE(Data().IsModified());
    EXPECT_EQ(CurrentFile().name, "readonly.dat");
  }
  // Nothing was written through any refusal: the old bytes stay and the pipe is still a pipe.
  EXPECT_EQ(ReadBytes(work / "readonly.dat"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(fs::is_fifo(work / "pipe.dat"));
}

TEST_F(DesktopFileSafetyTest, OpenNamesTheFileAndWarnsAboutACutOne) {
  ASSERT_EQ(::mkfifo((work / "pipe.dat").c_str(), 0600), 0);
  dialogs.openAnswers = {work / "pipe.dat"};
  Frame().RunCommand(cmd::kOpen);
  std::string text = OnlyMessage();
  EXPECT_NE(text.find("pipe.dat\": it is a named pipe"), std::string::npos) << text;

  ASSERT_TRUE(SaveDataFile(work / "whole.dat").code == 0);
  auto bytes = ReadBytes(work / "whole.dat");
  // Cutting to 3000 bytes and expecting "4697 bytes shorter" means a whole data file is 3000 +
  // 4697 = 7697 bytes.
  bytes.resize(3000);
  WriteBytes(work / "cut.dat", bytes);
  dialogs.openAnswers = {work / "cut.dat"};
  Frame().RunCommand(cmd::kOpen);
  text = OnlyMessage();
  EXPECT_NE(text.find("4697 bytes shorter than a data file"), std::string::npos) << text;
  EXPECT_EQ(CurrentFile().name, "cut.dat") << "the file is opened all the same";
}

TEST_F(DesktopFileSafetyTest, SavingAProtectedFilesDataWithoutAPasswordSaysSo) {
  SetDataPassword("4321");
  ASSERT_EQ(SaveDataFile(work / "locked.dat").code, 0);
  // The file is saved under password 4321, then the program's own password is cleared before
  // opening it.
  SetDataPassword("");
  dialogs.openAnswers = {work / "locked.dat"};
  Frame().RunCommand(cmd::kOpen);
  ASSERT_TRUE(prompt.shown.empty());

  // Two answers are queued: the first Save As takes copy.dat, the second again.dat.
  dialogs.saveAnswers = {work / "copy.dat", work / "again.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  const std::string text = OnlyMessage();
  EXPECT_NE(text.find("protected by a data password. \"copy.dat\" was saved without one"), std::string::npos)
      << text;
  Frame().RunCommand(cmd::kSaveAs);
  // The second Save As to again.dat shows nothing, since the warning is given only once.
  EXPECT_TRUE(prompt.shown.empty()) << "said once";

  // With a password of its own the program protects what it saves: nothing to say.
  dialogs.openAnswers = {work / "locked.dat"};
  Frame().RunCommand(cmd::kOpen);
  // A password of the program's own, set just for this Save As and cleared after, means the copy
  // is protected, so no warning is expected.
  SetDataPassword("99");
  dialogs.saveAnswers = {work / "mine.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  SetDataPassword("");
  EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace zrp::test
