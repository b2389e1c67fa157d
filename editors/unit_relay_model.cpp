/*
 * Builds the UnitRelay editor's tabs as rows of fields that read and write the radio image
 * directly at fixed addresses. Build walks the pages that PagesOfModel returns and gives every row
 * an enabled rule built on ItemEnabled. ItemEnabled looks at the variant, the data channel mode
 * byte and the flag words. Custom fields keep linked settings consistent after each store or step:
 * the two encode block ends, the two status block ends, and the time mark against the interval.
 * Each store and step snapshots the image bytes it covers and returns whether they changed.
 */
#include "editors/unit_relay_model.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace {

// ---- Addresses ---------------------------------------------------------------

constexpr FleetIdPair kOwnPair{0x500, 0x501, false, false};
constexpr FleetIdPair kBasePair{0x540, 0x541, false, false};
constexpr FleetIdPair kTargetPair{0x53C, 0x53D, false, true};
constexpr int kEncodeFirstAt = 0x503;
constexpr int kEncodeLastAt = 0x505;
constexpr int kDecodeFlagsAt = 0x50E;
constexpr int kGpsFlagsAt = 0x54E;
constexpr int kStatusFirstAt = 0x545;
constexpr int kStatusLastAt = 0x546;
constexpr int kTimeMarkAt = 0x548;
constexpr int kIntervalAt = 0x54A;
constexpr int kDataChannelModeAt = 0x1BA;  // optional features: data channel mode
constexpr int kEmergencyIdTypeAt = 0x614;  // emergency: ID type

// 0xFFFF in an ID word marks an unset encode block end. IDs are stored as shown minus kIdOffset,
// so ID 1000 is stored as 1 and 4999 as 4000.
constexpr std::uint16_t kIdUnset = 0xFFFF;
constexpr long kIdOffset = 999;
constexpr long kIdMin = 1000;
constexpr long kIdMax = 4999;
constexpr long kStatusMin = 10;
constexpr long kStatusMax = 80;
constexpr long kIntervalMax = 3600;
constexpr int kOffText = 10300003;

// Decode flag bits (0x50E) and GPS flag bits (0x54E); check boxes are ticked
// while their bit is clear.
constexpr unsigned kGroupIdBit = 1u << 8;
constexpr unsigned kPttIdBit = 1u << 7;
constexpr unsigned kStatusBit = 1u << 13;

// Word and PutWord read and write a u16 at an image offset through GetU16 and PutU16. PutWord
// keeps only the low 16 bits of the value.
std::uint16_t Word(int address) { return GetU16(Image() + address); }
void PutWord(int address, long value) { PutU16(Image() + address, static_cast<std::uint16_t>(value)); }
// A flag word of 0xFFFF therefore leaves every box that reads it unticked.
bool Ticked(int address, unsigned bit) { return (Word(address) & bit) == 0; }
// Empty text also counts as blank, because find_first_not_of on an empty view returns npos.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// ---- Which settings are in use -------------------------------------------------

// The settings a variant-2 radio uses (page, row), while UnitRelay is
// selected.
struct PageItem {
  int page;
  int row;
};
// On a variant-2 radio these six rows are the only ones that can be enabled, and only while
// UnitRelaySelected holds.
constexpr PageItem kVariant2Items[] = {
    {1, UnitRelayModel::kBaudRate}, {3, UnitRelayModel::kModulationDelay}, {6, UnitRelayModel::kReportMode},
    {6, UnitRelayModel::kTimeMark}, {6, UnitRelayModel::kMessageType},     {6, UnitRelayModel::kInterval},
};

// Settings that follow a check box of their own.
struct Dependency {
  int page;
  int row;
  int flagsAt;
  unsigned bit;
};
// Each entry ties a row to one check box bit, and the row is enabled only while that bit is clear.
// Both status block ends follow the same bit.
constexpr Dependency kDependencies[] = {
    {1, UnitRelayModel::kGroupIdGrid, kDecodeFlagsAt, kGroupIdBit},
    {6, UnitRelayModel::kReportTiming, kGpsFlagsAt, kPttIdBit},
    {6, UnitRelayModel::kStatusBlockFirst, kGpsFlagsAt, kStatusBit},
    {6, UnitRelayModel::kStatusBlockLast, kGpsFlagsAt, kStatusBit},
};

