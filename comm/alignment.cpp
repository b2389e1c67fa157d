/*
 * Drives one adjustment page inside a running test mode and provides the helpers around it:
 * item-to-command lookup, value ranges, which rows a model lists, captions, and the raw wire
 * steps. Open stops the transmitter, sends the row's channel spacing, then opens point 0 and reads
 * every point's values. After that, MoveTo steps the transceiver's value, Apply stores it, Poll
 * refreshes watched or automatic rows, and Close stops the transmitter, stops any automatic run,
 * closes the point and restores the test mode's context. Every wire step runs through
 * session_.Run, and any failure goes through Lost, which marks the page closed.
 */
#include "comm/alignment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/language.h"

namespace zrp {

namespace {

// Command bytes by point, for each group of items that shares them.
struct ItemCommands {
  // Inclusive range of item numbers that share the byPoint bytes below.
  int firstItem;
  int lastItem;
  // Indexed by point. One entry serves one-point items, so items 9 and 10 both use 0x17 at point
  // 0.
  std::vector<std::uint8_t> byPoint;
};

// The groups cover items 0 to 39 without overlap. Each row in kAdjustmentRows has an entry here
// for every point below its points count, which is why the page dereferences ItemCommand without a
// check.
const std::vector<ItemCommands>& CommandTable() {
  static const std::vector<ItemCommands> table{
      {0, 0, {0xD8}},
      {1, 1, {0xE8}},
      {2, 2, {0x20}},
      {3, 3, {0x12, 0x30, 0x33, 0x31, 0x34, 0x32}},
      {4, 4, {0x14, 0x60, 0x63, 0x61, 0x64, 0x62}},
      {5, 7, {0x18, 0x65, 0x66, 0x67}},
      {8, 10, {0x17, 0x24, 0x25, 0x26}},
      {11, 13, {0x1D}},
      {14, 16, {0x3A}},
      {17, 19, {0x1B}},
      {20, 22, {0x19, 0x6A, 0x6B, 0x6C}},
      {23, 25, {0x1A, 0x6F, 0x70, 0x71}},
      {26, 26, {0x1E}},
      {27, 27, {0x1F, 0x35, 0x38, 0x36, 0x39, 0x37}},
      {28, 30, {0xAF, 0xB0, 0xB1, 0xB2}},
      {31, 33, {0xAB, 0xAC, 0xAD, 0xAE}},
      {34, 36, {0x92, 0x93, 0x94, 0x95}},
      {37, 39, {0x96, 0x97, 0x98, 0x99}},
  };
  return table;
}

// Caption of point 0 on rows with several points.
constexpr int kBasePointText = 18400002;
constexpr int kLowText = 10408005;

// A value as it travels: `width` bytes, high byte first.
void PutValue(std::vector<std::uint8_t>& out, int value, int width) {
  // Width 2 sends the high byte first; any other width sends only the low byte. For example, 300
  // at width 2 goes out as 0x01 0x2C, and at width 1 as 0x2C.
  if (width == 2) out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Returns 1 when the write fails, otherwise whatever ExpectAck returns.
int SendAndAck(RadioLink& link, const std::vector<std::uint8_t>& message) {
  if (!link.WriteBuffer(message.data(), message.size())) return 1;
  return link.ExpectAck();
}

// A reply of `n` bytes, the PC's 0x06, then the transceiver's answer.
int ReadReply(RadioLink& link, std::uint8_t* reply, std::size_t n, bool nakAccepted) {
  // Returns 1 for a link failure and 2 when the final byte is not an acceptance. With nakAccepted,
  // a kNak also counts as success.
  if (!link.Read(reply, n)) return 1;
  if (!link.WriteByte(kAck)) return 1;
  std::uint8_t b = 0;
  if (!link.Read(&b, 1)) return 1;
  return b == kAck || (nakAccepted && b == kNak) ? 0 : 2;
}

// Largest magnitude a single plus-N or minus-N step can carry.
int MaxStep(int width) { return width == 2 ? 0xFFFF : 0xFF; }

}  // namespace

// Range code 0 and any unknown code both fall to 0-255.
ValueRange RangeOfCode(int rangeCode) {
  switch (rangeCode) {
    case 1: return {0, 1023};
    case 2: return {0, 4095};
    case 3: return {0, 65535};
    case 4: return {-62, 61};
    default: return {0, 255};
  }
}

// Availability 1 and 2 exclude each other, so item 10 (rows 7 and 9) is listed only once on any
// model.
bool RowListed(const AdjustmentRow& row, const ModelView& model) {
  if (row.availability == 0) return true;
  const bool three = HasThreeChannelSpacings(model);
  return row.availability == 2 ? three : !three;
}

// Holds table indexes, not positions in the listed order.
std::vector<int> ListedRows(const ModelView& model) {
  std::vector<int> rows;
  for (int i = 0; i < kAdjustmentRowCount; ++i)
    if (RowListed(kAdjustmentRows[static_cast<std::size_t>(i)], model)) rows.push_back(i);
  return rows;
}

// Returns the first match in table order among the listed rows only.
int ListedRowOfItem(int item, const ModelView& model) {
  for (int i : ListedRows(model))
    if (kAdjustmentRows[static_cast<std::size_t>(i)].item == item) return i;
  return -1;
}

// An item outside every group, or a point past the group's entries, yields nullopt. For example,
// item 6 at point 2 gives 0x66.
std::optional<std::uint8_t> ItemCommand(int item, int point) {
  for (const ItemCommands& c : CommandTable()) {
    if (item < c.firstItem || item > c.lastItem) continue;
    if (point < 0 || point >= static_cast<int>(c.byPoint.size())) return std::nullopt;
    return c.byPoint[static_cast<std::size_t>(point)];
  }
  return std::nullopt;
}

// Steps of plus or minus one use the two-byte short forms. Other steps send kPlusN or kMinusN
// followed by the magnitude in `width` bytes, so -5 at width 1 becomes {command, kMinusN, 0x05].
// PutValue masks larger magnitudes, which is why StepValue splits them first.
std::vector<std::uint8_t> StepBytes(std::uint8_t command, int difference, int width) {
  if (difference == 0) return {};
  if (difference == 1) return {command, adjust_wire::kPlusOne};
  if (difference == -1) return {command, adjust_wire::kMinusOne};
  std::vector<std::uint8_t> bytes{command, difference > 0 ? adjust_wire::kPlusN : adjust_wire::kMinusN};
  PutValue(bytes, std::abs(difference), width);
  return bytes;
}

// Points from 1 upward map to texts counted from kLowText. Four points use texts +0, +2 and +4;
// six points use +0 through +4.
std::string PointCaption(const AdjustmentRow& row, int point) {
  if (row.points <= 1) return {};
  if (point == 0) return Text(kBasePointText);
  // Four points: Low, Middle, High; six points: Low, Low-Middle, Middle,
  // High-Middle, High.
  const int step = row.points == 4 ? 2 : 1;
  return Text(kLowText + step * (point - 1));
}

std::string PageCaption(const AdjustmentRow& row, int point) {
  const std::string name = Text(row.nameId);
  const std::string caption = PointCaption(row, point);
  return caption.empty() ? name : name + " (" + caption + ")";
}

// A stored 127 shows as 128, right-aligned in seven columns between five leading spaces and one
// trailing space.
std::string ShownValue(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "     % 7d ", value + 1);
  return text;
}

// Readings above 1023 are clamped, so the indicator never exceeds 5.0 V; 512 shows about 2.50 V.
double ReadingVolts(std::uint16_t reading) { return std::min<int>(reading, 1023) * 5.0 / 1023.0; }

// ---- Protocol steps ---------------------------------------------------------

int OpenPoint(RadioLink& link, std::uint8_t command) { return SendAndAck(link, {command, adjust_wire::kOpen}); }

int ClosePoint(RadioLink& link, std::uint8_t command) { return SendAndAck(link, {command, adjust_wire::kClose}); }

// The reply carries points*width bytes, high byte first when width is 2. `values` is replaced only
// after the whole reply and its acceptance have arrived.
int ReadPointValues(RadioLink& link, int points, int width, std::vector<int>& values) {
  if (!link.WriteByte(adjust_wire::kReadValues)) return 1;
  std::vector<std::uint8_t> reply(static_cast<std::size_t>(points * width));
  if (const int r = ReadReply(link, reply.data(), reply.size(), false)) return r;
  values.assign(static_cast<std::size_t>(points), 0);
  for (int p = 0; p < points; ++p) {
    const std::uint8_t* v = reply.data() + p * width;
    values[static_cast<std::size_t>(p)] = width == 2 ? v[0] << 8 | v[1] : v[0];
  }
  return 0;
}

// At width 1, a difference of 300 goes out as a step of 255 and then a step of 45. Each part must
// be acknowledged before the next is sent.
int StepValue(RadioLink& link, std::uint8_t command, int difference, int width) {
  // A difference beyond one step's reach goes out as several steps.
  while (difference != 0) {
    const int part = std::clamp(difference, -MaxStep(width), MaxStep(width));
    if (const int r = SendAndAck(link, StepBytes(command, part, width))) return r;
    difference -= part;
  }
  return 0;
}

// The longer kApplyAckMs time-out applies only to this acknowledgement. The remembered time-out is
// restored afterwards, so later reads keep the mode's setting.
int ApplyValue(RadioLink& link, std::uint8_t command, int value, int width) {
  std::vector<std::uint8_t> message{command, adjust_wire::kApply};
  PutValue(message, value, width);
  if (!link.WriteBuffer(message.data(), message.size())) return 1;
  const unsigned remembered = link.ReadTimeout();
  link.SetReadTimeout(kApplyAckMs);
  const int r = link.ExpectAck();
  link.SetReadTimeout(remembered);
  return r;
}

int ReadCurrentValue(RadioLink& link, std::uint8_t command, std::uint8_t& value) {
  const std::uint8_t message[] = {command, adjust_wire::kRead};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  return ReadReply(link, &value, 1, false);
}

// kMonitor stands in for the item's command byte.
int ReadMonitorValue(RadioLink& link, std::uint8_t& value) {
  return ReadCurrentValue(link, adjust_wire::kMonitor, value);
}

int SetSineWave(RadioLink& link, bool on) {
  return SendAndAck(link, {adjust_wire::kSineWave, on ? test_wire::kOn : test_wire::kOff});
}

int RunAutomatic(RadioLink& link, std::uint8_t command, bool start) {
  return SendAndAck(link, {command, adjust_wire::kAutomatic, start ? test_wire::kOn : test_wire::kOff});
}

// A final kNak is accepted here, unlike the other replies.
int ReadAutomaticStatus(RadioLink& link, std::uint8_t command, std::array<std::uint8_t, 2>& status) {
  const std::uint8_t message[] = {command, adjust_wire::kRead};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  return ReadReply(link, status.data(), status.size(), true);
}

// The two-byte reading arrives high byte first.
int ReadAutomaticReading(RadioLink& link, std::uint16_t& reading) {
  if (!link.WriteByte(adjust_wire::kAutomaticReading)) return 1;
  std::uint8_t reply[2] = {};
  if (const int r = ReadReply(link, reply, sizeof reply, false)) return r;
  reading = static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
  return 0;
}

// ---- The page -------------------------------------------------------------

AlignmentPage::~AlignmentPage() {
  // The result is dropped: a destructor cannot report a failure.
  if (open_ && session_.IsRunning()) Close();
}

// Once open_ is false, every later call returns Closed without sending anything.
TestOutcome AlignmentPage::Lost() {
  open_ = false;
  return TestOutcome::Closed;
}

// open_ is set before the point is opened, so a failure in OpenPointAndRead still passes through
// Lost. The sine wave, automatic status and reading all start cleared.
TestOutcome AlignmentPage::Open() {
  if (!session_.IsRunning()) return TestOutcome::Closed;
  if (!session_.StopTransmitter()) return Lost();
  RadioLink& link = session_.Link();
  const int spacing = row_.spacingVariant;
  if (!session_.Run([&] { return SetChannelSpacing(link, spacing); })) return Lost();
  open_ = true;
  sineWave_ = false;
  autoStatus_ = 0;
  reading_.reset();
  return OpenPointAndRead(0);
}

TestOutcome AlignmentPage::OpenPointAndRead(int point) {
  RadioLink& link = session_.Link();
  const std::uint8_t command = *ItemCommand(row_.item, point);
  if (!session_.Run([&] { return OpenPoint(link, command); })) return Lost();
  // point_ changes only after the transceiver acknowledged the open.
  point_ = point;
  return ReadValues();
}

TestOutcome AlignmentPage::ReadValues() {
  RadioLink& link = session_.Link();
  // Demo mode reads nothing: the values stay in the middle of the range.
  const ValueRange range = Range();
  // Values are pre-filled with the midpoint of the range: 127 for 0-255, and 0 for -62 to 61,
  // since -1/2 truncates to 0.
  std::vector<int> values(row_.points, (range.low + range.high) / 2);
  if (!session_.Run([&] { return ReadPointValues(link, row_.points, row_.width, values); })) return Lost();
  // Range code 4 is signed: a wire byte of 0xC2 (194) becomes -62.
  if (row_.rangeCode == 4)
    for (int& v : values) v = static_cast<std::int8_t>(v);
  values_ = std::move(values);
  // Reading the values discards any unapplied slider position.
  current_ = applied_ = values_[static_cast<std::size_t>(point_)];
  return TestOutcome::Done;
}

TestOutcome AlignmentPage::MoveTo(int value) {
  if (!open_) return TestOutcome::Closed;
  const ValueRange range = Range();
  // In the range 0-255, with current 250, MoveTo(300) targets 255 and sends a step of 5.
  const int target = std::clamp(value, range.low, range.high);
  const int difference = target - current_;
  if (difference == 0) return TestOutcome::Done;
  RadioLink& link = session_.Link();
  const std::uint8_t command = Command();
  if (!session_.Run([&] { return StepValue(link, command, difference, row_.width); })) return Lost();
  // current_ moves only once every step was acknowledged; applied_ waits for Apply.
  current_ = target;
  return TestOutcome::Done;
}

TestOutcome AlignmentPage::Apply() {
  if (!open_) return TestOutcome::Closed;
  RadioLink& link = session_.Link();
  const std::uint8_t command = Command();
  const int value = current_;
  if (!session_.Run([&] { return ApplyValue(link, command, value, row_.width); })) return Lost();
  // The stored point value follows what was applied, so Values() stays in step with the
  // transceiver.
  applied_ = value;
  values_[static_cast<std::size_t>(point_)] = value;
  return TestOutcome::Done;
}

TestOutcome AlignmentPage::ChangePoint(int point) {
  if (!open_) return TestOutcome::Closed;
  // A point out of range is Refused without sending; the same point is Done without sending.
  if (point < 0 || point >= row_.points) return TestOutcome::Refused;
  if (point == point_) return TestOutcome::Done;
  // The transmitter is stopped before the new point is opened.
  if (!session_.StopTransmitter()) return Lost();
  return OpenPointAndRead(point);
}

TestOutcome AlignmentPage::CyclePoint(bool backwards) {
  if (!open_) return TestOutcome::Closed;
  if (row_.points <= 1) return TestOutcome::Refused;
  const int n = row_.points;
  // Backwards adds n-1 modulo n: with six points, point 0 goes to 5, and forwards from 5 wraps to
  // 0.
  return ChangePoint((point_ + (backwards ? n - 1 : 1)) % n);
}

TestOutcome AlignmentPage::ToggleTransmit() {
  if (!open_) return TestOutcome::Closed;
  // Only a Closed result from the session closes the page; other results leave it open.
  const TestOutcome r = session_.ToggleTransmit();
  if (r == TestOutcome::Closed) open_ = false;
  return r;
}

TestOutcome AlignmentPage::SetSine(bool on) {
  if (!open_) return TestOutcome::Closed;
  RadioLink& link = session_.Link();
  if (!session_.Run([&] { return SetSineWave(link, on); })) return Lost();
  sineWave_ = on;
  return TestOutcome::Done;
}

TestOutcome AlignmentPage::Automatic(bool start) {
  if (!open_) return TestOutcome::Closed;
  // Kinds 0 and 1 are Refused without sending.
  if (row_.kind != kKindAutomatic) return TestOutcome::Refused;
  RadioLink& link = session_.Link();
  const std::uint8_t command = Command();
  if (!session_.Run([&] { return RunAutomatic(link, command, start); })) return Lost();
  std::array<std::uint8_t, 2> status{};
  status[0] = start ? kAutomaticStatusRunning : 0;  // what demo mode shows
  if (!session_.Run([&] { return ReadAutomaticStatus(link, command, status); })) return Lost();
  autoStatus_ = status[0];
  // While the run continues, the values are left alone until Poll sees it end.
  if (autoStatus_ == kAutomaticStatusRunning) return TestOutcome::Done;
  // Stopped or already finished: the value may have moved.
  return ReadValues();
}

// Polling is wanted for a watched row, for the monitor item while transmitting, or while an
// automatic run is going on.
bool AlignmentPage::WantsPolling() const {
  if (!open_) return false;
  return row_.kind == kKindWatched || (row_.item == kMonitorItem && Transmitting()) ||
         autoStatus_ == kAutomaticStatusRunning;
}

TestOutcome AlignmentPage::Poll() {
  if (!open_) return TestOutcome::Closed;
  RadioLink& link = session_.Link();
  const std::uint8_t command = Command();
  // Item 26 is a watched row in the table, so the monitor read takes its place while transmitting
  // and its current value is read otherwise.
  if (row_.item == kMonitorItem && Transmitting()) {
    // Pre-filled with current_ so the value stays unchanged when nothing is read back.
    std::uint8_t value = static_cast<std::uint8_t>(current_);
    if (!session_.Run([&] { return ReadMonitorValue(link, value); })) return Lost();
    current_ = value;
  } else if (row_.kind == kKindWatched) {
    std::uint8_t value = static_cast<std::uint8_t>(current_);
    if (!session_.Run([&] { return ReadCurrentValue(link, command, value); })) return Lost();
    current_ = value;
  }
  if (autoStatus_ != kAutomaticStatusRunning) return TestOutcome::Done;
  std::array<std::uint8_t, 2> status{};
  if (!session_.Run([&] { return ReadAutomaticStatus(link, command, status); })) return Lost();
  autoStatus_ = status[0];
  // Pre-filled with the previous reading, or 0 when there is none.
  std::uint16_t reading = reading_.value_or(0);
  if (!session_.Run([&] { return ReadAutomaticReading(link, reading); })) return Lost();
  reading_ = reading;
  if (autoStatus_ == kAutomaticStatusRunning) return TestOutcome::Done;
  // The automatic run has ended: show the value it left.
  return ReadValues();
}

TestOutcome AlignmentPage::Close() {
  // A page that is already closed reports Done when the test mode still runs, otherwise Closed.
  if (!open_) return session_.IsRunning() ? TestOutcome::Done : TestOutcome::Closed;
  if (!session_.StopTransmitter()) return Lost();
  RadioLink& link = session_.Link();
  const std::uint8_t command = Command();
  // An automatic run is stopped before the point is closed.
  if (autoStatus_ == kAutomaticStatusRunning) {
    if (!session_.Run([&] { return RunAutomatic(link, command, false); })) return Lost();
    autoStatus_ = 0;
  }
  if (!session_.Run([&] { return ClosePoint(link, command); })) return Lost();
  open_ = false;
  // Here the page is already closed; a failed restore reports Closed, meaning the test mode ended
  // too.
  if (!session_.RestoreContext()) return TestOutcome::Closed;
  return TestOutcome::Done;
}

}  // namespace zrp
