#include "editors/channel_store.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/defaults.h"
#include "core/image.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/zones.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace {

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
constexpr int kVoxFunction = 0x19F;    // optional features: 255 = no VOX
constexpr int kPttIdFeature = 0x1A4;   // optional features: '1' = PTT ID list entries in use
constexpr std::uint8_t kScanKeyFunctions[] = {51, 52};
constexpr int kEmergency = 0x600;
constexpr int kMotionDetector = kEmergency + 0x0F;  // 255 none, '0', '1'
constexpr int kEmergencyFlags = kEmergency + 0x3B;  // detection bits, 0 = on
constexpr int kManDownOff = 0x20;
constexpr int kStationaryOff = 0x40;
constexpr int kMotionOff = 0x80;

constexpr std::string_view kNewPrimaryAddress = "59584";
constexpr std::uint8_t kNewScramblerCode = 1;
constexpr std::uint8_t kNewAutodial = 1;
// A new channel's option bits: VOX on, speaker unmute 0, wide/narrow 2; every
// other on/off field off and transmit power 1.
constexpr std::uint16_t kNewOptionBits = 0xFFFF & ~0x0008 & ~0x0070 & ~0x0100;

constexpr int kBitMapBits = 48;
constexpr std::uint64_t kBitMapMask = (std::uint64_t{1} << kBitMapBits) - 1;

std::uint8_t* Img() { return Image(); }

bool ValidZone(int zone) { return zone >= 0 && zone < kZoneCount; }
bool ValidChannel(int channel) { return channel >= 0 && channel < kMaxPerZone; }

int ZoneStart(int zone) { return zones::ZoneStart(Img(), zone); }
int Count(int zone) { return zones::ChannelCount(Img(), zone); }

int ZoneSize(int zone) {
  if (ZoneStart(zone) < 0) return 0;
  return kHeaderSize + kRecordSize * Count(zone);
}

int RecordAt(int zone, int index) { return ZoneStart(zone) + kHeaderSize + kRecordSize * index; }

// ---- Zone area ------------------------------------------------------------

// Moves the area from `at` up by n bytes, erasing the gap; later zones move.
void OpenBytes(int zone, int at, int n) {
  std::uint8_t* image = Img();
  at = std::clamp(at, kZoneAreaBase, kZoneAreaEnd);
  n = std::min(n, kZoneAreaEnd - at);
  std::memmove(image + at + n, image + at, kZoneAreaEnd - at - n);
  std::fill_n(image + at, n, kErased);
  for (int z = zone + 1; z < kZoneCount; ++z)
    if (ZoneStart(z) >= 0) PutU16(image + kZoneTableBase + 2 * z, static_cast<std::uint16_t>(ZoneStart(z) + n));
}

// Moves the area behind `at` + n down by n bytes; later zones move.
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

std::uint64_t LoadMap(int at) {
  std::uint64_t m = 0;
  for (int i = 0; i < zones::bit_map::kBytes; ++i) m |= std::uint64_t{Img()[at + i]} << (8 * i);
  return m;
}

void StoreMap(int at, std::uint64_t m) {
  for (int i = 0; i < zones::bit_map::kBytes; ++i) Img()[at + i] = static_cast<std::uint8_t>(m >> (8 * i));
}

constexpr int kMaps[] = {zones::bit_map::kScanAdd, zones::bit_map::kVoiceScrambler};

// Bits at and above pos move up one place; the top bit falls out.
void InsertBit(int map, int pos, int value) {
  if (pos < 0 || pos >= kBitMapBits) return;
  const std::uint64_t m = LoadMap(map);
  const std::uint64_t low = m & ((std::uint64_t{1} << pos) - 1);
  const std::uint64_t high = (m >> pos) << (pos + 1);
  StoreMap(map, (low | high | (std::uint64_t(value & 1) << pos)) & kBitMapMask);
}

// Bits above pos move down one place; the top bit becomes 1.
void RemoveBit(int map, int pos) {
  if (pos < 0 || pos >= kBitMapBits) return;
  const std::uint64_t m = LoadMap(map);
  const std::uint64_t low = m & ((std::uint64_t{1} << pos) - 1);
  const std::uint64_t high = (m >> (pos + 1)) << pos;
  StoreMap(map, low | high | (std::uint64_t{1} << (kBitMapBits - 1)));
}

int GetBit(int map, int pos) {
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
  const std::uint16_t mask = static_cast<std::uint16_t>(1u << channel);
  PutU16(w, free ? (GetU16(w) | mask) : (GetU16(w) & ~mask));
}

// ---- Fields ---------------------------------------------------------------

enum class Slot { None, OptionBits, Byte, PttId, ScanAdd, VoiceScrambler };

struct FieldSlot {
  int field;
  Slot slot;
  int at;  // byte of the record, or first bit of the option bits
  int width = 1;
};

