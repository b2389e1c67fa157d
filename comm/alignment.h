// Alignment pages inside test mode: the table of adjustment rows, the
// command byte of each item and point, the adjustment commands on the wire,
// and the page that steps, applies and watches one item's values in the
// transceiver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/test_mode.h"

namespace zrp {

struct AdjustmentRow {
  int nameId;                  // caption of the list entry
  std::uint8_t availability;   // 0 always; 1 where HasThreeChannelSpacings is false; 2 where it is true
  std::uint8_t spacingVariant; // channel spacing sent before the page opens (0-2)
  std::uint8_t points;         // 1, 4 or 6
  std::uint8_t rangeCode;      // 0: 0-255, 1: 0-1023, 2: 0-4095, 3: 0-65535, 4: -62 to 61
  std::uint8_t kind;           // 0, 1: manual (1: the current value is watched); 3: manual and automatic
  std::uint8_t width;          // bytes per value on the wire
  int item;                    // 0-39: selects the command bytes
};

inline constexpr std::uint8_t kKindManual = 0;
inline constexpr std::uint8_t kKindWatched = 1;
inline constexpr std::uint8_t kKindAutomatic = 3;
inline constexpr int kMonitorItem = 26;  // watched through the monitor read while transmitting
inline constexpr unsigned kPollIntervalMs = 550;
inline constexpr unsigned kApplyAckMs = 3000;
inline constexpr std::uint8_t kAutomaticStatusRunning = 2;

inline constexpr int kAdjustmentRowCount = 48;

// name, availability, spacing variant, points, range, kind, width, item
inline constexpr std::array<AdjustmentRow, kAdjustmentRowCount> kAdjustmentRows{{
    {10408501, 0, 0, 1, 0, 3, 1, 0},  {10408502, 0, 0, 1, 0, 3, 1, 1},  {10408503, 0, 0, 1, 0, 0, 1, 2},
    {10408504, 0, 0, 6, 0, 0, 1, 3},  {10408505, 0, 0, 6, 0, 0, 1, 4},  {10408506, 0, 0, 4, 0, 0, 1, 5},
    {10408518, 0, 0, 4, 0, 0, 1, 8},  {10408519, 1, 2, 1, 0, 0, 1, 10}, {10408520, 2, 1, 1, 0, 0, 1, 9},
    {10408521, 2, 2, 1, 0, 0, 1, 10}, {10408526, 0, 0, 1, 0, 0, 1, 11}, {10408527, 1, 2, 1, 0, 0, 1, 13},
    {10408528, 2, 1, 1, 0, 0, 1, 12}, {10408529, 2, 2, 1, 0, 0, 1, 13}, {10408522, 0, 0, 1, 0, 0, 1, 14},
    {10408523, 1, 2, 1, 0, 0, 1, 16}, {10408524, 2, 1, 1, 0, 0, 1, 15}, {10408525, 2, 2, 1, 0, 0, 1, 16},
    {10408530, 0, 0, 1, 0, 0, 1, 17}, {10408531, 1, 2, 1, 0, 0, 1, 19}, {10408532, 2, 1, 1, 0, 0, 1, 18},
    {10408533, 2, 2, 1, 0, 0, 1, 19}, {10408510, 0, 0, 4, 0, 0, 1, 20}, {10408511, 1, 2, 1, 0, 0, 1, 22},
    {10408512, 2, 1, 1, 0, 0, 1, 21}, {10408513, 2, 2, 1, 0, 0, 1, 22}, {10408514, 0, 0, 1, 0, 0, 1, 23},
    {10408515, 1, 2, 1, 0, 0, 1, 25}, {10408516, 2, 1, 1, 0, 0, 1, 24}, {10408517, 2, 2, 1, 0, 0, 1, 25},
    {10408534, 0, 0, 1, 0, 1, 1, 26}, {10408535, 0, 0, 6, 0, 3, 1, 27}, {10408548, 0, 0, 4, 0, 1, 1, 28},
    {10408549, 1, 2, 1, 0, 1, 1, 30}, {10408550, 2, 1, 1, 0, 1, 1, 29}, {10408551, 2, 2, 1, 0, 1, 1, 30},
    {10408544, 0, 0, 4, 0, 1, 1, 31}, {10408545, 1, 2, 1, 0, 1, 1, 33}, {10408546, 2, 1, 1, 0, 1, 1, 32},
    {10408547, 2, 2, 1, 0, 1, 1, 33}, {10408536, 0, 0, 4, 0, 1, 1, 34}, {10408537, 1, 2, 1, 0, 1, 1, 36},
    {10408538, 2, 1, 1, 0, 1, 1, 35}, {10408539, 2, 2, 1, 0, 1, 1, 36}, {10408540, 0, 0, 4, 0, 1, 1, 37},
    {10408541, 1, 2, 1, 0, 1, 1, 39}, {10408542, 2, 1, 1, 0, 1, 1, 38}, {10408543, 2, 2, 1, 0, 1, 1, 39},
}};

// Adjustment command bytes after the item's command byte c.
namespace adjust_wire {
inline constexpr std::uint8_t kOpen = 0x0D;
inline constexpr std::uint8_t kClose = 0x0E;
inline constexpr std::uint8_t kPlusOne = 0x0A;
inline constexpr std::uint8_t kMinusOne = 0x0B;
inline constexpr std::uint8_t kPlusN = 0x1A;
inline constexpr std::uint8_t kMinusN = 0x1B;
inline constexpr std::uint8_t kApply = 0x1C;
inline constexpr std::uint8_t kRead = 0x0C;
inline constexpr std::uint8_t kAutomatic = 0x54;  // "T"
inline constexpr std::uint8_t kReadValues = 0x07;
inline constexpr std::uint8_t kMonitor = 0x1E;
inline constexpr std::uint8_t kSineWave = 0x6D;
inline constexpr std::uint8_t kAutomaticReading = 0x7D;
}  // namespace adjust_wire

struct ValueRange {
  int low;
  int high;
};
ValueRange RangeOfCode(int rangeCode);

// Whether a row is listed on a model.
bool RowListed(const AdjustmentRow& row, const ModelView& model);
// Indexes into kAdjustmentRows of the listed rows, in table order.
std::vector<int> ListedRows(const ModelView& model);
// The listed row of an item number; -1 when the item has none on the model.
int ListedRowOfItem(int item, const ModelView& model);
// The command byte of an item at a point (from 0); nullopt when the item or
// point does not exist.
std::optional<std::uint8_t> ItemCommand(int item, int point);
// The bytes of a step by `difference` (empty for 0).
std::vector<std::uint8_t> StepBytes(std::uint8_t command, int difference, int width);

// Captions: the point's own (empty for the only point of a one-point row)
// and the page's, "name (point)".
std::string PointCaption(const AdjustmentRow& row, int point);
std::string PageCaption(const AdjustmentRow& row, int point);
// A value as the page shows it: one added, "     % 7d ".
std::string ShownValue(int value);
// The automatic reading on the 0.0 to 5.0 V indicator.
double ReadingVolts(std::uint16_t reading);

// ---- Protocol steps: 0 success, non-zero failure ------------------------
int OpenPoint(RadioLink& link, std::uint8_t command);
int ClosePoint(RadioLink& link, std::uint8_t command);
int ReadPointValues(RadioLink& link, int points, int width, std::vector<int>& values);
int StepValue(RadioLink& link, std::uint8_t command, int difference, int width);
int ApplyValue(RadioLink& link, std::uint8_t command, int value, int width);
int ReadCurrentValue(RadioLink& link, std::uint8_t command, std::uint8_t& value);
int ReadMonitorValue(RadioLink& link, std::uint8_t& value);
int SetSineWave(RadioLink& link, bool on);
int RunAutomatic(RadioLink& link, std::uint8_t command, bool start);
int ReadAutomaticStatus(RadioLink& link, std::uint8_t command, std::array<std::uint8_t, 2>& status);
int ReadAutomaticReading(RadioLink& link, std::uint16_t& reading);

// One adjustment page inside a running test mode. Every method that talks
// to the transceiver returns Done, Refused (nothing sent) or Closed (a step
// failed and the user chose Cancel: the page and the test mode are closed).
class AlignmentPage {
 public:
  // `row` indexes kAdjustmentRows.
  AlignmentPage(TestModeSession& session, int row) : session_(session), row_(kAdjustmentRows.at(row)) {}
  ~AlignmentPage();
  AlignmentPage(const AlignmentPage&) = delete;
  AlignmentPage& operator=(const AlignmentPage&) = delete;

