// Fields of signalling digits: a single tone digit shown in hexadecimal
// with an off value, a 5-tone frame stored one digit a byte, and a DTMF
// digit string packed two digits a byte with its digit count.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"
#include "editors/fields.h"

namespace zrp {

// One tone digit 0..max shown "%X"; `off` shows the off text. Typing: empty
// text or the off text stores off; otherwise the first character is read
// as a hexadecimal digit and clamped to the range; a first character that
// is no digit but starts the off text stores off too. Anything else is
// refused. Spin steps wrap through the off value.
class ToneDigitField : public Field {
 public:
  ToneDigitField(Address address, int max, int offTextId, std::uint8_t off = 0xFF)
      : address_(address), max_(max), offTextId_(offTextId), off_(off) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  bool Step(int direction) override;

 private:
  Address address_;
  int max_;
  int offTextId_;
  std::uint8_t off_;
};

// Tone digits 0-9 and A-E, one a byte, 0xFF after the last; shown with
// values 10..15 as 'A'..'F'. A frame holding any other byte shows empty.
// Typed text: at most `digits` tone digits; empty text stores no digit.
class FrameField : public Field {
 public:
  FrameField(Address address, int digits = 8) : address_(address), digits_(digits) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  // True when the frame holds a digit (its first byte is not 0xFF).
  static bool HoldsDigit(int address) { return address >= 0 && Image()[address] != 0xFF; }

 private:
  Address address_;
  int digits_;
};

// DTMF characters (0-9, A-D, * and #) packed two a byte, first character in
// the low nibble, with a count byte; `none` as count means no digits. An
// empty text stores `emptyText` when given (a string that must never be
// empty), else no digits. Longer text keeps its first `maxDigits`
// characters; a character outside the alphabet refuses the text.
struct PackedDigitsSpec {
  Address count;
  Address digits;
  int bytes = 5;
  int maxDigits = 10;
  std::uint8_t none = 0xFF;
  std::string emptyText;  // "" : empty stores none
};

class PackedDigitsField : public Field {
 public:
  explicit PackedDigitsField(PackedDigitsSpec spec) : s_(std::move(spec)) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  bool Empty() const { return Image()[s_.count.At()] == s_.none; }

 private:
  PackedDigitsSpec s_;
};

}  // namespace zrp
