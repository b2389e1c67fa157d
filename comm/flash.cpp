/*
 * Writes a firmware image into the transceiver. StartFlashSession opens the port, enters flash
 * mode and checks the transceiver's identity. FlashFirmware then checks the version, reads the
 * product information and asks for confirmation, erases and streams areas 1 and 0 in one pass and
 * area 2 in another, verifies the checksums of areas 1 and 0, and commits. Wire steps pass through
 * FlashStep or Refuse, which report the failure and end the session by leaving flash mode and
 * closing the port. An unfinished-firmware mark is set before the first erase and cleared only
 * after the commits.
 */
#include "comm/flash.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "comm/tuning_transfer.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"

namespace zrp {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFileFirmwareUnknown = 10505102;
constexpr int kFirmwareWritten = 10007069;
// Chunks allowed on their way before the next one is sent.
constexpr int kChunksAhead = 2;

// Shows the message, ends the session, and returns 1 so callers can return it directly.
int Refuse(RadioLink& link, int messageId) {
  ShowError(messageId);
  EndFlashSession(link);
  return 1;
}

// Runs a read with a longer answer time, then restores the mode's time-out.
template <typename F>
int WithTimeout(RadioLink& link, unsigned ms, F&& step) {
  // The remembered time-out is restored whatever the step returns.
  const unsigned remembered = link.ReadTimeout();
  link.SetReadTimeout(ms);
  const int r = step();
  link.SetReadTimeout(remembered);
  return r;
}

// A 24-bit address, high byte first: 0x012345 becomes 01 23 45.
void Address3(std::uint8_t* out, std::uint32_t address) {
  out[0] = static_cast<std::uint8_t>(address >> 16);
  out[1] = static_cast<std::uint8_t>(address >> 8);
  out[2] = static_cast<std::uint8_t>(address);
}

bool Printable(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

std::string VersionTextOf(std::uint8_t code) {
  const int id = VersionTextIdOf(code);
  return id == 0 ? std::string() : Text(id);
}

}  // namespace

// ---- Protocol steps ----------------------------------------------------------

int EnterFlashMode(RadioLink& link) {
  const ModeEntry flash{"FLASH", kLinkBaud, kFlashEntryAckMs, kFlashModeTimeoutMs, RadioMode::Flash};
  return link.EnterMode(flash);
}

int LeaveFlashMode(RadioLink& link) { return link.SendLeave(); }

// The PC's baud is switched between two settle waits. kFlashFastBaudCode selects kFlashFastBaud,
// and any other code selects kLinkBaud. The second wait happens even when SetBaud fails.
int SetFlashBaud(RadioLink& link, int code) {
  const std::uint8_t message[] = {flash_command::kSetBaud, static_cast<std::uint8_t>(code)};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  BusyWait(kFlashBaudSettleMs);
  const bool set = link.SetBaud(code == kFlashFastBaudCode ? kFlashFastBaud : kLinkBaud);
  BusyWait(kFlashBaudSettleMs);
  return set ? 0 : 1;
}

int ReadVersionCode(RadioLink& link, std::uint8_t& code) {
  if (!link.WriteByte(flash_command::kReadVersion)) return 1;
  std::uint8_t b = 0;
  if (!link.Read(&b, 1)) return 1;
  // A code of 0xFF is reported as 0.
  code = b == 0xFF ? 0 : b;
  return 0;
}

int ReadWord(RadioLink& link, std::uint8_t command, std::uint16_t& value) {
  if (!link.WriteByte(command)) return 1;
  std::uint8_t b[2] = {};
  if (!link.Read(b, 2)) return 1;
  value = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  // A word of 0xFFFF is reported as 0.
  if (value == 0xFFFF) value = 0;
  return 0;
}

int EraseArea(RadioLink& link, std::uint8_t command) {
  if (!link.WriteByte(command)) return 1;
  // Only the erase acknowledgement gets the longer answer time.
  return WithTimeout(link, kFlashLongAnswerMs, [&] { return link.ExpectAck(); });
}

// Layout: the command, three address bytes, the length byte, then the chunk data from byte 5. No
// acknowledgement is read; StreamArea paces the chunks instead.
int WriteChunk(RadioLink& link, std::uint8_t command, std::uint32_t address, const std::uint8_t* data) {
  std::uint8_t message[kChunkMessageSize];
  message[0] = command;
  Address3(message + 1, address);
  message[4] = flash_command::kChunkLength;
  std::copy_n(data, kFlashChunkSize, message + 5);
  return link.WriteBuffer(message, sizeof message) ? 0 : 1;
}

// The request is seven bytes: the command, the first address and the last address. The two-byte
// sum comes back high byte first, under the long answer time.
int ReadChecksum(RadioLink& link, std::uint32_t first, std::uint32_t last, std::uint16_t& sum) {
  std::uint8_t message[7];
  message[0] = flash_command::kChecksum;
  Address3(message + 1, first);
  Address3(message + 4, last);
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  std::uint8_t b[2] = {};
  const int r = WithTimeout(link, kFlashLongAnswerMs, [&] { return link.Read(b, 2) ? 0 : 1; });
  if (r != 0) return r;
  sum = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  return 0;
}

int CommitVersion(RadioLink& link, std::uint8_t version) {
  const std::uint8_t message[] = {flash_command::kCommitVersion, version};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  return link.ExpectAck();
}

int CommitData(RadioLink& link) {
  if (!link.WriteByte(flash_command::kCommitData)) return 1;
  return link.ExpectAck();
}

void EndFlashSession(RadioLink& link) {
  // Flash mode is left only on a live line, but the port is closed in either case.
  if (link.IsOpen() && !link.LineLost()) LeaveFlashMode(link);
  link.ClosePort();
}

bool FlashStep(RadioLink& link, int result, int messageId) {
  if (result == 0) return true;
  // An interrupted link shows nothing. A lost line shows the connection-lost text in place of
  // messageId.
  if (!link.Interrupted()) ShowError(link.LineLost() ? link_text::kConnectionLost : messageId);
  EndFlashSession(link);
  return false;
}

// ---- Stages and texts --------------------------------------------------------

int FlashStageTextId(FlashStage stage) {
  switch (stage) {
    case FlashStage::None: return 0;
    case FlashStage::Connecting: return 10007064;
    case FlashStage::Erasing: return 10007065;
    case FlashStage::Writing: return 10007066;
    case FlashStage::Verifying: return 10007067;
    case FlashStage::Done: return 10007068;
  }
  return 0;
}

std::string FlashStageText(FlashStage stage) {
  const int id = FlashStageTextId(stage);
  // The stage text is formatted with a leading space; stage None gives an empty string.
  return id == 0 ? std::string() : FormatText(" %s", {Text(id)});
}

// Position 37 of 200 gives 18, since 3700/200 truncates. The long long keeps position*100 from
// overflowing int.
int ProgressPercent(int position, int total) {
  if (total <= 0) return 0;
  position = std::clamp(position, 0, total);
  return static_cast<int>(static_cast<long long>(position) * 100 / total);
}

std::string TransceiverFirmwareText(const std::array<std::uint8_t, kProductInfoSize>& info) {
  // If the first eight bytes are all 0xFF, the text reads as unknown.
  if (std::all_of(info.begin(), info.begin() + 8, [](std::uint8_t b) { return b == 0xFF; }))
    return Text(kFileFirmwareUnknown);
  return FieldText(std::span<const std::uint8_t>(info.data(), 8));
}

std::string FileFirmwareText(const FirmwareImage& image) {
  const auto bytes = image.Bytes(kFirmwareTextAddress, kFirmwareTextSize);
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == 0xFF || bytes[end - 1] == 0x00 || bytes[end - 1] == ' ')) --end;
  if (end == 0 || !std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end), Printable))
    return Text(kFileFirmwareUnknown);
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// ---- Streaming ----------------------------------------------------------------

