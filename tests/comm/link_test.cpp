// The link's protocol steps against a scripted line: what goes out, at which
// rate, and how the answers are taken.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/datafile.h"
#include "core/image.h"
#include "support/scripted_line.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

using test::ScriptedLine;

bool IsProgram(const ScriptedLine::Written& w) {
  return w.bytes == std::vector<std::uint8_t>{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
}

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Encrypt Mode is a shared setting. With it off, Identify sends the key seed back unchanged
    // (see the Identify test).
    SetEncryptMode(false);
    link.SetOpen(true);
    link.SetReadTimeout(1000);
  }
  // line is declared before link, so it is built first and is ready when link is constructed on
  // it.
  ScriptedLine line;
  RadioLink link{line};
};

TEST_F(LinkTest, ModeEntryTriesTheRatesInOrderAndWaitsForTheSwitch) {
  // Only a PROGRAM sent at 4800 gets an answer, so 9600 and 19200 go unanswered first. The sync
  // comes at 4800; the acknowledgement comes at 19200, after the link has switched rates.
  line.onWrite = [](const ScriptedLine::Written& w, ScriptedLine& l) {
    if (IsProgram(w) && w.baud == 4800) {
      l.Queue({kSyn}, 4800);
      l.Queue({0x00, 0x41, kAck}, 19200);  // junk before the acknowledgement is skipped
    }
  };
  ASSERT_EQ(link.EnterProgramMode(), 0);
  std::vector<int> rates;
  for (const auto& w : line.writes) {
    EXPECT_TRUE(IsProgram(w));
    rates.push_back(w.baud);
  }
  EXPECT_EQ(rates, (std::vector<int>{9600, 19200, 4800}));
  // 100 ms plus the rate's extra answer time for the first byte.
  EXPECT_EQ(std::vector<unsigned>(line.timeouts.begin(), line.timeouts.begin() + 3),
            (std::vector<unsigned>{115, 105, 123}));
  // The extras behind 115, 105 and 123 are 15, 5 and 23 ms. After the switch the line stays at
  // 19200 and the read timeout moves to the program-mode value.
  EXPECT_EQ(line.baud, 19200);
  EXPECT_EQ(link.ReadTimeout(), kProgramModeTimeoutMs);
}

TEST_F(LinkTest, ModeEntryFailures) {
  struct Case {
    const char* name;
    std::function<void(ScriptedLine&)> arrange;
    std::size_t writes;  // "PROGRAM" sent how often
  };
  const Case cases[] = {
      {"no answer at any rate", [](ScriptedLine&) {}, kTrialRates.size()},
      {"framing error at the second rate", [](ScriptedLine& l) { l.framingErrorAtApply = 3; }, 1},
      {"no acknowledgement after the switch",
       [](ScriptedLine& l) {
         l.onWrite = [](const ScriptedLine::Written& w, ScriptedLine& s) {
           if (IsProgram(w) && w.baud == 9600) s.Queue({kSyn}, 9600);
         };
       },
       1},
      {"the write fails", [](ScriptedLine& l) { l.failWrites = true; }, 0},
  };
  // Each case builds its own line and link, so an onWrite or failWrites set by one case cannot
  // leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLine l;
    RadioLink r(l);
    r.SetOpen(true);
    r.SetReadTimeout(1000);
    c.arrange(l);
    EXPECT_NE(r.EnterProgramMode(), 0);
    EXPECT_EQ(l.writes.size(), c.writes);
    // Whatever failed, the caller's timeout comes back. Unless the writes failed, the line is left
    // at 19200.
    EXPECT_EQ(r.ReadTimeout(), 1000u);  // restored
    if (!l.failWrites) {
      EXPECT_EQ(l.baud, 19200);
    }
  }
}

