// Firmware flash end to end: HEX files (one made by objcopy) written into
// the virtual transceiver's flash, the wire facts of flash mode, and every
// failure with its message.
#include "comm/flash.h"

#include <algorithm>

#include "core/firmware.h"
#include "service_fixture.h"

namespace zrp {
namespace {

using test::FlashPieces;
using test::RecordingProgress;
using test::ServiceTest;

// Each test builds a firmware image from pieces, either with the shared HEX writer or with
// objcopy, then flashes it into the simulated transceiver and checks the prompts, progress, log
// and flash state.
class FlashTest : public ServiceTest {
 protected:
  // Loads pieces written as a HEX file by the test's own writer.
  void Load(const FlashPieces& pieces) {
    test::WriteText(dir / "file.hex", test::HexText(pieces));
    const HexLoadResult r = LoadHexFile(dir / "file.hex", image);
    ASSERT_TRUE(r.Ok()) << r.Reason();
  }
  // The same through objcopy: the first piece is the binary input, the
  // others are added sections. False when objcopy is not there.
  bool LoadWithObjcopy(const FlashPieces& pieces) {
    // The first piece is objcopy's binary input, moved by changing the .data address. Each later
    // piece becomes an added section with alloc,load,contents flags and its own address, so it is
    // written into the HEX output.
    std::string cmd = "objcopy -I binary -O ihex";
    int n = 0;
    std::string input;
    for (const auto& [address, bytes] : pieces) {
      const fs::path bin = dir / ("piece" + std::to_string(n) + ".bin");
      test::WriteBytes(bin, bytes);
      char at[16];
      std::snprintf(at, sizeof at, "0x%X", address);
      if (n == 0) {
        input = bin.string();
        cmd += std::string(" --change-section-address .data=") + at;
      } else {
        const std::string section = ".p" + std::to_string(n);
        cmd += " --add-section " + section + "='" + bin.string() + "' --set-section-flags " + section +
               "=alloc,load,contents --change-section-address " + section + "=" + at;
      }
      ++n;
    }
    cmd += " '" + input + "' '" + (dir / "objcopy.hex").string() + "' 2>/dev/null";
    // Any failing objcopy run, not only a missing objcopy, returns false, and the caller then
    // skips the test.
    if (std::system(cmd.c_str()) != 0) return false;
    const HexLoadResult r = LoadHexFile(dir / "objcopy.hex", image);
    EXPECT_TRUE(r.Ok()) << r.Reason();
    return r.Ok();
  }

  // A bogus identity in the state folder: not a catalogue model.
  void StoreUnknownIdentity() {
    // Start creates the state folder first. Only the first eight bytes of identity.bin are
    // replaced, and the rest of the file is kept.
    Start();
    auto identity = State("identity.bin");
    std::copy_n("PXR 9999", 8, identity.begin());
    SetState("identity.bin", identity);
  }

  FirmwareImage image;
  RecordingProgress progress;
};

// A small voice-data (area 1) file: two chunks of data after the code.
FlashPieces Area1File(std::uint8_t version) { return test::VoicePieces(version, 200, 7); }

// The file kind byte 2 selects areas 0 and 2, so the expected stages hold one erase and one write
// for each of the two areas. Every address in those areas must then match the image, while area 1
// (0x80000–0x9FFFF) stays erased at 0xFF.
TEST_F(FlashTest, ObjcopyFileEndsWithTheFlashEqualToTheImage) {
  std::vector<std::uint8_t> firmware{'F', 'W', '-', '2', '.', '0', '1', ' '};
  const auto code = test::Pattern(700, 1);
  firmware.insert(firmware.end(), code.begin(), code.end());
  const FlashPieces pieces{
      {0x10000, firmware},  {0xA0000, test::Pattern(300, 2)}, {0xEFF80, test::Pattern(128, 3)},
      {0xF0000, test::Pattern(200, 4)}, {kFileKindAddress, {2}},  // areas 0 and 2
  };
  if (!LoadWithObjcopy(pieces)) GTEST_SKIP() << "objcopy is not installed";
  ASSERT_EQ(image.AreaFlags(), AreaBit(0) | AreaBit(2));

  Start();
  prompt.answers = {Answer::Ok};
  ASSERT_EQ(FlashFirmware(link, image, progress), 0);
  EXPECT_FALSE(link.IsOpen());
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007062});
  EXPECT_EQ(prompt.shown[0].captionId, 10505001);
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
  // The question shows the transceiver's firmware text, then the file's, taken from the first
  // bytes of the piece at 0x10000.
  EXPECT_NE(prompt.shown[0].text.find("V1.00.00 -> FW-2.01"), std::string::npos) << prompt.shown[0].text;

