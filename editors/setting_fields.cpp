/*
 * Implements the setting fields against the shared image. Each Text reads the bytes at its address
 * and shows empty for a stored value it cannot show. Each store writes in place and returns
 * whether any byte changed, so callers can tell an edit from a no-op. RangeField calls its min and
 * max functions on every use, letting other settings move its limits. NumberChoiceField keeps
 * NumberField's storage and adds a list of entries. The value-list helpers build fixed entries for
 * list fields.
 */
#include "editors/setting_fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"

namespace zrp {

namespace {

bool Blank(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

// Leading spaces are skipped and case is ignored; an empty typed text or empty reference text
// never matches.
bool SameFirstCharacter(std::string_view typed, const std::string& text) {
  const auto at = typed.find_first_not_of(' ');
  if (at == std::string_view::npos || text.empty()) return false;
  return std::tolower(static_cast<unsigned char>(typed[at])) == std::tolower(static_cast<unsigned char>(text[0]));
}

// Writes `bytes` and tells whether anything changed.
bool WriteBytes(int address, const std::vector<std::uint8_t>& bytes) {
  std::uint8_t* p = Image() + address;
  // Compared before the copy, since afterwards the bytes are always equal.
  const bool changed = !std::equal(bytes.begin(), bytes.end(), p);
  std::copy(bytes.begin(), bytes.end(), p);
  return changed;
}

}  // namespace

// ---- Numbers with moving limits -------------------------------------------

long RangeField::Stored() const {
  const std::uint8_t* p = Image() + s_.address;
  // Width 2 reads a 16-bit value; any other width reads one byte.
  return s_.width == 2 ? GetU16(p) : p[0];
}

void RangeField::Put(long value) const {
  std::uint8_t* p = Image() + s_.address;
  if (s_.width == 2) PutU16(p, static_cast<std::uint16_t>(value));
  else p[0] = static_cast<std::uint8_t>(value);
}

std::string RangeField::Text() const {
  const long v = Stored();
  // Off is tested before the range, so the off value may lie outside min..max.
  if (s_.off && v == *s_.off) return zrp::Text(s_.offTextId);
  if (v < s_.min() || v > s_.max()) return {};
  return std::to_string(v + s_.offset);
}

EditLimits RangeField::Limits() const {
  EditLimits l;
  l.accepted = "0123456789";
  // Allows as many characters as the largest shown value has digits: max 300 with offset 1 allows
  // 3. The floor is one character.
  l.maxLength = static_cast<int>(std::to_string(std::max(s_.max() + s_.offset, 1L)).size());
  return l;
}

bool RangeField::StoreText(std::string_view text) {
  const long before = Stored();
  std::string t(text);
  // Off is stored for blank text or an exact match of the off text; case matters here, unlike
  // ToneVolumeField.
  if (s_.off && (Blank(t) || t == zrp::Text(s_.offTextId))) {
    Put(*s_.off);
    return Stored() != before;
  }
  const long min = s_.min();
  const long max = s_.max();
  // A range left empty by another setting takes no number.
  if (Blank(t) || !ParseInteger(t) || min > max) return false;
  // Clamping is in shown units and the offset is removed before storing: with offset 1 and a
  // stored range of 0..9, a typed 12 is shown as 10 and stored as 9.
  const long shown = ClampInteger(t, max + s_.offset, min + s_.offset, s_.step);
  Put(shown - s_.offset);
  return Stored() != before;
}

bool RangeField::Step(int direction) {
  const long before = Stored();
  const long min = s_.min();
  const long max = s_.max();
  // An empty range leaves only off; without an off value the step does nothing.
  if (min > max) {
    if (!s_.off) return false;
    Put(*s_.off);
    return Stored() != before;
  }
  std::vector<long> extra;
  if (s_.off) extra.push_back(*s_.off);
  long from = before;
  // A stored value that is neither off nor in range starts from max when stepping up and from min
  // when stepping down.
  if (!(s_.off && from == *s_.off) && (from < min || from > max)) from = direction > 0 ? max : min;
  Put(SpinValueWithList(from, max, min, s_.step, direction, extra));
  return Stored() != before;
}

// ---- Tone volumes ----------------------------------------------------------

namespace {
constexpr int kVolumeOff = 0;
constexpr int kVolumeFollows = 255;
constexpr int kVolumeMax = 31;
constexpr int kFollowsTextId = 10306546;
constexpr int kOffTextId = 10300003;
}  // namespace

std::string ToneVolumeField::Text() const {
  // Only 255, 0 and 1..31 show; 32..254 show empty.
  const int v = Image()[address_];
  if (v == kVolumeFollows) return zrp::Text(kFollowsTextId);
  if (v == kVolumeOff) return zrp::Text(kOffTextId);
  if (v <= kVolumeMax) return std::to_string(v);
  return {};
}

EditLimits ToneVolumeField::Limits() const { return {}; }

bool ToneVolumeField::StoreText(std::string_view text) {
  const std::uint8_t before = Image()[address_];
  int value = kVolumeOff;
  // The follows text is tried before off, and both before any number.
  if (SameFirstCharacter(text, zrp::Text(kFollowsTextId))) value = kVolumeFollows;
  else if (SameFirstCharacter(text, zrp::Text(kOffTextId))) value = kVolumeOff;
  else if (const auto n = ParseInteger(text)) value = static_cast<int>(std::clamp(*n, 1L, static_cast<long>(kVolumeMax)));
  Image()[address_] = static_cast<std::uint8_t>(value);
  return Image()[address_] != before;
}

bool ToneVolumeField::Step(int direction) {
  // Off, 1..31, then "follows the volume control", and round again.
  std::array<int, kVolumeMax + 2> order{};
  for (int i = 0; i <= kVolumeMax; ++i) order[static_cast<std::size_t>(i)] = i;
  order.back() = kVolumeFollows;
  const int n = static_cast<int>(order.size());
  const std::uint8_t before = Image()[address_];
  const auto it = std::find(order.begin(), order.end(), before);
  int index = 0;
  if (it == order.end()) index = direction > 0 ? n - 1 : 0;  // out of range: step in from the nearer end
  else index = static_cast<int>(it - order.begin());
  // Adding n - 1 steps back without a negative index. A byte not in order steps up to off or down
  // to 255.
  index = (index + (direction > 0 ? 1 : n - 1)) % n;
  Image()[address_] = static_cast<std::uint8_t>(order[static_cast<std::size_t>(index)]);
  return Image()[address_] != before;
}

// ---- Digit strings ---------------------------------------------------------

std::string DigitStringField::Text() const {
  const int count = Image()[count_];
  if (count < 1 || count > 2 * bytes_) return {};
  return UnpackDigits(Image() + digits_, bytes_, count, DigitAlphabet::Dtmf);
}

EditLimits DigitStringField::Limits() const { return {2 * bytes_, "0123456789ABCD*#", true}; }

bool DigitStringField::StoreText(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // One character outside the DTMF set refuses the whole text without writing anything.
    if (DigitValue(c, DigitAlphabet::Dtmf) < 0) return false;
    digits.push_back(c);
  }
  // With 8 bytes, a 20-digit text keeps its first 16 digits.
  if (static_cast<int>(digits.size()) > 2 * bytes_) digits.resize(static_cast<std::size_t>(2 * bytes_));
  const PackedDigits packed = PackDigits(digits, bytes_, DigitAlphabet::Dtmf);
  const bool changedDigits = WriteBytes(digits_, packed.bytes);
  // A packed count of 0 stores none_ in the count byte.
  const std::uint8_t count = packed.count > 0 ? static_cast<std::uint8_t>(packed.count) : none_;
  const bool changedCount = Image()[count_] != count;
  Image()[count_] = count;
  return changedDigits || changedCount;
}

// ---- Character strings -----------------------------------------------------

namespace {
bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }
}  // namespace

