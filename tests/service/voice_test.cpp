// The announcement data writer: which files of a folder are voice files, in
// which order they are listed, and the write of the chosen one.
#include "comm/voice_writer.h"

#include <algorithm>

#include "service_fixture.h"

namespace zrp {
namespace {

using test::FlashPieces;
using test::RecordingProgress;
using test::ServiceTest;

class VoiceTest : public ServiceTest {
 protected:
  fs::path Put(const std::string& name, const FlashPieces& pieces) {
    const fs::path folder = dir / "voice";
    fs::create_directories(folder);
    test::WriteText(folder / name, test::HexText(pieces));
    return folder / name;
  }
  std::vector<std::uint8_t> Codes() const {
    std::vector<std::uint8_t> codes;
    for (const VoiceFile& v : VoiceFiles()) codes.push_back(v.code);
    return codes;
  }
  RecordingProgress progress;
};

TEST_F(VoiceTest, FolderSearchKeepsVoiceFilesOnlyInDisplayOrder) {
  Put("a_polish.hex", test::VoicePieces(7));
  Put("b_english.hex", test::VoicePieces(0));
  Put("c_french.HEX", test::VoicePieces(3));
  Put("d_english_too.hex", test::VoicePieces(0, 300, 9));  // same code, found later
  Put("e_firmware.hex", {{kFileKindAddress, {1}}, {kVersionAddress, {2, 1, 2, 3}}});  // file kind 1, not 4
  Put("f_no_text.hex", test::VoicePieces(9));                                          // code without a text
  // The kind byte comes only after the code: the scan has ended by then.
  std::string late = test::HexText({{kVersionAddress, {4}}});
  late.erase(late.rfind(":00000001FF"));
  test::WriteText(dir / "voice" / "g_kind_after_code.hex", late + test::HexText({{kFileKindAddress, {4}}}));
  test::WriteText(dir / "voice" / "h_not_hex.txt", test::HexText(test::VoicePieces(2)));
  // Damaged after the code: the code-only scan never gets there, so it is listed.
  std::string damaged = test::HexText(test::VoicePieces(5));
  damaged.insert(damaged.rfind(":00000001FF"), ":0400000A01020304E8\r\n");
  test::WriteText(dir / "voice" / "i_damaged_late.hex", damaged);
  // An empty line before the code cuts the file: not a voice file. Empty
  // lines at the end are the file's end.
  std::string cut = test::HexText(test::VoicePieces(6));
  cut.insert(cut.find("\r\n") + 2, "\r\n");
  test::WriteText(dir / "voice" / "j_cut.hex", cut);
  std::string trailing = test::HexText(test::VoicePieces(4));
  trailing.replace(trailing.rfind(":00000001FF"), std::string::npos, "\r\n\r\n");
  test::WriteText(dir / "voice" / "k_trailing_empty.hex", trailing);

  ASSERT_EQ(FindVoiceFiles({dir / "voice"}), 1);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0, 3, 4, 5, 7}));
  EXPECT_EQ(VoiceFiles()[0].path.filename(), "b_english.hex") << "the first file found for a code wins";

  // A folder the user names comes first; the program's folder adds nothing here.
  Put("z_german.hex", test::VoicePieces(1));
  ASSERT_EQ(FindVoiceFiles({dir / "nothing-here", dir / "voice", ProgramFolder()}), 1);
  EXPECT_EQ(Codes(), (std::vector<std::uint8_t>{0, 3, 1, 4, 5, 7}));

  EXPECT_EQ(FindVoiceFiles({dir / "nothing-here"}), 0);
  EXPECT_TRUE(VoiceFiles().empty()) << "the table is rebuilt every time";
}

TEST_F(VoiceTest, WriteCommitsTheChosenEntrysCode) {
  const fs::path file = Put("french.hex", test::VoicePieces(3, 1000, 4));
  ASSERT_EQ(FindVoiceFiles({dir / "voice"}), 1);
  ASSERT_EQ(VoiceFiles().size(), 1u);
  FirmwareImage image;
  Start();
  ASSERT_EQ(WriteVoiceFile(link, VoiceFiles()[0], image, progress), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(progress.total, static_cast<int>(AreaChunks(image, 1).size()) + 2);
  EXPECT_EQ(progress.highest, progress.total);
  std::string log = Log();
  EXPECT_NE(log.find("PC> 51 03 @19200"), std::string::npos);
  EXPECT_EQ(log.find("PC> 0A"), std::string::npos) << "the voice write does not ask for the version";
  const auto flash = State("flash.bin");
  for (std::uint32_t a = 0x80000; a <= 0x9FFFF; ++a) ASSERT_EQ(flash[a], image.At(a)) << std::hex << a;

  // The committed code is the one the caller chose, not the file's byte.
  fs::remove(dir / "log.txt");
  Start();
  ASSERT_EQ(WriteAnnouncementData(link, image, 6, progress), 0);
  log = Log();
  EXPECT_NE(log.find("PC> 51 06 @19200"), std::string::npos);
  EXPECT_NE(test::ReadText(dir / "radio" / "flash.txt").find("version=6\n"), std::string::npos);
}

TEST_F(VoiceTest, NothingToWriteAndFilesThatDoNotLoad) {
  // An image without area 1: result 1 at once, no message, nothing sent.
  FirmwareImage image;
  link.SetDevicePath((dir / "no-such-device").string());
  EXPECT_EQ(WriteAnnouncementData(link, image, 0, progress), 1);
  EXPECT_TRUE(prompt.shown.empty());

  // Listed, but damaged after the code: the load fails before the port opens.
  std::string damaged = test::HexText(test::VoicePieces(5));
  damaged.insert(damaged.rfind(":00000001FF"), ":0400000A01020304E8\r\n");
  test::WriteText(dir / "damaged.hex", damaged);
  EXPECT_EQ(WriteVoiceFile(link, {dir / "damaged.hex", 5}, image, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007001});

  // A file that changed since it was listed is not written under the old code.
  prompt.shown.clear();
  test::WriteText(dir / "changed.hex", test::HexText(test::VoicePieces(2)));
  EXPECT_EQ(WriteVoiceFile(link, {dir / "changed.hex", 3}, image, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007001});

  // The port does not open: result 2.
  prompt.shown.clear();
  test::WriteText(dir / "good.hex", test::HexText(test::VoicePieces(5)));
  EXPECT_EQ(WriteVoiceFile(link, {dir / "good.hex", 5}, image, progress), 2);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007002});
}

TEST_F(VoiceTest, ChecksumMismatchAfterTheWrite) {
  const fs::path file = Put("english.hex", test::VoicePieces(0, 400));
  FirmwareImage image;
  Start({"--fault", "silent:chunk:2"});
  EXPECT_EQ(WriteVoiceFile(link, {file, 0}, image, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007061});
  EXPECT_FALSE(link.IsOpen());
  const std::string log = Log();
  EXPECT_EQ(log.find("PC> 51"), std::string::npos) << "nothing is committed";
  EXPECT_NE(log.find("left flash mode"), std::string::npos);
}

}  // namespace
}  // namespace zrp
