/*
 * Builds the scan information editor as a TableEditor of one or two pages of rows, each row a
 * field over fixed bytes of the image's scan block. Enable tests read the stored priority byte,
 * the voting levels and the channel store's default zone type each time they are asked. Some
 * stores write a second byte after their own. Choosing a priority can reset a talkback revert
 * channel to '0', and changing the quick voting level takes the standard level again within its
 * new range. The level fields therefore compare both level bytes to report a change.
 */
#include "editors/scan_model.h"

#include <algorithm>
#include <cctype>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "core/prompt.h"
#include "editors/channel_store.h"

namespace zrp {

namespace {

// The scan block.
constexpr int kPriorityAt = 0x420;
constexpr int kRevertAt = 0x422;
constexpr int kPriorityChannelAt = 0x42D;
constexpr int kFlagsAt = 0x42F;
constexpr int kQuickLevelAt = 0x436;
constexpr int kStandardLevelAt = 0x437;

// 0xFF marks off in the priority byte, the priority channel and both voting levels.
constexpr std::uint8_t kOff = 0xFF;
constexpr int kOffText = 10300001;
constexpr int kLevelOffText = 10300003;
// Priority channel numbers 1..16 refer to channel indexes 0..15 of zone 0.
constexpr int kMaxChannel = 16;
// Levels are stored as positive numbers in steps of 5 and shown negated, so a stored 85 shows as
// -85.
constexpr long kLevelMin = 80;
constexpr long kLevelMax = 120;
constexpr long kLevelStep = 5;

// Markets whose radios scan by voting.
constexpr std::uint8_t kVotingMarkets[] = {1, 3, 4};

// Returns a reference into the image, so callers read and write the byte in place.
std::uint8_t& At(int address) { return Image()[address]; }

// The first page's rows are enabled only while this is false.
bool VotingZone() {
  const std::uint8_t type = Channels().DefaultZoneType();
  return type == '2' || type == '3';
}

// ---- Priority and revert channel ------------------------------------------

const ValueList& PriorityEntries() {
  // Static, so the list is built once. Off is stored as 0xFF and the other entries as the
  // characters '0', '1' and '2'.
  static const ValueList list{{kOffText, kOff, {}}, {10308501, '0', {}}, {10308502, '1', {}}, {10308503, '2', {}}};
  return list;
}

// Talkback revert channels need fixed priority ("0" or "2").
bool TalkbackAllowed() { return At(kPriorityAt) == '0' || At(kPriorityAt) == '2'; }
// Revert codes '4' and '5' are the two entries that RevertEntries adds only under fixed priority.
bool IsTalkback(std::uint8_t revert) { return revert == '4' || revert == '5'; }

ValueList RevertEntries() {
  // Rebuilt on each call because the talkback entries depend on the stored priority byte.
  ValueList list{{10308504, '0', {}}, {10308502, '2', {}}, {10308505, '3', {}}};
  if (TalkbackAllowed()) {
    list.push_back({10308101, '4', {}});
    list.push_back({10308506, '5', {}});
  }
  return list;
}

// A byte chosen from a list that may change with the data.
std::shared_ptr<CustomField> ByteList(int address, std::function<ValueList()> entries,
                                      std::function<void()> afterStore = {}) {
  auto f = std::make_shared<CustomField>();
  f->entries = entries;
  // The entries are read again on every call. A stored byte missing from the current list shows no
  // selection.
  f->value = [address, entries]() -> std::optional<int> {
    const int v = At(address);
    return TextOfValue(entries(), v) ? std::optional<int>(v) : std::nullopt;
  };
  f->storeValue = [address, entries, afterStore](int value) {
    // A value not in the current list is refused without writing. afterStore runs before the
    // compare, but the result reflects only this field's byte.
    if (!TextOfValue(entries(), value)) return false;
    const std::uint8_t before = At(address);
    At(address) = static_cast<std::uint8_t>(value);
    if (afterStore) afterStore();
    return At(address) != before;
  };
  return f;
}

// ---- Priority channel: off, or a channel of the first zone ------------------

bool ChannelOfFirstZone(long number) {
  // Channel n is index n - 1 of zone 0, so 0 and numbers above 16 are never valid.
  return number >= 1 && number <= kMaxChannel && Channels().ChannelExists(0, static_cast<int>(number) - 1);
}

std::shared_ptr<CustomField> PriorityChannel() {
  auto f = std::make_shared<CustomField>();
  // Rebuilt on each call, so channels added to or removed from the store show at once. Entries
  // carry their number as text and no text id.
  f->entries = [] {
    ValueList list{{kOffText, kOff, {}}};
    for (int n = 1; n <= kMaxChannel; ++n)
      if (ChannelOfFirstZone(n)) list.push_back({0, n, std::to_string(n)});
    return list;
  };
  f->text = [] {
    const std::uint8_t v = At(kPriorityChannelAt);
    if (v == kOff) return Text(kOffText);
    // A stored byte that is neither off nor 1..16 shows empty.
    return v >= 1 && v <= kMaxChannel ? std::to_string(v) : std::string();
  };
  f->limits = [] { return EditLimits{2, {}}; };
  auto store = [](long number) {
    const std::uint8_t before = At(kPriorityChannelAt);
    if (number != kOff) {
      // Typed numbers are clamped before the lookup: 0 becomes 1 and 40 becomes 16. A missing
      // channel then shows an error and leaves the byte unchanged.
      number = std::clamp(number, 1L, static_cast<long>(kMaxChannel));
      if (!ChannelOfFirstZone(number)) {
        ShowError(scan_text::kNoSuchChannel);
        return false;
      }
    }
    At(kPriorityChannelAt) = static_cast<std::uint8_t>(number);
    return At(kPriorityChannelAt) != before;
  };
  f->storeValue = [store](int value) { return store(value); };
  f->storeText = [store](std::string_view text) {
    const std::string off = Text(kOffText);
    const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    // Empty text, or text whose first letter matches the off text's in any case, stores off.
    // Anything else is parsed, and text that is not a number becomes 0, then 1 after clamping.
    if (text.empty() || (!off.empty() && upper(text.front()) == upper(off.front()))) return store(kOff);
    return store(ParseInteger(text).value_or(0));
  };
  return f;
}

// ---- Voting levels: dBm below zero, shown negative --------------------------

// The range the standard level may take: above the quick level when that is
// set; none at all when the quick level is at the top.
struct LevelRange {
  long min;
  long max;
  // With the quick level at 120 the standard range is 125..120, which is empty.
  bool empty() const { return min > max; }
};

LevelRange RangeOf(int address) {
  const std::uint8_t quick = At(kQuickLevelAt);
  // Only the standard level is narrowed, and only by a quick level within 80..120: a quick level
  // of 90 gives 95..120.
  if (address == kStandardLevelAt && quick != kOff && quick >= kLevelMin && quick <= kLevelMax)
    return {quick + kLevelStep, kLevelMax};
  return {kLevelMin, kLevelMax};
}

std::string LevelText(int address) {
  const std::uint8_t v = At(address);
  if (v == kOff) return Text(kLevelOffText);
  const LevelRange r = RangeOf(address);
  // A stored value outside the current range shows empty, e.g. a standard level of 90 under a
  // quick level of 90.
  return v >= r.min && v <= r.max ? std::to_string(-static_cast<int>(v)) : std::string();
}

// Stores a level within its range (off when the range is empty).
void PutLevel(int address, long level) {
  const LevelRange r = RangeOf(address);
  if (level == kOff || r.empty()) {
    At(address) = kOff;
    return;
  }
  // Clamp, round down to a multiple of 5, then step up again if rounding left the range. With
  // quick 82 the range is 87..120, and 88 rounds down to 85 and back up to 90.
  level = std::clamp(level, r.min, r.max);
  level -= level % kLevelStep;
  if (level < r.min) level += kLevelStep;
  At(address) = static_cast<std::uint8_t>(level);
}

// After the quick level changed the standard level is taken again within
// its new range. A stored value the editor does not know stays as it is.
void RestoreStandardLevel() {
  const std::uint8_t v = At(kStandardLevelAt);
  // With the quick level raised to 100, a standard level of 95 becomes 105; with quick at 120 the
  // range is empty and the standard level turns off.
  if (v == kOff || (v >= kLevelMin && v <= kLevelMax)) PutLevel(kStandardLevelAt, v);
}

// The number typed, without its sign; 0 for no number or the off text.
long TypedLevel(std::string_view text) {
  std::string t(text);
  // Spaces and signs are dropped, so "-85", "85" and "- 85" all give 85.
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '-' || c == '+'; }), t.end());
  return ParseInteger(t).value_or(0);
}