  EXPECT_EQ(progress.total, ProgressTotal(image));
  EXPECT_EQ(progress.highest, progress.total);
  const std::vector<FlashStage> stages{FlashStage::Connecting, FlashStage::Erasing, FlashStage::Writing,
                                       FlashStage::Erasing,    FlashStage::Writing, FlashStage::Verifying,
                                       FlashStage::Done};
  EXPECT_EQ(progress.stages, stages);

  const auto flash = State("flash.bin");
  ASSERT_EQ(flash.size(), kFlashSize);
  for (int area : {0, 2})
    for (const AddressRange& r : kFlashAreas[static_cast<std::size_t>(area)].ranges)
      for (std::uint32_t a = r.first; a <= r.last; ++a)
        ASSERT_EQ(flash[a], image.At(a)) << "address " << std::hex << a;
  EXPECT_TRUE(std::all_of(flash.begin() + 0x80000, flash.begin() + 0xA0000, [](std::uint8_t b) { return b == 0xFF; }))
      << "area 1 is not touched";
  EXPECT_NE(test::ReadText(dir / "radio" / "flash.txt").find("data=committed"), std::string::npos);
}

TEST_F(FlashTest, Area1WireFactsAndTheVersionQuestion) {
  FlashPieces pieces = Area1File(0);
  // The byte at offset 5 of the chunk at 0x80800 is 0x12, so the logged chunk has 0x12 at index 5
  // and 0xFF in its other 127 bytes.
  pieces[0x80805] = {0x12};  // a chunk with one byte other than 0xFF
  Load(pieces);
  Start();
  ASSERT_EQ(FlashFirmware(link, image, progress), 0);
  EXPECT_TRUE(prompt.shown.empty()) << "the transceiver's code (none, taken as 0) equals the file's";

  const std::string log = Log();
  std::string lone = "PC> 5B 08 08 00 80";
  for (int i = 0; i < 128; ++i) lone += i == 5 ? " 12" : " FF";
  lone += " @57600";
  EXPECT_NE(log.find(lone), std::string::npos) << "the chunk goes out whole, at 57600 baud";
  EXPECT_EQ(Count(log, "PC> 5B"), AreaChunks(image, 1).size()) << "blank chunks are not sent";
  EXPECT_EQ(Count(log, "PC> 0E"), 0u) << "the area-0 word is read only for area 0";
  const std::vector<std::string> order{"PC> 0A @19200", "PC> 0D @19200", "PC> 50 @19200", "PC> 27 @19200",
                                       "PC> 0F 02 @19200", "PC> 5B 08 00 00 80", "PC> 0F 01 @57600",
                                       "PC> 7C 08 00 00 09 FF FF @19200", "PC> 51 00 @19200", "PC> 45 @19200"};
  std::size_t at = 0;
  // Each step is searched from where the previous one was found, so the steps must appear in this
  // order.
  for (const std::string& step : order) {
    const std::size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " missing or out of order";
    at = found;
  }

  // The next file carries another code: one information message, then the
  // flash goes on (over a scrambled link this time).
  fs::remove(dir / "log.txt");
  Load(Area1File(1));
  // The second run uses version 1 and scrambled mode. The version change brings one information
  // message, after which the flash goes on.
  SetEncryptMode(true);
  Start();
  EXPECT_EQ(FlashFirmware(link, image, progress), 0);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007063});
  EXPECT_EQ(prompt.shown[0].icon, Icon::Information);
  EXPECT_EQ(prompt.shown[0].text, Text(10007063) + "\n\n" + Text(10506101) + " -> " + Text(10506102) + "\n");
  const auto flash = State("flash.bin");
  EXPECT_NE(test::ReadText(dir / "radio" / "flash.txt").find("version=1\n"), std::string::npos);
  for (std::uint32_t a = 0x80000; a <= 0x9FFFF; ++a) ASSERT_EQ(flash[a], image.At(a)) << std::hex << a;
}

TEST_F(FlashTest, CancelledFirmwareQuestionErasesNothing) {
  // File kind 3 with code at 0x10000 brings the firmware question. Cancel must end with 1 before
  // any 28 command reaches the simulator, and flash mode must still be left.
  Load({{kFileKindAddress, {3}}, {0x10000, test::Pattern(256, 5)}});
  Start();
  prompt.answers = {Answer::Cancel};
  EXPECT_EQ(FlashFirmware(link, image, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007062});
  EXPECT_FALSE(link.IsOpen());
  const std::string log = Log();
  EXPECT_EQ(log.find("PC> 28"), std::string::npos);
  EXPECT_NE(log.find("left flash mode"), std::string::npos);
}

