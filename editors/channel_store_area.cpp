// The zone area of the image and the per-channel bit maps beside it.
#include <algorithm>
#include <cstring>

#include "editors/channel_store_internal.h"

namespace zrp {

namespace store_detail {

// One bit per channel in overall order, 48 positions, stored little-endian across
// zones::bit_map::kBytes bytes.
constexpr int kBitMapBits = 48;
constexpr std::uint64_t kBitMapMask = (std::uint64_t{1} << kBitMapBits) - 1;

int ZoneStart(int zone) { return zones::ZoneStart(Img(), zone); }
int Count(int zone) { return zones::ChannelCount(Img(), zone); }

// An existing zone takes its header plus one record per channel; a missing zone takes 0 bytes.
int ZoneSize(int zone) {
  if (ZoneStart(zone) < 0) return 0;
  return kHeaderSize + kRecordSize * Count(zone);
}

int RecordAt(int zone, int index) { return ZoneStart(zone) + kHeaderSize + kRecordSize * index; }

// ---- Zone area ------------------------------------------------------------

void OpenBytes(int zone, int at, int n) {
  std::uint8_t* image = Img();
  // Position and size are kept inside the area, and bytes pushed past its end are lost.
  at = std::clamp(at, kZoneAreaBase, kZoneAreaEnd);
  n = std::min(n, kZoneAreaEnd - at);
  std::memmove(image + at + n, image + at, kZoneAreaEnd - at - n);
  std::fill_n(image + at, n, kErased);
  // Only later zones get new table entries; the caller's zone keeps its start.
  for (int z = zone + 1; z < kZoneCount; ++z)
    if (ZoneStart(z) >= 0) PutU16(image + kZoneTableBase + 2 * z, static_cast<std::uint16_t>(ZoneStart(z) + n));
}

void CloseBytes(int zone, int at, int n) {
  std::uint8_t* image = Img();
  at = std::clamp(at, kZoneAreaBase, kZoneAreaEnd);
  n = std::min(n, kZoneAreaEnd - at);
  std::memmove(image + at, image + at + n, kZoneAreaEnd - at - n);
  std::fill(image + kZoneAreaEnd - n, image + kZoneAreaEnd, kErased);
  for (int z = zone + 1; z < kZoneCount; ++z) {
    const int start = ZoneStart(z);
    if (start >= 0) PutU16(image + kZoneTableBase + 2 * z, static_cast<std::uint16_t>(start - n));
  }
}

// ---- Bit maps and free-channel words --------------------------------------

namespace {

std::uint64_t LoadMap(int at) {
  std::uint64_t m = 0;
  for (int i = 0; i < zones::bit_map::kBytes; ++i) m |= std::uint64_t{Img()[at + i]} << (8 * i);
  return m;
}

void StoreMap(int at, std::uint64_t m) {
  for (int i = 0; i < zones::bit_map::kBytes; ++i) Img()[at + i] = static_cast<std::uint8_t>(m >> (8 * i));
}

}  // namespace

void InsertBit(int map, int pos, int value) {
  if (pos < 0 || pos >= kBitMapBits) return;
  const std::uint64_t m = LoadMap(map);
  // With m = 1011 binary, pos 2 and value 1: low is 11, high is 10000, and the result is 10111.
  const std::uint64_t low = m & ((std::uint64_t{1} << pos) - 1);
  const std::uint64_t high = (m >> pos) << (pos + 1);
  StoreMap(map, (low | high | (std::uint64_t(value & 1) << pos)) & kBitMapMask);
}

void RemoveBit(int map, int pos) {
  if (pos < 0 || pos >= kBitMapBits) return;
  const std::uint64_t m = LoadMap(map);
  const std::uint64_t low = m & ((std::uint64_t{1} << pos) - 1);
  const std::uint64_t high = (m >> (pos + 1)) << pos;
  // The freed top position becomes 1, the stored off value.
  StoreMap(map, low | high | (std::uint64_t{1} << (kBitMapBits - 1)));
}

int GetBit(int map, int pos) {
  // Positions outside the map read as 1 (off).
  return pos >= 0 && pos < kBitMapBits ? static_cast<int>((LoadMap(map) >> pos) & 1) : 1;
}

void SetBit(int map, int pos, int value) {
  if (pos < 0 || pos >= kBitMapBits) return;
  std::uint64_t m = LoadMap(map);
  m = value ? m | (std::uint64_t{1} << pos) : m & ~(std::uint64_t{1} << pos);
  StoreMap(map, m);
}

void SetFreeBit(int zone, int channel, bool free) {
  std::uint8_t* w = Img() + kFreeChannelWords + 2 * zone;
  // Bit n of the zone's 16-bit word stands for channel n.
  const std::uint16_t mask = static_cast<std::uint16_t>(1u << channel);
  PutU16(w, free ? (GetU16(w) | mask) : (GetU16(w) & ~mask));
}

}  // namespace store_detail

}  // namespace zrp