std::string CharStringField::Text() const {
  const std::uint8_t* p = Image() + address_;
  std::string s;
  // Reading stops at the first kErased byte or after length_ bytes; any non-printable byte before
  // that empties the whole text.
  for (int i = 0; i < length_ && p[i] != kErased; ++i) {
    if (!Printable(p[i])) return {};
    s.push_back(static_cast<char>(p[i]));
  }
  return s;
}

EditLimits CharStringField::Limits() const { return {length_, {}}; }

bool CharStringField::StoreText(std::string_view text) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return Printable(static_cast<unsigned char>(c)); }))
    return false;
  // Prefilled with kErased, so a shorter text leaves the rest erased; a longer text is cut to
  // length_.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length_), kErased);
  const std::size_t n = std::min(text.size(), bytes.size());
  std::copy_n(text.begin(), n, bytes.begin());
  return WriteBytes(address_, bytes);
}

// ---- Lists -------------------------------------------------------------------

std::optional<int> FilteredListField::Value() const {
  const int v = Image()[address_];
  return TextOfValue(all_, v) ? std::optional<int>(v) : std::nullopt;
}

ValueList FilteredListField::Entries() const {
  ValueList list;
  const int stored = Image()[address_];
  for (const ValueEntry& e : all_)
    if (offered_(e.value) || e.value == stored) list.push_back(e);
  return list;
}

bool FilteredListField::StoreValue(int value) {
  // Storing the current value returns false without writing.
  if (!TextOfValue(all_, value) || !offered_(value) || Image()[address_] == value) return false;
  Image()[address_] = static_cast<std::uint8_t>(value);
  return true;
}

std::optional<int> NumberChoiceField::Value() const {
  const long v = Stored();
  // A value between steps still counts as valid here, though Entries lists only step values.
  if ((Spec().off && v == *Spec().off) || (v >= Spec().min && v <= Spec().max)) return static_cast<int>(v);
  return std::nullopt;
}

ValueList NumberChoiceField::Entries() const {
  ValueList list;
  if (Spec().off) list.push_back({Spec().offTextId, static_cast<int>(*Spec().off), {}});
  for (long v = Spec().min; v <= Spec().max; v += Spec().step)
    list.push_back({0, static_cast<int>(v), std::to_string(v * Spec().scale)});
  return list;
}

bool NumberChoiceField::StoreValue(int value) {
  // Only values that Entries lists are accepted, so a number between steps is refused.
  if (!TextOfValue(Entries(), value) || Stored() == value) return false;
  Put(value);
  return true;
}

// ---- Value lists -----------------------------------------------------------

ValueList MillisecondsAsSeconds(std::initializer_list<int> milliseconds) {
  ValueList list;
  for (int ms : milliseconds) list.push_back({0, ms, FormatDecimal(ms * 0.001, 1)});
  return list;
}

ValueList EncodeCodeList(int noneTextId) {
  // None is stored as 255 and comes first; codes 0..31 follow with consecutive text ids.
  ValueList list{{noneTextId, 255, {}}};
  constexpr int kFirstCodeText = 10306508;
  for (int code = 0; code < 32; ++code) list.push_back({kFirstCodeText + code, code, {}});
  return list;
}

}  // namespace zrp