constexpr FieldSlot kSlots[] = {
    {kFieldPower, Slot::OptionBits, bit::kPower},
    {kFieldWidth, Slot::OptionBits, bit::kWidth, bit::kWidthWidth},
    {kFieldOptionSignal, Slot::Byte, record::kOptionSignal},
    {kFieldUnmute, Slot::OptionBits, bit::kUnmute, bit::kUnmuteWidth},
    {kFieldBusyLockout, Slot::Byte, record::kBusyLockout},
    {kFieldPttId, Slot::PttId, record::kPttId},
    {kFieldAutodial, Slot::Byte, record::kAutodial},
    {kFieldSystemReference, Slot::Byte, record::kOptionSignal},
    {kFieldScanAdd, Slot::ScanAdd, 0},
    {kFieldBeatShift, Slot::OptionBits, bit::kBeatShift},
    {kFieldCompander, Slot::OptionBits, bit::kCompander},
    {kFieldVox, Slot::OptionBits, bit::kVox},
    {kFieldData, Slot::OptionBits, bit::kData},
    {kFieldPaging, Slot::OptionBits, bit::kPaging},
    {kFieldPttIdPause, Slot::OptionBits, bit::kPttIdPause},
    {kFieldPttIdMute, Slot::OptionBits, bit::kPttIdMute},
    {kFieldLoneWorker, Slot::OptionBits, bit::kLoneWorker},
    {kFieldActivity, Slot::OptionBits, bit::kActivity},
    {kFieldVoiceScrambler, Slot::VoiceScrambler, 0},
    {kFieldScramblerCode, Slot::Byte, record::kScramblerCode},
};

const FieldSlot* SlotOf(int field) {
  for (const FieldSlot& s : kSlots)
    if (s.field == field) return &s;
  return nullptr;
}

// When an entry of a value list is offered.
enum class Offer {
  Always,
  Never,            // shown when stored, never offered
  MarketE,
  NotMarketE,
  MarketEorX,
  Plain,            // variant code 15
  NotVariant2,
  NoDecode,         // speaker unmute: by decode tone and option signaling
  Decode,
  SignalNoDecode,
  SignalAndDecode,
  Usable,           // scrambler codes whose table entry is set
};

// Rows of the value lists; a row with count n stands for n entries whose
// values step by `stride` and whose numbers count up from `number`.
struct ValueRow {
  int field;
  int textId;
  int value;
  Offer offer = Offer::Always;
  int number = 0;
  int count = 1;
  int stride = 1;
};

constexpr int kOn = 0;
constexpr int kOff = 1;

constexpr ValueRow kValueRows[] = {
    {kFieldZoneType, 10305003, '1'},
    {kFieldZoneType, 10305004, '2'},
    {kFieldZoneType, 10305005, '3'},
    {kFieldPower, 10305601, 1},
    {kFieldPower, 10305602, 0},
    {kFieldWidth, 10305604, 2, Offer::MarketE},
    {kFieldWidth, 10305603, 2, Offer::NotMarketE},
    {kFieldWidth, 10305605, 1, Offer::MarketE},
    {kFieldWidth, 10305606, 0},
    {kFieldOptionSignal, 10300001, kNone},
    {kFieldOptionSignal, 10309000, '0'},
    {kFieldOptionSignal, 10305611, '1', Offer::MarketEorX},
    {kFieldOptionSignal, 10305612, '2', Offer::MarketEorX},
    {kFieldOptionSignal, 10305613, '3', Offer::MarketEorX},
    {kFieldOptionSignal, 10311000, '5', Offer::Plain},
    {kFieldOptionSignal, 10314000, '4', Offer::Never},
    {kFieldUnmute, 10305617, 0, Offer::NoDecode},
    {kFieldUnmute, 10305618, 1, Offer::Decode},
    {kFieldUnmute, 10305619, 2, Offer::SignalNoDecode},
    {kFieldUnmute, 10305621, 4, Offer::SignalAndDecode},
    {kFieldUnmute, 10305620, 3, Offer::SignalNoDecode},
    {kFieldUnmute, 10305622, 5, Offer::SignalAndDecode},
    {kFieldBusyLockout, 10300003, kNone},
    {kFieldBusyLockout, 10305614, '0'},
    {kFieldBusyLockout, 10305615, '1'},
    {kFieldBusyLockout, 10305616, '2'},
    {kFieldBusyLockout, 10305508, '3', Offer::NotVariant2},
    {kFieldPttId, 10300003, kNone},
    {kFieldPttId, 10305607, '0'},
    {kFieldPttId, 10305608, '1'},
    {kFieldPttId, 10305609, '2'},
    // '3' with the number of a fleet/ID list entry in the second byte.
    {kFieldPttId, 10305623, '3' + 256, Offer::Always, 1, kFleetListEntries, 256},
    {kFieldAutodial, 0, 1, Offer::Always, 1, 8},
    {kFieldSystemReference, 10305610, 0, Offer::Always, 1, 16},
    {kFieldScanAdd, 10300004, kOn},
    {kFieldScanAdd, 10300005, kOff},
    {kFieldScramblerCode, 0, 1, Offer::Usable, 1, channel_rules::kScramblerCodes},
};

