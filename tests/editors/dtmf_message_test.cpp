// The DTMF editor and the two embedded messages: typed texts, steps and
// choices by machine name with the bytes they store, the stun rule, the
// autodial list, and the message lines with their blanks and length.
#include <gtest/gtest.h>

#include "core/language.h"
#include "edit_cases.h"
#include "support/machine_names.h"
#include "editors/dtmf_model.h"
#include "editors/embedded_message_model.h"
#include "support/data_sets.h"

namespace zrp {
namespace {

using test::Chosen;
using test::EditCase;
using test::Stepped;
using test::Ticked;
using test::Typed;

using Bytes = std::vector<std::uint8_t>;
// Byte value the cases expect wherever a field, or an unused byte of it, is empty or off. RunCases
// also fails if any byte outside the listed ones changed, so multi-byte expectations include the
// field's unused bytes.
constexpr std::uint8_t X = 0xFF;

class DtmfTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MakeDataSet(0, 0); }
};

TEST_F(DtmfTest, SettingsAndCodes) {
  DtmfModel model;
  test::ExpectMachineNames(model, "dtmf");
  test::ExpectLabelled(model);
  // Shown texts that come from the language file are looked up by id rather than written out.
  const std::string off = Text(10300003);
  const std::string digitD = Text(10309501);
  // Cases run in order on one data set, so each starts from what the previous one left unless it
  // gives its own before bytes. The delay is a little-endian word: 1200 clamps to 1000 (E8 03),
  // stepping up from 1000 wraps to 0 and stepping down from 0 wraps back to 1000.
  const EditCase cases[] = {
      Typed("dtmf.first-digit-delay", "75", 0x481, {50, 0}, "50"),
      Typed("dtmf.first-digit-delay", "1200", 0x481, {0xE8, 0x03}, "1000"),
      Stepped("dtmf.first-digit-delay", +1, 0x481, {0, 0}, "0"),
      Stepped("dtmf.first-digit-delay", -1, 0x481, {0xE8, 0x03}, "1000"),
      Chosen("dtmf.speed", '3', 0x480, {'3'}, "15"),
      Chosen("dtmf.first-digit-time", 500, 0x483, {0xF4, 0x01}, "500"),
      Chosen("dtmf.star-hash-digit-time", 1000, 0x485, {0xE8, 0x03}, "1000"),
      Typed("dtmf.d-code-assignment", "20", 0x487, {16}, "16"),
      Typed("dtmf.d-code-assignment", "[" + digitD + "]", 0x487, {X}, digitD),
      Stepped("dtmf.d-code-assignment", +1, 0x487, {1}, "1"),
      Typed("dtmf.d-code-assignment", "", 0x487, {X}, digitD),
      Ticked("dtmf.sidetone", false, 0x48E, {0xFF}, {0xDF}),
      Typed("dtmf.id-code", "", 0x490, {3, 0x00, 0xF0, X, X, X}, "000", {5, 0x21, 0x43, 0xF5, X, X}),
      Typed("dtmf.id-code", "12345678901", 0x490, {10, 0x21, 0x43, 0x65, 0x87, 0x09}, "1234567890"),
      Typed("dtmf.id-code", "*#a", 0x490, {3, 0xFE, 0xFA, X, X, X}, "*#A"),
      Typed("dtmf.id-code", "12x", 0x490, {3, 0xFE, 0xFA, X, X, X}, "*#A"),
      Chosen("dtmf.group-code", 14, 0x48A, {14}, "*"),
      Chosen("dtmf.transpond", '2', 0x48D, {'2'}, Text(10309503)),
      Ticked("dtmf.clear-to-transpond", true, 0x48E, {0xFE}, {0xFF}),
      Typed("dtmf.stun-code", "9D", 0x49D, {2, 0xD9, X, X, X, X}, "9D"),
      Typed("dtmf.stun-code", "", 0x49D, {X, X, X, X, X, X}, ""),
      Typed("dtmf.auto-reset-timer", "0", 0x488, {1, 0}, "1"),
      Stepped("dtmf.auto-reset-timer", -1, 0x488, {X, X}, off),
      Chosen("dtmf.led-individual-call", 0, 0x48E, {0xBF}, Text(10309508), {0xFF}),
      Chosen("dtmf.led-group-call", 0, 0x48E, {0x3F}, Text(10309508)),
      Stepped("dtmf.alert-tone-individual-call", +1, 0x48B, {X}, off, {8}),
      Stepped("dtmf.alert-tone-individual-call", +1, 0x48B, {1}, "1"),
      Typed("dtmf.alert-tone-group-call", "9", 0x48C, {8}, "8"),
      Typed("dtmf.alert-tone-group-call", off, 0x48C, {X}, off),
  };
  // The id code is a count byte, then two digits per byte with the first in the low nibble, so
  // "1234567890" gives 21 43 65 87 09 and an eleventh digit is dropped. "12x" leaves the earlier
  // "*#A" bytes untouched. In byte 0x48E, unticking the sidetone clears 0x20, ticking
  // clear-to-transpond sets 0x01, and choosing 0 for the two LED rows clears 0x40 and then 0x80.
  test::RunCases(model, cases);
}

