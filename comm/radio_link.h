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

// How a mode is entered: the text sent at the trial rates, the rate the line
// moves to after the 0x16, how long the 0x06 may take after that, and the
// read time-out for the rest of the mode.
struct ModeEntry {
  std::string_view text;
  int switchBaud;
  unsigned ackWaitMs;
  unsigned timeoutInModeMs;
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

  // The 6 bytes sent for a password entry.
  static std::array<std::uint8_t, 6> PasswordBytes(std::string_view entry);
};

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

}  // namespace zrp
