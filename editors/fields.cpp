/*
 * Implements how each field kind reads and writes its bytes in the image, resolving its Address
 * again on every call so a field follows whichever record is selected at that moment. NumberField
 * converts between the stored integer and the shown text using scale, divisor and an optional off
 * value. ListField maps a stored value, or the bits under a mask, to an entry of its offered list.
 * BitField and OnOffByteField back check boxes. Every store reads the bytes before and after
 * writing and reports whether they changed.
 */
#include "editors/fields.h"

#include <algorithm>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"

namespace zrp {

namespace {

// A width of 2 reads a 16-bit word through GetU16, and any other width reads one unsigned byte, so
// 1-byte values are always 0..255.
long Read(int address, int width) {
  const std::uint8_t* p = Image() + address;
  return width == 2 ? GetU16(p) : p[0];
}

// Any width other than 2 keeps only the low byte of `value`, so a 1-byte field given 300 stores
// 44.
void Write(int address, int width, long value) {
  std::uint8_t* p = Image() + address;
  if (width == 2) PutU16(p, static_cast<std::uint16_t>(value));
  else p[0] = static_cast<std::uint8_t>(value);
}

bool InRange(long v, long min, long max) { return v >= min && v <= max; }

}  // namespace

// ---- Numbers --------------------------------------------------------------

long NumberField::Stored() const { return Read(s_.address.At(), s_.width); }
void NumberField::Put(long value) const { Write(s_.address.At(), s_.width, value); }

bool NumberField::Decimal() const { return s_.divisor > 1 || s_.decimals > 0; }

// With divisor 1000 and scale 1, a stored 1500 shows as 1.5.
double NumberField::Shown(long stored) const {
  return static_cast<double>(stored) * static_cast<double>(s_.scale) / static_cast<double>(s_.divisor);
}

std::string NumberField::Text() const {
  const long v = Stored();
  // The off check comes before the range check, so an off value outside the range, such as 0xFFFF
  // with max 300, still shows its text.
  if (s_.off && v == *s_.off) return zrp::Text(s_.offTextId);
  if (v < s_.min || v > s_.max) return {};
  if (Decimal()) return FormatDecimal(Shown(v), s_.decimals);
  // Without decimals the text is the stored value times the scale, so a stored 25 with scale 10
  // shows "250".
  return std::to_string(v * s_.scale);
}

EditLimits NumberField::Limits() const {
  EditLimits l;
  l.accepted = "0123456789";
  if (Decimal()) {
    l.accepted += ".,";
    l.oneDecimalPoint = true;
    // The field is sized to the text of the formatted maximum, in shown units.
    l.maxLength = static_cast<int>(FormatDecimal(Shown(s_.max), s_.decimals).size());
  } else {
    // With max 255 and scale 10 the widest text is "2550", so the limit is 4 characters.
    l.maxLength = static_cast<int>(std::to_string(s_.max * s_.scale).size());
  }
  if (s_.off) {
    // The off text must fit and stay editable in the field that shows it.
    const std::string offText = zrp::Text(s_.offTextId);
    // Every character of the off text is added to the accepted set, so the user can type the off
    // text back.
    for (char c : offText)
      if (l.accepted.find(c) == std::string::npos) l.accepted.push_back(c);
    l.maxLength = std::max(l.maxLength, static_cast<int>(offText.size()));
  }
  return l;
}

bool NumberField::StoreText(std::string_view text) {
  const long before = Stored();
  std::string t(text);
  // Text that is empty or holds only spaces counts as blank.
  const bool blank = t.find_first_not_of(' ') == std::string::npos;
  // Empty text, or the off text itself, stores the off value.
  if (s_.off && (blank || t == zrp::Text(s_.offTextId))) {
    Put(*s_.off);
    return Stored() != before;
  }
  // With zeroIsOff, any typed text that parses to zero, such as "0" or "0.0", stores the off value
  // instead of being clamped to the minimum.
  if (s_.off && s_.zeroIsOff && !blank && ParseDecimal(t) == 0.0) {
    Put(*s_.off);
    return Stored() != before;
  }
  if (Decimal()) {
    // Without an off value, blank or unparsable text is rejected and the stored value stays as it
    // was.
    if (blank || !ParseDecimal(t)) return false;
    const double shown = ClampDecimal(t, Shown(s_.max), Shown(s_.min), Shown(s_.step));
    // The clamped shown value is converted back to stored units, and adding 0.5 before truncating
    // rounds it to the nearest unit. For example, "1.25" with divisor 1000 stores 1250.
    Put(static_cast<long>(shown * static_cast<double>(s_.divisor) / static_cast<double>(s_.scale) + 0.5));
    return Stored() != before;
  }
  if (blank || !ParseInteger(t)) return false;
  const long shown = ClampInteger(t, s_.max * s_.scale, s_.min * s_.scale, s_.step * s_.scale);
  // Clamping happens in shown units, and integer division then drops any remainder below the
  // scale.
  Put(shown / s_.scale);
  return Stored() != before;
}

bool NumberField::Step(int direction) {
  const long before = Stored();
  std::vector<long> extra;
  if (s_.off) extra.push_back(*s_.off);
  // When the stored value is the off value, stepping starts from it, so the spin moves on from off
  // through the extra list entry.
  long from = before;
  // A value outside the range steps in from the nearer end.
  if (!(s_.off && from == *s_.off) && !InRange(from, s_.min, s_.max)) from = direction > 0 ? s_.max : s_.min;
  Put(SpinValueWithList(from, s_.max, s_.min, s_.step, direction, extra));
  return Stored() != before;
}

// ---- Lists ----------------------------------------------------------------

namespace {

// Returns how far the lowest set bit is shifted. For example, 0x0C gives 2, and a zero mask gives
// 0.
int LowestBit(unsigned mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

long ListField::Raw() const {
  const long raw = Read(address_.At(), width_);
  // With mask 0x0C and raw 0x0B, the bits under the mask are 0x08, which shifts down to a value of
  // 2.
  return mask_ == 0 ? raw : (raw & static_cast<long>(mask_)) >> LowestBit(mask_);
}

ValueList ListField::Entries() const {
  // Without a filter, every entry is offered.
  if (!offered_) return entries_;
  ValueList offered;
  for (const ValueEntry& e : entries_)
    if (offered_(e.value)) offered.push_back(e);
  return offered;
}

// A raw value that no offered entry holds yields no value, which shows as empty while the byte
// stays as it is.
std::optional<int> ListField::Value() const {
  const long v = Raw();
  for (const ValueEntry& e : Entries())
    if (e.value == v) return static_cast<int>(v);
  return std::nullopt;
}

bool ListField::StoreValue(int value) {
  const ValueList offered = Entries();
  const auto it = std::find_if(offered.begin(), offered.end(), [&](const ValueEntry& e) { return e.value == value; });
  // Values that are not offered are refused, and nothing is written.
  if (it == offered.end()) return false;
  const int at = address_.At();
  const long before = Read(at, width_);
  long after = value;
  if (mask_ != 0) {
    const long shifted = (static_cast<long>(value) << LowestBit(mask_)) & static_cast<long>(mask_);
    // Only the bits under the mask are replaced. For example, with mask 0x0C, a stored 0x01 and
    // value 2, the new byte is 0x09.
    after = (before & ~static_cast<long>(mask_)) | shifted;
  }
  Write(at, width_, after);
  return before != after;
}

bool ListField::Step(int direction) {
  const ValueList offered = Entries();
  if (offered.empty()) return false;
  const auto v = Value();
  int index = 0;
  // When the current value is not offered, the first offered entry is stored and no cycling
  // happens.
  if (v) {
    for (std::size_t i = 0; i < offered.size(); ++i)
      if (offered[i].value == *v) index = static_cast<int>(i);
    index = CycleIndex(index, static_cast<int>(offered.size()), direction < 0);
  }
  return StoreValue(offered[static_cast<std::size_t>(index)].value);
}

// ---- Check boxes ----------------------------------------------------------

std::optional<int> BitField::Value() const {
  // A mask wider than 8 bits reads 2 bytes. A box counts as ticked when the bits being set differs
  // from activeLow, so with activeLow a clear bit reads as 1.
  const bool set = (Read(address_.At(), mask_ > 0xFF ? 2 : 1) & static_cast<long>(mask_)) != 0;
  return (set != activeLow_) ? 1 : 0;
}

bool BitField::StoreValue(int checked) {
  const int width = mask_ > 0xFF ? 2 : 1;
  const int at = address_.At();
  const long before = Read(at, width);
  // With activeLow, ticking the box clears the masked bits and unticking sets them, leaving all
  // other bits intact.
  const bool set = (checked != 0) != activeLow_;
  const long after = set ? (before | static_cast<long>(mask_)) : (before & ~static_cast<long>(mask_));
  Write(at, width, after);
  return after != before;
}

// Any byte other than the on value reads as unticked.
std::optional<int> OnOffByteField::Value() const { return Image()[address_.At()] == on_ ? 1 : 0; }

bool OnOffByteField::StoreValue(int checked) {
  std::uint8_t& byte = Image()[address_.At()];
  const std::uint8_t before = byte;
  // Any nonzero `checked` writes the on value.
  byte = checked ? on_ : off_;
  return byte != before;
}

}  // namespace zrp