TEST_F(DtmfTest, StunResponseNeedsAStunCode) {
  DtmfModel model;
  const auto code = FindRowByName(model, "dtmf.stun-code");
  ASSERT_TRUE(code);
  EXPECT_FALSE(test::EnabledAt(model, "dtmf.stun-code-response")) << "a new data set holds no stun code";
  ASSERT_TRUE(model.StoreText(code->tab, code->row, "1234"));
  EXPECT_TRUE(test::EnabledAt(model, "dtmf.stun-code-response"));
  ASSERT_TRUE(model.StoreText(code->tab, code->row, ""));
  EXPECT_FALSE(test::EnabledAt(model, "dtmf.stun-code-response"));
  // Clearing the code leaves its count byte at 0xFF, as in the empty stun-code case.
  EXPECT_EQ(Image()[dtmf::kStunCount], 0xFF);
}

TEST_F(DtmfTest, AutodialList) {
  DtmfModel model;
  // Fourth autodial entry; entries lie back to back, kAutodialSize bytes apart.
  const int entry4 = dtmf::kAutodial + 3 * dtmf::kAutodialSize;
  // Count 16, then sixteen digits two per byte with the first in the low nibble, so "0" and "1"
  // make 0x10.
  const Bytes full{16, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  // A seventeenth digit is dropped. A single digit fills its high nibble with F and leaves the
  // other bytes 0xFF. An empty text sets all nine bytes, count included, to 0xFF.
  const EditCase cases[] = {
      Typed("dtmf.autodial.4.number", "0123456789ABCD*#", entry4, full, "0123456789ABCD*#"),
      Typed("dtmf.autodial.4.number", "0123456789ABCD*#5", entry4, full, "0123456789ABCD*#"),
      Typed("dtmf.autodial.4.number", "5", entry4, {1, 0xF5, X, X, X, X, X, X, X}, "5"),
      Typed("dtmf.autodial.4.number", "", entry4, Bytes(9, X), ""),
  };
  test::RunCases(model, cases);
  // Delete clears the selected entries.
  RecordGrid& grid = model.Autodial();
  grid.StoreText(2, 1, "77");
  grid.StoreText(3, 1, "88");
  EXPECT_TRUE(grid.DeleteRows(2, 3));
  // After the delete, the 18 bytes starting 9 past the list start must all be 0xFF again.
  EXPECT_EQ(Bytes(Image() + dtmf::kAutodial + 9, Image() + dtmf::kAutodial + 27), Bytes(18, X));
}

TEST_F(DtmfTest, MessageLines) {
  EmbeddedMessageModel message;
  MessageWithPasswordModel withPassword;
  test::ExpectMachineNames(message, "embedded-message");
  test::ExpectMachineNames(withPassword, "message-with-password");
  test::ExpectLabelled(message);
  test::ExpectLabelled(withPassword);
  // Lines are 32 bytes: trailing blanks are dropped and the rest is padded with zeros.
  Bytes hello{'H', 'E', 'L', 'L', 'O'};
  hello.resize(32, 0);
  const std::string blanks(32, ' ');
  const std::string long33 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";
  // A line of blanks turns 32 'x' bytes into zeros and shows empty. A 33-character text keeps its
  // first 32. Leading and inner blanks stay. The last text is not stored, so its line keeps its
  // zeros.
  const EditCase cases[] = {
      Typed("embedded-message.line-1", "HELLO   ", message::kEmbedded, hello, "HELLO"),
      Typed("embedded-message.line-2", blanks, message::kEmbedded + 32, Bytes(32, 0), "", Bytes(32, 'x')),
      Typed("embedded-message.line-2", long33, message::kEmbedded + 32,
            Bytes(long33.begin(), long33.begin() + 32), long33.substr(0, 32)),
      Typed("message-with-password.line-1", "  two  words ", message::kWithPassword,
            [] {
              Bytes b{' ', ' ', 't', 'w', 'o', ' ', ' ', 'w', 'o', 'r', 'd', 's'};
              b.resize(32, 0);
              return b;
            }(),
            "  two  words"),
      Typed("message-with-password.line-2", "caf\xc3\xa9", message::kWithPassword + 32, Bytes(32, 0), "",
            Bytes(32, 0)),
  };
  // The first three cases belong to the embedded message and the last two to the message with
  // password, so this split depends on the array's order.
  test::RunCases(message, std::span(cases).first(3));
  test::RunCases(withPassword, std::span(cases).last(2));
  // A stored line with bytes that are no text shows empty and stays.
  std::fill_n(Image() + message::kEmbedded, 32, std::uint8_t{0xFF});
  EXPECT_EQ(test::ShownAt(message, "embedded-message.line-1"), "");
  EXPECT_EQ(Image()[message::kEmbedded], 0xFF);
}

TEST_F(DtmfTest, MessageButtonsAreDisabledWhileOneRuns) {
  MessageWithPasswordModel model;
  const auto write = FindRowByName(model, "message-with-password.write");
  const auto close = FindRowByName(model, "message-with-password.close");
  ASSERT_TRUE(write && close);
  bool closeEnabledDuringWrite = true;
  bool pressedAgain = true;
  // The write callback runs inside Press, so it observes the model mid-write: whether Close is
  // enabled and whether a nested Press is accepted.
  model.Buttons().write = [&] {
    closeEnabledDuringWrite = model.Enabled(close->tab, close->row);
    pressedAgain = model.Press(write->tab, write->row);
    Image()[0x7F0] = 2;
    return true;
  };
  EXPECT_TRUE(model.Press(write->tab, write->row));
  EXPECT_FALSE(closeEnabledDuringWrite);
  EXPECT_FALSE(pressedAgain) << "a second press while the write runs does nothing";
  // Close is usable again once Press has returned.
  EXPECT_TRUE(model.Enabled(close->tab, close->row));
}

}  // namespace
}  // namespace zrp
