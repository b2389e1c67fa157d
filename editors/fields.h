// The values an editor row shows and edits, as descriptions of where they
// live in the data set and how they are encoded. Every field reads the data
// set each time it is asked: nothing is cached across a change.
//
// Conventions shared by all of them: a stored value outside the field's
// range or list shows empty and stays stored until the user enters a value;
// a typed number is clamped to the range and lowered to a multiple of the
// step; spin buttons wrap from maximum to minimum and back, passing through
// the off value where the field has one; on/off check boxes are ticked when
// their bit is clear.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editors/editor_model.h"

namespace zrp {

// Where a field lives in the image: a fixed address, or an offset inside
// the record an editor has selected (offset + stride × *index), so that one
// description serves every entry of a list of records.
class Address {
 public:
  constexpr Address(int address) : offset_(address) {}  // a plain address converts
  constexpr Address(int offset, const int* index, int stride) : offset_(offset), index_(index), stride_(stride) {}
  int At() const { return offset_ + (index_ ? stride_ * *index_ : 0); }
  // The same offset inside the record selected by `index`.
  constexpr Address Within(const int* index, int stride) const { return {offset_, index, stride}; }
  // The address `n` bytes further on (in the same record).
  constexpr Address operator+(int n) const { return {offset_ + n, index_, stride_}; }

 private:
  int offset_;
  const int* index_ = nullptr;
  int stride_ = 0;
};

class Field {
 public:
  virtual ~Field() = default;
  virtual std::string Text() const { return {}; }
  virtual std::optional<int> Value() const { return std::nullopt; }
  virtual ValueList Entries() const { return {}; }
  virtual EditLimits Limits() const { return {}; }
  virtual bool StoreText(std::string_view) { return false; }
  virtual bool StoreValue(int) { return false; }
  virtual bool Step(int) { return false; }
};

// A little-endian number of 1 or 2 bytes at an image address. With a
// divisor the number is shown and typed as a decimal (milliseconds as
// seconds, tenths of a hertz as hertz): the typed value is clamped, lowered
// to a multiple of the step and stored rounded to the nearest unit.
struct NumberSpec {
  Address address;
  int width = 1;  // bytes
  long min = 0;
  long max = 255;
  long step = 1;
  std::optional<long> off{};  // stored value meaning off (shown as offTextId)
  int offTextId = 10300003;
  long scale = 1;           // shown = stored × scale / divisor
  long divisor = 1;         // e.g. 1000: milliseconds shown as seconds
  int decimals = 0;         // decimals shown and accepted (with a divisor)
  bool zeroIsOff = false;   // a typed value that reads as 0 stores off
};

// A number without an off value, and a time in milliseconds shown and typed
// in seconds.
inline NumberSpec Numbers(int address, int width, long min, long max, long step = 1) {
  return {address, width, min, max, step, std::nullopt, 10300003, 1, 1, 0, false};
}
inline NumberSpec Milliseconds(int address, long min, long max, long step, int decimals) {
  NumberSpec s = Numbers(address, 2, min, max, step);
  s.divisor = 1000;
  s.decimals = decimals;
  return s;
}

class NumberField : public Field {
 public:
  explicit NumberField(NumberSpec spec) : s_(spec) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;
  bool Step(int direction) override;
  long Stored() const;
  void Put(long value) const;
  const NumberSpec& Spec() const { return s_; }

 private:
  bool Decimal() const;
  double Shown(long stored) const;

  NumberSpec s_;
};

// A stored value chosen from a list. With a mask the value is the bits
// under the mask (shifted down); the other bits stay as they are.
class ListField : public Field {
 public:
  ListField(Address address, int width, ValueList entries, unsigned mask = 0)
      : address_(address), width_(width), entries_(std::move(entries)), mask_(mask) {}
  // Offers only the entries whose value passes `filter` (a list that
  // depends on another setting); a stored value not offered shows empty.
  ListField& OfferedWhen(std::function<bool(int value)> filter) {
    offered_ = std::move(filter);
    return *this;
  }
  std::optional<int> Value() const override;
  ValueList Entries() const override;
  bool StoreValue(int value) override;
  bool Step(int direction) override;

 private:
  long Raw() const;
  Address address_;
  int width_;
  ValueList entries_;
  unsigned mask_;
  std::function<bool(int)> offered_;
};

// One bit (or group of bits under a mask) shown as a check box. With
// activeLow the box is ticked when the bits are clear.
class BitField : public Field {
 public:
  BitField(Address address, unsigned mask, bool activeLow = true) : address_(address), mask_(mask), activeLow_(activeLow) {}
  std::optional<int> Value() const override;
  bool StoreValue(int checked) override;

 private:
  Address address_;
  unsigned mask_;
  bool activeLow_;
};

// A byte holding one value for on and another for off, shown as a check
// box; any other stored value shows unticked and stays until changed.
class OnOffByteField : public Field {
 public:
  OnOffByteField(Address address, std::uint8_t on, std::uint8_t off) : address_(address), on_(on), off_(off) {}
  std::optional<int> Value() const override;
  bool StoreValue(int checked) override;

 private:
  Address address_;
  std::uint8_t on_;
  std::uint8_t off_;
};

// Anything else: the editor supplies the functions.
struct CustomField : Field {
  std::function<std::string()> text;
  std::function<std::optional<int>()> value;
  std::function<ValueList()> entries;
  std::function<EditLimits()> limits;
  std::function<bool(std::string_view)> storeText;
  std::function<bool(int)> storeValue;
  std::function<bool(int)> step;

  std::string Text() const override { return text ? text() : std::string(); }
  std::optional<int> Value() const override { return value ? value() : std::nullopt; }
  ValueList Entries() const override { return entries ? entries() : ValueList{}; }
  EditLimits Limits() const override { return limits ? limits() : EditLimits{}; }
  bool StoreText(std::string_view t) override { return storeText && storeText(t); }
  bool StoreValue(int v) override { return storeValue && storeValue(v); }
  bool Step(int d) override { return step && step(d); }
};

}  // namespace zrp