// The checks run in order. Variant 2 decides alone. Otherwise page 6 is off without UnitRelay,
// then the dependency table is consulted, then the emergency ID type. A row matching none of these
// is enabled. Example: on a radio that is neither variant 0 nor 2, with mode byte '1', the status
// block first row is enabled only while bit 13 at 0x54E is clear.
bool ItemEnabled(int page, int row) {
  if (ModelView().IsVariant2())
    return UnitRelayModel::UnitRelaySelected() &&
           std::any_of(std::begin(kVariant2Items), std::end(kVariant2Items),
                       [&](const PageItem& i) { return i.page == page && i.row == row; });
  if (page == 6 && !UnitRelayModel::UnitRelaySelected()) return false;
  for (const Dependency& d : kDependencies)
    if (d.page == page && d.row == row) return Ticked(d.flagsAt, d.bit);
  // The emergency report needs UnitRelay fleet/ID as the emergency ID.
  if (page == 6 && row == UnitRelayModel::kCombinationEmergency) return Image()[kEmergencyIdTypeAt] == '2';
  return true;
}

// The closure calls ItemEnabled at each use, so enabling follows later changes to the image, not
// its state when the row was built.
std::function<bool()> Rule(int page, int row) {
  return [page, row] { return ItemEnabled(page, row); };
}

// ---- Fields ------------------------------------------------------------------------

std::shared_ptr<Field> Number(int address, int width, long min, long max, long step = 1) {
  return std::make_shared<NumberField>(Numbers(address, width, min, max, step));
}

std::shared_ptr<Field> Seconds(int address, long minMs, long maxMs) {
  return std::make_shared<NumberField>(Milliseconds(address, minMs, maxMs, 100, 1));
}

std::shared_ptr<Field> Check(int address, unsigned bit) { return std::make_shared<BitField>(address, bit); }

std::shared_ptr<Field> ByteList(int address, ValueList entries) {
  return std::make_shared<ListField>(address, 1, std::move(entries));
}

// A list over one bit of a flag word: the entry of value 1 stands for the
// bit set.
std::shared_ptr<Field> BitList(int address, unsigned bit, int setTextId, int clearTextId) {
  auto f = std::make_shared<CustomField>();
  const ValueList entries{{setTextId, 1, {}}, {clearTextId, 0, {}}};
  f->entries = [entries] { return entries; };
  // The value is never empty: 1 while the bit is set, otherwise 0.
  f->value = [address, bit] { return std::optional<int>((Word(address) & bit) != 0 ? 1 : 0); };
  f->storeValue = [address, bit](int value) {
    const std::uint16_t before = Word(address);
    // Only the chosen bit changes; the other bits of the word are kept.
    PutWord(address, value ? (before | bit) : (before & ~bit));
    // Returns false when the bit already had the requested value.
    return Word(address) != before;
  };
  return f;
}

// Limits of an edit that shows a word ("all", "off") besides numbers.
EditLimits WordLimits(int textId) { return {std::max(4, static_cast<int>(Text(textId).size())), {}}; }

// One half of a fleet/ID pair.
std::shared_ptr<Field> PairHalf(const FleetIdPair& pair, bool fleet) {
  auto f = std::make_shared<CustomField>();
  f->text = [pair, fleet] { return fleet ? FleetText(pair) : IdText(pair); };
  f->limits = [] { return WordLimits(kAllTextId); };
  f->storeText = [pair, fleet](std::string_view text) {
    // The ID word and fleet byte are folded into one value, so a single comparison tells whether
    // either half changed. A failed store returns false before that comparison is made.
    const auto before = Word(pair.idAddress) << 8 | Image()[pair.fleetAddress];
    if (!(fleet ? StoreFleet(pair, text) : StoreId(pair, text))) return false;
    return (Word(pair.idAddress) << 8 | Image()[pair.fleetAddress]) != before;
  };
  f->step = [pair, fleet](int direction) { return fleet ? StepFleet(pair, direction) : StepId(pair, direction); };
  return f;
}

// The auto reset timer: seconds, or off (also typed as 0).
NumberSpec AutoResetTimer() {
  // 0x508 holds a u16 of 1..300. The stored value 0xFFFF is shown as the off text, and a typed 0
  // also counts as off.
  NumberSpec s = Numbers(0x508, 2, 1, 300);
  s.off = 0xFFFF;
  s.offTextId = kOffText;
  s.zeroIsOff = true;
  return s;
}