// The on/off fields share one list.
constexpr int kOnOffFields[] = {kFieldBeatShift, kFieldCompander, kFieldVox,        kFieldData,
                                kFieldPaging,    kFieldPttIdPause, kFieldPttIdMute, kFieldLoneWorker,
                                kFieldActivity,  kFieldVoiceScrambler};
constexpr ValueRow kOnOffRows[] = {{0, 10300006, kOn}, {0, 10300007, kOff}};

bool IsOnOff(int field) { return std::find(std::begin(kOnOffFields), std::end(kOnOffFields), field) != std::end(kOnOffFields); }

bool Offered(Offer offer, const std::uint8_t* rec) {
  const ModelView model;
  const bool qt = rec && channel_rules::HasDecodeTone(rec);
  const bool os = rec && channel_rules::HasOptionSignal(rec);
  switch (offer) {
    case Offer::Always: return true;
    case Offer::Never: return false;
    case Offer::MarketE: return model.MarketE();
    case Offer::NotMarketE: return !model.MarketE();
    case Offer::MarketEorX: return model.MarketEorX();
    case Offer::Plain: return model.IsPlain();
    case Offer::NotVariant2: return !model.IsVariant2();
    case Offer::NoDecode: return !qt;
    case Offer::Decode: return qt;
    case Offer::SignalNoDecode: return os && !qt;
    case Offer::SignalAndDecode: return os && qt;
    case Offer::Usable: return true;  // filtered by the caller, which knows the image
  }
  return false;
}

// Every entry of a field's list with whether it is offered for a record.
template <class F>
void ForEachEntry(int field, const std::uint8_t* rec, F&& visit) {
  auto expand = [&](const ValueRow& r) {
    for (int i = 0; i < r.count; ++i) {
      const ListEntry e{r.textId, r.value + i * r.stride, r.number ? r.number + i : 0};
      bool offered = Offered(r.offer, rec);
      if (r.offer == Offer::Usable) offered = channel_rules::ScramblerCodeUsable(Img(), e.value);
      visit(e, offered);
    }
  };
  if (IsOnOff(field)) {
    for (const ValueRow& r : kOnOffRows) expand(r);
    return;
  }
  for (const ValueRow& r : kValueRows)
    if (r.field == field) expand(r);
}

// The entry that shows a stored value: the offered one first, else any.
std::optional<ListEntry> EntryOf(int field, const std::uint8_t* rec, int value) {
  std::optional<ListEntry> any;
  std::optional<ListEntry> offered;
  ForEachEntry(field, rec, [&](const ListEntry& e, bool isOffered) {
    if (e.value != value) return;
    if (isOffered && !offered) offered = e;
    if (!any) any = e;
  });
  return offered ? offered : any;
}

int ReadSlot(const FieldSlot& s, const std::uint8_t* rec, int seq) {
  switch (s.slot) {
    case Slot::OptionBits: return channel_rules::OptionField(rec, s.at, s.width);
    case Slot::Byte: return rec[s.at];
    case Slot::PttId: {
      const int id = rec[record::kPttId];
      const int n = rec[record::kPttIdNumber];
      return id == '3' && n != kNone ? id + 256 * n : id;
    }
    case Slot::ScanAdd: return GetBit(zones::bit_map::kScanAdd, seq);
    case Slot::VoiceScrambler: return GetBit(zones::bit_map::kVoiceScrambler, seq);
    case Slot::None: break;
  }
  return -1;
}

void WriteSlot(const FieldSlot& s, std::uint8_t* rec, int seq, int value) {
  switch (s.slot) {
    case Slot::OptionBits: channel_rules::SetOptionField(rec, s.at, s.width, value); break;
    case Slot::Byte: rec[s.at] = static_cast<std::uint8_t>(value); break;
    case Slot::PttId: {
      const int n = (value >> 8) & 0xFF;
      rec[record::kPttId] = static_cast<std::uint8_t>(value & 0xFF);
      rec[record::kPttIdNumber] = n ? static_cast<std::uint8_t>(n) : kNone;
      rec[record::kPttIdSpare] = kNone;
      break;
    }
    case Slot::ScanAdd: SetBit(zones::bit_map::kScanAdd, seq, value); break;
    case Slot::VoiceScrambler: SetBit(zones::bit_map::kVoiceScrambler, seq, value); break;
    case Slot::None: break;
  }
}

