// Test mode: the transceiver under remote control for bench measurements.
// The mode entry ("TUNING " at the trial rates, then 9600 baud), the control
// commands with their wire form, the rules of the test-mode controls, and
// the session that opens the mode, checks the transceiver's test channels
// and test frequencies against the data set, sends the controls' commands
// with Retry/Cancel on failure, and leaves the mode again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "comm/radio_link.h"
#include "core/catalogue.h"

namespace zrp {

inline constexpr std::string_view kTestModeWord = "TUNING ";  // 7 bytes, the last a blank
inline constexpr int kTestBaud = 9600;
inline constexpr unsigned kTestModeTimeoutMs = 550;
inline constexpr unsigned kTestOpenTimeoutMs = 1500;
inline constexpr unsigned kTestEntryPauseMs = 70;  // after the 0x16, before the switch to 9600
inline constexpr unsigned kTransmitStartAckMs = 800;
inline constexpr unsigned kTransmitStopAckMs = 2600;
inline constexpr unsigned kTestInfoWaitMs = 200;

inline constexpr int kTestChannelCount = 16;

// The labels of the test settings, as the desktop dialog and the command
// line's test mode show them.
namespace test_mode_text {
inline constexpr int kTestChannel = 10407001;
inline constexpr int kReceive = 10407002;
inline constexpr int kTransmitFrequency = 10407003;
inline constexpr int kTestSignalling = 10407004;
inline constexpr int kChannelSpacing = 10407007;
inline constexpr int kMskBaud = 10407008;
inline constexpr int kSquelchLevel = 10407009;
inline constexpr int kTransmitPower = 10407010;
inline constexpr int kBeatShift = 10407011;
inline constexpr int kCompander = 10407012;
inline constexpr int kTransmit = 10407014;
}  // namespace test_mode_text
inline constexpr int kTestFrequencyReplySize = 40;  // five records of 8 bytes
inline constexpr int kChannelReplySize = 8;
inline constexpr int kSignallingChoices = 23;
inline constexpr int kSquelchMax = 9;
inline constexpr int kTestInfoBytes = 64;

// Command bytes of test mode.
namespace test_wire {
inline constexpr std::uint8_t kSetChannel = 0x10;
inline constexpr std::uint8_t kSetSignalling = 0x11;
inline constexpr std::array<std::uint8_t, 3> kSpacing{0x47, 0x4C, 0x46};  // "G", "L", "F"
inline constexpr std::uint8_t kMsk1200 = 0x85;
inline constexpr std::uint8_t kMsk2400 = 0x86;
inline constexpr std::uint8_t kSquelch = 0x0C;
inline constexpr std::uint8_t kTransmitPower = 0x75;
inline constexpr std::uint8_t kBeatShift = 0x0B;
inline constexpr std::uint8_t kCompander = 0xA2;
inline constexpr std::uint8_t kTransmit = 0x08;
inline constexpr std::uint8_t kTestInfo = 0x05;
inline constexpr std::uint8_t kTestFrequencies = 0x42;  // "B"
inline constexpr std::uint8_t kOn = 0x0D;
inline constexpr std::uint8_t kOff = 0x0E;
}  // namespace test_wire

// The reply of the test-information command, used for the printed page.
struct TestInfo {
  std::array<std::uint8_t, kTestInfoBytes> bytes{};
  std::uint16_t value = 0;  // sent high byte first
};

// ---- Protocol steps: 0 success, non-zero failure ------------------------
int EnterTestMode(RadioLink& link);
// `reply` gets the 8 bytes as they came (receive and transmit frequency,
// each in wire byte order).
int SetTestChannel(RadioLink& link, int channel, std::array<std::uint8_t, kChannelReplySize>* reply = nullptr);
int SetTestSignalling(RadioLink& link, int signalling);
int SetChannelSpacing(RadioLink& link, int spacing);
int SetMskBaud(RadioLink& link, int index);
int SetSquelchLevel(RadioLink& link, int level);
int SetTransmitPower(RadioLink& link, int itemData);
int SetBeatShift(RadioLink& link, bool on);
int SetCompander(RadioLink& link, bool on);
int SetTransmit(RadioLink& link, bool start);
int ReadTestInfo(RadioLink& link, TestInfo& info);
int ReadTestFrequencies(RadioLink& link, std::array<std::uint8_t, kTestFrequencyReplySize>& reply);

// True when a wire reply of 4-byte frequency groups, each group's bytes in
// reverse order, equals the first 8 bytes of `count` 10-byte records.
bool RepliesMatchRecords(const std::uint8_t* reply, const std::uint8_t* records, int count);

// ---- Rules of the controls ----------------------------------------------
// Models with three channel spacings (wide, middle, narrow); the others have
// wide and narrow only. The same predicate chooses the adjustment rows.
bool HasThreeChannelSpacings(const ModelView& model);

struct ListEntry {
  int textId;
  int value;  // item data
};
inline constexpr std::array<ListEntry, 3> kSpacingList{{{10407524, 0}, {10407525, 1}, {10407526, 2}}};
inline constexpr std::array<ListEntry, 2> kMskList{{{10407527, 0}, {10407528, 1}}};
inline constexpr std::array<ListEntry, 2> kPowerList{{{10407529, 1}, {10407530, 0}}};
inline constexpr int kBeatShiftOffText = 10407531;
inline constexpr int kCompanderOffText = 10407533;

inline int SignallingTextId(int index) { return 10407501 + index; }
// Whether a signalling choice (0-based) may be selected on this model.
bool SignallingSelectable(int index, const ModelView& model);
bool SpacingSelectable(int spacing, const ModelView& model);
int ClampSquelch(int level);
// Whether the test channel (0-based) is set in the data set.
bool TestChannelSet(int channel);

// ---- The session ----------------------------------------------------------
struct TestModeState {
  int channel = 0;             // 0-15, sent as 1-16
  int firstValidChannel = -1;  // -1: none
  int signalling = 0;          // 0-based, sent as number + 1
  int channelSpacing = 0;      // 0-2
  int mskBaud = 0;             // 0/1
  int squelchLevel = 0;        // 0-9
  int transmitPower = 1;       // item data: not 0 high, 0 low
  bool beatShift = false;
  bool compander = false;
  bool transmitting = false;
  bool initialising = false;
  TestInfo testInfo;
};

enum class TestOutcome {
  Done,     // sent and answered (or nothing needed sending)
  Refused,  // a rule refused the entry; nothing was sent, the state is unchanged
  Closed    // a command failed and the user chose Cancel: test mode is closed
};

class TestModeSession {
 public:
  explicit TestModeSession(RadioLink& link) : link_(link) {}
  // Closes the mode if it still runs.
  ~TestModeSession();
  TestModeSession(const TestModeSession&) = delete;
  TestModeSession& operator=(const TestModeSession&) = delete;

