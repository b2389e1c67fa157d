/*
 * Implements the store's queries, zone creation and deletion, and the adding and deleting of
 * single channels, all over the shared image. Every lookup finds a zone through ZoneStart and
 * walks its records with RecordAt, so the zone table must stay in step with the packed zone area.
 * Changes go through OpenBytes and CloseBytes, which shift later zones and their table entries.
 * After channels appear or disappear, Renumber rewrites each zone's first sequence number, both
 * bit maps shift at the channel's overall position, and Notify tells the registered views.
 */
#include "editors/channel_store.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/keys.h"

#include "editors/channel_store_internal.h"

namespace zrp {

using namespace store_detail;

namespace {

// Function codes checked by ScanKeyFunctionAssigned; a key holding either one counts.
constexpr std::uint8_t kScanKeyFunctions[] = {51, 52};

}  // namespace

ChannelStore& ChannelStore::Instance() {
  // A function-local static, built on the first call; the private constructor leaves this as the
  // only instance.
  static ChannelStore store;
  return store;
}

// ---- Queries ----------------------------------------------------------------

bool ChannelStore::ZoneExists(int zone) const { return ZoneStart(zone) >= 0; }

// Records are packed in count order, not indexed by channel, so the zone is searched for the
// record whose number byte is channel + 1; channel 4 matches number byte 5. An out-of-range
// channel, a missing zone or an absent number gives nullptr.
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

// Each existing zone's header and records are subtracted from the area's size; the result is
// clamped so it never goes below 0.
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
  // Channels of earlier zones come first, then the record's index within its zone, taken from its
  // byte offset. With 3 channels in zone 0, the third record of zone 1 gives 3 + 2 = 5.
  return seq + static_cast<int>((rec - Img() - RecordAt(zone, 0)) / kRecordSize);
}

bool ChannelStore::IsDataChannel(int zone, int channel) const {
  if (!ChannelExists(zone, channel)) return false;
  // The header's data-channel byte holds a 1-based channel number, hence the channel + 1
  // comparison.
  return Img()[ZoneStart(zone) + header::kDataChannel] == channel + 1;
}

std::optional<std::string> ChannelStore::FieldText(int zone, int channel, int field) const {
  // The two zone fields are answered before the record lookup, so they work without the given
  // channel. A missing zone shows the default type through ZoneType.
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
      // The length counts digits, two per byte; a length of 0 or one beyond the digit capacity
      // shows as blank.
      if (n < 1 || n > 2 * record::kAddressBytes) return std::string();
      return UnpackDigits(rec + record::kAddressDigits, record::kAddressBytes, n, DigitAlphabet::Hex);
    }
    default: break;
  }
  // The remaining fields are list fields, shown through the text of the entry matching the stored
  // value. A field with no slot gives "".
  const auto value = FieldValue(zone, channel, field);
  if (!value) return std::string();
  const auto e = EntryOf(field, rec, *value);
  return e ? e->Text() : std::string();
}

std::optional<int> ChannelStore::FieldValue(int zone, int channel, int field) const {
  const FieldSlot* s = SlotOf(field);
  const std::uint8_t* rec = Record(zone, channel);
  if (!s || !rec) return std::nullopt;
  // ReadSlot also receives the channel's overall position, which is the index the per-channel bit
  // maps use.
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
    // Transmit-related fields can be edited only while a transmit frequency is set.
    case kFieldAutodial: return !FrequencyIsEmpty(rec + record::kTransmit);
    // VOX depends on the optional-features byte, not on the channel.
    case kFieldVox: return Img()[kVoxFunction] != kNone;
    case kFieldData:
    case kFieldPaging: return !ModelView().IsVariant0();
    case kFieldActivity: return ActivityDetectionInUse();
    default: return true;
  }
}

