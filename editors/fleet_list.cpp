/*
 * Reads and writes fleet/ID pairs directly in the image, as a one-byte fleet and a u16 ID at the
 * addresses a FleetIdPair gives. Values are converted between shown and stored numbers with each
 * Range's offset. Typed text goes through StoredValue and spin steps through Stepped. Both then
 * fill in the other half when it is not set, so storing or stepping one half never leaves the
 * other unset. The fleet/ID list functions compute each entry's addresses from kFleetListBase and
 * erase whole four-byte entries.
 */
#include "editors/fleet_list.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"

namespace zrp {

namespace {

constexpr std::uint8_t kFleetUnset = 0xFF;
constexpr std::uint16_t kIdUnset = 0xFFFF;
constexpr int kAll = 0;

struct Range {
  long min;
  long max;
  long offset;  // stored = shown - offset
};
// Fleet 100..349 is stored as 1..250 and ID 1000..4999 as 1..4000, which leaves stored 0 free for
// "all".
constexpr Range kFleetRange{100, 349, 99};
constexpr Range kIdRange{1000, 4999, 999};

bool Valid(int entry) { return entry >= 0 && entry < kFleetListEntries; }

// Stored 0 reads as "all" only on wildcard pairs. On other pairs it gives 99 or 999, which is
// below the range and shows as empty, as does any stored number past the top (fleet byte 251 gives
// 350).
std::string Shown(const FleetIdPair& pair, long stored, const Range& r) {
  if (pair.wildcard && stored == kAll) return Text(kAllTextId);
  const long shown = stored + r.offset;
  return shown >= r.min && shown <= r.max ? std::to_string(shown) : std::string();
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// "A...", or the beginning of the "all" text, ignoring case.
bool ReadsAsAllText(std::string_view text) {
  // The text must not be empty; StoreFleet and StoreId return before this for empty text. Any text
  // starting with 'a' or 'A' counts, whatever the "all" text starts with.
  if (Lower(text.front()) == 'a') return true;
  const std::string all = Text(kAllTextId);
  // Otherwise the text must be a case-blind prefix of the "all" text and no longer than it.
  return text.size() <= all.size() &&
         std::equal(text.begin(), text.end(), all.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

// The stored value for a typed text, or -1 when the text holds no number.
long StoredValue(const FleetIdPair& pair, std::string_view text, const Range& r) {
  if (pair.acceptsAllText && ReadsAsAllText(text)) return kAll;
  const auto n = ParseInteger(text);
  if (!n) return -1;
  // Only wildcard pairs turn 0 into "all"; on other pairs 0 falls through to the clamp below.
  if (*n == 0 && pair.wildcard) return kAll;
  // Out-of-range numbers are clamped, not refused: fleet "50" becomes 100 and is stored as 1, and
  // ID "7000" becomes 4999 and is stored as 4000.
  return std::clamp(*n, r.min, r.max) - r.offset;
}

void ClearPair(const FleetIdPair& pair) {
  // Both halves become not set; the fourth byte of a list entry is left as it is.
  Image()[pair.fleetAddress] = kFleetUnset;
  PutU16(Image() + pair.idAddress, kIdUnset);
}

std::uint8_t StoredFleet(const FleetIdPair& pair) { return Image()[pair.fleetAddress]; }
std::uint16_t StoredId(const FleetIdPair& pair) { return GetU16(Image() + pair.idAddress); }

// The other half of a pair once one half has been set.
void CompleteFleet(const FleetIdPair& pair) {
  // A fleet that is not set becomes "all" (0) on wildcard pairs, otherwise the lowest fleet,
  // stored as 1 (100 - 99); a fleet that is already set is kept.
  if (StoredFleet(pair) == kFleetUnset)
    Image()[pair.fleetAddress] = static_cast<std::uint8_t>(pair.wildcard ? kAll : kFleetRange.min - kFleetRange.offset);
}
void CompleteId(const FleetIdPair& pair) {
  if (StoredId(pair) == kIdUnset)
    PutU16(Image() + pair.idAddress, static_cast<std::uint16_t>(pair.wildcard ? kAll : kIdRange.min - kIdRange.offset));
}

// One step of a stored value within a range (stored numbers), passing
// through "all" where the pair has it.
long Stepped(const FleetIdPair& pair, long stored, long unset, const Range& r, int direction) {
  // The bounds are in stored numbers: 1..250 for fleets and 1..4000 for IDs.
  const long min = r.min - r.offset;
  const long max = r.max - r.offset;
  if (!pair.wildcard) return SpinValue(stored, max, min, 1, direction);
  // On a wildcard pair, a half that is not set steps to "all" in either direction.
  if (stored == unset) return kAll;
  return SpinValueWithList(stored, max, min, 1, direction, {kAll});
}

}  // namespace

FleetIdPair FleetListEntry(int entry) {
  // Entry numbers outside the list are clamped, so entry 9 gives entry 7's addresses. For example,
  // entry 2 puts the fleet at 0x558 and the ID word at 0x559..0x55A.
  const int at = kFleetListBase + kFleetListEntrySize * std::clamp(entry, 0, kFleetListEntries - 1);
  return {at, at + 1, true};
}

bool FleetListEntryExists(int entry) {
  // Valid is checked first because FleetListEntry would otherwise clamp a bad number onto entry 0
  // or 7 and report on that entry.
  return Valid(entry) && Image()[FleetListEntry(entry).fleetAddress] != kFleetUnset;
}

void EraseFleetList() {
  // Erases the whole list: 8 entries of 4 bytes each.
  std::fill_n(Image() + kFleetListBase, kFleetListEntries * kFleetListEntrySize, kErased);
}

void ClearFleetListEntry(int entry) {
  if (Valid(entry)) std::fill_n(Image() + FleetListEntry(entry).fleetAddress, kFleetListEntrySize, kErased);
}

std::string FleetText(const FleetIdPair& pair) {
  const std::uint8_t v = StoredFleet(pair);
  return v == kFleetUnset ? std::string() : Shown(pair, v, kFleetRange);
}

std::string IdText(const FleetIdPair& pair) {
  const std::uint16_t v = StoredId(pair);
  return v == kIdUnset ? std::string() : Shown(pair, v, kIdRange);
}

bool StoreFleet(const FleetIdPair& pair, std::string_view text) {
  // Empty text clears both halves, not only the fleet.
  if (text.empty()) {
    ClearPair(pair);
    return true;
  }
  const long v = StoredValue(pair, text, kFleetRange);
  // A negative result means the text held no number, and the image is left untouched.
  if (v < 0) return false;
  Image()[pair.fleetAddress] = static_cast<std::uint8_t>(v);
  CompleteId(pair);
  return true;
}

bool StoreId(const FleetIdPair& pair, std::string_view text) {
  if (text.empty()) {
    ClearPair(pair);
    return true;
  }
  const long v = StoredValue(pair, text, kIdRange);
  if (v < 0) return false;
  PutU16(Image() + pair.idAddress, static_cast<std::uint16_t>(v));
  CompleteFleet(pair);
  return true;
}

bool StepFleet(const FleetIdPair& pair, int direction) {
  const std::uint8_t fleet = StoredFleet(pair);
  const std::uint16_t id = StoredId(pair);
  Image()[pair.fleetAddress] = static_cast<std::uint8_t>(Stepped(pair, fleet, kFleetUnset, kFleetRange, direction));
  CompleteId(pair);
  // Compares against the bytes read before the step, so a change made only by CompleteId also
  // counts as a change.
  return StoredFleet(pair) != fleet || StoredId(pair) != id;
}

bool StepId(const FleetIdPair& pair, int direction) {
  const std::uint8_t fleet = StoredFleet(pair);
  const std::uint16_t id = StoredId(pair);
  PutU16(Image() + pair.idAddress, static_cast<std::uint16_t>(Stepped(pair, id, kIdUnset, kIdRange, direction)));
  CompleteFleet(pair);
  return StoredFleet(pair) != fleet || StoredId(pair) != id;
}

}  // namespace zrp