void ClearPttId(std::uint8_t* rec) { std::fill_n(rec + record::kPttId, 3, kNone); }

// Activity detection on a channel needs man-down, stationary or motion
// detection switched on in the emergency settings.
bool ActivityDetectionInUse() {
  const std::uint8_t* image = Img();
  const ModelView model;
  const std::uint8_t detector = image[kMotionDetector];
  const std::uint8_t flags = image[kEmergencyFlags];
  const bool manDown = detector != kNone && !(flags & kManDownOff);
  const bool stationary = model.OptionA() && detector == '1' && !(flags & kStationaryOff);
  const bool motion = model.OptionB() && detector == '1' && !(flags & kMotionOff);
  return manDown || stationary || motion;
}

constexpr GridColumn kColumns[] = {
    {kFieldChannel, 10301001, 40},  {kFieldReceive, 10305009, 90}, {kFieldTransmit, 10305010, 90},
    {kFieldDecode, 10305011, 90},   {kFieldEncode, 10305012, 90},  {kFieldPower, 10305013, 80},
    {kFieldWidth, 10305014, 80},    {kFieldScanAdd, 10305015, 80}, {kFieldOptionSignal, 10305016, 80},
};
constexpr GridColumn kColumnsVariant2[] = {
    {kFieldChannel, 10301001, 40},          {kFieldReceive, 10305009, 90}, {kFieldTransmit, 10305010, 90},
    {kFieldDecode, 10305011, 80},           {kFieldEncode, 10305012, 80},  {kFieldPower, 10305013, 65},
    {kFieldWidth, 10305014, 70},            {kFieldScanAdd, 10305015, 70}, {kFieldSystemReference, 10305017, 65},
    {kFieldPrimaryAddress, 10305018, 80},
};

int ClampRow(int row) { return std::clamp(row, 1, kMaxPerZone); }

}  // namespace

std::string ListEntry::Text() const {
  const std::string n = std::to_string(number);
  if (textId == 0) return n;
  return number ? FormatText("%s %d", {zrp::Text(textId), n}) : zrp::Text(textId);
}

std::span<const GridColumn> GridColumns(std::uint8_t variant) {
  if (variant == kVariant2) return kColumnsVariant2;
  return kColumns;
}

ChannelStore& ChannelStore::Instance() {
  static ChannelStore store;
  return store;
}

// ---- Queries ----------------------------------------------------------------

bool ChannelStore::ZoneExists(int zone) const { return ZoneStart(zone) >= 0; }

std::uint8_t* ChannelStore::Record(int zone, int channel) const {
  if (!ValidChannel(channel) || !ZoneExists(zone)) return nullptr;
  for (int i = 0; i < Count(zone); ++i) {
    std::uint8_t* rec = Img() + RecordAt(zone, i);
    if (rec[record::kNumber] == channel + 1) return rec;
  }
  return nullptr;
}

bool ChannelStore::ChannelExists(int zone, int channel) const { return Record(zone, channel) != nullptr; }

int ChannelStore::ChannelCount(int zone) const { return Count(zone); }

int ChannelStore::TotalChannels() const {
  int total = 0;
  for (int z = 0; z < kZoneCount; ++z) total += Count(z);
  return total;
}

int ChannelStore::FreeSpace() const {
  int used = 0;
  for (int z = 0; z < kZoneCount; ++z) used += ZoneSize(z);
  return std::max(0, kZoneAreaEnd - kZoneAreaBase - used);
}

int ChannelStore::SequenceNumber(int zone, int channel) const {
  const std::uint8_t* rec = Record(zone, channel);
  if (!rec) return -1;
  int seq = 0;
  for (int z = 0; z < zone; ++z) seq += Count(z);
  return seq + static_cast<int>((rec - Img() - RecordAt(zone, 0)) / kRecordSize);
}

std::optional<std::string> ChannelStore::FieldText(int zone, int channel, int field) const {
  if (field == kFieldZoneType) {
    const auto e = EntryOf(field, nullptr, ZoneType(zone));
    return e ? e->Text() : std::string();
  }
  if (field == kFieldZoneNumber) return ValidZone(zone) ? std::to_string(zone + 1) : std::string();
  const std::uint8_t* rec = Record(zone, channel);
  if (!rec) return std::nullopt;
  switch (field) {
    case kFieldChannel: return std::to_string(rec[record::kNumber]);
    case kFieldReceive: return FormatFrequency(rec + record::kReceive);
    case kFieldTransmit: return FormatFrequency(rec + record::kTransmit);
    case kFieldDecode: return FormatSignal(GetU16(rec + record::kDecode));
    case kFieldEncode: return FormatSignal(GetU16(rec + record::kEncode));
    case kFieldPrimaryAddress: {
      const int n = rec[record::kAddressLength];
      if (n < 1 || n > 2 * record::kAddressBytes) return std::string();
      return UnpackDigits(rec + record::kAddressDigits, record::kAddressBytes, n, DigitAlphabet::Hex);
    }
    default: break;
  }
  const auto value = FieldValue(zone, channel, field);
  if (!value) return std::string();
  const auto e = EntryOf(field, rec, *value);
  return e ? e->Text() : std::string();
}

