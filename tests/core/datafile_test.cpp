/*
 * Exercises saving, loading and inspecting data files and tuning files. Each test builds an image
 * with MakeDataSet, writes it into a temporary folder, then reads it back or patches the raw
 * bytes. The byte offsets checked spell out the file layout: a 64-byte header copy, the first 50
 * image bytes, a one-byte scramble key at 114, then the image from byte 50 onward. ScriptedPrompt
 * records every message shown and supplies scripted answers, while FakeDialogs stands in for the
 * file pickers. The fixture turns encryption off and clears the data password before and after
 * each test, so no setting leaks into the next one.
 */
#include "core/datafile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <optional>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/language.h"
#include "core/tuningfile.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

using test::MakeDataSet;

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Answers file dialogs with fixed paths and records what they were asked.
class FakeDialogs : public FileDialogs {
 public:
  // Logs "open", the extension and the description so a test can check which dialog was raised. It
  // returns openPath, and an unset path plays the part of a dialog the user cancelled.
  std::optional<fs::path> AskOpenPath(const std::string& description, const std::string& ext,
                                      const fs::path&) override {
    asked.push_back("open " + ext + " " + description);
    return openPath;
  }
  // Logs the proposed file name rather than the description, since the tests check which name Save
  // As offers.
  std::optional<fs::path> AskSavePath(const std::string&, const std::string& ext, const fs::path&,
                                      const std::string& proposed) override {
    asked.push_back("save " + ext + " " + proposed);
    return savePath;
  }
  std::optional<fs::path> openPath;
  std::optional<fs::path> savePath;
  std::vector<std::string> asked;
};

// SetUp builds model 0 band 0 and points the current folder at the temporary directory, so
// commands that save by name write there.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEncryptMode(false);
    SetDataPassword("");
    MakeDataSet(0, 0);
    CurrentFile().folder = dir.Path();
  }
  void TearDown() override {
    SetEncryptMode(false);
    SetDataPassword("");
  }
  test::TempDir dir;
  test::ScriptedPrompt prompt;
};

// Covers every band of every catalogue entry. The first and last image bytes are marked so the
// round trip proves the whole image is carried, including regions outside any block.
TEST_F(DataFileTest, SaveAndLoadRoundTripForEveryModel) {
  for (int model = 0; model < kModelCount; ++model) {
    for (int band = kModels[model].bandFirst; band < kModels[model].bandEnd; ++band) {
      SCOPED_TRACE(ModelCaption(model) + " " + std::string(BandText(band)));
      MakeDataSet(model, band);
      Image()[0] = 0x11;         // carried although no editor owns it
      Image()[kImageSize - 1] = 0x22;
      const ImageBytes saved = Data().ImageArray();
      const fs::path path = dir / ("m" + std::to_string(band) + ".dat");
      ASSERT_EQ(SaveDataFile(path).code, 0);
      EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(kDataFileSize));

      // Resets to model 0 band 0 before opening, so the comparison shows the loaded bytes replaced
      // the image.
      MakeDataSet(0, 0);
      ASSERT_EQ(OpenDataFile(path), OpenOutcome::Opened);
      EXPECT_EQ(Data().ImageArray(), saved);
      // A freshly opened file counts as unmodified, and the current name follows the opened file.
      EXPECT_FALSE(Data().IsModified());
      EXPECT_EQ(CurrentFile().name, path.filename().string());
    }
  }
}

