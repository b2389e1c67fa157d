// Read access to the packed zones and channels of an image: the zone table,
// the zone headers and the 32-byte channel records. Every walk stays inside
// the zone area, whatever a file or a transceiver put into the zone table.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/image.h"

namespace zrp::zones {

inline constexpr int kZoneCount = 3;
inline constexpr int kHeaderSize = 16;
inline constexpr int kRecordSize = 32;
inline constexpr int kMaxPerZone = 16;
inline constexpr int kMaxChannels = 48;
inline constexpr std::uint8_t kNone = 0xFF;

namespace header {
inline constexpr int kNumber = 0;       // zone number + 1
inline constexpr int kType = 1;         // '1', '2' or '3'
inline constexpr int kFirstSeq = 2;     // sequence number + 1 of the first channel
inline constexpr int kCount = 4;        // 1..16, 255 = none
inline constexpr int kValueA = 5;       // 1..3, 255 = none
inline constexpr int kDataChannel = 6;  // channel number 1..16, 255 = none
}  // namespace header

namespace record {
inline constexpr int kNumber = 0;  // channel number + 1; 255 = no record
inline constexpr int kReceive = 1;
inline constexpr int kTransmit = 5;
inline constexpr int kReceiveStep = 9;
inline constexpr int kTransmitStep = 10;
inline constexpr int kDecode = 11;
inline constexpr int kEncode = 13;
inline constexpr int kOptionSignal = 15;  // option signaling, or 0..15 = 5-tone system
inline constexpr int kBusyLockout = 16;
inline constexpr int kPttId = 17;         // 255, '0'..'3'
inline constexpr int kPttIdNumber = 18;   // with '3': list entry 1..8; 255 when 0
inline constexpr int kPttIdSpare = 19;    // cleared with the PTT ID
inline constexpr int kAddressLength = 20; // primary address digits 1..8; 255 = none
inline constexpr int kAddressDigits = 21; // 4 bytes, two digits a byte, low nibble first
inline constexpr int kAddressBytes = 4;
inline constexpr int kAutodial = 25;
inline constexpr int kScramblerCode = 26; // 1..16
inline constexpr int kOptionBits = 30;    // u16, see option_bit
}  // namespace record

// Fields of the option bits word; on/off fields store 0 for on.
namespace option_bit {
inline constexpr int kPttIdMute = 0;
inline constexpr int kPttIdPause = 1;
inline constexpr int kLoneWorker = 2;
inline constexpr int kVox = 3;
inline constexpr int kUnmute = 4;  // 3 bits: speaker unmute 0..5
inline constexpr int kUnmuteWidth = 3;
inline constexpr int kActivity = 7;
inline constexpr int kWidth = 8;  // 2 bits: wide/narrow 0..2
inline constexpr int kWidthWidth = 2;
inline constexpr int kBeatShift = 10;
inline constexpr int kPower = 11;
inline constexpr int kCompander = 12;
inline constexpr int kData = 13;
inline constexpr int kPaging = 14;
}  // namespace option_bit

// Per-channel bit maps behind the extras block: two maps of 48 bits indexed
// by channel sequence number, 0 = on.
namespace bit_map {
inline constexpr int kBytes = 6;
inline constexpr int kScanAdd = kChannelBitMaps;
inline constexpr int kVoiceScrambler = kChannelBitMaps + kBytes;
}  // namespace bit_map

// Offset of a zone's header in the image, or -1 when the zone does not exist
// (or its start lies outside the zone area).
inline int ZoneStart(const std::uint8_t* image, int zone) {
  if (zone < 0 || zone >= kZoneCount) return -1;
  const int start = GetU16(image + kZoneTableBase + 2 * zone);
  if (start < kZoneAreaBase || start + kHeaderSize > kZoneAreaEnd) return -1;
  return start;
}

// Number of channel records a zone holds (0 for none), never more than fit.
inline int ChannelCount(const std::uint8_t* image, int zone) {
  const int start = ZoneStart(image, zone);
  if (start < 0) return 0;
  const int count = image[start + header::kCount];
  if (count == kNone) return 0;
  const int fit = (kZoneAreaEnd - start - kHeaderSize) / kRecordSize;
  return std::min({count, kMaxPerZone, fit});
}

// Calls visit(zone, record) for every channel record of every zone, in
// zone and channel order. Records marked "no record" are skipped.
template <class Byte, class F>
void ForEachChannel(Byte* image, F&& visit) {
  for (int z = 0; z < kZoneCount; ++z) {
    const int start = ZoneStart(image, z);
    if (start < 0) continue;
    const int count = ChannelCount(image, z);
    for (int i = 0; i < count; ++i) {
      Byte* rec = image + start + kHeaderSize + kRecordSize * i;
      if (rec[record::kNumber] == kNone) continue;
      visit(z, rec);
    }
  }
}

}  // namespace zrp::zones
