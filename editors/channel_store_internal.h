// What the channel store's files share: the zone area, the per-channel bit
// maps, the field slots and the value lists. Only the store's own files
// include this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/image.h"
#include "core/zones.h"
#include "editors/channel_store.h"

namespace zrp::store_detail {

using namespace store_result;
namespace record = zones::record;
namespace header = zones::header;
namespace bit = zones::option_bit;
using zones::kHeaderSize;
using zones::kMaxChannels;
using zones::kMaxPerZone;
using zones::kNone;
using zones::kRecordSize;
using zones::kZoneCount;

// Settings of other editors that channel fields depend on.
inline constexpr int kVoxFunction = 0x19F;   // optional features: 255 = no VOX
inline constexpr int kPttIdFeature = 0x1A4;  // optional features: '1' = PTT ID list entries in use

inline constexpr std::string_view kNewPrimaryAddress = "59584";
inline constexpr std::uint8_t kNewScramblerCode = 1;
inline constexpr std::uint8_t kNewAutodial = 1;
// A new channel's option bits: VOX on, speaker unmute 0, wide/narrow 2; every
// other on/off field off and transmit power 1.
inline constexpr std::uint16_t kNewOptionBits = 0xFFFF & ~0x0008 & ~0x0070 & ~0x0100;

// Bit-map values (as stored).
inline constexpr int kOn = 0;
inline constexpr int kOff = 1;

inline std::uint8_t* Img() { return Image(); }

inline bool ValidZone(int zone) { return zone >= 0 && zone < kZoneCount; }
inline bool ValidChannel(int channel) { return channel >= 0 && channel < kMaxPerZone; }
inline int ClampRow(int row) { return std::clamp(row, 1, kMaxPerZone); }

// ---- Zone area (channel_store_area.cpp) ----
int ZoneStart(int zone);
int Count(int zone);
int ZoneSize(int zone);
int RecordAt(int zone, int index);
// Moves the area from `at` up by n bytes, erasing the gap; later zones move.
void OpenBytes(int zone, int at, int n);
// Moves the area behind `at` + n down by n bytes; later zones move.
void CloseBytes(int zone, int at, int n);

// ---- Bit maps and free-channel words (channel_store_area.cpp) ----
inline constexpr int kMaps[] = {zones::bit_map::kScanAdd, zones::bit_map::kVoiceScrambler};
// Bits at and above pos move up one place; the top bit falls out.
void InsertBit(int map, int pos, int value);
// Bits above pos move down one place; the top bit becomes 1.
void RemoveBit(int map, int pos);
int GetBit(int map, int pos);
void SetBit(int map, int pos, int value);
void SetFreeBit(int zone, int channel, bool free);

// ---- Frequencies (channel_store_values.cpp) ----
// The band message of a receive or a transmit frequency.
int BandMessage(bool receive);
// Stores a frequency text that has been through the band check. A text that
// cannot be stored leaves the frequency blank (and a transmit frequency
// takes the encode tone with it); false then. With `fillTransmit` a receive
// frequency also fills the transmit frequency.
bool WriteFrequency(std::uint8_t* rec, bool receive, const std::string& checked, bool fillTransmit);

// ---- Fields (channel_fields.cpp) ----
struct FieldSlot;
const FieldSlot* SlotOf(int field);
int ReadSlot(const FieldSlot& s, const std::uint8_t* rec, int seq);
void WriteSlot(const FieldSlot& s, std::uint8_t* rec, int seq, int value);
// Every entry of a field's list with whether it is offered for a record.
void ForEachEntry(int field, const std::uint8_t* rec, const std::function<void(const ListEntry&, bool)>& visit);
// The entry that shows a stored value: the offered one first, else any.
std::optional<ListEntry> EntryOf(int field, const std::uint8_t* rec, int value);
void ClearPttId(std::uint8_t* rec);
// Activity detection on a channel needs man-down, stationary or motion
// detection switched on in the emergency settings.
bool ActivityDetectionInUse();

}  // namespace zrp::store_detail