// A key byte of zero at offset 114 means the image is written unscrambled. This lets its bytes be
// compared directly against Image().
TEST_F(DataFileTest, KeyZeroStoresTheImageInClear) {
  Image()[10] = 0xA5;
  Image()[60] = 0x5A;
  const fs::path path = dir / "clear.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  const auto f = ReadBytes(path);
  ASSERT_EQ(f.size(), static_cast<std::size_t>(kDataFileSize));
  const std::vector<std::uint8_t> tag(f.begin(), f.begin() + 10);
  EXPECT_EQ(tag, (std::vector<std::uint8_t>{'Z', 'R', 'P', '4', '1', '7', 'E', 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(std::string(f.begin() + 10, f.begin() + 15), "V1.10");
  EXPECT_EQ(f[15], 0xFF);
  // Bytes 16-31 of the header copy repeat the model block from the image.
  EXPECT_TRUE(std::equal(f.begin() + 16, f.begin() + 32, Image() + kModelBase));
  EXPECT_EQ(f[32], 0x44);
  for (int i = 33; i < 64; ++i) EXPECT_EQ(f[i], 0xFF) << i;
  // The first 50 image bytes start at file offset 64, so image byte 10 lands at 74.
  EXPECT_EQ(f[64 + 10], 0xA5);
  EXPECT_EQ(f[114], 0);
  // From offset 115 the file resumes at image byte 50, so image byte 60 lands at 125.
  EXPECT_EQ(f[115 + 10], 0x5A);
  EXPECT_TRUE(std::equal(f.begin() + 115, f.end(), Image() + 50));
}

// In encrypt mode the key is taken from the clock. The bound follows the existing comment: at most
// 59 + 59 + 1 = 119.
TEST_F(DataFileTest, EncryptModeScramblesWithATimeKey) {
  SetEncryptMode(true);
  const ImageBytes before = Data().ImageArray();
  const fs::path path = dir / "scrambled.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  const auto f = ReadBytes(path);
  const std::uint8_t key = f[114];
  EXPECT_GE(key, 1);
  EXPECT_LE(key, 119);  // minute + second + 1
  // The header's first image byte lands at file offset 115 + kHeaderBase - 50 and is stored XORed
  // with the key.
  EXPECT_EQ(f[115 + kHeaderBase - 50], static_cast<std::uint8_t>('Z' ^ key));
  SetEncryptMode(false);
  MakeDataSet(1, 1);
  // Opening with encrypt mode off still restores the image, so the key is read from the file
  // rather than from the setting.
  ASSERT_EQ(OpenDataFile(path), OpenOutcome::Opened);
  EXPECT_EQ(Data().ImageArray(), before);
}

TEST_F(DataFileTest, DataPasswordIsScrambledAndDoesNotStopLoading) {
  const auto scrambled = ScramblePassword("12");
  // Each of the six stored bytes is XORed with the matching tag character. Digits are first mapped
  // to other characters, and unused positions hold 0xFF before the XOR.
  const std::array<std::uint8_t, 6> expected{
      static_cast<std::uint8_t>('W' ^ 'Z'), static_cast<std::uint8_t>('b' ^ 'R'),
      static_cast<std::uint8_t>(0xFF ^ 'P'), static_cast<std::uint8_t>(0xFF ^ '4'),
      static_cast<std::uint8_t>(0xFF ^ '1'), static_cast<std::uint8_t>(0xFF ^ '7')};
  EXPECT_EQ(scrambled, expected);
  EXPECT_EQ(DescramblePassword(scrambled.data()), "12");
  EXPECT_EQ(DescramblePassword(ScramblePassword("098765").data()), "098765");
  EXPECT_EQ(DescramblePassword(ScramblePassword("").data()), "");

  SetDataPassword("12");
  const fs::path path = dir / "password.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  const auto f = ReadBytes(path);
  // The scrambled password sits at file offsets 33-38, just after the type byte.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), f.begin() + 33));
  SetDataPassword("");
  // Opening succeeds with no password set, so the stored password is not checked on load.
  EXPECT_EQ(OpenDataFile(path), OpenOutcome::Opened);
}

// Each case gives the load code and the message id OpenDataFile must show. The image, marked as
// modified, must survive every failure byte for byte.
TEST_F(DataFileTest, EveryLoadFailureHasItsMessageAndChangesNothing) {
  const fs::path good = dir / "good.dat";
  ASSERT_EQ(SaveDataFile(good).code, 0);
  const auto bytes = ReadBytes(good);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> contents;  // empty: no file at all
    int code;
    int message;
  };
  // Copies the good file's bytes and overwrites the listed offsets.
  auto with = [&](std::initializer_list<std::pair<int, std::uint8_t>> changes) {
    auto b = bytes;
    for (auto [at, v] : changes) b[at] = v;
    return b;
  };
  const std::string text = "This is a text file, not radio data.\n";
  const Case cases[] = {
      {"missing", {}, kDataCannotOpen, 10007001},
      {"text file", std::vector<std::uint8_t>(text.begin(), text.end()), kDataWrongTag, 10007026},
      {"sibling product", with({{3, '0'}, {4, '0'}, {5, 'X'}, {6, 0xFF}}), kDataWrongTag, 10007025},
      {"type byte", with({{32, 0x45}}), kDataWrongType, 10007014},
      {"unknown model", with({{16 + 7, '9'}}), kDataBadModel, 10007014},
      {"band of another entry", with({{16 + 11, 7}}), kDataBadModel, 10007014},
      {"variant 2 on market K", with({{16 + 12, 0xF2}}), kDataBadVariant, 10007040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / (std::string(c.name) + ".dat");
    // An empty contents vector writes nothing, which leaves the "missing" case without a file.
    if (!c.contents.empty()) WriteBytes(path, c.contents);
    // Model 5 band 6, plus the change at byte 1000, gives an image that differs from a fresh set.
    // This way the IsModified check below can show it was kept.
    MakeDataSet(5, 6);
    Image()[1000] = 0x42;
    const ImageBytes before = Data().ImageArray();
    prompt.shown.clear();
    const DataFileLoadResult r = LoadDataFile(path);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(LoadFailureMessage(r), c.message);
    // OpenDataFile repeats the load and reports through the prompt. Exactly one message with the
    // case's id must appear.
    EXPECT_EQ(OpenDataFile(path), OpenOutcome::Failed);
    EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
    EXPECT_EQ(Data().ImageArray(), before);
    EXPECT_TRUE(Data().IsModified());
  }
  // The message for a sibling product names the tag found.
  const DataFileLoadResult r = LoadDataFile(dir / "sibling product.dat");
  // Bytes 3-6 patched to '0', '0', 'X', 0xFF give a found tag rendered as "ZRP00X".
  EXPECT_EQ(TagText(r.foundTag), "ZRP00X");
  prompt.shown.clear();
  ReportLoadFailure(r);
  EXPECT_NE(prompt.shown.at(0).text.find("ZRP00X"), std::string::npos);
}

// Truncates the file to 615 bytes: 64 header bytes, 50 image bytes, the key, and 500 more. That
// covers image bytes 0-549. Every byte beyond them must come back as 0xFF.
TEST_F(DataFileTest, ShortFileReadsWhatIsThereAndErasesTheRest) {
  Image()[100] = 0x12;
  const fs::path path = dir / "short.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  auto f = ReadBytes(path);
  f.resize(115 + 500);  // header, 50 bytes, key and 500 more image bytes
  WriteBytes(path, f);
  ASSERT_EQ(LoadDataFile(path).code, kDataLoaded);
  // LoadDataFile leaves its result in the scratch buffer, so the test inspects Scratch rather than
  // Image.
  const std::uint8_t* s = Data().Scratch();
  EXPECT_EQ(s[100], 0x12);
  EXPECT_EQ(s[kModelBase], 'P');
  for (int i = 550; i < kImageSize; ++i) ASSERT_EQ(s[i], 0xFF) << i;
}

// Makes writes beyond a size fail with EFBIG, as a full disk would.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored so that exceeding the limit makes the write fail with EFBIG instead of
  // ending the test process. Only the soft limit is lowered, and the old limits are kept for the
  // destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// The 1000-byte limit is smaller than a data file, so the save fails partway through with code 1
// and EFBIG.
TEST_F(DataFileTest, AFailedSaveLeavesTheOldFileIntact) {
  const fs::path path = dir / "keep.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  const auto old = ReadBytes(path);
  Image()[2000] = 0x77;
  CurrentFile().name = "keep.dat";
  {
    FileSizeLimit limit(1000);
    const DataFileSaveResult r = SaveDataFile(path);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.error.value(), EFBIG);
  }
  // The old file is byte-identical and the folder holds only keep.dat, so a failed save neither
  // touches the target nor leaves a partial file.
  EXPECT_EQ(ReadBytes(path), old);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

  // Through the command: the system's text is shown, the data set stays
  // modified.
  prompt.answers = {Answer::Ok};
  {
    FileSizeLimit limit(1000);
    EXPECT_FALSE(SaveCommand());
  }
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_NE(prompt.shown[1].text.find(std::error_code(EFBIG, std::generic_category()).message()),
            std::string::npos);
  EXPECT_TRUE(Data().IsModified());
  EXPECT_EQ(ReadBytes(path), old);

  // A folder cannot be replaced by a file.
  fs::create_directory(dir / "folder.dat");
  // A directory at the target path makes the save fail, and the directory survives.
  EXPECT_EQ(SaveDataFile(dir / "folder.dat").code, 1);
  EXPECT_TRUE(fs::is_directory(dir / "folder.dat"));
}

TEST_F(DataFileTest, SaveCommandAsksBeforeReplacing) {
  CurrentFile().name = "cmd.dat";
  const fs::path path = dir / "cmd.dat";
  // The first save writes into CurrentFile().folder under the current name without asking, because
  // nothing is there yet.
  EXPECT_TRUE(SaveCommand());  // no file yet: no question
  EXPECT_TRUE(prompt.shown.empty());
  const auto first = ReadBytes(path);

  Image()[2000] = 0x77;
  // Cancel on the replace warning returns false and keeps both the old file and the modified
  // state. The warning names the full path and has default button 1.
  prompt.answers = {Answer::Cancel};
  EXPECT_FALSE(SaveCommand());
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].captionId, kCaptionWarning);
  EXPECT_EQ(prompt.shown[0].defaultButton, 1);
  EXPECT_NE(prompt.shown[0].text.find(path.string()), std::string::npos);
  EXPECT_EQ(ReadBytes(path), first);
  EXPECT_TRUE(Data().IsModified());

  prompt.answers = {Answer::Ok};
  EXPECT_TRUE(SaveCommand());
  EXPECT_FALSE(Data().IsModified());
  // Image byte 2000 is stored at file offset 115 + 2000 - 50.
  EXPECT_EQ(ReadBytes(path)[115 + 2000 - 50], 0x77);
}