TEST_F(FlashTest, FailuresEndWithTheirMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool unknownIdentity;
    int result;
    std::vector<int> messages;
  };
  // Faults that break the exchange end with 10007003. A lost or refused checksum ends with
  // 10007061. An identity outside the catalogue ends with 10007004. A foreign transceiver number
  // is accepted with result 0.
  const Case cases[] = {
      {"no answer to FLASH", {"--fault", "silent:flash"}, false, 1, {10007003}},
      {"version not answered", {"--fault", "silent:version"}, false, 1, {10007003}},
      {"erase refused", {"--fault", "nak:erase"}, false, 1, {10007003}},
      {"chunk lost: checksum mismatch", {"--fault", "silent:chunk:1"}, false, 1, {10007061}},
      {"wrong checksum", {"--fault", "nak:checksum"}, false, 1, {10007061}},
      {"checksum not answered", {"--fault", "silent:checksum"}, false, 1, {10007003}},
      {"commit refused", {"--fault", "nak:commit"}, false, 1, {10007003}},
      {"model not in the catalogue", {}, true, 1, {10007004}},
      {"foreign transceiver accepted", {"--foreign", "7321"}, false, 0, {}},
  };
  Load(Area1File(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // StoreUnknownIdentity starts the simulator itself, and Start then runs again with the case's
    // options.
    if (c.unknownIdentity) StoreUnknownIdentity();
    Start(c.options);
    prompt.shown.clear();
    EXPECT_EQ(FlashFirmware(link, image, progress), c.result);
    EXPECT_EQ(prompt.Ids(), c.messages);
    if (!prompt.shown.empty()) {
      EXPECT_EQ(prompt.shown[0].icon, Icon::Stop);
    }
    EXPECT_FALSE(link.IsOpen());
    const std::string log = Log();
    // With no answer to FLASH the radio never entered flash mode, so only the other cases must log
    // that flash mode was left.
    if (std::string(c.name) != "no answer to FLASH") {
      EXPECT_NE(log.find("left flash mode"), std::string::npos) << "flash mode is left";
    }
    // The state folder and log are removed after each case, so the next case starts from a fresh
    // radio.
    fs::remove_all(dir / "radio");
    fs::remove(dir / "log.txt");
  }
}

TEST_F(FlashTest, PortThatDoesNotOpen) {
  Load(Area1File(0));
  link.SetDevicePath((dir / "no-such-device").string());
  // A port that cannot be opened returns 2, unlike the 1 returned for failures once the link is
  // up.
  EXPECT_EQ(FlashFirmware(link, image, progress), 2);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007002});
  EXPECT_FALSE(link.IsOpen());
}

TEST(FlashTextTest, FirmwareTextsAndPercent) {
  // An all-0xFF product info field gives Text(10505102), and trailing blanks are trimmed from the
  // text.
  std::array<std::uint8_t, kProductInfoSize> info{};
  info.fill(0xFF);
  EXPECT_EQ(TransceiverFirmwareText(info), Text(10505102));
  std::copy_n("V2.10   ", 8, info.begin());
  EXPECT_EQ(TransceiverFirmwareText(info), "V2.10");

  FirmwareImage image;
  EXPECT_EQ(FileFirmwareText(image), Text(10505102)) << "an erased field";
  for (std::uint32_t i = 0; i < 4; ++i) image.Set(kFirmwareTextAddress + i, static_cast<std::uint8_t>("V3.0"[i]));
  EXPECT_EQ(FileFirmwareText(image), "V3.0");
  // A control byte inside the firmware text field makes it read as code bytes, so the fallback
  // text is used.
  image.Set(kFirmwareTextAddress + 1, 0x07);
  EXPECT_EQ(FileFirmwareText(image), Text(10505102)) << "code bytes, not a text";

  // A zero total gives 0 without dividing. Percentages are truncated: 1 of 3 gives 33.
  EXPECT_EQ(ProgressPercent(0, 0), 0);
  EXPECT_EQ(ProgressPercent(1, 3), 33);
  EXPECT_EQ(ProgressPercent(7, 7), 100);
  EXPECT_EQ(FlashStageText(FlashStage::Verifying), " " + Text(10007067));
  EXPECT_EQ(FlashStageText(FlashStage::None), "");
}

}  // namespace
}  // namespace zrp
