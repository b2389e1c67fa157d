// The message with password and the message password against the virtual
// transceiver: the check command, the write with its questions and
// refusals, and the password change.
#include "comm/message_password.h"

#include <cstring>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "service_fixture.h"
#include "support/queued_answers.h"

namespace zrp {
namespace {

using test::ServiceTest;

// Answers each message-password question with Next() from test::QueuedAnswers. A test therefore
// fills `answers` beforehand and reads `asked` afterwards to see how many questions were put.
class Typed final : public MessagePasswordDialogs, public test::QueuedAnswers {
 public:
  std::optional<std::string> AskMessagePassword() override { return Next(); }
};

class MessagePasswordTest : public ServiceTest {
 protected:
  // The data set starts from a cleared image holding a model identity and two text lines.
  // Expected() then holds known bytes, so a write that misses or shifts the message area shows up
  // as a mismatch.
  void SetUp() override {
    ServiceTest::SetUp();
    Data().ClearImage();
    WriteModelIdentity(Image() + kModelBase, 0, 0);
    NewDataSet();
    const char* line1 = "Property of the";
    const char* line2 = "county fire service";
    std::memcpy(Image() + kMessageWithPasswordAddress, line1, std::strlen(line1));
    // The second line starts 32 bytes after the first. The rest of the area keeps whatever
    // ClearImage left there.
    std::memcpy(Image() + kMessageWithPasswordAddress + 32, line2, std::strlen(line2));
  }
  // A transceiver whose memory holds the message password `password`.
  void StartWithPassword(const std::string& password) {
    // The first start creates the state folder. State() then stops the transceiver, so memory.bin
    // is complete before the record is patched in.
    Start();
    auto memory = State("memory.bin");
    const auto record = MessagePasswordRecord(password);
    std::copy(record.begin(), record.end(), memory.begin() + kMessagePasswordRecordAddress);
    SetState("memory.bin", memory);
    // State() stopped the transceiver, so it is started again and now serves the patched
    // memory.bin.
    Start();
  }
  // Cuts the message area out of a transceiver memory dump, for comparison with the same slice of
  // the data set's image in Expected().
  std::vector<std::uint8_t> MessageOf(const std::vector<std::uint8_t>& memory) const {
    return {memory.begin() + kMessageWithPasswordAddress,
            memory.begin() + kMessageWithPasswordAddress + kMessageWithPasswordLength};
  }
  std::vector<std::uint8_t> Expected() const {
    return {Image() + kMessageWithPasswordAddress,
            Image() + kMessageWithPasswordAddress + kMessageWithPasswordLength};
  }
  Typed typed;
};

// The 6-byte wire form pads a password with zeros and sends an empty one as six 0xFF. The 7-byte
// record puts the length first ("Zx9!" gives 4) and is all 0xFF when empty. Validation takes up to
// six characters and fails seven characters or a space.
TEST_F(MessagePasswordTest, WireBytesAndRecord) {
  EXPECT_EQ(MessagePasswordWire(""), (MessagePasswordBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(MessagePasswordWire("ab1"), (MessagePasswordBytes{'a', 'b', '1', 0, 0, 0}));
  EXPECT_EQ(MessagePasswordRecord(""), (std::array<std::uint8_t, 7>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(MessagePasswordRecord("Zx9!"), (std::array<std::uint8_t, 7>{4, 'Z', 'x', '9', '!', 0, 0}));
  EXPECT_TRUE(ValidMessagePassword(""));
  EXPECT_TRUE(ValidMessagePassword("a#9Q.z"));
  EXPECT_FALSE(ValidMessagePassword("1234567"));
  EXPECT_FALSE(ValidMessagePassword("a b"));
}

TEST_F(MessagePasswordTest, TransceiverWithoutPasswordAsksBeforeWriting) {
  Start();
  prompt.answers = {Answer::Cancel};
  // Cancel gives result 1, after exactly one warning, with the port closed again.
  EXPECT_EQ(WriteMessageWithPassword(link, typed), 1);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007030});
  EXPECT_EQ(prompt.shown[0].icon, Icon::Exclamation);
  EXPECT_EQ(prompt.shown[0].captionId, kCaptionWarning);
  EXPECT_FALSE(link.IsOpen());

  prompt.answers = {Answer::Ok};
  // With OK the write goes ahead, and no password is asked because the transceiver holds none.
  EXPECT_EQ(WriteMessageWithPassword(link, typed), 0);
  EXPECT_EQ(typed.asked, 0);
  const std::string log = Log();
  // The count of 2 covers both attempts, so the empty-password check goes out before the warning,
  // even on the cancelled attempt.
  EXPECT_EQ(Count(log, "PC> 2D FF FF FF FF FF FF @19200"), 2u) << "each write checks the empty password";
  EXPECT_EQ(Count(log, "PC> 58 07 B0 40"), 1u) << "one write, of 64 bytes at 1968";
  EXPECT_EQ(MessageOf(State("memory.bin")), Expected());
}

TEST_F(MessagePasswordTest, ThreeRefusalsEndTheWrite) {
  StartWithPassword("x7");
  // The fourth answer is right but is never asked for, because the write ends after the third
  // refusal. "X7" being refused shows that the comparison is case-sensitive.
  typed.answers = {"x8", "X7", "7x", "x7"};
  const ImageBytes before = Data().ImageArray();
  EXPECT_EQ(WriteMessageWithPassword(link, typed), 1);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007009, 10007009, 10007009}));
  EXPECT_EQ(typed.asked, 3);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(Data().ImageArray(), before) << "a refused password does not reach the data set";
  const std::string log = Log();
  // After the 2D check command, 78 38 are the first answer "x8" in wire form, padded with four
  // zeros.
  EXPECT_NE(log.find("PC> 2D 78 38 00 00 00 00 @19200"), std::string::npos);
  EXPECT_EQ(log.find("PC> 58 07 B0"), std::string::npos) << "nothing written";
  // Even a refused write leaves program mode before it returns.
  EXPECT_NE(log.find("left program mode"), std::string::npos);
}

TEST_F(MessagePasswordTest, AcceptedPasswordWritesAndIsKeptInTheDataSet) {
  StartWithPassword("x7");
  // One wrong answer costs one refusal message. The accepted "x7" is then stored as a record in
  // the data set's image as well as being used for the check.
  typed.answers = {"wrong", "x7"};
  EXPECT_EQ(WriteMessageWithPassword(link, typed), 0);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007009});
  const auto record = MessagePasswordRecord("x7");
  EXPECT_TRUE(std::equal(record.begin(), record.end(), Image() + kMessagePasswordRecordAddress));
  EXPECT_EQ(MessageOf(State("memory.bin")), Expected());
}

