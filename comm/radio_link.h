// The one transceiver link of the program and the protocol steps of program
// mode: mode entry at trial rates, identification with the scramble key,
// product information, unit record, block read and write, passwords, the
// clock, and leaving or aborting the mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/serial_port.h"

namespace zrp {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kSyn = 0x16;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr int kIdentitySize = 48;
inline constexpr int kProductInfoSize = 12;
inline constexpr int kUnitRecordSize = 32;
inline constexpr unsigned kProgramModeTimeoutMs = 550;
inline constexpr unsigned kWriteAckTimeoutMs = 3000;
inline constexpr int kLinkBaud = 19200;

// The mode the radio is in, as far as the program knows.
enum class RadioMode { None, Program, Test, Flash };

// What an exchange has begun to change in the radio and not finished.
enum class Unfinished { None, Configuration, Firmware, Announcement };

// How a mode is entered: the text sent at the trial rates, the rate the line
// moves to after the 0x16, how long the 0x06 may take after that, the read
// time-out for the rest of the mode, and the mode it is.
struct ModeEntry {
  std::string_view text;
  int switchBaud;
  unsigned ackWaitMs;
  unsigned timeoutInModeMs;
  RadioMode mode = RadioMode::Program;
};

struct TrialRate {
  int baud;
  unsigned extraAnswerMs;
};
inline constexpr std::array<TrialRate, 7> kTrialRates{{
    {9600, 15}, {19200, 5}, {4800, 23}, {2400, 38}, {1200, 70}, {38400, 2}, {57600, 1}}};

// The two identities of other products that speak this protocol.
inline constexpr std::array<std::array<std::uint8_t, 12>, 2> kForeignIdentities{{
    {'P', 'Z', 'N', '7', '3', '2', '0', ' ', 0xFF, 0xFF, 0xFF, 0xFF},
    {'P', 'Z', 'N', '7', '3', '2', '1', ' ', 0xFF, 0xFF, 0xFF, 0xFF},
}};
bool IsForeignIdentity(const std::uint8_t* identity);

class RadioLink : public ScrambledSerialPort {
 public:
  explicit RadioLink(SerialLine& line) : ScrambledSerialPort(line) {}

  int blockSize = 256;
  std::array<std::uint8_t, kIdentitySize> identity{};

  // ---- Protocol steps: 0 success, non-zero failure ----
  int EnterMode(const ModeEntry& entry);
  int EnterProgramMode();
  // Reads the identity, agrees the scramble key; `model` gets bytes 0-15.
  int Identify(std::uint8_t* model = nullptr);
  int ReadProductInfo(std::array<std::uint8_t, kProductInfoSize>& info);
  int ReadUnitRecord(std::array<std::uint8_t, kUnitRecordSize>& record);
  int ReadBlock(std::uint8_t* buffer, int address, int length);
  int LeaveProgramMode();
  // One "E" and its acknowledgement.
  int SendLeave();
  int WriteBlock(const std::uint8_t* data, int address, int length);
  // 0 accepted, 1 no answer, 2 refused.
  int SendOverwritePassword(std::string_view entry);
  int SetTransceiverClock();
  int AbortProgramMode();

  // Reads one byte and checks that it is the acknowledgement.
  int ExpectAck();
  // Closes and reopens the port.
  bool Reopen();
  // The start of every transceiver command: the port closed and opened
  // again; when it does not open, the reason is shown and it stays closed.
  bool OpenForCommand();

  // The one-report wrapper: on failure shows the message (or, when the cable
  // was pulled, the lost-connection message), leaves the mode, closes the
  // port and returns false.
  bool Step(int result, int messageId = 10007003);
  // Shows why the port did not open.
  void ReportOpenFailure();
  // Leaves program mode (when the line is still there) and closes the port.
  void EndSession();

  // ---- How the exchange stands ------------------------------------------
  // Set as the exchange goes, so that its end can say what state the radio
  // was left in. OpenForCommand starts them afresh.
  RadioMode Mode() const { return mode_; }
  // The radio answered the entry word (0x16): from then on it may be in the
  // mode until leaving it is confirmed.
  void NoteModeEntered(RadioMode mode);
  void NoteModeLeft() { mode_ = RadioMode::None; }
  // Keyed once the start command went out; off once the stop is confirmed.
  void NoteTransmitter(bool keyed);
  bool TransmitterKeyed() const { return keyed_; }
  void NoteUnfinished(Unfinished what) { unfinished_ = what; }
  Unfinished WhatIsUnfinished() const { return unfinished_; }
  // A stop was requested during this exchange (Ctrl-C, a signal, a close).
  bool Interrupted() const;
  // Finish was reached before any wait acted on a stop.
  bool Completed() const { return completed_; }
  // Leaves the mode the radio is in: "E" (once more at 9600 baud in program
  // and test mode).
  int LeaveMode();

  // The end of an exchange that did all it was asked: leaves the mode and
  // closes the port. 0, or 2 when either failed: then the user is told that
  // `doneTextId` happened all the same, what state the radio and the port
  // are in, and what to do.
  int Finish(int doneTextId);
  // Closes the port; remembers a failure for the report.
  bool ClosePort();
  // What state the radio and the port were left in, with what to do, one
  // sentence a line.
  std::string StateText() const;

  // The 6 bytes sent for a password entry.
  static std::array<std::uint8_t, 6> PasswordBytes(std::string_view entry);

 private:
  bool contacted_ = false;  // the port was opened for this exchange
  RadioMode mode_ = RadioMode::None;
  RadioMode entered_ = RadioMode::None;  // the last mode the radio answered
  bool keyed_ = false;
  bool wasKeyed_ = false;
  Unfinished unfinished_ = Unfinished::None;
  bool completed_ = false;  // Finish was reached
  bool closeFailed_ = false;
};

// Tells the user that the exchange was stopped on request and what state
// the radio and the port were left in.
void ReportInterrupt(const RadioLink& link);

// The process-wide link, installed by the program that owns the serial line.
void SetRadioLink(RadioLink* link);
RadioLink& Link();

// Language ids of the serial line's own messages.
namespace link_text {
inline constexpr int kPortMissing = 18700001;
inline constexpr int kPortPermission = 18700002;
inline constexpr int kPortBusy = 18700003;
inline constexpr int kConnectionLost = 18700004;
inline constexpr int kPortNotSerial = 18700005;
inline constexpr int kPortOther = 18700006;
}  // namespace link_text

// Language ids of the endings of an exchange.
namespace ending_text {
inline constexpr int kInterrupted = 18120001;
inline constexpr int kNothingSent = 18120002;
inline constexpr int kAlreadyDone = 18120003;
inline constexpr int kModeLeft = 18120004;     // "%s": the mode
inline constexpr int kModeNotLeft = 18120005;  // "%s": the mode
inline constexpr int kKeyed = 18120006;
inline constexpr int kUnkeyed = 18120007;
inline constexpr int kPortClosed = 18120008;
inline constexpr int kPortNotClosed = 18120009;
inline constexpr int kProgramMode = 18120010;
inline constexpr int kTestMode = 18120011;
inline constexpr int kFlashMode = 18120012;
inline constexpr int kPartlyConfiguration = 18120013;
inline constexpr int kPartlyFirmware = 18120014;
inline constexpr int kPartlyAnnouncement = 18120015;
inline constexpr int kBlockFailed = 18120016;  // "%s": block, "%s": count
inline constexpr int kClockNotSet = 18120017;
inline constexpr int kEndCaption = 18120018;
inline constexpr int kInformationRead = 18120019;
}  // namespace ending_text

}  // namespace zrp
