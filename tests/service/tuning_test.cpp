// Tuning data read and write end to end against the virtual transceiver.
#include "comm/tuning_transfer.h"

#include "service_fixture.h"

namespace zrp {
namespace {

using test::ServiceTest;

// The tests share these buffers: unit receives the record the read returns and is shown again in
// the write's question.
class TuningTest : public ServiceTest {
 protected:
  NoProgress progress;
  TuningBytes tuning{};
  UnitRecord unit{};
};

TEST_F(TuningTest, ReadTakesTheAreaAt1F00AndTheUnitRecord) {
  Start();
  // Prefilling with 0x99 makes any byte the read failed to fill stand out against the stored
  // tuning.bin.
  tuning.fill(0x99);
  ASSERT_EQ(ReadTuningData(link, tuning, unit, progress), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(UnitRecordText(unit), "41700123/A001");
  const auto stored = State("tuning.bin");
  EXPECT_EQ(std::vector<std::uint8_t>(tuning.begin(), tuning.end()), stored);
  EXPECT_NE(Log().find("PC> 53 1F 00 50 @19200"), std::string::npos) << "the read asks for 80 bytes at 0x1F00";
}

TEST_F(TuningTest, WriteAsksEveryTimeShowingBothUnitRecords) {
  Start();
  ASSERT_EQ(ReadTuningData(link, tuning, unit, progress), 0);
  // The values 1 to 80 contain no run, so this buffer goes out as a plain 58 block write.
  for (int i = 0; i < kTuningBufferSize; ++i) tuning[i] = static_cast<std::uint8_t>(i + 1);

  // Same transceiver, same record: still asked. Cancel writes nothing.
  prompt.answers = {Answer::Cancel};
  EXPECT_EQ(WriteTuningData(link, tuning, unit, progress), 1);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007045});
  const Message& asked = prompt.shown[0];
  EXPECT_EQ(asked.buttons, Buttons::OkCancel);
  EXPECT_EQ(asked.defaultButton, 1) << "Cancel is the default button";
  EXPECT_EQ(asked.icon, Icon::Exclamation);
  // The question lists the data set's record and the transceiver's record under their two labels;
  // here both come from the same unit.
  EXPECT_NE(asked.text.find(Text(10406005) + ": 41700123/A001 \n"), std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find(Text(10406006) + ": 41700123/A001 \n"), std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find(Text(10007044)), std::string::npos);
  EXPECT_FALSE(link.IsOpen());

  // A record from another unit is shown as it is; OK writes.
  UnitRecord other{};
  // This record has only the serial part with the rest erased, so it is shown as "99000007" with
  // nothing after it.
  std::fill(other.begin(), other.end(), 0xFF);
  const std::string serial = "99000007";
  std::copy(serial.begin(), serial.end(), other.begin());
  prompt.shown.clear();
  prompt.answers = {Answer::Ok};
  EXPECT_EQ(WriteTuningData(link, tuning, other, progress), 0);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007045});
  EXPECT_NE(prompt.shown[0].text.find(": 99000007 \n"), std::string::npos) << prompt.shown[0].text;

  // An all-zero buffer goes out as a run.
  TuningBytes zero{};
  prompt.answers = {Answer::Ok};
  EXPECT_EQ(WriteTuningData(link, zero, unit, progress), 0);

  const std::string log = Log();
  // The only 58 write is the accepted one with values 1 to 80. The zero buffer went as a run
  // write, and the cancelled attempt sent nothing.
  EXPECT_EQ(Count(log, "PC> 58 1F 00 50"), 1u) << "exactly one data write: the cancelled one sent nothing";
  // Eighty equal bytes go out as 5A with a single value byte instead of 80 data bytes.
  EXPECT_NE(log.find("PC> 5A 1F 00 50 00 @19200"), std::string::npos);
  EXPECT_EQ(State("tuning.bin"), std::vector<std::uint8_t>(kTuningBufferSize, 0x00));
}