// A status message number, 0xFF (shown empty) when not set.
std::shared_ptr<Field> StatusMessage(int address) {
  constexpr long kMin = 10, kMax = 99;
  auto f = std::make_shared<CustomField>();
  f->text = [address] {
    // Bytes outside 10..99, 0xFF among them, show as empty text.
    const long v = Image()[address];
    return v >= kMin && v <= kMax ? std::to_string(v) : std::string();
  };
  f->limits = [] { return EditLimits{2, "0123456789"}; };
  f->storeText = [address](std::string_view text) {
    const std::uint8_t before = Image()[address];
    std::string typed(text);
    // Blank text writes 0xFF. An integer goes through ClampInteger with max 99 and min 10. Any
    // other text is rejected and the byte is kept.
    if (Blank(typed))
      Image()[address] = 0xFF;
    else if (ParseInteger(typed))
      Image()[address] = static_cast<std::uint8_t>(ClampInteger(typed, kMax, kMin, 1));
    else
      return false;
    return Image()[address] != before;
  };
  f->step = [address](int direction) {
    const std::uint8_t before = Image()[address];
    // SpinValue gets the current byte, max 99, min 10, step 1 and the direction; its result is
    // truncated to one byte.
    Image()[address] = static_cast<std::uint8_t>(SpinValue(before, kMax, kMin, 1, direction));
    return Image()[address] != before;
  };
  return f;
}

// Two numbers that bound a block (first ≤ last). `range(first)` gives the
// range of either end; `store` applies the block's rules after one end was
// typed or stepped.
struct BlockEnd {
  int address;
  int width;
  long offset;  // stored = shown - offset
  long unset;
};

// Width 2 means a u16 word; any other width is read as a single byte.
long Get(const BlockEnd& e) { return e.width == 2 ? Word(e.address) : Image()[e.address]; }
void Put(const BlockEnd& e, long stored) {
  if (e.width == 2)
    PutWord(e.address, stored);
  else
    Image()[e.address] = static_cast<std::uint8_t>(stored);
}
// Unset shows empty; otherwise the stored value plus the offset is shown, and it is empty too when
// it falls outside min..max. Example: stored 1 with offset 999 shows "1000"; stored 4001 would be
// 5000, which is above 4999, so it shows empty.
std::string ShownOf(const BlockEnd& e, long min, long max) {
  const long v = Get(e);
  if (v == e.unset) return {};
  const long shown = v + e.offset;
  return shown >= min && shown <= max ? std::to_string(shown) : std::string();
}

// Unit ID Encode Block: an empty end clears both; a first ID sets an unset
// or lower last ID to 4999; a last ID sets an unset first ID to 1000 and
// stays at or above the first.
constexpr BlockEnd kEncodeFirst{kEncodeFirstAt, 2, kIdOffset, kIdUnset};
constexpr BlockEnd kEncodeLast{kEncodeLastAt, 2, kIdOffset, kIdUnset};

// Gives the lowest last ID allowed. It is the first ID as shown, kept within 1000..4999, or 1000
// while the first is unset. Example: first stored as 501 gives 1500.
long EncodeLastMin() {
  const long first = Get(kEncodeFirst) + kIdOffset;
  return Get(kEncodeFirst) != kIdUnset ? std::clamp(first, kIdMin, kIdMax) : kIdMin;
}

// A last end that is unset or below the new first is set to stored 4000, which is ID 4999.
void AfterEncodeFirst() {
  const long last = Get(kEncodeLast);
  if (last == kIdUnset || Get(kEncodeFirst) > last) Put(kEncodeLast, kIdMax - kIdOffset);
}

// An unset first becomes ID 1000 (stored 1). Then a last below the first is raised to equal it.
void AfterEncodeLast() {
  if (Get(kEncodeFirst) == kIdUnset) Put(kEncodeFirst, kIdMin - kIdOffset);
  const long min = EncodeLastMin() - kIdOffset;
  if (Get(kEncodeLast) < min) Put(kEncodeLast, min);
}

