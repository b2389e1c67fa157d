// The channel fields: where each is stored in a record, the value lists
// with the rules for which entries are offered, and the grid's columns.
#include <algorithm>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/language.h"
#include "editors/channel_store_internal.h"
#include "editors/emergency_rules.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace store_detail {

// How a field is held. None reads as -1 and writes nothing. OptionBits is a bit field handled by
// channel_rules, and Byte is one record byte. PttId spans the PTT ID byte and its number byte.
// ScanAdd and VoiceScrambler are per-channel bits in the zone bit maps, indexed by sequence number
// rather than stored in the record.
enum class Slot { None, OptionBits, Byte, PttId, ScanAdd, VoiceScrambler };

struct FieldSlot {
  int field;
  Slot slot;
  int at;  // byte of the record, or first bit of the option bits
  // Counts the bits of an OptionBits field; it is 1 unless the table gives a width, as for Width
  // and Unmute.
  int width = 1;
};

namespace {

// Searched linearly by SlotOf, and a field absent here has no slot. The two bit-map rows give 0 as
// their position because ReadSlot and WriteSlot index them by the sequence number instead.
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

// When an entry of a value list is offered.
enum class Offer {
  Always,
  Never,            // shown when stored, never offered
  // Market and variant conditions are asked of ModelView on each call, so the entries offered
  // follow the current model.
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
  // The value of the first entry. Example: the Autodial row (value 1, count 8, number 1) yields
  // values 1..8, numbered 1..8.
  int value;
  Offer offer = Offer::Always;
  // 0 means the entries carry no number, and their text is the label alone.
  int number = 0;
  int count = 1;
  // Example: the PttId fleet row starts at '3' + 256 with stride 256, so entry i has value '3' +
  // 256 * (i + 1) and number i + 1, which puts the list entry number in the high byte.
  int stride = 1;
};

// ForEachEntry visits the rows of a field in table order, so this order is the display order. One
// value may appear under several offers, as Width value 2 does with separate MarketE and
// NotMarketE texts; EntryOf picks the offered one.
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
// The field code is 0 because IsOnOff selects these rows, not their field.
constexpr ValueRow kOnOffRows[] = {{0, 10300006, kOn}, {0, 10300007, kOff}};

bool IsOnOff(int field) { return std::find(std::begin(kOnOffFields), std::end(kOnOffFields), field) != std::end(kOnOffFields); }

// With a null record, the decode tone and option signal count as absent: NoDecode is offered and
// every entry depending on them is not.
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

}  // namespace

const FieldSlot* SlotOf(int field) {
  for (const FieldSlot& s : kSlots)
    if (s.field == field) return &s;
  return nullptr;
}

// Visits every entry, offered or not, with its offered flag, and leaves the hiding to callers.
// On/off fields get the shared pair only, and a field without rows visits nothing.
void ForEachEntry(int field, const std::uint8_t* rec, const std::function<void(const ListEntry&, bool)>& visit) {
  auto expand = [&](const ValueRow& r) {
    for (int i = 0; i < r.count; ++i) {
      // Example: the SystemReference row (value 0, count 16, number 1) at i = 5 gives value 5 and
      // number 6.
      const ListEntry e{r.textId, r.value + i * r.stride, r.number ? r.number + i : 0};
      bool offered = Offered(r.offer, rec);
      // Usable entries ignore Offered and ask the image's scrambler code table whether that code
      // is set.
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

// Returns the first offered entry with this value, else the first entry with it at all, so a
// stored value that is no longer offered (a Never entry, say) still gets a text. Returns nullopt
// only when no row has the value.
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

// seq is the channel's position in the zone bit maps and is used only by ScanAdd and
// VoiceScrambler.
int ReadSlot(const FieldSlot& s, const std::uint8_t* rec, int seq) {
  switch (s.slot) {
    case Slot::OptionBits: return channel_rules::OptionField(rec, s.at, s.width);
    case Slot::Byte: return rec[s.at];
    case Slot::PttId: {
      const int id = rec[record::kPttId];
      const int n = rec[record::kPttIdNumber];
      // Example: id '3' with number 2 reads as '3' + 512, matching a fleet list entry of
      // kValueRows. Any other id, or '3' with no number, reads as the id byte alone.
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
      // Splits the packed value back: the low byte goes to the PTT ID byte and the high byte to
      // the number byte, with 0 stored as kNone. The spare byte is reset on every write.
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

// Sets the three bytes starting at the PTT ID byte to kNone.
void ClearPttId(std::uint8_t* rec) { std::fill_n(rec + record::kPttId, 3, kNone); }

bool ActivityDetectionInUse() { return emergency::AnyActivityInUse(Img()); }

}  // namespace store_detail

using namespace store_detail;

// Text ID 0 gives the bare number, so Autodial and scrambler code entries show plain numbers.
// Otherwise the label is used, with the number appended when it is non-zero.
std::string ListEntry::Text() const {
  const std::string n = std::to_string(number);
  if (textId == 0) return n;
  return number ? FormatText("%s %d", {zrp::Text(textId), n}) : zrp::Text(textId);
}

// Variant 2 has its own column set, with system reference and primary address in place of option
// signal; every other variant uses kColumns.
std::span<const GridColumn> GridColumns(std::uint8_t variant) {
  if (variant == kVariant2) return kColumnsVariant2;
  return kColumns;
}

}  // namespace zrp