TEST_F(TuningTest, WrittenValuesLandInTheTransceiver) {
  Start();
  // XOR with 0xA0 gives 80 different values, so no run write can hide a misplaced byte.
  for (int i = 0; i < kTuningBufferSize; ++i) tuning[i] = static_cast<std::uint8_t>(0xA0 ^ i);
  prompt.answers = {Answer::Ok};
  ASSERT_EQ(WriteTuningData(link, tuning, unit, progress), 0);
  EXPECT_EQ(State("tuning.bin"), std::vector<std::uint8_t>(tuning.begin(), tuning.end()));
}

TEST_F(TuningTest, IdentityCheckAcceptsForeignTransceivers) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* identifier;  // written into the stored identity; nullptr keeps it
    int result;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"foreign 7320", {"--foreign", "7320"}, nullptr, 0, {}},
      {"foreign 7321", {"--foreign", "7321"}, nullptr, 0, {}},
      // Only model, market and band count: a variant the read would refuse is fine.
      {"variant outside the catalogue rules", {"--model", "XR-4160:K", "--variant", "2"}, nullptr, 0, {}},
      {"foreign on its first 8 bytes only", {}, "PZN7320 ", 0, {}},
      {"unknown model", {}, "PXR 9999", 1, {10007004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The transceiver is started once to create identity.bin, which is then patched and served by
    // the second start.
    if (c.identifier) {
      Start();
      auto identity = State("identity.bin");
      std::copy_n(c.identifier, 8, identity.begin());
      identity[10] = 0x42;  // a market code no catalogue entry has
      SetState("identity.bin", identity);
    }
    Start(c.options);
    prompt.shown.clear();
    EXPECT_EQ(ReadTuningData(link, tuning, unit, progress), c.result);
    EXPECT_EQ(prompt.Ids(), c.messages);
    EXPECT_FALSE(link.IsOpen());
    Stop();
    // Clearing the state folder keeps a patched identity out of the next row.
    fs::remove_all(dir / "radio");
  }
}

TEST_F(TuningTest, FailuresEndWithOneMessageAndThePortClosed) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool write;
    int message;
  };
  const Case cases[] = {
      {"no mode entry", {"--fault", "silent:program"}, false, 10007003},
      {"bad unit record", {"--fault", "badunit"}, false, 10007003},
      {"block not answered", {"--fault", "silent:read:0"}, false, 10007003},
      {"block write refused", {"--fault", "nak:write:0"}, true, 10007003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.options);
    prompt.shown.clear();
    prompt.answers = {Answer::Ok};
    // Each row runs either the read or the write, as its write flag chooses.
    const int r = c.write ? WriteTuningData(link, tuning, unit, progress) : ReadTuningData(link, tuning, unit, progress);
    EXPECT_EQ(r, 1);
    const std::vector<int> ids = prompt.Ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), c.message);
    // A failure is shown with the Stop icon, unlike the Exclamation icon of the write's question.
    EXPECT_EQ(prompt.shown.back().icon, Icon::Stop);
    EXPECT_FALSE(link.IsOpen());
    // Without mode entry there is no program mode to leave, so E (45) is looked for only in the
    // other rows.
    if (std::string(c.name) != "no mode entry") {
      EXPECT_NE(Log().find("PC> 45"), std::string::npos) << "program mode is left";
    }
    // Only the log is removed, so the next row's search for 45 reads only its own session.
    fs::remove(dir / "log.txt");
  }
}

TEST(UnitRecordTextTest, JoinsThePrintableParts) {
  UnitRecord unit{};
  // An all-zero record has no printable byte and gives an empty text.
  EXPECT_EQ(UnitRecordText(unit), "");
  std::fill(unit.begin(), unit.end(), 0xFF);
  const std::string a = " 123 ", b = "X9";
  std::copy(a.begin(), a.end(), unit.begin() + 2);
  std::copy(b.begin(), b.end(), unit.begin() + 20);
  // The spaces around "123" are trimmed and erased bytes are skipped; the two printed parts are
  // joined with '/'.
  EXPECT_EQ(UnitRecordText(unit), "123/X9");
}

}  // namespace
}  // namespace zrp