std::optional<int> ChannelStore::FieldValue(int zone, int channel, int field) const {
  const FieldSlot* s = SlotOf(field);
  const std::uint8_t* rec = Record(zone, channel);
  if (!s || !rec) return std::nullopt;
  return ReadSlot(*s, rec, SequenceNumber(zone, channel));
}

bool ChannelStore::FieldEnabled(int zone, int channel, int field) const {
  const std::uint8_t* rec = Record(zone, channel);
  if (!rec) return false;
  switch (field) {
    case kFieldEncode:
    case kFieldPower:
    case kFieldBusyLockout:
    case kFieldPttId:
    case kFieldAutodial: return !FrequencyIsEmpty(rec + record::kTransmit);
    case kFieldVox: return Img()[kVoxFunction] != kNone;
    case kFieldData:
    case kFieldPaging: return !ModelView().IsVariant0();
    case kFieldActivity: return ActivityDetectionInUse();
    default: return true;
  }
}

std::vector<ListEntry> ChannelStore::ValueList(int zone, int channel, int field) const {
  std::vector<ListEntry> list;
  ForEachEntry(field, Record(zone, channel), [&](const ListEntry& e, bool offered) {
    if (offered) list.push_back(e);
  });
  return list;
}

// ---- Zones --------------------------------------------------------------------

void ChannelStore::Renumber() {
  int total = 0;
  for (int z = 0; z < kZoneCount; ++z) {
    const int start = ZoneStart(z);
    if (start < 0 || Img()[start + header::kCount] == kNone) continue;
    Img()[start + header::kFirstSeq] = static_cast<std::uint8_t>(total + 1);
    total += Count(z);
  }
}

void ChannelStore::DeleteZone(int zone) {
  const int start = ZoneStart(zone);
  if (start < 0) return;
  // The zone's channels leave the bit maps, so that the channels behind
  // them keep their own bits.
  int first = 0;
  for (int z = 0; z < zone; ++z) first += Count(z);
  const int count = Count(zone);
  for (int i = 0; i < count; ++i)
    for (int map : kMaps) RemoveBit(map, first);
  PutU16(Img() + kFreeChannelWords + 2 * zone, 0xFFFF);
  CloseBytes(zone, start, ZoneSize(zone));
  PutU16(Img() + kZoneTableBase + 2 * zone, 0xFFFF);
  Renumber();
  if (count > 0) Notify();
}

int ChannelStore::AddZone(int zone, std::uint8_t type) {
  if (!ValidZone(zone) || (type != kNone && (type < '1' || type > '3'))) return kNotPossible;
  DeleteZone(zone);
  if (type == kNone) return kDone;
  if (FreeSpace() < kHeaderSize) return kNotPossible;
  if (TotalChannels() >= kMaxChannels) return kLimit;
  int at = kZoneAreaBase;
  for (int z = 0; z < zone; ++z) at += ZoneSize(z);
  OpenBytes(zone, at, kHeaderSize);
  PutU16(Img() + kZoneTableBase + 2 * zone, static_cast<std::uint16_t>(at));
  std::uint8_t* h = Img() + at;
  h[header::kNumber] = static_cast<std::uint8_t>(zone + 1);
  h[header::kType] = type;
  h[header::kFirstSeq] = 0;
  h[header::kCount] = kNone;
  Renumber();
  return kDone;
}

std::uint8_t ChannelStore::ZoneType(int zone) const {
  const int start = ZoneStart(zone);
  return start >= 0 ? Img()[start + header::kType] : defaultZoneType_;
}

bool ChannelStore::SetZoneType(int zone, std::uint8_t type) {
  if (type < '1' || type > '3') return false;
  bool changed = type != defaultZoneType_;
  defaultZoneType_ = type;
  const int start = ZoneStart(zone);
  if (start >= 0 && Img()[start + header::kType] != type) {
    Img()[start + header::kType] = type;
    changed = true;
  }
  if (changed) Notify();
  return changed;
}

void ChannelStore::SetDefaultZoneType(std::uint8_t type) {
  if (type >= '1' && type <= '3') defaultZoneType_ = type;
}

void ChannelStore::ClearAll() {
  std::fill_n(Img() + kZoneTableBase, 2 * kZoneCount, kErased);
  std::fill(Img() + kZoneAreaBase, Img() + kZoneAreaEnd, kErased);
  std::fill_n(Img() + kFreeChannelWords, 2 * kZoneCount, kErased);
  // No channel is left to own a bit: the maps return to their erased state,
  // so that channels added afterwards do not inherit stale bits.
  std::fill_n(Img() + kChannelBitMaps, 2 * zones::bit_map::kBytes, kErased);
  Notify();
}

