// Radio information: the read against the virtual transceiver, its failure
// rows, the answer time of the checksum step and the field texts.
#include "comm/radio_info.h"

#include <deque>

#include "core/catalogue.h"
#include "service_fixture.h"
#include "support/scripted_line.h"

namespace zrp {
namespace {

using test::ServiceTest;

// Each test fills this one RadioInformation from the read and then formats its fields.
class RadioInfoTest : public ServiceTest {
 protected:
  RadioInformation info;
};

TEST_F(RadioInfoTest, ReadsEveryRecordAndShowsThem) {
  Start({"--model", "XR-4470:K", "--band", "400-470", "--option-b", "--variant", "0"});
  ASSERT_EQ(ReadRadioInformation(link, info), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(ModelTypeText(info), "XR-4470 [UHF]: K");
  EXPECT_EQ(FrequencyText(info), "400-470 MHz");
  EXPECT_EQ(SerialNumberText(info), "41700123:A001");
  EXPECT_EQ(ChecksumText(info), "0AF3");
  EXPECT_EQ(FirmwareVersionText(info), "V1.00.00");
  EXPECT_EQ(BootVersionText(info), "BOOT1.02");
  const auto options = OptionSettings(info);
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].value, "0");
  EXPECT_EQ(options[1].value, Text(10300001)) << "option A off";
  EXPECT_EQ(options[2].value, Text(10300002)) << "option B on";
  const std::string log = Log();
  // The read uses the 7C and 40 commands at 19200 baud. The absence of 53 shows that it uses no
  // block reads.
  EXPECT_NE(log.find("PC> 7C @19200"), std::string::npos);
  EXPECT_NE(log.find("PC> 40 @19200"), std::string::npos);
  EXPECT_EQ(log.find("PC> 53"), std::string::npos) << "no memory is read";
}

TEST_F(RadioInfoTest, FailureRows) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* identifier;  // stored identity bytes 0-7; nullptr keeps them
    int result;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"checksum not answered", {"--fault", "silent:checksum"}, nullptr, 1, {10007003}},
      {"boot information refused", {"--fault", "nak:boot"}, nullptr, 1, {10007003}},
      {"bad unit record", {"--fault", "badunit"}, nullptr, 1, {10007003}},
      {"foreign transceiver accepted", {"--foreign", "7320"}, nullptr, 0, {}},
      // Only the identifier counts: a market outside the catalogue is shown all the same.
      {"catalogue identifier, unknown market", {}, "PXR 4160", 0, {}},
      {"unknown identifier", {}, "PXR 9999", 1, {10007004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For identifier rows the transceiver is started once to create identity.bin, whose bytes 0-7
    // and byte 10 are then overwritten before the real start.
    if (c.identifier) {
      Start();
      auto identity = State("identity.bin");
      std::copy_n(c.identifier, 8, identity.begin());
      // Byte 10 becomes 0x42, the market outside the catalogue that the "unknown market" row
      // relies on.
      identity[10] = 0x42;
      SetState("identity.bin", identity);
    }
    // Starts with the row's options on the same state folder; the fixture replaces any transceiver
    // still running.
    Start(c.options);
    prompt.shown.clear();
    EXPECT_EQ(ReadRadioInformation(link, info), c.result);
    EXPECT_EQ(prompt.Ids(), c.messages);
    EXPECT_FALSE(link.IsOpen());
    // With only the identifier known, the model text is the raw identifier, while the frequency
    // text and the option rows stay empty.
    if (c.result == 0 && c.identifier) {
      EXPECT_EQ(ModelTypeText(info), "PXR 4160");
      EXPECT_EQ(FrequencyText(info), "");
      EXPECT_TRUE(OptionSettings(info).empty());
    }
    Stop();
    // Clearing the state folder keeps one row's patched identity out of the next row.
    fs::remove_all(dir / "radio");
  }
}

TEST_F(RadioInfoTest, DemoSwitchReadsNothing) {
  Switches().demo = true;
  // The preset checksum shows that the demo read overwrites the records rather than leaving them
  // as they were.
  info.checksum = {1, 2};
  // A device path that does not exist shows that the demo read never opens the port.
  link.SetDevicePath((dir / "no-such-device").string());
  EXPECT_EQ(ReadRadioInformation(link, info), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(ChecksumText(info), "0000") << "the records are zeroed";
  // Reset here so later tests see the switch off; SetUp clears it as well.
  Switches().demo = false;
}

TEST(RadioInfoStepTest, OnlyTheChecksumAnswerGetsFourSeconds) {
  // ScriptedLine serves the queued bytes and records the time-out in force at each read.
  test::ScriptedLine line;
  RadioLink link(line);
  ASSERT_TRUE(link.SetOpen(true));
  link.SetReadTimeout(kProgramModeTimeoutMs);
  // Two checksum bytes and an ACK, then the eight boot-text bytes and their ACK.
  line.Queue({0x0A, 0xF3, kAck, 'B', 'O', 'O', 'T', '2', '.', '0', '0', kAck});
  std::array<std::uint8_t, 2> checksum{};
  std::array<std::uint8_t, kBootInfoSize> boot{};
  ASSERT_EQ(ReadFirmwareChecksum(link, checksum), 0);
  ASSERT_EQ(ReadBootInfo(link, boot), 0);
  // Only the first read waits 4000 ms; the boot reads run at 550 ms. The link's own time-out is
  // restored afterwards.
  EXPECT_EQ(line.timeouts, (std::vector<unsigned>{4000, 550, 550, 550}));
  EXPECT_EQ(link.ReadTimeout(), kProgramModeTimeoutMs);
}

TEST(RadioInfoTextTest, FieldTexts) {
  RadioInformation info;
  // Each checksum byte becomes two upper-case hex digits, first byte first.
  info.checksum = {0x0A, 0xF3};
  EXPECT_EQ(ChecksumText(info), "0AF3");
  info.checksum = {0xFF, 0x00};
  EXPECT_EQ(ChecksumText(info), "FF00");

  info.unit.fill(0xFF);
  // Bytes 12-15 give the part after the colon.
  std::copy_n("A001", 4, info.unit.begin() + 12);
  EXPECT_EQ(SerialNumberText(info), ":A001") << "bytes 0-7 all 0xFF give an empty first part";
  std::copy_n("123", 3, info.unit.begin());
  // Erased 0xFF bytes are dropped rather than shown, so erasing bytes 14 and 15 leaves "A0".
  info.unit[14] = 0xFF;
  info.unit[15] = 0xFF;
  EXPECT_EQ(SerialNumberText(info), "123:A0");
}

}  // namespace
}  // namespace zrp
