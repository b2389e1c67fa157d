/*
 * Checks the conversions between typed text and the radio's stored fields. It covers frequencies
 * as four digit-pair bytes, tone and digital-code signal words, packed digit strings, and the
 * clamping and spinning of numeric entries. The decimal separator and the frequency range are
 * shared settings that tests change. The fixture puts back '.' and 136–174 MHz VHF after each
 * test, so one test's ',' or UHF range never alters what later tests parse or print.
 */
#include "core/convert.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/language.h"

namespace zrp {
namespace {

using Bytes4 = std::array<std::uint8_t, 4>;

// Restores the decimal separator and the band after each test.
class ConvertTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDecimalSeparator('.');
    SetFrequencyRange(136.0, 174.0, false);
  }
};

// Each row gives the input text and band, then the step code EncodeFrequency returns, the bytes it
// writes and the text FormatFrequency gives back.
struct EncodeCase {
  const char* text;
  bool uhf;
  int step;          // expected step code or -1
  Bytes4 bytes;      // expected field, offset order
  const char* shown; // FormatFrequency of the result
};

TEST_F(ConvertTest, EncodeFrequencyFollowsTheRasterOfTheBand) {
  // Example: 155.0075 gives the digits 15500750, stored pair by pair from the end, giving 0x50,
  // 0x07, 0x50, 0x15, with step '1'. Off-raster values are lowered: on UHF, 450.0070 becomes
  // 450.005 with step '2'.
  const EncodeCase cases[] = {
      {"136", false, '3', {0x00, 0x00, 0x60, 0x13}, "136.00000"},
      // 155.05 MHz: digits 15505000, byte 3 holds the first two digits.
      {"155.05", false, '3', {0x00, 0x50, 0x50, 0x15}, "155.05000"},
      {"155.0075", false, '1', {0x50, 0x07, 0x50, 0x15}, "155.00750"},
      {"155.0125", false, '3', {0x50, 0x12, 0x50, 0x15}, "155.01250"},
      {"173.9975", false, '1', {0x50, 0x97, 0x39, 0x17}, "173.99750"},
      {"155.001", false, '3', {0x00, 0x00, 0x50, 0x15}, "155.00000"},  // lowered onto the raster
      {"450.0030", true, '3', {0x00, 0x00, 0x00, 0x45}, "450.00000"},
      {"450.0070", true, '2', {0x00, 0x05, 0x00, 0x45}, "450.00500"},
      {"470.003", true, '3', {0x00, 0x00, 0x00, 0x47}, "470.00000"},
      {"450.0025", true, '3', {0x00, 0x00, 0x00, 0x45}, "450.00000"},  // no 2.5 kHz on UHF
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The field is prefilled with 0xFF so that any byte the encoder fails to write shows as a
    // mismatch.
    Bytes4 field{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(EncodeFrequency(c.text, c.uhf, field.data()), c.step);
    EXPECT_EQ(field, c.bytes);
    EXPECT_EQ(FormatFrequency(field.data()), c.shown);
  }
}

TEST_F(ConvertTest, EncodeFrequencyRefusesWhatCannotBeStored) {
  // Empty, zero, non-numeric, negative and oversized texts all return -1 and leave the field
  // untouched.
  for (const char* text : {"", "0", "0.000", "abc", "-5", "1000", "12345"}) {
    SCOPED_TRACE(text);
    Bytes4 field{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(EncodeFrequency(text, false, field.data()), -1);
    EXPECT_EQ(field, (Bytes4{0xFF, 0xFF, 0xFF, 0xFF}));
  }
}

TEST_F(ConvertTest, FrequenciesUseTheLocaleSeparator) {
  SetDecimalSeparator(',');
  Bytes4 field{};
  EXPECT_EQ(EncodeFrequency("155,0125", false, field.data()), '3');
  EXPECT_EQ(FormatFrequency(field.data()), "155,01250");
  // A field of all 0xFF formats as empty text.
  EXPECT_EQ(FormatFrequency(Bytes4{0xFF, 0xFF, 0xFF, 0xFF}.data()), "");
}

TEST_F(ConvertTest, RangeCheckRewritesTheText) {
  struct Case {
    bool uhf;
    double low, high;
    const char* in;
    const char* out;
    bool ok;
  };
  // Text comes back with six decimals. 30 and 300 move to the VHF bounds, and 600 and 200 move to
  // the UHF bounds. 200 on VHF and 449.99 keep their value. All of these return false; empty text
  // passes.
  const Case cases[] = {
      {false, 136, 174, "", "", true},
      {false, 136, 174, "30", "136.000000", false},
      {false, 136, 174, "300", "174.000000", false},
      {false, 136, 174, "200", "200.000000", false},
      {false, 136, 174, "155.05", "155.050000", true},
      {false, 136, 174, "174", "174.000000", true},
      {true, 400, 470, "600", "470.000000", false},
      {true, 400, 470, "200", "400.000000", false},
      {true, 450, 520, "449.99", "449.990000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    SetFrequencyRange(c.low, c.high, c.uhf);
    std::string text = c.in;
    EXPECT_EQ(CheckFrequencyRange(text), c.ok);
    EXPECT_EQ(text, c.out);
  }
}

TEST_F(ConvertTest, SignalWordsFormatAndEncode) {
  struct Case {
    std::uint16_t word;
    const char* text;
  };
  // Tones are tenths stored in decimal: 0x0375 is 885, so 88.5. Codes carry 0x2000 and hold the
  // octal digits in the low bits: 0x013 is 19, octal 023, and 0x1EC is 492, octal 754. Adding
  // 0x8000 turns N into I.
  const Case cases[] = {
      {0x0375, "88.5"}, {670, "67.0"}, {2541, "254.1"},
      {0x2813, "D023N"}, {0xA813, "D023I"}, {0x29EC, "D754N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatSignal(c.word), c.text);
    EXPECT_EQ(EncodeSignal(c.text), c.word);
  }
  // Bit 11 is written on every encode but ignored when decoding.
  EXPECT_EQ(FormatSignal(0x2013), "D023N");
  // kSignalOff formats as the language's off text. That text encodes back to kSignalOff, and so
  // does empty text.
  EXPECT_EQ(FormatSignal(kSignalOff), Text(10300001));
  EXPECT_EQ(EncodeSignal(Text(10300001)), kSignalOff);
  EXPECT_EQ(EncodeSignal(""), kSignalOff);
}

TEST_F(ConvertTest, SignalTextsAreNormalised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Tones are held to 67.0–254.1 and cut to one decimal, short codes are padded, and a lower-case
  // i still gives N.
  const Case cases[] = {
      {"D8A9X", "D777N"}, {"D023I", "D023I"}, {"D02", "D020N"}, {"d754i", "D754N"},
      {"300", "254.1"},   {"60", "67.0"},     {"88.57", "88.5"}, {"", ""},
      {"44444444444444444444", "254.1"},  // far beyond any tone, and beyond a long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NormaliseSignalText(c.in), c.out);
  }
  EXPECT_EQ(EncodeSignal("300"), 2541);
}

TEST_F(ConvertTest, SignalListHasTonesThenNormalThenInvertedCodes) {
  EXPECT_EQ(SignalListText(0), Text(10300001));
  EXPECT_EQ(SignalListText(1), "67.0");
  EXPECT_EQ(SignalListText(39), "250.3");
  EXPECT_EQ(SignalListText(40), "D023N");
  EXPECT_EQ(SignalListText(122), "D754N");
  EXPECT_EQ(SignalListText(123), "D023I");
  EXPECT_EQ(SignalListText(205), "D754I");
  EXPECT_EQ(SignalListIndex(0x2813), 40);
  EXPECT_EQ(SignalListIndex(671), -1);  // a valid tone that is not listed
  SetDecimalSeparator(',');
  EXPECT_EQ(SignalListText(9), "88,5");
}

TEST_F(ConvertTest, DigitsPackLowNibbleFirst) {
  struct Case {
    const char* text;
    int bytes;
    DigitAlphabet alphabet;
    std::vector<std::uint8_t> packed;
    int count;
  };
  // Digits go in low nibble first, with unused nibbles left at 0xF: "123" gives 0x21, 0xF3. count
  // separates a '#' (the F in 0xFE) from that filler. Text beyond two digits per byte is cut off.
  const Case cases[] = {
      {"12*#", 2, DigitAlphabet::Dtmf, {0x21, 0xFE}, 4},
      {"123", 2, DigitAlphabet::Dtmf, {0x21, 0xF3}, 3},
      {"", 2, DigitAlphabet::Dtmf, {0xFF, 0xFF}, 0},
      {"59584", 4, DigitAlphabet::Hex, {0x95, 0x85, 0xF4, 0xFF}, 5},
      {"ABCDEF", 3, DigitAlphabet::Hex, {0xBA, 0xDC, 0xFE}, 6},
      {"123456", 2, DigitAlphabet::Dtmf, {0x21, 0x43}, 4},  // at most two digits a byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PackedDigits p = PackDigits(c.text, c.bytes, c.alphabet);
    EXPECT_EQ(p.bytes, c.packed);
    EXPECT_EQ(p.count, c.count);
    EXPECT_EQ(UnpackDigits(p.bytes.data(), c.bytes, p.count, c.alphabet),
              std::string(c.text).substr(0, static_cast<std::size_t>(c.count)));
  }
  // A count larger than the buffer never reads past it.
  const std::uint8_t two[2] = {0x21, 0x43};
  EXPECT_EQ(UnpackDigits(two, 2, 200, DigitAlphabet::Dtmf), "1234");
}

TEST_F(ConvertTest, ClampingLowersToTheStep) {
  struct IntCase {
    const char* in;
    long max, min, step;
    long value;
    const char* out;
  };
  // Values are lowered to a multiple of the step, and the text is rewritten to match. "20" with
  // step 15 gives 15; "44" with step 10 gives 40. "2000" takes the max, while "5" and unreadable
  // "x" take the min.
  const IntCase ints[] = {
      {"20", 1200, 15, 15, 15, "15"},   {"2000", 1200, 15, 15, 1200, "1200"},
      {"5", 1200, 15, 15, 15, "15"},    {"44", 100, 0, 10, 40, "40"},
      {"x", 10, 1, 1, 1, "1"},          {"7", 10, 1, 1, 7, "7"},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.in);
    std::string t = c.in;
    EXPECT_EQ(ClampInteger(t, c.max, c.min, c.step), c.value);
    EXPECT_EQ(t, c.out);
  }
  std::string unchanged = "77";
  ClampInteger(unchanged, 1, 5, 1);  // min above max: left alone
  EXPECT_EQ(unchanged, "77");

  std::string d = "7.57";
  // 7.57 lowered to the 0.05 step gives 7.55.
  EXPECT_DOUBLE_EQ(ClampDecimal(d, 10.0, 0.0, 0.05), 7.55);
  EXPECT_EQ(d, "7.55");
  d = "0.3";  // floating-point error must not lower 0.3 to 0.2
  EXPECT_DOUBLE_EQ(ClampDecimal(d, 1.0, 0.0, 0.1), 0.3);
  EXPECT_EQ(d, "0.3");
  d = "99";
  ClampDecimal(d, 6.0, 0.5, 0.5);
  // "99" above the max of 6.0 is rewritten as "6.0".
  EXPECT_EQ(d, "6.0");
}

TEST_F(ConvertTest, SpinningWrapsAround) {
  // Stepping past the max wraps to the min, and stepping below the min wraps to the max.
  EXPECT_EQ(SpinValue(1200, 1200, 15, 15, +1), 15);
  EXPECT_EQ(SpinValue(15, 1200, 15, 15, -1), 1200);
  EXPECT_EQ(SpinValue(30, 1200, 15, 15, +1), 45);
  // An off value (0xFFFF) passes between max and min.
  const std::vector<long> off{0xFFFF};
  // A listed extra value, here 0xFFFF, sits between max and min in the cycle, so going up from 10
  // reaches it before 1.
  EXPECT_EQ(SpinValueWithList(10, 10, 1, 1, +1, off), 0xFFFF);
  EXPECT_EQ(SpinValueWithList(0xFFFF, 10, 1, 1, +1, off), 1);
  EXPECT_EQ(SpinValueWithList(1, 10, 1, 1, -1, off), 0xFFFF);
  EXPECT_EQ(SpinValueWithList(0xFFFF, 10, 1, 1, -1, off), 10);
  // Nibble steps move one hexadecimal digit.
  EXPECT_EQ(SpinNibble(0x0120, 0xFFFF, 0, 0x00F0, +1), 0x0130);
  // A change in the masked digit works like this: 0x0120 down in 0x0F00 gives 0x0020. Below the
  // min of 0x0100, the value wraps to the max of 0x0FFF.
  EXPECT_EQ(SpinNibble(0x0120, 0xFFFF, 0, 0x0F00, -1), 0x0020);
  EXPECT_EQ(SpinNibble(0x0100, 0x0FFF, 0x0100, 0x0F00, -1), 0x0FFF);
  // CycleIndex steps by one through count entries and wraps. With a single entry it stays at 0.
  EXPECT_EQ(CycleIndex(0, 1, false), 0);
  EXPECT_EQ(CycleIndex(1, 2, false), 0);
  EXPECT_EQ(CycleIndex(0, 5, true), 4);
  EXPECT_EQ(CycleIndex(4, 5, false), 0);
}

}  // namespace
}  // namespace zrp