bool StreamArea(RadioLink& link, const FirmwareImage& image, int area, Progress& progress, int& position) {
  const FlashArea& a = kFlashAreas[static_cast<std::size_t>(area)];
  // Each byte is timed as eleven bit times at the link's baud: about 572,916 ns at 19200. max(1)
  // guards against a baud of 0.
  const auto byteTime = std::chrono::nanoseconds(1'000'000'000LL * 11 / std::max(1, link.Baud()));
  const auto chunkTime = byteTime * kChunkMessageSize;
  Clock::time_point lineFree = Clock::now();
  for (const std::uint32_t address : AreaChunks(image, area)) {
    PumpOneMessage();
    // lineFree estimates when the chunks already written will have left the line. The next chunk
    // waits until no more than kChunksAhead chunks' time remains before that point.
    const Clock::time_point allowed = lineFree - chunkTime * kChunksAhead;
    if (Clock::now() < allowed) std::this_thread::sleep_until(allowed);
    const Clock::time_point start = Clock::now();
    if (WriteChunk(link, a.chunkCommand, address, image.Bytes(address, kFlashChunkSize).data()) != 0) return false;
    // If the line has gone idle (start is after lineFree), the new chunk's time counts from start.
    lineFree = std::max(start, lineFree) + chunkTime;
    // `position` is shared with the erase and verify steps, so the bar runs across all stages.
    progress.SetPosition(++position);
  }
  return true;
}

// ---- FlashFirmware ---------------------------------------------------------------

namespace {

// Erases, streams and returns to 19200 baud for the areas given, in order.
bool EraseAndWrite(RadioLink& link, const FirmwareImage& image, const std::vector<int>& areas,
                   FlashProgress& progress, int& position) {
  progress.SetStage(FlashStage::Erasing);
  // The mark is set before anything is erased, so an interrupted run stays recorded.
  link.NoteUnfinished(Unfinished::Firmware);
  for (int area : areas) {
    if (!FlashStep(link, EraseArea(link, kFlashAreas[static_cast<std::size_t>(area)].eraseCommand))) return false;
    progress.SetPosition(++position);
  }
  // Only the streaming runs at the fast baud; the link returns to the slow code after every area
  // of this pass.
  if (!FlashStep(link, SetFlashBaud(link, kFlashFastBaudCode))) return false;
  progress.SetStage(FlashStage::Writing);
  for (int area : areas)
    if (!FlashStep(link, StreamArea(link, image, area, progress, position) ? 0 : 1)) return false;
  return FlashStep(link, SetFlashBaud(link, kFlashSlowBaudCode));
}

// Reads back the checksum of every range of an area; 0, or 1 (reported).
int VerifyArea(RadioLink& link, const FirmwareImage& image, int area) {
  // Every range of the area is checked; the first mismatch is reported and ends the session.
  for (const AddressRange& range : kFlashAreas[static_cast<std::size_t>(area)].ranges) {
    std::uint16_t sum = 0;
    if (!FlashStep(link, ReadChecksum(link, range.first, range.last, sum))) return 1;
    if (sum != RangeChecksum(image, range)) return Refuse(link, 10007061);
  }
  return 0;
}

}  // namespace


// Returns 2 when the port cannot be opened, without showing a message; 1 after a reported failure;
// 0 when the session is ready.
int StartFlashSession(RadioLink& link, FlashProgress& progress, int total) {
  progress.SetRange(total);
  progress.SetPosition(0);
  if (!link.OpenForCommand()) return 2;
  BusyWait(50);
  progress.SetStage(FlashStage::Connecting);
  if (!FlashStep(link, EnterFlashMode(link))) return 1;
  if (!FlashStep(link, link.Identify())) return 1;
  if (!TuningIdentityAccepted(link.identity.data())) return Refuse(link, 10007004);
  return 0;
}

int FlashFirmware(RadioLink& link, const FirmwareImage& image, FlashProgress& progress) {
  // The bar's total comes from the image; erase, chunk and verify steps each add to position.
  const int total = ProgressTotal(image);
  int position = 0;
  if (const int r = StartFlashSession(link, progress, total)) return r;

  const bool area0 = image.HasArea(0);
  const bool area1 = image.HasArea(1);
  const bool area2 = image.HasArea(2);
  if (area1) {
    std::uint8_t code = 0;
    if (!FlashStep(link, ReadVersionCode(link, code))) return 1;
    // A differing version only informs the user: the answer is not checked and flashing goes on.
    if (code != image.VersionByte()) {
      Message m;
      m.textId = 10007063;
      m.text = FormatText("%s\n\n%s -> %s\n", {Text(10007063), VersionTextOf(code), image.VersionText()});
      m.icon = Icon::Information;
      CurrentPrompt().Ask(m);
    }
    std::uint16_t word = 0;
    if (!FlashStep(link, ReadWord(link, flash_command::kWordArea1, word))) return 1;
  }
  if (area0) {
    std::uint16_t word = 0;
    if (!FlashStep(link, ReadWord(link, flash_command::kWordArea0, word))) return 1;
  }
  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!FlashStep(link, link.ReadProductInfo(info))) return 1;
  // Cancel ends the session before anything is erased.
  if (area0) {
    Message m;
    m.textId = 10007062;
    m.text = FormatText("%s\n\n%s -> %s\n\n%s",
                        {Text(10007062), TransceiverFirmwareText(info), FileFirmwareText(image), Text(10007057)});
    m.buttons = Buttons::OkCancel;
    m.icon = Icon::Question;
    m.captionId = 10505001;
    if (CurrentPrompt().Ask(m) != Answer::Ok) {
      EndFlashSession(link);
      return 1;
    }
  }

  // Areas 1 and 0 share one erase, stream and verify pass; area 2 has its own.
  std::vector<int> areas;
  // Area 1 is pushed first, so it is erased, streamed and verified before area 0.
  if (area1) areas.push_back(1);
  if (area0) areas.push_back(0);
  if (!areas.empty() && !EraseAndWrite(link, image, areas, progress, position)) return 1;
  if (area2 && !EraseAndWrite(link, image, {2}, progress, position)) return 1;

  // Only areas 1 and 0 are read back, each adding one progress step.
  progress.SetStage(FlashStage::Verifying);
  if (area1) {
    if (VerifyArea(link, image, 1) != 0) return 1;
    progress.SetPosition(++position);
  }
  if (area0) {
    if (VerifyArea(link, image, 0) != 0) return 1;
    progress.SetPosition(++position);
  }
  // The commits come only after both verifications have passed.
  if (area1 && !FlashStep(link, CommitVersion(link, image.VersionByte()))) return 1;
  if (area0 && !FlashStep(link, CommitData(link))) return 1;
  // Clearing the mark here means a failure at any earlier step leaves it set.
  link.NoteUnfinished(Unfinished::None);

  // The bar is set to full whatever position reached.
  progress.SetPosition(total);
  progress.SetStage(FlashStage::Done);
  return link.Finish(kFirmwareWritten);
}

}  // namespace zrp
