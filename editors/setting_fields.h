// Fields of the transceiver-wide settings that the plain number, list and
// bit fields cannot describe: numbers whose range follows another setting
// or that are shown with an offset, tone volumes with their two named
// values, packed DTMF digit strings with a count byte, and fixed-length
// character strings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editors/fields.h"

namespace zrp {

// A number whose limits may depend on other stored settings (read each time
// they are needed) and that is shown as stored + offset. An off value shows
// its text; empty text or the off text stores it. Typed numbers are clamped
// to the current range (shown units) and lowered to the step; when the
// range is empty (another setting leaves no room) typed numbers are refused.
struct RangeSpec {
  int address;
  int width = 1;
  std::function<long()> min;  // stored units
  std::function<long()> max;
  long step = 1;
  std::optional<long> off{};
  int offTextId = 10300003;
  long offset = 0;  // shown = stored + offset
};

class RangeField : public Field {
 public:
  explicit RangeField(RangeSpec spec) : s_(std::move(spec)) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  bool Step(int direction) override;
  long Stored() const;

 private:
  void Put(long value) const;
  RangeSpec s_;
};

// A number with fixed limits, for RangeSpec.
inline std::function<long()> Fixed(long value) {
  return [value] { return value; };
}

// A tone volume: 1..31, 0 = off (text 10300003), 255 = follows the volume
// control (text 10306546). Typed text whose first character is that of one
// of the two texts stores its value; any other text is read as a number
// clamped to 1..31; empty or non-numeric text stores off. Steps run
// through off, 1..31 and 255, wrapping.
class ToneVolumeField : public Field {
 public:
  explicit ToneVolumeField(int address) : address_(address) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  bool Step(int direction) override;

 private:
  int address_;
};

// DTMF characters (0-9, A-D, * and #) packed two a byte into `bytes` bytes,
// the first character in the low nibble, with a count byte. A count outside
// 1..2 × bytes shows empty. Lower-case a-d are taken as capitals; text with
// any other character is refused; a longer text is cut at the maximum.
// Empty text stores `none` in the count and 0xFF in every digit byte.
class DigitStringField : public Field {
 public:
  DigitStringField(int countAddress, int digitsAddress, int bytes = 8, std::uint8_t none = 0xFF)
      : count_(countAddress), digits_(digitsAddress), bytes_(bytes), none_(none) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;

 private:
  int count_;
  int digits_;
  int bytes_;
  std::uint8_t none_;
};

// Up to `length` printable characters, one a byte, 0xFF behind the last;
// a first byte of 0xFF means none. Text with other characters is refused.
class CharStringField : public Field {
 public:
  CharStringField(int address, int length) : address_(address), length_(length) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;

 private:
  int address_;
  int length_;
};

// A one-byte list value whose offered entries depend on the model or other
// settings. A stored value that is listed but not offered still shows (it
// is listed among the entries) and stays until another is chosen.
class FilteredListField : public Field {
 public:
  FilteredListField(int address, ValueList all, std::function<bool(int value)> offered)
      : address_(address), all_(std::move(all)), offered_(std::move(offered)) {}
  std::optional<int> Value() const override;
  ValueList Entries() const override;
  bool StoreValue(int value) override;

 private:
  int address_;
  ValueList all_;
  std::function<bool(int)> offered_;
};

// A number with an off value that is also offered as a list: the off text
// first, then every number of the range. Typed text works as for a number.
class NumberChoiceField : public NumberField {
 public:
  using NumberField::NumberField;
  std::optional<int> Value() const override;
  ValueList Entries() const override;
  bool StoreValue(int value) override;
};

// Seconds with one decimal for a list of millisecond values.
ValueList MillisecondsAsSeconds(std::initializer_list<int> milliseconds);
// The 32 encode codes (texts 10306508..10306539 for 0..31) after "none".
ValueList EncodeCodeList(int noneTextId);

}  // namespace zrp