std::vector<ListEntry> ChannelStore::ValueList(int zone, int channel, int field) const {
  std::vector<ListEntry> list;
  // Entries that are not offered for this record are dropped; a missing channel passes nullptr as
  // the record.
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
    // Missing zones and zones whose count byte still holds kNone are skipped. Every other zone
    // gets the 1-based position of its first channel: counts 2, 0 and 3 give first numbers 1, 3
    // and 3.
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
  // first is the overall position of the zone's first channel. Removing at that same position
  // count times drops all of the zone's bits, because each removal pulls the next bit down.
  for (int z = 0; z < zone; ++z) first += Count(z);
  const int count = Count(zone);
  for (int i = 0; i < count; ++i)
    for (int map : kMaps) RemoveBit(map, first);
  PutU16(Img() + kFreeChannelWords + 2 * zone, 0xFFFF);
  // The header and records are closed up; later zones slide down and their table entries shrink by
  // the same size.
  CloseBytes(zone, start, ZoneSize(zone));
  PutU16(Img() + kZoneTableBase + 2 * zone, 0xFFFF);
  Renumber();
  // Views are told only when channels disappeared; deleting an empty zone is silent.
  if (count > 0) Notify();
}

int ChannelStore::AddZone(int zone, std::uint8_t type) {
  // The type must be kNone (delete only) or one of '1' to '3'.
  if (!ValidZone(zone) || (type != kNone && (type < '1' || type > '3'))) return kNotPossible;
  // Whatever the zone held is removed first, so calling this on an existing zone replaces it with
  // an empty one.
  DeleteZone(zone);
  if (type == kNone) return kDone;
  if (FreeSpace() < kHeaderSize) return kNotPossible;
  if (TotalChannels() >= kMaxChannels) return kLimit;
  int at = kZoneAreaBase;
  // The header goes directly after all earlier zones, which keeps the area packed in zone order.
  for (int z = 0; z < zone; ++z) at += ZoneSize(z);
  OpenBytes(zone, at, kHeaderSize);
  PutU16(Img() + kZoneTableBase + 2 * zone, static_cast<std::uint16_t>(at));
  std::uint8_t* h = Img() + at;
  h[header::kNumber] = static_cast<std::uint8_t>(zone + 1);
  h[header::kType] = type;
  h[header::kFirstSeq] = 0;
  // The count byte starts as kNone, which Renumber skips; AddChannel writes the real count.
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
  // The default type changes even when the zone does not exist, and a change to the default alone
  // already counts.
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
  // The zone table, the whole area and the free-channel words are all filled with the erased byte.
  std::fill_n(Img() + kZoneTableBase, 2 * kZoneCount, kErased);
  std::fill(Img() + kZoneAreaBase, Img() + kZoneAreaEnd, kErased);
  std::fill_n(Img() + kFreeChannelWords, 2 * kZoneCount, kErased);
  // No channel is left to own a bit: the maps return to their erased state,
  // so that channels added afterwards do not inherit stale bits.
  std::fill_n(Img() + kChannelBitMaps, 2 * zones::bit_map::kBytes, kErased);
  Notify();
}

void ChannelStore::DeleteEmptyZone(int zone) {
  // Renumber runs whether or not the zone was deleted, refreshing first sequence numbers after a
  // count changed.
  if (ZoneExists(zone) && Count(zone) == 0) DeleteZone(zone);
  Renumber();
}

// ---- Channels -------------------------------------------------------------------

