// Fleet and ID pairs of the UnitRelay settings: the eight-entry fleet/ID
// list (which channels refer to by entry number, and which the export file
// carries) and the target pair. Fleets 100..349 are stored as F - 99 in one
// byte, IDs 1000..4999 as I - 999 in a u16; 0 means "all", 0xFF / 0xFFFF
// not set.
#pragma once

#include <string>
#include <string_view>

namespace zrp {

inline constexpr int kFleetListBase = 0x550;
inline constexpr int kFleetListEntries = 8;
inline constexpr int kFleetListEntrySize = 4;
inline constexpr int kAllTextId = 10311501;

// Where a pair's fleet byte and ID word live, and whether the "all" text (or
// any text beginning with "A") may be typed for "all".
struct FleetIdPair {
  int fleetAddress;
  int idAddress;
  bool acceptsAllText;
  // Pairs with "all" (the fleet/ID list, the target) make the other half
  // "all" when it is not set. The unit's own pair and the base pair have no
  // "all": a typed 0 is clamped like any other number, and the other half,
  // when not set, becomes its lowest number (fleet 100, ID 1000).
  bool wildcard = true;
};

// Entry 0..7 of the fleet/ID list.
FleetIdPair FleetListEntry(int entry);
// True when the entry's fleet byte is set. False for numbers outside 0..7.
bool FleetListEntryExists(int entry);
// All 32 bytes of the list erased.
void EraseFleetList();
// The delete command on one entry: all four bytes erased.
void ClearFleetListEntry(int entry);

// The texts as the editor shows them: the number, the "all" text, or empty
// when not set or out of range.
std::string FleetText(const FleetIdPair& pair);
std::string IdText(const FleetIdPair& pair);

// Store a typed fleet or ID. Empty text clears the pair; a text that reads
// as 0 (or the "all" text where accepted) stores "all"; other numbers are
// clamped. Setting one half while the other is not set makes the other
// "all". A text holding no number stores nothing (false).
bool StoreFleet(const FleetIdPair& pair, std::string_view text);
bool StoreId(const FleetIdPair& pair, std::string_view text);
// One spin step, wrapping from the highest number to the lowest and back;
// with "all" the cycle passes through it, and a half that is not set steps
// to "all". The other half follows as when typing. True when bytes changed.
bool StepFleet(const FleetIdPair& pair, int direction);
bool StepId(const FleetIdPair& pair, int direction);

}  // namespace zrp