void ChannelStore::DeleteEmptyZone(int zone) {
  if (ZoneExists(zone) && Count(zone) == 0) DeleteZone(zone);
  Renumber();
}

// ---- Channels -------------------------------------------------------------------

int ChannelStore::AddChannel(int zone, int channel) {
  if (FreeSpace() < kRecordSize) return kNoRoom;
  if (!ValidChannel(channel) || !ZoneExists(zone)) return kNotPossible;
  const int count = Count(zone);
  if (count >= kMaxPerZone || ChannelExists(zone, channel)) return kNotPossible;
  // Checked before anything moves, so that a refused channel leaves no gap.
  if (TotalChannels() >= kMaxChannels) return kLimit;

  int index = 0;
  while (index < count && Img()[RecordAt(zone, index) + record::kNumber] <= channel + 1) ++index;
  const int at = RecordAt(zone, index);
  OpenBytes(zone, at, kRecordSize);
  Img()[ZoneStart(zone) + header::kCount] = static_cast<std::uint8_t>(count + 1);

  std::uint8_t* rec = Img() + at;
  rec[record::kNumber] = static_cast<std::uint8_t>(channel + 1);
  rec[record::kOptionSignal] = ModelView().IsVariant2() ? 0 : kNone;
  rec[record::kAddressLength] = static_cast<std::uint8_t>(
      PackDigitsInto(kNewPrimaryAddress, rec + record::kAddressDigits, record::kAddressBytes, DigitAlphabet::Hex));
  rec[record::kAutodial] = kNewAutodial;
  rec[record::kScramblerCode] = kNewScramblerCode;
  PutU16(rec + record::kOptionBits, kNewOptionBits);

  Renumber();
  const int seq = SequenceNumber(zone, channel);
  InsertBit(zones::bit_map::kScanAdd, seq, kOn);
  InsertBit(zones::bit_map::kVoiceScrambler, seq, kOff);
  SetFreeBit(zone, channel, false);
  Notify();
  return kDone;
}

int ChannelStore::DeleteChannel(int zone, int channel) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  const int seq = SequenceNumber(zone, channel);
  const int count = Count(zone);
  CloseBytes(zone, static_cast<int>(rec - Img()), kRecordSize);
  for (int map : kMaps) RemoveBit(map, seq);
  SetFreeBit(zone, channel, true);
  Img()[ZoneStart(zone) + header::kCount] = static_cast<std::uint8_t>(count - 1);
  DeleteEmptyZone(zone);
  Notify();
  return kDone;
}

int ChannelStore::SetFrequency(int zone, int channel, int field, std::string_view text, bool showMessages) {
  if ((field != kFieldReceive && field != kFieldTransmit) || !ValidZone(zone) || !ValidChannel(channel))
    return kNotPossible;
  const bool receive = field == kFieldReceive;
  if (receive && !ZoneExists(zone) && !text.empty()) {
    if (TotalChannels() >= kMaxChannels) return kLimit;
    const int r = AddZone(zone, defaultZoneType_);
    if (r != kDone) return r;
  }
  if (receive && text.empty()) {
    if (!ChannelExists(zone, channel)) return kDone;
    DeleteChannel(zone, channel);
    return kRejected;
  }
  if (!ChannelExists(zone, channel)) {
    if (text.empty()) return kDone;
    if (!receive) return kNotPossible;
    const int r = AddChannel(zone, channel);
    if (r != kDone) {
      DeleteEmptyZone(zone);
      return r == kLimit ? kLimit : kNotPossible;
    }
  }

  std::string checked(text);
  const bool inBand = CheckFrequencyRange(checked);
  if (!inBand && showMessages) ShowError(receive ? 10007015 : 10007016);
  std::uint8_t* rec = Record(zone, channel);
  std::uint8_t* freq = rec + (receive ? record::kReceive : record::kTransmit);
  std::uint8_t& step = rec[receive ? record::kReceiveStep : record::kTransmitStep];
  FrequencyBytes encoded;
  const int code = EncodeFrequency(checked, CurrentFrequencyRange().isUhf != 0, encoded.data());
  int result = inBand ? kDone : kRejected;
  if (code < 0) {
    std::fill_n(freq, kFrequencyBytes, kErased);
    step = kNoStep;
    if (!receive) PutU16(rec + record::kEncode, kSignalOff);
    result = kRejected;
  } else {
    const bool copyToTransmit = receive && FrequencyIsEmpty(rec + record::kTransmit);
    std::copy(encoded.begin(), encoded.end(), freq);
    step = static_cast<std::uint8_t>(code);
    if (copyToTransmit) {
      std::copy(encoded.begin(), encoded.end(), rec + record::kTransmit);
      rec[record::kTransmitStep] = step;
    }
  }
  DeleteEmptyZone(zone);
  return result;
}