TEST_F(LinkTest, IdentifyAgreesTheScrambleKey) {
  std::vector<std::uint8_t> identity(kIdentitySize, 0);
  for (int i = 32; i < 44; ++i) identity[i] = 0x30;  // sum 0x240: key seed 0x40
  // Each identity byte is queued as its own answer, then an acknowledgement. Identify answers with
  // three writes: STX, the key byte, then ACK.
  for (std::uint8_t b : identity) line.answers.push_back({0, b});
  line.Queue({kAck});
  std::uint8_t model[16];
  ASSERT_EQ(link.Identify(model), 0);
  ASSERT_EQ(line.writes.size(), 3u);
  EXPECT_EQ(line.writes[0].bytes, std::vector<std::uint8_t>{kStx});
  EXPECT_EQ(line.writes[1].bytes, std::vector<std::uint8_t>{0x40});  // R = S with Encrypt Mode off
  EXPECT_EQ(line.writes[2].bytes, std::vector<std::uint8_t>{kAck});
  // With Encrypt Mode off the agreed key is 0, and XOR with 0 leaves bytes as they are.
  EXPECT_EQ(link.ScrambleKey(), 0);
}

TEST_F(LinkTest, ScramblingXorsEveryByteAndOnlyWholeReads) {
  // Each byte written or read is XORed with the key, so 0x06 goes out as 0x5C.
  link.SetScrambleKey(0x5A);
  link.WriteByte(0x06);
  EXPECT_EQ(line.writes.back().bytes, std::vector<std::uint8_t>{0x06 ^ 0x5A});
  line.Queue({0x12 ^ 0x5A, 0x34 ^ 0x5A});
  std::uint8_t buf[3] = {0xEE, 0xEE, 0xEE};
  EXPECT_FALSE(link.Read(buf, 3));  // two of three bytes came
  EXPECT_EQ(buf[0], 0xEE);
  // buf[2] can only be 0x56 if this read starts at the new 0x12. So the failed short read drained
  // its two bytes even though it left buf untouched.
  line.Queue({0x12 ^ 0x5A, 0x34 ^ 0x5A, 0x56 ^ 0x5A});
  ASSERT_TRUE(link.Read(buf, 3));
  EXPECT_EQ(buf[0], 0x12);
  EXPECT_EQ(buf[2], 0x56);
}

TEST_F(LinkTest, BlocksReadCompressedOrWhole) {
  std::vector<std::uint8_t> buf(256, 0xEE);
  // The request is 'S', address high, address low and length, with 256 sent as 0x00. An 'Y' answer
  // carries one byte that fills the whole block.
  line.Queue({'Y', 0x00, kAck});
  ASSERT_EQ(link.ReadBlock(buf.data(), 0x0100, 256), 0);
  EXPECT_EQ(line.writes[0].bytes, (std::vector<std::uint8_t>{'S', 0x01, 0x00, 0x00}));
  EXPECT_EQ(buf, std::vector<std::uint8_t>(256, 0x00));

  line.writes.clear();
  // An 'X' answer carries the bytes themselves, 208 here (0xD0 in the request), then the
  // acknowledgement.
  line.Queue({'X'});
  for (int i = 0; i < 208; ++i) line.answers.push_back({0, static_cast<std::uint8_t>(i)});
  line.Queue({kAck});
  ASSERT_EQ(link.ReadBlock(buf.data(), 0x1D00, 208), 0);
  EXPECT_EQ(line.writes[0].bytes, (std::vector<std::uint8_t>{'S', 0x1D, 0x00, 0xD0}));
  EXPECT_EQ(buf[207], 207);
  EXPECT_EQ(buf[208], 0x00);  // beyond the length: untouched

  line.Queue({'X', 1, 2, 3, 4, kNak});
  EXPECT_NE(link.ReadBlock(buf.data(), 0, 4), 0);  // wrong acknowledgement
}

TEST_F(LinkTest, BlocksWrittenAsRunsOrWhole) {
  // A block of one repeated byte goes as 'Z', the address, the length and that byte: five bytes
  // for 256 bytes of 0xFF.
  std::vector<std::uint8_t> blank(256, 0xFF);
  line.Queue({kAck});
  ASSERT_EQ(link.WriteBlock(blank.data(), 0x0300, 256), 0);
  EXPECT_EQ(line.writes.back().bytes, (std::vector<std::uint8_t>{'Z', 0x03, 0x00, 0x00, 0xFF}));
  EXPECT_EQ(line.timeouts.back(), kWriteAckTimeoutMs);
  EXPECT_EQ(link.ReadTimeout(), 1000u);  // restored after the answer

  // One differing byte at index 100 rules out a run, so the block goes whole: the 'X' header, then
  // all 208 bytes.
  std::vector<std::uint8_t> mixed(208, 0x11);
  mixed[100] = 0x22;
  line.Queue({kAck});
  ASSERT_EQ(link.WriteBlock(mixed.data(), 0x1D00, 208), 0);
  const auto& w = line.writes.back().bytes;
  ASSERT_EQ(w.size(), 4u + 208u);
  EXPECT_EQ(std::vector<std::uint8_t>(w.begin(), w.begin() + 4), (std::vector<std::uint8_t>{'X', 0x1D, 0x00, 0xD0}));
}