std::shared_ptr<CustomField> VotingLevel(int address) {
  auto f = std::make_shared<CustomField>();
  const bool quick = address == kQuickLevelAt;
  f->text = [address] { return LevelText(address); };
  f->limits = [] { return EditLimits{4, "-0123456789"}; };
  f->storeText = [address, quick](std::string_view text) {
    // One 16-bit read covers both level bytes, so a change to either counts, including the
    // standard level taken again below.
    const std::uint16_t before = GetU16(Image() + kQuickLevelAt);
    const long typed = TypedLevel(text);
    // 0 comes from empty or unreadable text and stores off. For the quick level, 130 becomes 120
    // and 83 becomes 80.
    PutLevel(address, typed == 0 ? kOff : typed);
    // Turning the quick level off by typing leaves the standard level alone.
    if (quick && typed != 0) RestoreStandardLevel();
    return GetU16(Image() + kQuickLevelAt) != before;
  };
  f->step = [address, quick](int direction) {
    const std::uint16_t before = GetU16(Image() + kQuickLevelAt);
    const LevelRange r = RangeOf(address);
    if (r.empty()) {
      At(address) = kOff;
    } else {
      long from = At(address);
      // A stored value that is neither off nor in range spins as if it were off.
      if (from != kOff && (from < r.min || from > r.max)) from = kOff;
      At(address) = static_cast<std::uint8_t>(SpinValueWithList(from, r.max, r.min, kLevelStep, direction, {kOff}));
    }
    // Unlike typing, stepping the quick level to off still takes the standard level again, now
    // within the full 80..120.
    if (quick) RestoreStandardLevel();
    return GetU16(Image() + kQuickLevelAt) != before;
  };
  return f;
}