// min is recomputed on every call, so the lower bound of the last end follows the first end's
// current value.
std::shared_ptr<Field> EncodeEnd(bool first) {
  const BlockEnd end = first ? kEncodeFirst : kEncodeLast;
  auto f = std::make_shared<CustomField>();
  auto min = [first] { return first ? kIdMin : EncodeLastMin(); };
  f->text = [end] { return ShownOf(end, kIdMin, kIdMax); };
  f->limits = [] { return EditLimits{4, "0123456789"}; };
  // Both end words are snapshotted before and after the change. A store that moves only the other
  // end therefore still reports a change.
  auto changed = [](auto change) {
    const std::uint32_t before = static_cast<std::uint32_t>(Word(kEncodeFirstAt)) << 16 | Word(kEncodeLastAt);
    change();
    return (static_cast<std::uint32_t>(Word(kEncodeFirstAt)) << 16 | Word(kEncodeLastAt)) != before;
  };
  f->storeText = [=](std::string_view text) {
    std::string typed(text);
    // Text that is neither blank nor an integer returns false without touching the image.
    if (!Blank(typed) && !ParseInteger(typed)) return false;
    return changed([&] {
      if (Blank(typed)) {
        Put(kEncodeFirst, kIdUnset);
        Put(kEncodeLast, kIdUnset);
        return;
      }
      // A last ID typed while the first is unset first sets the first.
      if (!first && Get(kEncodeFirst) == kIdUnset) Put(kEncodeFirst, kIdMin - kIdOffset);
      // The stored value is the bounded ID minus the offset. For the last end, min() is read after
      // the first may just have been set to 1000 above.
      Put(end, ClampInteger(typed, kIdMax, min(), 1) - kIdOffset);
      first ? AfterEncodeFirst() : AfterEncodeLast();
    });
  };
  f->step = [=](int direction) {
    return changed([&] {
      // Spinning works in stored units, between 4000 and min() minus 999.
      Put(end, SpinValue(Get(end), kIdMax - kIdOffset, min() - kIdOffset, 1, direction));
      first ? AfterEncodeFirst() : AfterEncodeLast();
    });
  };
  return f;
}

// GPS Report Status Number Block: the other end follows so that
// first ≤ last; the first steps only up to the last.
std::shared_ptr<Field> StatusEnd(bool first) {
  // The two ends are the adjacent bytes 0x545 and 0x546. That is why a single Word at
  // kStatusFirstAt covers both for change detection.
  const int at = first ? kStatusFirstAt : kStatusLastAt;
  const int other = first ? kStatusLastAt : kStatusFirstAt;
  auto f = std::make_shared<CustomField>();
  f->text = [at] {
    const long v = Image()[at];
    // Only bytes within 10..80 are shown; anything else shows empty.
    return v >= kStatusMin && v <= kStatusMax ? std::to_string(v) : std::string();
  };
  f->limits = [] { return EditLimits{2, "0123456789"}; };
  // Raising the first above the last pulls the last up, and lowering the last below the first
  // pulls the first down. Example: first 20 and last 30, then typing 50 into the first sets the
  // last to 50 too.
  auto follow = [at, other, first] {
    const std::uint8_t v = Image()[at];
    const std::uint8_t o = Image()[other];
    if (first ? v > o : v < o) Image()[other] = v;
  };
  f->storeText = [=](std::string_view text) {
    std::string typed(text);
    // Only integers are accepted here. Blank text is rejected, unlike in the encode block.
    if (!ParseInteger(typed)) return false;
    const std::uint16_t before = Word(kStatusFirstAt);
    Image()[at] = static_cast<std::uint8_t>(ClampInteger(typed, kStatusMax, kStatusMin, 1));
    follow();
    return Word(kStatusFirstAt) != before;
  };
  f->step = [=](int direction) {
    const std::uint16_t before = Word(kStatusFirstAt);
    const long last = Image()[kStatusLastAt];
    // The first end spins no higher than a valid last. With the last unset or out of range, it
    // spins up to 80. The last end spins up to 80 freely, and follow pulls the first down with it.
    const long max = first && last >= kStatusMin && last <= kStatusMax ? last : kStatusMax;
    Image()[at] = static_cast<std::uint8_t>(SpinValue(Image()[at], max, kStatusMin, 1, direction));
    follow();
    return Word(kStatusFirstAt) != before;
  };
  return f;
}

// GPS Time Mark: below the report interval.
long TimeMarkMax() {
  // Example: an interval of 60 gives a maximum of 59. An interval word of 0, or above 3600, gives
  // 3599.
  const long interval = Word(kIntervalAt);
  return (interval >= 1 && interval <= kIntervalMax ? interval : kIntervalMax) - 1;
}