TEST_F(DataFileTest, AskSaveIfModifiedAndOpenCommand) {
  FakeDialogs dialogs;
  // Not modified: no question.
  EXPECT_TRUE(AskSaveIfModified(dialogs));
  EXPECT_TRUE(prompt.shown.empty());

  Image()[2000] = 0x77;
  prompt.answers = {Answer::Cancel};
  // Cancel abandons the command. The question quotes the current file name after message 10007010,
  // with Yes, No and Cancel buttons.
  EXPECT_FALSE(AskSaveIfModified(dialogs));
  EXPECT_EQ(prompt.shown.back().text, Text(10007010) + " \"zrp417e.dat\" ?");
  EXPECT_EQ(prompt.shown.back().buttons, Buttons::YesNoCancel);

  prompt.answers = {Answer::No};
  // No lets the command go ahead without saving.
  EXPECT_TRUE(AskSaveIfModified(dialogs));

  // Yes saves through Save As; a cancelled save dialog abandons the command.
  prompt.answers = {Answer::Yes};
  // Yes opens Save As, proposing the current name. With savePath unset the dialog counts as
  // cancelled, so the command returns false.
  EXPECT_FALSE(AskSaveIfModified(dialogs));
  EXPECT_EQ(dialogs.asked.back(), "save dat zrp417e.dat");

  dialogs.savePath = dir / "saved.dat";
  prompt.answers = {Answer::Yes};
  // With a path chosen, the save succeeds, clears the modified state and adopts the new name.
  EXPECT_TRUE(AskSaveIfModified(dialogs));
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(CurrentFile().name, "saved.dat");

  // Open replaces the data set and follows the file's folder and name.
  MakeDataSet(6, 7);
  dialogs.openPath = dir / "saved.dat";
  EXPECT_TRUE(OpenCommand(dialogs));
  EXPECT_EQ(dialogs.asked.back(), "open dat " + Text(10100001));
  EXPECT_EQ(ModelView().Index(), 0);
  EXPECT_EQ(Image()[2000], 0x77);
}