  TestOutcome Open();
  bool IsOpen() const { return open_; }
  const AdjustmentRow& Row() const { return row_; }
  ValueRange Range() const { return RangeOfCode(row_.rangeCode); }
  int Point() const { return point_; }
  int Current() const { return current_; }
  int Applied() const { return applied_; }
  const std::vector<int>& Values() const { return values_; }
  bool Transmitting() const { return session_.State().transmitting; }
  bool SineWave() const { return sineWave_; }
  std::uint8_t AutomaticStatus() const { return autoStatus_; }
  std::optional<std::uint16_t> Reading() const { return reading_; }

  // The slider: steps by the difference to the new position (clamped to the
  // range); the transceiver changes the value at once.
  TestOutcome MoveTo(int value);
  TestOutcome StepBy(int difference) { return MoveTo(current_ + difference); }
  TestOutcome Apply();
  TestOutcome ChangePoint(int point);
  // Ctrl+Tab / Ctrl+Shift+Tab: the next or previous point, cycling.
  TestOutcome CyclePoint(bool backwards);
  TestOutcome ToggleTransmit();
  TestOutcome SetSine(bool on);
  // Automatic rows only: start or stop the automatic run.
  TestOutcome StartAutomatic() { return Automatic(true); }
  TestOutcome StopAutomatic() { return Automatic(false); }

  // True while the page wants a Poll every kPollIntervalMs.
  bool WantsPolling() const;
  // One tick of the watch: the monitor or current value, and the automatic
  // status (with the reading) while the automatic run goes on.
  TestOutcome Poll();

  // Closes the page: stops the transmitter, closes the point and restores
  // the test mode's channel, signalling and channel spacing. Closed when
  // that failed and the test mode closed as well.
  TestOutcome Close();

 private:
  std::uint8_t Command() const { return *ItemCommand(row_.item, point_); }
  TestOutcome OpenPointAndRead(int point);
  TestOutcome ReadValues();
  TestOutcome Automatic(bool start);
  TestOutcome Lost();

  TestModeSession& session_;
  AdjustmentRow row_;
  bool open_ = false;
  int point_ = 0;
  int current_ = 0;
  int applied_ = 0;
  std::vector<int> values_;
  bool sineWave_ = false;
  std::uint8_t autoStatus_ = 0;
  std::optional<std::uint16_t> reading_;
};

}  // namespace zrp