std::shared_ptr<Field> TimeMark() {
  auto f = std::make_shared<CustomField>();
  f->text = [] {
    const long v = Word(kTimeMarkAt);
    // A stored mark above the current maximum shows as empty text.
    return v <= TimeMarkMax() ? std::to_string(v) : std::string();
  };
  f->limits = [] { return EditLimits{4, "0123456789"}; };
  f->storeText = [](std::string_view text) {
    std::string typed(text);
    if (!ParseInteger(typed)) return false;
    const std::uint16_t before = Word(kTimeMarkAt);
    // A typed mark is bounded to 0 at the bottom and to TimeMarkMax at the top.
    PutWord(kTimeMarkAt, ClampInteger(typed, TimeMarkMax(), 0, 1));
    return Word(kTimeMarkAt) != before;
  };
  f->step = [](int direction) {
    const std::uint16_t before = Word(kTimeMarkAt);
    PutWord(kTimeMarkAt, SpinValue(before, TimeMarkMax(), 0, 1, direction));
    return Word(kTimeMarkAt) != before;
  };
  return f;
}

// GPS Report Interval Time: a time mark at or above it moves below it.
std::shared_ptr<Field> Interval() {
  // A plain NumberField over 1..3600 supplies text, limits, store and step; the custom field adds
  // follow and a wider change check.
  auto number = std::make_shared<NumberField>(Numbers(kIntervalAt, 2, 1, kIntervalMax));
  auto f = std::make_shared<CustomField>();
  auto follow = [] {
    const long interval = Word(kIntervalAt);
    // Example: changing the interval to 30 while the mark is 45 moves the mark to 29. An interval
    // outside 1..3600 leaves the mark alone.
    if (interval >= 1 && interval <= kIntervalMax && Word(kTimeMarkAt) >= interval) PutWord(kTimeMarkAt, interval - 1);
  };
  auto changed = [](auto change) {
    // Both the interval and time mark words are covered, so a move of only the time mark still
    // counts as a change.
    const std::uint32_t before = static_cast<std::uint32_t>(Word(kIntervalAt)) << 16 | Word(kTimeMarkAt);
    change();
    return (static_cast<std::uint32_t>(Word(kIntervalAt)) << 16 | Word(kTimeMarkAt)) != before;
  };
  f->text = [number] { return number->Text(); };
  f->limits = [number] { return number->Limits(); };
  f->storeText = [=](std::string_view text) {
    bool taken = false;
    const bool moved = changed([&] {
      taken = number->StoreText(text) || ParseInteger(text).has_value();
      follow();
    });
    return taken && moved;
  };
  f->step = [=](int direction) {
    return changed([&] {
      // The result of Step is not used; the change is judged from the two words instead.
      number->Step(direction);
      follow();
    });
  };
  return f;
}

}  // namespace

// ---- Pages ----------------------------------------------------------------------------

bool UnitRelayModel::UnitRelaySelected() { return !ModelView().IsVariant0() && Image()[kDataChannelModeAt] == '1'; }

// Variant 2 gets pages 1, 3 and 6; every other model gets all six.
std::vector<int> UnitRelayModel::PagesOfModel() {
  if (ModelView().IsVariant2()) return {1, 3, 6};
  return {1, 2, 3, 4, 5, 6};
}