// MakeDataSet(3, 4) rebuilds the whole image, so the two message lines are written again after it.
// Encrypt mode is on, so info and preview must read through the scrambling.
TEST_F(DataFileTest, InfoAndPreviewOfAFile) {
  const char message[] = "WORKSHOP RADIO 7";
  std::memcpy(Image() + BlockBase(Block::Message), message, sizeof message - 1);
  std::memcpy(Image() + BlockBase(Block::Message) + 32, "SECOND LINE", 11);
  MakeDataSet(3, 4);
  std::memcpy(Image() + BlockBase(Block::Message), message, sizeof message - 1);
  std::memcpy(Image() + BlockBase(Block::Message) + 32, "SECOND LINE", 11);
  SetEncryptMode(true);
  const fs::path path = dir / "preview.dat";
  ASSERT_EQ(SaveDataFile(path).code, 0);
  const auto info = ReadDataFileInfo(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modelCaption, "XR-4470 [UHF]: K");
  EXPECT_EQ(info->bandText, "400-470 MHz");
  EXPECT_EQ(info->formatVersion, "V1.10");
  const auto preview = ReadDataFilePreview(path);
  ASSERT_TRUE(preview);
  // The preview's second line comes from 32 bytes after the start of the message block.
  EXPECT_EQ((*preview)[0], message);
  EXPECT_EQ((*preview)[1], "SECOND LINE");

  const std::string text = "not a data file";
  WriteBytes(dir / "text.dat", std::vector<std::uint8_t>(text.begin(), text.end()));
  // Text files and missing files give an empty optional rather than an error.
  EXPECT_FALSE(ReadDataFileInfo(dir / "text.dat"));
  EXPECT_FALSE(ReadDataFilePreview(dir / "text.dat"));
  EXPECT_FALSE(ReadDataFilePreview(dir / "missing.dat"));
}

