/*
 * Provides editor fields for signalling digits stored in the global image: a single tone digit, a
 * 5-tone frame, and a packed DTMF string. Each field reads its bytes fresh on every Text call.
 * StoreText returns true only when a stored byte actually changed, and refused input leaves every
 * byte as it was. Input is first trimmed of spaces, and hex letters are accepted in either case.
 */
#include "editors/digit_fields.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/convert.h"
#include "core/language.h"

namespace zrp {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns the digit's value 0..15, or -1 for a character that is not a hexadecimal digit.
int HexValue(char c) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < 16; ++i)
    if (kHexDigits[i] == upper) return i;
  return -1;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Only spaces are trimmed here, not tabs or line breaks.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// ---- Tone digit ------------------------------------------------------------------

std::string ToneDigitField::Text() const {
  const int v = Image()[address_.At()];
  if (v == off_) return zrp::Text(offTextId_);
  // A stored value above the range that is not the off value shows as empty.
  if (v > max_) return {};
  return std::string(1, kHexDigits[v]);
}

EditLimits ToneDigitField::Limits() const {
  EditLimits l;
  l.accepted = "0123456789ABCDEFabcdef";
  const std::string offText = zrp::Text(offTextId_);
  // The characters of the off text are added to the accepted set so it can be typed.
  for (char c : offText)
    if (l.accepted.find(c) == std::string::npos) l.accepted.push_back(c);
  // The length limit is long enough for the off text, and at least one character for a single
  // digit.
  l.maxLength = std::max<int>(1, static_cast<int>(offText.size()));
  return l;
}

bool ToneDigitField::StoreText(std::string_view typed) {
  const std::string_view text = Trimmed(typed);
  const std::string offText = zrp::Text(offTextId_);
  std::uint8_t& byte = Image()[address_.At()];
  const std::uint8_t before = byte;
  if (text.empty() || SameIgnoringCase(text, offText)) {
    byte = off_;
  } else if (const int digit = HexValue(text[0]); digit >= 0) {
    // Only the first character counts. Example: with max 9, typing "C" reads as 12 and is stored
    // as 9.
    byte = static_cast<std::uint8_t>(std::min(digit, max_));
  } else if (!offText.empty() && std::tolower(static_cast<unsigned char>(text[0])) ==
                                     std::tolower(static_cast<unsigned char>(offText[0]))) {
    byte = off_;
  } else {
    return false;
  }
  return byte != before;
}

bool ToneDigitField::Step(int direction) {
  std::uint8_t& byte = Image()[address_.At()];
  const std::uint8_t before = byte;
  long from = byte;
  // An out-of-range stored value is first moved to the near end of the range, max when stepping up
  // and 0 when stepping down, so the step starts from a valid value.
  if (from != off_ && from > max_) from = direction > 0 ? max_ : 0;
  byte = static_cast<std::uint8_t>(SpinValueWithList(from, max_, 0, 1, direction, {off_}));
  return byte != before;
}

// ---- Frame -------------------------------------------------------------------------

std::string FrameField::Text() const {
  const std::uint8_t* p = Image() + address_.At();
  std::string text;
  // Reading stops at the first 0xFF byte or after digits_ bytes, whichever comes first.
  for (int i = 0; i < digits_ && p[i] != 0xFF; ++i) {
    if (p[i] > 15) return {};
    text.push_back(kHexDigits[p[i]]);
  }
  return text;
}

// F is not accepted: byte value 15 can be shown but is refused when typed.
EditLimits FrameField::Limits() const { return {digits_, "0123456789ABCDE", true}; }

bool FrameField::StoreText(std::string_view typed) {
  // Text longer than the frame is cut to digits_ characters before it is checked.
  const std::string_view text = Trimmed(typed).substr(0, static_cast<std::size_t>(digits_));
  // Unused places stay 0xFF. Example: with 8 digits, "12A" is stored as 01 02 0A followed by five
  // 0xFF bytes.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(digits_), 0xFF);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0 || digit > 14) return false;  // not a tone digit: nothing is stored
    bytes[i] = static_cast<std::uint8_t>(digit);
  }
  std::uint8_t* p = Image() + address_.At();
  // Compared before copying, so the result reports a real change.
  const bool changed = !std::equal(bytes.begin(), bytes.end(), p);
  std::copy(bytes.begin(), bytes.end(), p);
  return changed;
}

// ---- Packed DTMF digits ------------------------------------------------------------

std::string PackedDigitsField::Text() const {
  const int count = Image()[s_.count.At()];
  // A count equal to `none`, or one outside 1..maxDigits, shows as empty.
  if (count == s_.none || count < 1 || count > s_.maxDigits) return {};
  return UnpackDigits(Image() + s_.digits.At(), s_.bytes, count, DigitAlphabet::Dtmf);
}

EditLimits PackedDigitsField::Limits() const { return {s_.maxDigits, "0123456789ABCD*#", true}; }

bool PackedDigitsField::StoreText(std::string_view typed) {
  std::string text(Trimmed(typed).substr(0, static_cast<std::size_t>(s_.maxDigits)));
  // Upper-cased first, so a typed "a" is accepted as the DTMF digit A.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.empty()) text = s_.emptyText;
  // Every character is checked before anything is written, so a refused text changes no byte.
  for (char c : text)
    if (DigitValue(c, DigitAlphabet::Dtmf) < 0) return false;  // not a DTMF character
  std::vector<std::uint8_t> digits(static_cast<std::size_t>(s_.bytes));
  const int count = PackDigitsInto(text, digits.data(), s_.bytes, DigitAlphabet::Dtmf);
  // A count of zero is stored as the `none` byte, not as 0.
  const std::uint8_t countByte = count == 0 ? s_.none : static_cast<std::uint8_t>(count);
  std::uint8_t* countAt = Image() + s_.count.At();
  std::uint8_t* digitsAt = Image() + s_.digits.At();
  const bool changed = *countAt != countByte || !std::equal(digits.begin(), digits.end(), digitsAt);
  *countAt = countByte;
  std::copy(digits.begin(), digits.end(), digitsAt);
  return changed;
}

}  // namespace zrp