// Example: with pages_ {1, 3, 6}, page 6 is tab 2 and page 4 gives -1.
int UnitRelayModel::TabOfPage(int page) const {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

// groupIds_ gets the same enable rule as its grid row, page 1 kGroupIdGrid, so the grid and its
// row switch on and off together.
UnitRelayModel::UnitRelayModel()
    : TableEditor(unit_relay_text::kTitle, Build()), pages_(PagesOfModel()), groupIds_(Rule(1, kGroupIdGrid)) {}

// Builds one tab per page, in PagesOfModel order. On variant 2 every row of pages 1, 3 and 6 is
// still added, and the rules leave most of them disabled.
std::vector<EditorTab> UnitRelayModel::Build() {
  using K = ControlKind;
  // Only addresses of the grids are taken here: they are built after the
  // tables.
  std::vector<EditorTab> tabs;
  for (const int page : PagesOfModel()) {
    EditorTab tab;
    auto& rows = tab.rows;
    // The rule is taken from the page number and the row enum, since ItemEnabled's tables name
    // rows by these enums.
    auto add = [&](int row, EditorRow r) {
      r.enabled = Rule(page, row);
      rows.push_back(std::move(r));
    };
    switch (page) {
      case 1:
        tab.labelId = 10311001;
        add(kOwnFleet, FieldRow("unit-relay.own-fleet", 10311101, K::EditSpin, PairHalf(kOwnPair, true)));
        add(kOwnId, FieldRow("unit-relay.own-id", 10311102, K::EditSpin, PairHalf(kOwnPair, false)));
        add(kEncodeFirst, FieldRow("unit-relay.encode-block-first", 10311103, K::EditSpin, EncodeEnd(true)));
        add(kEncodeLast,
            FieldRow("unit-relay.encode-block-last", unit_relay_text::kEncodeBlockLast, K::EditSpin, EncodeEnd(false)));
        add(kBaudRate, FieldRow("unit-relay.baud-rate", 10311104, K::List,
                                ByteList(0x507, {{10306541, '0', {}}, {10306542, '1', {}}})));
        add(kSidetone, FieldRow("unit-relay.ptt-id-sidetone", 10311106, K::CheckBox, Check(kDecodeFlagsAt, 1u << 10)));
        add(kStunValidation,
            FieldRow("unit-relay.stun-status-validation", 10311107, K::CheckBox, Check(kDecodeFlagsAt, 1u << 11)));
        add(kKillValidation,
            FieldRow("unit-relay.kill-status-validation", 10311108, K::CheckBox, Check(kDecodeFlagsAt, 1u << 9)));
        add(kGroupIdBox, FieldRow("unit-relay.group-id", 10311111, K::CheckBox, Check(kDecodeFlagsAt, kGroupIdBit)));
        add(kGroupIdGrid, rows::Grid("unit-relay.group-id-list", &groupIds_));
        break;
      case 2:
        tab.labelId = 10311002;
        add(kAutoResetFrame, rows::Heading("", 10309113));
        add(kAutoResetTimer, FieldRow("unit-relay.auto-reset-timer", 10309114, K::EditSpin,
                                      std::make_shared<NumberField>(AutoResetTimer())));
        add(kLedFrame, rows::Heading("", 10309115));
        add(kLedIndividual, FieldRow("unit-relay.led-individual-call", 10311140, K::List,
                                     BitList(kDecodeFlagsAt, 1u << 0, 10309507, 10309508)));
        add(kLedOther, FieldRow("unit-relay.led-other-calls", 10311109, K::List,
                                BitList(kDecodeFlagsAt, 1u << 1, 10309507, 10309508)));
        add(kAlertFrame, rows::Heading("", 10309116));
        add(kAlertIndividual,
            FieldRow("unit-relay.alert-individual-call", 10309118, K::EditSpin, Number(0x50A, 1, 1, 8)));
        add(kAlertOther, FieldRow("unit-relay.alert-other-calls", 10311109, K::EditSpin, Number(0x50B, 1, 1, 8)));
        add(kAlertPaging, FieldRow("unit-relay.alert-paging-call", 10311110, K::EditSpin, Number(0x50C, 1, 1, 8)));
        break;
      case 3:
        tab.labelId = 10311003;
        add(kGtcCount, FieldRow("unit-relay.gtc-count", 10311112, K::EditSpin, Number(0x530, 1, 0, 5)));
        add(kRetries, FieldRow("unit-relay.retries", 10311113, K::EditSpin, Number(0x531, 1, 0, 8)));
        add(kBusyWait, FieldRow("unit-relay.busy-wait-time", 10311114, K::EditSpin, Seconds(0x532, 500, 60000)));
        add(kMaxAckWait, FieldRow("unit-relay.max-ack-wait-time", 10311115, K::EditSpin, Seconds(0x534, 500, 60000)));
        add(kAckDelay, FieldRow("unit-relay.ack-delay-time", 10311116, K::EditSpin, Seconds(0x536, 100, 60000)));
        add(kTransmitDelay,
            FieldRow("unit-relay.transmit-delay-time", 10311117, K::EditSpin, Seconds(0x538, 0, 25000)));
        add(kModulationDelay,
            FieldRow("unit-relay.modulation-delay-time", 10311105, K::EditSpin, Number(0x53A, 2, 0, 6000)));
        add(kRandomAccess, FieldRow("unit-relay.random-access", 10311118, K::CheckBox, Check(kGpsFlagsAt, 1u << 14)));
        add(kStatusOnDataChannel,
            FieldRow("unit-relay.status-on-data-channel", 10311119, K::CheckBox, Check(kGpsFlagsAt, 1u << 8)));
        add(kDataWithQt, FieldRow("unit-relay.data-with-qt", 10311120, K::CheckBox, Check(kGpsFlagsAt, 1u << 15)));
        break;
      case 4:
        tab.labelId = 10311004;
        add(kFleetListGrid, rows::Grid("unit-relay.fleet-id-list", &fleetIds_));
        // The button runs fleetIds_.EraseAll and returns its result.
        add(kClearListButton, rows::Button("unit-relay.clear-fleet-id-list", unit_relay_text::kClearList,
                                           [this] { return fleetIds_.EraseAll(); }));
        break;
      case 5:
        tab.labelId = 10406006;
        add(kTargetFleet, FieldRow("unit-relay.target-fleet", 10311123, K::EditSpin, PairHalf(kTargetPair, true)));
        add(kTargetId, FieldRow("unit-relay.target-id", 10311124, K::EditSpin, PairHalf(kTargetPair, false)));
        add(kStatusMessage1, FieldRow("unit-relay.status-message-1", 10311125, K::EditSpin, StatusMessage(0x527)));
        add(kStatusMessage2, FieldRow("unit-relay.status-message-2", 10311126, K::EditSpin, StatusMessage(0x528)));
        break;
      case 6:
        tab.labelId = 10306540;
        add(kBaseFleet, FieldRow("unit-relay.base-fleet", 10311127, K::EditSpin, PairHalf(kBasePair, true)));
        add(kBaseId, FieldRow("unit-relay.base-id", 10311128, K::EditSpin, PairHalf(kBasePair, false)));
        add(kReportMode, FieldRow("unit-relay.gps-report-mode", 10311129, K::List,
                                  ByteList(0x543, {{10311502, '0', {}}, {10311503, '1', {}}})));
        add(kNumberOfTimes, FieldRow("unit-relay.gps-number-of-times", 10311130, K::EditSpin, Number(0x544, 1, 1, 60)));
        add(kTimeMark, FieldRow("unit-relay.gps-time-mark", 10311131, K::EditSpin, TimeMark()));
        add(kMessageType, FieldRow("unit-relay.gps-message-type", 10311132, K::List,
                                   BitList(kGpsFlagsAt, 1u << 10, 10311504, 10311505)));
        add(kInterval, FieldRow("unit-relay.gps-interval", 10311133, K::EditSpin, Interval()));
        add(kReportOnDataChannel,
            FieldRow("unit-relay.gps-on-data-channel", 10311134, K::CheckBox, Check(kGpsFlagsAt, 1u << 0)));
        add(kCombinationFrame, rows::Heading("", 10311135));
        add(kCombinationPttId,
            FieldRow("unit-relay.gps-with-ptt-id", 10305511, K::CheckBox, Check(kGpsFlagsAt, kPttIdBit)));
        add(kReportTiming, FieldRow("unit-relay.gps-report-timing", 10311136, K::List,
                                    ByteList(0x547, {{10305607, '0', {}},
                                                     {10305608, '1', {}},
                                                     {10311506, '2', {}},
                                                     {10311507, '3', {}},
                                                     {10305609, '4', {}}})));
        add(kCombinationStatus,
            FieldRow("unit-relay.gps-with-status", 10311137, K::CheckBox, Check(kGpsFlagsAt, kStatusBit)));
        add(kStatusBlockFirst, FieldRow("unit-relay.gps-status-block-first", 10311138, K::EditSpin, StatusEnd(true)));
        add(kStatusBlockLast, FieldRow("unit-relay.gps-status-block-last", unit_relay_text::kStatusBlockLast,
                                       K::EditSpin, StatusEnd(false)));
        add(kCombinationEmergency,
            FieldRow("unit-relay.gps-with-emergency", 10311139, K::CheckBox, Check(kGpsFlagsAt, 1u << 9)));
        break;
      default:
        break;
    }
    // The default case also pushes an empty tab, so the tab count always equals the page count,
    // which TabOfPage relies on.
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

}  // namespace zrp