TEST_F(MessagePasswordTest, CheckFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int message;
  };
  // A message of 0 marks the row expected to succeed, showing nothing. Every other row must end
  // with result 1 and its message shown last.
  const Case cases[] = {
      {"check not answered", {"--fault", "silent:msgpassword"}, 10007003},
      {"block write refused", {"--fault", "nak:write"}, 10007003},
      {"foreign transceiver", {"--foreign", "7320"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.options);
    // The prompt list and the queued OK are reset for each row, because the fixture objects live
    // across the loop.
    prompt.shown.clear();
    prompt.answers = {Answer::Ok};
    EXPECT_EQ(WriteMessageWithPassword(link, typed), c.message == 0 ? 0 : 1);
    std::vector<int> ids = prompt.Ids();
    if (c.message != 0) {
      ASSERT_FALSE(ids.empty());
      EXPECT_EQ(ids.back(), c.message);
    }
    EXPECT_FALSE(link.IsOpen());
    Stop();
    // Removing the state folder makes the next row's transceiver start fresh instead of reusing
    // what this row left.
    fs::remove_all(dir / "radio");
  }
}

TEST_F(MessagePasswordTest, ChangeWithItsRefusals) {
  Start();
  MessagePasswordChange change(link);
  // The probe decides whether the old-password edit is enabled; with no password held, it is not.
  ASSERT_EQ(change.ProbeTransceiver(), MessagePasswordChange::Probe::NoPassword);
  EXPECT_FALSE(change.OldPasswordEnabled());

  // A confirmation that differs sends nothing.
  EXPECT_EQ(change.Write("", "pw1", "pw2"), 1);
  // The mismatch is caught before anything is sent.
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007033});

  // Whatever is in the old-password edit, a disabled one sends the empty password.
  prompt.shown.clear();
  EXPECT_EQ(change.Write("ignored", "pw1", "pw1"), 0);
  EXPECT_TRUE(prompt.shown.empty());
  // After a successful change the old-password edit is enabled, since the transceiver now holds a
  // password.
  EXPECT_TRUE(change.OldPasswordEnabled());
  const auto record = MessagePasswordRecord("pw1");
  auto memory = State("memory.bin");
  EXPECT_TRUE(std::equal(record.begin(), record.end(), memory.begin() + kMessagePasswordRecordAddress));

  // Restarting lets the new object probe the memory that now holds the "pw1" record.
  Start();
  MessagePasswordChange again(link);
  ASSERT_EQ(again.ProbeTransceiver(), MessagePasswordChange::Probe::HasPassword);
  // Three wrong old passwords use up the attempts. Each gives the same refusal; after the third
  // the object reports Closed and the port is shut.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(again.Write("nope", "", ""), 1);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007032, 10007032, 10007032}));
  EXPECT_TRUE(again.Closed());
  EXPECT_FALSE(link.IsOpen());

  // A fresh MessagePasswordChange is used after the third refusal, so this time the right old
  // password is taken.
  MessagePasswordChange last(link);
  ASSERT_EQ(last.ProbeTransceiver(), MessagePasswordChange::Probe::HasPassword);
  EXPECT_EQ(last.Write("pw1", "", ""), 0) << "the empty new password removes it";
  memory = State("memory.bin");
  // Removing the password leaves the record area all 0xFF, the same bytes as
  // MessagePasswordRecord("").
  EXPECT_TRUE(std::all_of(memory.begin() + kMessagePasswordRecordAddress,
                          memory.begin() + kMessagePasswordRecordAddress + kMessagePasswordRecordLength,
                          [](std::uint8_t b) { return b == 0xFF; }));
  const std::string log = Log();
  // Block write 58 at address 07 F0 with length 07, followed by the "pw1" record: length byte 03,
  // then 70 77 31 and zero padding.
  EXPECT_NE(log.find("PC> 58 07 F0 07 03 70 77 31 00 00 00 @19200"), std::string::npos);
  // The removal goes out as a run write, 5A, of seven 0xFF bytes at the same address.
  EXPECT_NE(log.find("PC> 5A 07 F0 07 FF @19200"), std::string::npos);
}

}  // namespace
}  // namespace zrp