TEST_F(LinkTest, PasswordsAndSegments) {
  EXPECT_EQ(RadioLink::PasswordBytes("12"), (std::array<std::uint8_t, 6>{'1', '2', 0, 0, 0, 0}));
  EXPECT_EQ(RadioLink::PasswordBytes(""), (std::array<std::uint8_t, 6>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(RadioLink::PasswordBytes("   "), (std::array<std::uint8_t, 6>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Six bytes follow 0x03, padded with zeros. A NAK returns 2; with nothing queued, the silence
  // returns 1.
  line.Queue({kNak});
  EXPECT_EQ(link.SendOverwritePassword("12"), 2);
  EXPECT_EQ(line.writes.back().bytes, (std::vector<std::uint8_t>{0x03, '1', '2', 0, 0, 0, 0}));
  EXPECT_EQ(link.SendOverwritePassword("12"), 1);  // no answer

  // Segment 7 is cut to 176 bytes (0x0700 to 0x07B0), and the last segment holds 208.
  const auto segments = WriteSegments(256);
  ASSERT_EQ(segments.size(), 30u);
  EXPECT_EQ(segments[7].address, 0x0700);
  EXPECT_EQ(segments[7].length, 176);
  EXPECT_EQ(segments[8].address, 0x0800);
  EXPECT_EQ(segments[29].address, 0x1D00);
  EXPECT_EQ(segments[29].length, 208);
  int covered = 0;
  // Every segment lies wholly before kExcludedFirst or from kExcludedEnd on, and together the
  // segments cover every other byte of the image.
  for (const auto& s : segments) {
    EXPECT_TRUE(s.address + s.length <= kExcludedFirst || s.address >= kExcludedEnd);
    covered += s.length;
  }
  EXPECT_EQ(covered, kImageSize - (kExcludedEnd - kExcludedFirst));
  // Other block sizes split a block around the excluded range.
  const auto small = WriteSegments(100);
  bool split = false;
  for (const auto& s : small) split = split || s.address == kExcludedEnd;
  EXPECT_TRUE(split);
}

// A device the user may not open: the message names the group to join and
// the udev rule for programming cables.
TEST(LinkOpen, NoPermissionSaysWhatToDo) {
  // Every open is refused with NoPermission and the group "dialout", which must reappear in the
  // usermod advice.
  struct RefusingLine : ScriptedLine {
    OpenResult Open(const std::string&) override { return {OpenError::NoPermission, "dialout"}; }
  } line;
  RadioLink link{line};
  link.SetDevicePath("/dev/ttyUSB0");
  test::ScriptedPrompt prompt;
  EXPECT_FALSE(link.SetOpen(true));
  link.ReportOpenFailure();
  ASSERT_EQ(prompt.shown.size(), 1u);
  const std::string text = prompt.shown[0].Resolved();
  EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos) << text;
  EXPECT_NE(text.find("sudo usermod -aG dialout $USER"), std::string::npos) << text;
  EXPECT_NE(text.find("60-zrp417e-cables.rules"), std::string::npos) << text;
}

TEST_F(LinkTest, APulledCableEndsAtOnce) {
  // hungUp makes the line act as a pulled cable from the very first read.
  line.hungUp = true;
  std::uint8_t b;
  EXPECT_FALSE(link.Read(&b, 1));
  EXPECT_TRUE(link.LineLost());
  const std::size_t before = line.writes.size();
  EXPECT_FALSE(link.WriteByte('E'));
  EXPECT_EQ(line.writes.size(), before);  // nothing more goes to a lost line
  EXPECT_NE(link.LeaveProgramMode(), 0);
  // Closing and reopening the link is what clears LineLost.
  link.SetOpen(false);
  link.SetOpen(true);
  EXPECT_FALSE(link.LineLost());
}

}  // namespace
}  // namespace zrp
