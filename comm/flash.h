// Flash mode and the firmware write: the flash-mode protocol steps on the
// link, the stages the ROM Correction dialog and the command line show, and
// FlashFirmware, which erases, streams the 128-byte chunks at 57600 baud,
// verifies by range checksums and commits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comm/radio_link.h"
#include "comm/timing.h"
#include "core/firmware.h"

namespace zrp {

namespace flash_command {
inline constexpr std::uint8_t kLeave = 0x45;  // "E"
inline constexpr std::uint8_t kSetBaud = 0x0F;
inline constexpr std::uint8_t kReadVersion = 0x0A;
inline constexpr std::uint8_t kWordArea1 = 0x0D;  // read before writing area 1
inline constexpr std::uint8_t kWordArea0 = 0x0E;  // read before writing area 0
inline constexpr std::uint8_t kChecksum = 0x7C;
inline constexpr std::uint8_t kCommitVersion = 0x51;  // "Q"
inline constexpr std::uint8_t kCommitData = 0x52;     // "R"
inline constexpr std::uint8_t kChunkLength = 0x80;
}  // namespace flash_command

inline constexpr int kFlashSlowBaudCode = 1;  // 19200
inline constexpr int kFlashFastBaudCode = 2;  // 57600
inline constexpr int kFlashFastBaud = 57600;
inline constexpr unsigned kFlashEntryAckMs = 500;
inline constexpr unsigned kFlashModeTimeoutMs = 1000;
inline constexpr unsigned kFlashLongAnswerMs = 2000;  // erase and checksum answers
inline constexpr unsigned kFlashBaudSettleMs = 500;
// Bytes of one chunk command: command, 3 address bytes, length, data.
inline constexpr int kChunkMessageSize = 5 + static_cast<int>(kFlashChunkSize);

// ---- Protocol steps: 0 success, non-zero failure ---------------------------

int EnterFlashMode(RadioLink& link);
int LeaveFlashMode(RadioLink& link);
// 1: 19200 baud, 2: 57600 baud. The transceiver does not answer; the line
// follows after a pause, and the next command waits another pause.
int SetFlashBaud(RadioLink& link, int code);
// The firmware (voice language) code of area 1; 255 is taken as 0.
int ReadVersionCode(RadioLink& link, std::uint8_t& code);
// 0x0D or 0x0E: two bytes, high first; 0xFFFF is taken as 0.
int ReadWord(RadioLink& link, std::uint8_t command, std::uint16_t& value);
int EraseArea(RadioLink& link, std::uint8_t command);
// Sends one 128-byte chunk; the transceiver does not answer.
int WriteChunk(RadioLink& link, std::uint8_t command, std::uint32_t address, const std::uint8_t* data);
// The 16-bit sum of the transceiver's flash from `first` to `last` inclusive.
int ReadChecksum(RadioLink& link, std::uint32_t first, std::uint32_t last, std::uint16_t& sum);
int CommitVersion(RadioLink& link, std::uint8_t version);
int CommitData(RadioLink& link);

// The one-report wrapper of flash mode: on failure shows the message (or the
// lost-connection message), leaves flash mode while the line is there,
// closes the port and returns false.
bool FlashStep(RadioLink& link, int result, int messageId = 10007003);
// Leaves flash mode (when the line is still there) and closes the port.
void EndFlashSession(RadioLink& link);

// ---- The write and its stages ----------------------------------------------

enum class FlashStage { None = 0, Connecting = 1, Erasing = 2, Writing = 3, Verifying = 4, Done = 5 };
// The language text of a stage; 0 for None.
int FlashStageTextId(FlashStage stage);
// The stage line as the dialog shows it (" %s"); empty for None.
std::string FlashStageText(FlashStage stage);
// The bar position in per cent (0-100) of a progress position.
int ProgressPercent(int position, int total);

// Progress of a flash-mode write: the position (Progress) and the stage.
class FlashProgress : public Progress {
 public:
  virtual void SetStage(FlashStage stage) = 0;
};

class NoFlashProgress final : public FlashProgress {
 public:
  void SetRange(int) override {}
  void SetPosition(int) override {}
  void SetStage(FlashStage) override {}
};

// The firmware text of a transceiver: the first 8 bytes of its product
// information; text 10505102 when they are all 0xFF.
std::string TransceiverFirmwareText(const std::array<std::uint8_t, kProductInfoSize>& info);
// Where a firmware file keeps its firmware text: 8 ASCII bytes at the start
// of area 0.
inline constexpr std::uint32_t kFirmwareTextAddress = 0x10000;
inline constexpr int kFirmwareTextSize = 8;
// The firmware text of an image: those 8 bytes with trailing blanks and
// 0xFF/0x00 fill cut, when they are printable; text 10505102 otherwise.
std::string FileFirmwareText(const FirmwareImage& image);

// Writes the selected areas of `image` into the transceiver. 0 success, 1
// failure (reported, or the firmware question cancelled), 2 the port did
// not open or leaving flash mode or closing the port failed at the end.
int FlashFirmware(RadioLink& link, const FirmwareImage& image, FlashProgress& progress);

// ---- Shared by the firmware and the announcement-data writers --------------

// The start both writers share: progress 0 of `total`, the port opened,
// flash mode entered, the transceiver identified and accepted. 0 to go on,
// else the command's result (2 the port did not open, 1 failed and reported).
int StartFlashSession(RadioLink& link, FlashProgress& progress, int total);

// Streams the non-blank chunks of an area in address order at the current
// rate, one progress step each. Never more than a little of the stream
// waits in the driver: a pseudo-terminal or a USB adapter would take all of
// it at once, and the rate switch after the stream must not overtake bytes
// still on their way. False when a chunk could not be sent (not reported).
bool StreamArea(RadioLink& link, const FirmwareImage& image, int area, Progress& progress, int& position);

}  // namespace zrp