  // The Test Mode command up to the running dialog: 0 running, 1 failed
  // (reported; the mode is left and the port closed).
  int Open();
  bool IsRunning() const { return running_; }
  const TestModeState& State() const { return state_; }
  // The product information read while opening.
  const std::array<std::uint8_t, kProductInfoSize>& ProductInfo() const { return product_; }

  // The controls. Numbers are as the user types them: channel 1-16,
  // signalling 1 to kSignallingChoices.
  TestOutcome SelectChannel(int number);
  TestOutcome SelectSignalling(int number);
  TestOutcome SelectSpacing(int spacing);
  TestOutcome SelectMskBaud(int index);
  TestOutcome SetSquelch(int level);  // clamped to 0-9
  TestOutcome SelectTransmitPower(int itemData);
  TestOutcome SetBeatShift(bool on);
  TestOutcome SetCompander(bool on);
  TestOutcome ToggleTransmit();
  // Print: the unit record and the test information (into State()).
  TestOutcome ReadPrintData(std::array<std::uint8_t, kUnitRecordSize>& unit);

  // Leaves test mode and closes the port (the transmitter is stopped first
  // when it is keyed): 0, or 2 when leaving or closing failed. Once closed,
  // further calls return the same result.
  int Close();
  // The result of the close, also after a Cancel closed the mode.
  int CloseResult() const { return closeResult_; }

  // ---- For the adjustment pages -------------------------------------------
  RadioLink& Link() { return link_; }
  // Runs one protocol step; on failure asks Retry or Cancel and repeats the
  // step on Retry. True when the step succeeded; false on Cancel, and the
  // test mode is then closed. In demo mode the step is not run at all.
  bool Run(const std::function<int()>& step);
  // Stops the transmitter if it is keyed.
  bool StopTransmitter();
  // Sends the test mode's channel, signalling and channel spacing again.
  bool RestoreContext();

 private:
  int OpeningSequence();
  int Refuse(int messageId);
  TestOutcome Outcome(bool ok) const { return ok ? TestOutcome::Done : TestOutcome::Closed; }

  RadioLink& link_;
  TestModeState state_;
  std::array<std::uint8_t, kProductInfoSize> product_{};
  bool running_ = false;
  int closeResult_ = 0;
};

}  // namespace zrp