class TuningFileTest : public ::testing::Test {
 protected:
  // Fills both buffers with distinct bytes, so the layout test can tell the information block from
  // the tuning buffer.
  void SetUp() override {
    tuning.TuningBuffer().fill(0x3C);
    tuning.InformationBlock().fill(0x11);
  }
  test::TempDir dir;
  test::ScriptedPrompt prompt;
  TuningFile tuning;
};

// A tuning file is 176 bytes: a 64-byte header with tag, version and a type byte at 32, then the
// information block from 64 and the tuning buffer from 96. WritePath returns false on success.
TEST_F(TuningFileTest, LayoutAndRoundTrip) {
  const fs::path path = dir / "unit.tun";
  ASSERT_FALSE(tuning.WritePath(path));
  const auto f = ReadBytes(path);
  ASSERT_EQ(f.size(), 176u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 7), "ZRP417E");
  EXPECT_EQ(std::string(f.begin() + 10, f.begin() + 15), "V1.10");
  for (int i = 15; i < 32; ++i) EXPECT_EQ(f[i], 0xFF) << i;
  EXPECT_EQ(f[32], 0x54);
  for (int i = 33; i < 64; ++i) EXPECT_EQ(f[i], 0xFF) << i;
  EXPECT_EQ(f[64], 0x11);
  EXPECT_EQ(f[96], 0x3C);

  TuningFile other;
  // LoadPath also records the file's name and folder.
  EXPECT_EQ(other.LoadPath(path), kTuningLoaded);
  EXPECT_EQ(other.TuningBuffer(), tuning.TuningBuffer());
  EXPECT_EQ(other.InformationBlock(), tuning.InformationBlock());
  EXPECT_EQ(other.FileName(), "unit.tun");
  EXPECT_EQ(other.Folder(), dir.Path());
}