int ChannelStore::SetTone(int zone, int channel, int field, std::string_view text, bool copyToEncode) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec || (field != kFieldDecode && field != kFieldEncode)) return kNotPossible;
  const std::uint16_t word = EncodeSignal(text);
  PutU16(rec + (field == kFieldDecode ? record::kDecode : record::kEncode), word);
  if (field == kFieldDecode) {
    if (channel_rules::ApplySpeakerUnmuteRule(rec)) Notify();
    if (copyToEncode && !FrequencyIsEmpty(rec + record::kTransmit) && GetU16(rec + record::kEncode) == kSignalOff &&
        FieldEnabled(zone, channel, kFieldEncode))
      PutU16(rec + record::kEncode, word);
  }
  return kDone;
}

int ChannelStore::SetListValue(int zone, int channel, int field, int value) {
  std::uint8_t* rec = Record(zone, channel);
  const FieldSlot* s = SlotOf(field);
  if (!rec || !s) return kNotPossible;
  bool known = false;
  ForEachEntry(field, rec, [&](const ListEntry& e, bool offered) {
    // Scrambler codes must be usable; other values need only be in the list.
    if (e.value == value && (offered || field != kFieldScramblerCode)) known = true;
  });
  if (!known) return kRejected;
  WriteSlot(*s, rec, SequenceNumber(zone, channel), value);
  if (field == kFieldOptionSignal && channel_rules::ApplySpeakerUnmuteRule(rec)) Notify();
  return kDone;
}

int ChannelStore::SetFromText(int zone, int channel, int field, std::string_view text) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  switch (field) {
    case kFieldDecode:
    case kFieldEncode: return SetTone(zone, channel, field, text, false);
    case kFieldPrimaryAddress: {
      std::string digits;
      for (char c : text.substr(0, 2 * record::kAddressBytes)) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (DigitValue(c, DigitAlphabet::Hex) < 0 || c == 'F') return kRejected;
        digits.push_back(c);
      }
      std::fill_n(rec + record::kAddressDigits, record::kAddressBytes, kErased);
      const int n = PackDigitsInto(digits, rec + record::kAddressDigits, record::kAddressBytes, DigitAlphabet::Hex);
      rec[record::kAddressLength] = n ? static_cast<std::uint8_t>(n) : kNone;
      return kDone;
    }
    case kFieldScramblerCode: {
      std::string t(text);
      const long code = ClampInteger(t, channel_rules::kScramblerCodes, 1, 1);
      return SetListValue(zone, channel, field, static_cast<int>(code));
    }
    default: return kNotPossible;
  }
}

int ChannelStore::StepScramblerCode(int zone, int channel, int direction) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  long code = std::clamp<long>(rec[record::kScramblerCode], 1, channel_rules::kScramblerCodes);
  for (int tries = 0; tries < channel_rules::kScramblerCodes; ++tries) {
    code = SpinValue(code, channel_rules::kScramblerCodes, 1, 1, direction);
    if (channel_rules::ScramblerCodeUsable(Img(), static_cast<int>(code))) {
      rec[record::kScramblerCode] = static_cast<std::uint8_t>(code);
      return kDone;
    }
  }
  return kRejected;
}

// ---- Rows ---------------------------------------------------------------------------

void ChannelStore::CopyRows(int zone, int firstRow, int lastRow) {
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  clipboard_ = ChannelClipboard{firstRow, lastRow, true, {}};
  for (int row = firstRow; row <= lastRow; ++row) {
    ChannelClipboard::Row r;
    if (const std::uint8_t* rec = Record(zone, row - 1)) {
      const int seq = SequenceNumber(zone, row - 1);
      r.exists = true;
      std::copy_n(rec, kRecordSize, r.record.begin());
      r.scanAdd = static_cast<std::uint8_t>(GetBit(zones::bit_map::kScanAdd, seq));
      r.voiceScrambler = static_cast<std::uint8_t>(GetBit(zones::bit_map::kVoiceScrambler, seq));
    }
    clipboard_.rows.push_back(r);
  }
}