// ---- Tables ---------------------------------------------------------------------

std::shared_ptr<Field> Number(int address, long min, long max, long step) {
  return std::make_shared<NumberField>(Numbers(address, 2, min, max, step));
}

std::shared_ptr<Field> Lookback(int address) {
  return std::make_shared<NumberField>(Milliseconds(address, 500, 5000, 50, 2));
}

EditorTab PriorityPage() {
  auto page1 = [] { return !VotingZone(); };
  // Builds an enable test that also needs the priority byte to be none of the given codes. The
  // codes are copied into a vector because the initializer list does not outlive this call.
  auto priorityIsNot = [page1](std::initializer_list<std::uint8_t> codes) {
    std::vector<std::uint8_t> list(codes);
    return [page1, list] { return page1() && std::find(list.begin(), list.end(), At(kPriorityAt)) == list.end(); };
  };
  using K = ControlKind;
  EditorTab tab{scan_text::kPriorityPage, {}};
  auto& rows = tab.rows;
  // Rows are pushed in the order ScanModel::PriorityRow lists them.
  rows.push_back(rows::EnabledWhen(FieldRow("scan.priority", 10308101, K::List,
                                            ByteList(kPriorityAt, PriorityEntries,
                                                     [] {
                                                       // Talkback revert channels go with fixed priority only.
                                                       if (!TalkbackAllowed() && IsTalkback(At(kRevertAt)))
                                                         At(kRevertAt) = '0';
                                                     })),
                                   page1));
  // Enabled unless the priority is off or '1'.
  rows.push_back(rows::EnabledWhen(FieldRow("scan.priority-channel", 10308102, K::EditableList, PriorityChannel()),
                                   priorityIsNot({kOff, '1'})));
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.revert-channel", 10308103, K::List, ByteList(kRevertAt, RevertEntries)), page1));
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.dropout-delay", 10308106, K::EditSpin, Number(0x423, 0, 300, 1)), page1));
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.dwell-time", 10308107, K::EditSpin, Number(0x425, 0, 300, 1)), page1));
  // Both lookback times are enabled unless the priority is off.
  rows.push_back(rows::EnabledWhen(FieldRow("scan.lookback-time-a", 10308104, K::EditSpin, Lookback(0x427)),
                                   priorityIsNot({kOff})));
  rows.push_back(rows::EnabledWhen(FieldRow("scan.lookback-time-b", 10308105, K::EditSpin, Lookback(0x429)),
                                   priorityIsNot({kOff})));
  // Both flags share the byte at 0x42F, as bits 0x01 and 0x02.
  rows.push_back(rows::EnabledWhen(
      FieldRow("scan.priority-stop-tone", 10308108, K::CheckBox, std::make_shared<BitField>(kFlagsAt, 0x01)), page1));
  rows.push_back(rows::EnabledWhen(
      FieldRow("scan.power-on-scan", 10308109, K::CheckBox, std::make_shared<BitField>(kFlagsAt, 0x02)), page1));
  return tab;
}

EditorTab VotingPage() {
  // Enabled for any default zone type other than '1'.
  auto page2 = [] { return Channels().DefaultZoneType() != '1'; };
  using K = ControlKind;
  EditorTab tab{scan_text::kVotingPage, {}};
  auto& rows = tab.rows;
  // The link delay is also disabled while the standard level is off and the quick level is set.
  // Rows follow ScanModel::VotingRow's order.
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.voting-link-delay", 10308110, K::EditSpin, Number(0x430, 10, 2550, 1)),
                        [page2] { return page2() && !(At(kStandardLevelAt) == kOff && At(kQuickLevelAt) != kOff); }));
  rows.push_back(rows::EnabledWhen(
      FieldRow("scan.voting-dropout-delay", 10308111, K::EditSpin, Number(0x432, 0, 5000, 10)), page2));
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.voting-dwell-delay", 10308112, K::EditSpin, Number(0x434, 0, 5000, 10)), page2));
  rows.push_back(
      rows::EnabledWhen(FieldRow("scan.quick-voting-level", 10308113, K::EditSpin, VotingLevel(kQuickLevelAt)), page2));
  rows.push_back(rows::EnabledWhen(
      FieldRow("scan.standard-voting-level", 10308114, K::EditSpin, VotingLevel(kStandardLevelAt)), page2));
  return tab;
}

std::vector<EditorTab> Pages() {
  std::vector<EditorTab> pages{PriorityPage()};
  // Only the markets in kVotingMarkets get the second page.
  if (ScanModel::HasVotingPage()) pages.push_back(VotingPage());
  return pages;
}

}  // namespace

bool ScanModel::HasVotingPage() {
  const std::uint8_t market = ModelView().MarketCode();
  return std::find(std::begin(kVotingMarkets), std::end(kVotingMarkets), market) != std::end(kVotingMarkets);
}

ScanModel::ScanModel() : TableEditor(scan_text::kTitle, Pages()) {}

}  // namespace zrp