// Each rejected file must leave the tuning buffer's 0x5A fill untouched. Only the listed message
// may appear, or none for the .bin path.
TEST_F(TuningFileTest, RejectedFilesKeepTheTuningBuffer) {
  const fs::path good = dir / "good.tun";
  ASSERT_FALSE(tuning.WritePath(good));
  const auto bytes = ReadBytes(good);
  auto sibling = bytes;
  // Turns the tag into that of another product and marks information-block byte 6 (offset 70).
  sibling[5] = 'X';
  sibling[6] = 0xFF;
  sibling[70] = 0x99;
  auto truncated = bytes;
  // At 150 bytes the file is shorter than 176 and is reported as cannot-open.
  truncated.resize(150);

  // A data file given the tuning extension.
  MakeDataSet(0, 0);
  // A data file saved under the .tun extension carries a different type byte and is rejected as
  // the wrong type.
  ASSERT_EQ(SaveDataFile(dir / "data.tun").code, 0);

  WriteBytes(dir / "sibling.tun", sibling);
  WriteBytes(dir / "short.tun", truncated);
  WriteBytes(dir / "good.bin", bytes);

  struct Case {
    const char* file;
    int result;
    int message;
  };
  const Case cases[] = {
      {"data.tun", kTuningWrongType, 10007014}, {"sibling.tun", kTuningWrongTag, 10007025},
      {"short.tun", kTuningCannotOpen, 10007001}, {"missing.tun", kTuningCannotOpen, 10007001},
      {"good.bin", kTuningCancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TuningFile t;
    t.TuningBuffer().fill(0x5A);
    FakeDialogs dialogs;
    dialogs.openPath = dir / c.file;
    prompt.shown.clear();
    EXPECT_EQ(t.LoadTuningFile(dialogs), c.result);
    EXPECT_EQ(t.TuningBuffer()[0], 0x5A);
    if (c.message) {
      EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
    } else {
      EXPECT_TRUE(prompt.shown.empty());
    }
  }
  // The message for another product names its tag; the information block
  // has already taken the file's bytes.
  TuningFile t;
  FakeDialogs dialogs;
  dialogs.openPath = dir / "sibling.tun";
  prompt.shown.clear();
  // The message quotes the tag found, and the information block was filled before the tag was
  // rejected. Offset 70 is block byte 6.
  t.LoadTuningFile(dialogs);
  EXPECT_NE(prompt.shown.at(0).text.find("ZRP41X"), std::string::npos);
  EXPECT_EQ(t.InformationBlock()[70 - 64], 0x99);
}

TEST_F(TuningFileTest, SaveAsksBeforeReplacingAndSaveAsRemembersTheName) {
  tuning.SetFolder(dir.Path());
  // With no file present yet, the first save writes the default name zrp417e.tun without a
  // question and returns 0.
  EXPECT_EQ(tuning.SaveTuningFile(), 0);
  EXPECT_TRUE(fs::exists(dir / "zrp417e.tun"));
  prompt.answers = {Answer::Cancel};
  tuning.TuningBuffer()[0] = 0x01;
  // With the file now present, Cancel returns 1 and the file keeps its old 0x3C at offset 96.
  EXPECT_EQ(tuning.SaveTuningFile(), 1);
  EXPECT_EQ(ReadBytes(dir / "zrp417e.tun")[96], 0x3C);

  FakeDialogs dialogs;
  dialogs.savePath = dir / "radio-17.tun";
  // Save As proposes the current name, then keeps the chosen one. ResetTuningFileName restores the
  // default.
  EXPECT_EQ(tuning.SaveTuningFileAs(dialogs), 0);
  EXPECT_EQ(dialogs.asked.back(), "save tun zrp417e.tun");
  EXPECT_EQ(tuning.FileName(), "radio-17.tun");
  tuning.ResetTuningFileName();
  EXPECT_EQ(tuning.FileName(), "zrp417e.tun");
}

}  // namespace
}  // namespace zrp