int ChannelStore::PasteRows(int zone, int firstRow, int lastRow) {
  if (!clipboard_.valid || clipboard_.rows.empty() || !ValidZone(zone)) return kNotPossible;
  const int copied = static_cast<int>(clipboard_.rows.size());
  const int rows = lastRow >= firstRow && lastRow > 0 ? lastRow - firstRow + 1 : copied;
  int result = kDone;
  for (int i = 0; i < rows && result == kDone; ++i) {
    const int target = firstRow + i;
    if (target < 1) continue;
    if (target > kMaxPerZone) break;
    const int channel = target - 1;
    const ChannelClipboard::Row& src = clipboard_.rows[i % copied];
    DeleteChannel(zone, channel);
    if (!src.exists) continue;
    int r = AddChannel(zone, channel);
    if (r == kNotPossible && !ZoneExists(zone)) {
      r = AddZone(zone, defaultZoneType_);
      if (r == kDone) r = AddChannel(zone, channel);
      if (r != kDone) DeleteEmptyZone(zone);
    }
    if (r != kDone) {
      result = r == kNotPossible ? kNoRoom : r;
      break;
    }
    std::uint8_t* rec = Record(zone, channel);
    std::copy(src.record.begin(), src.record.end(), rec);
    rec[record::kNumber] = static_cast<std::uint8_t>(target);
    const int seq = SequenceNumber(zone, channel);
    SetBit(zones::bit_map::kScanAdd, seq, src.scanAdd);
    SetBit(zones::bit_map::kVoiceScrambler, seq, src.voiceScrambler);
    ApplyFixUps(rec);
  }
  Notify();
  return result;
}

int ChannelStore::DeleteRows(int zone, int firstRow, int lastRow) {
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  int result = 0;
  for (int row = firstRow; row <= lastRow; ++row)
    if (DeleteChannel(zone, row - 1) == kDone) result = 1;
  return result;
}

std::string ChannelStore::CopyAsText(int zone, int firstRow, int lastRow, bool withTitle) const {
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  const auto columns = GridColumns(ModelView().Variant());
  std::string out;
  if (withTitle) {
    for (const GridColumn& c : columns) out += (&c == columns.data() ? "" : "\t") + zrp::Text(c.labelId);
    out += '\n';
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    if (row != firstRow) out += '\n';
    out += std::to_string(row);
    for (const GridColumn& c : columns.subspan(1)) out += '\t' + FieldText(zone, row - 1, c.field).value_or("");
  }
  return out;
}

// ---- Rules run on every channel -------------------------------------------------------

bool ChannelStore::ApplyFixUps(std::uint8_t* rec) {
  bool changed = false;
  if (!channel_rules::ScramblerCodeUsable(Img(), rec[record::kScramblerCode])) {
    rec[record::kScramblerCode] = kNewScramblerCode;
    changed = true;
  }
  if (rec[record::kPttId] == '3') {
    const int n = rec[record::kPttIdNumber];
    const bool listInUse = Img()[kPttIdFeature] == '1';
    if (!listInUse || (n >= 1 && n <= kFleetListEntries && !FleetListEntryExists(n - 1))) {
      ClearPttId(rec);
      changed = true;
    }
  }
  return changed;
}

bool ChannelStore::RevalidateChannels() {
  bool changed = false;
  zones::ForEachChannel(Img(), [&](int, std::uint8_t* rec) { changed |= ApplyFixUps(rec); });
  if (changed) Notify();
  return changed;
}

void ChannelStore::NormaliseForVariant() {
  // The same adjustment a model change makes, data channels included.
  const std::vector<std::uint8_t> before(Img() + kZoneAreaBase, Img() + kZoneAreaEnd);
  AdjustForVariantA(Img());
  if (!std::equal(before.begin(), before.end(), Img() + kZoneAreaBase)) Notify();
}

// ---- Queries of other editors -------------------------------------------------------------

bool ChannelStore::AnyShortVotingZone() const {
  for (int z = 0; z < kZoneCount; ++z) {
    const int start = ZoneStart(z);
    if (start < 0) continue;
    const std::uint8_t type = Img()[start + header::kType];
    if ((type == '2' || type == '3') && Count(z) < 2) return true;
  }
  return false;
}

bool ChannelStore::AnyChannelWithPttId(std::uint8_t value) const {
  bool found = false;
  zones::ForEachChannel(Img(), [&](int, const std::uint8_t* rec) {
    found |= rec[record::kPttId] == value || rec[record::kPttId] == '2';
  });
  return found;
}

bool ChannelStore::ScanKeyFunctionAssigned() const {
  for (std::uint8_t f : kScanKeyFunctions)
    if (keys::AnyKeyHas(Img(), f)) return true;
  return false;
}

// ---- Views -----------------------------------------------------------------------------

void ChannelStore::AddObserver(ChannelObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void ChannelStore::RemoveObserver(ChannelObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ChannelStore::Notify() {
  // A view may remove itself while refreshing.
  const std::vector<ChannelObserver*> observers = observers_;
  for (ChannelObserver* o : observers) o->ChannelsChanged();
}

void ChannelStore::Reset() {
  defaultZoneType_ = kDefaultZoneType;
  clipboard_ = ChannelClipboard{};
}

}  // namespace zrp