int ChannelStore::AddChannel(int zone, int channel) {
  // Room is checked first, so a full area reports kNoRoom even for an invalid channel.
  if (FreeSpace() < kRecordSize) return kNoRoom;
  if (!ValidChannel(channel) || !ZoneExists(zone)) return kNotPossible;
  const int count = Count(zone);
  if (count >= kMaxPerZone || ChannelExists(zone, channel)) return kNotPossible;
  // Checked before anything moves, so that a refused channel leaves no gap.
  if (TotalChannels() >= kMaxChannels) return kLimit;

  // Stops at the first record whose number is above channel + 1, which keeps records sorted. With
  // numbers 2, 5 and 9 and channel 6 (number 7), the index is 2.
  int index = 0;
  while (index < count && Img()[RecordAt(zone, index) + record::kNumber] <= channel + 1) ++index;
  const int at = RecordAt(zone, index);
  OpenBytes(zone, at, kRecordSize);
  // OpenBytes leaves this zone's table entry alone, so ZoneStart still finds the header.
  Img()[ZoneStart(zone) + header::kCount] = static_cast<std::uint8_t>(count + 1);

  std::uint8_t* rec = Img() + at;
  rec[record::kNumber] = static_cast<std::uint8_t>(channel + 1);
  // The option signal starts at 0 on variant 2 and at kNone otherwise.
  rec[record::kOptionSignal] = ModelView().IsVariant2() ? 0 : kNone;
  rec[record::kAddressLength] = static_cast<std::uint8_t>(
      PackDigitsInto(kNewPrimaryAddress, rec + record::kAddressDigits, record::kAddressBytes, DigitAlphabet::Hex));
  rec[record::kAutodial] = kNewAutodial;
  rec[record::kScramblerCode] = kNewScramblerCode;
  PutU16(rec + record::kOptionBits, kNewOptionBits);

  Renumber();
  const int seq = SequenceNumber(zone, channel);
  // The new position opens a bit in each map, with scan add on and voice scrambler off, and later
  // channels' bits move up one place.
  InsertBit(zones::bit_map::kScanAdd, seq, kOn);
  InsertBit(zones::bit_map::kVoiceScrambler, seq, kOff);
  // A set bit in the zone's free-channel word marks a free channel, so this channel's bit is
  // cleared.
  SetFreeBit(zone, channel, false);
  Notify();
  return kDone;
}

int ChannelStore::DeleteChannel(int zone, int channel) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  // Both values are read before the record is removed, because both lookups depend on it.
  const int seq = SequenceNumber(zone, channel);
  const int count = Count(zone);
  CloseBytes(zone, static_cast<int>(rec - Img()), kRecordSize);
  // Later channels' bits move down one place in each map.
  for (int map : kMaps) RemoveBit(map, seq);
  SetFreeBit(zone, channel, true);
  // When the zone's last channel is gone, DeleteEmptyZone removes the whole zone.
  Img()[ZoneStart(zone) + header::kCount] = static_cast<std::uint8_t>(count - 1);
  DeleteEmptyZone(zone);
  Notify();
  return kDone;
}

// ---- Queries of other editors -------------------------------------------------------------

bool ChannelStore::AnyShortVotingZone() const {
  for (int z = 0; z < kZoneCount; ++z) {
    const int start = ZoneStart(z);
    if (start < 0) continue;
    const std::uint8_t type = Img()[start + header::kType];
    // Zones of type '2' or '3' need at least two channels.
    if ((type == '2' || type == '3') && Count(z) < 2) return true;
  }
  return false;
}

bool ChannelStore::AnyChannelWithPttId(std::uint8_t value) const {
  bool found = false;
  zones::ForEachChannel(Img(), [&](int, const std::uint8_t* rec) {
    // There is no early exit: every channel is visited and the results are OR-ed together.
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
  // A duplicate registration is ignored, so each observer is called once per Notify.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void ChannelStore::RemoveObserver(ChannelObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ChannelStore::Notify() {
  // A view may remove itself while refreshing.
  const std::vector<ChannelObserver*> observers = observers_;
  // Every observer in the snapshot is called, even one that an earlier callback removed.
  for (ChannelObserver* o : observers) o->ChannelsChanged();
}

void ChannelStore::Reset() {
  // Zones and channels in the image stay as they are.
  defaultZoneType_ = kDefaultZoneType;
  clipboard_ = ChannelClipboard{};
}

}  // namespace zrp
