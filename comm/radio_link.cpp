/*
 * Runs the framed command exchange with a transceiver over the serial port and keeps track of how
 * the exchange stands. A session opens the port and enters a mode by trying each trial rate. It
 * identifies the radio, which also sets the scramble key, then does reads and writes. Each write
 * sends a command and expects ACK. The session ends through Step on failure or Finish on success.
 * The mode, transmitter and unfinished-write notes, together with the contacted and close-failure
 * flags, feed StateText, which describes what the radio was left in.
 */
#include "comm/radio_link.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <vector>

#include "comm/interrupt.h"
#include "comm/timing.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/switches.h"

namespace zrp {

namespace {

// The one link that Link() hands out. SetRadioLink must install it before any use.
RadioLink* g_link = nullptr;

using Clock = std::chrono::steady_clock;

unsigned MsSince(Clock::time_point t) {
  return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The length byte wraps only above 255: 256 is sent as 0, and 255 as 255.
std::uint8_t LengthByte(int length) { return static_cast<std::uint8_t>(length > 255 ? 0 : length); }

}  // namespace

bool IsForeignIdentity(const std::uint8_t* identity) {
  for (const auto& foreign : kForeignIdentities)
    if (std::equal(foreign.begin(), foreign.end(), identity)) return true;
  return false;
}

void SetRadioLink(RadioLink* link) { g_link = link; }
RadioLink& Link() {
  assert(g_link && "no radio link installed");
  return *g_link;
}

// 0 for ACK, 2 for any other byte, 1 when nothing came.
int RadioLink::ExpectAck() {
  std::uint8_t b = 0;
  if (!Read(&b, 1)) return 1;
  return b == kAck ? 0 : 2;
}

bool RadioLink::Reopen() {
  SetOpen(false);
  return SetOpen(true);
}

// Clears every note of the previous exchange before opening, so StateText describes only this one.
// contacted_ turns true only once the port has opened.
bool RadioLink::OpenForCommand() {
  contacted_ = false;
  mode_ = entered_ = RadioMode::None;
  keyed_ = wasKeyed_ = false;
  unfinished_ = Unfinished::None;
  completed_ = closeFailed_ = false;
  PumpOneMessage();
  if (Reopen()) {
    contacted_ = true;
    return true;
  }
  ReportOpenFailure();
  SetOpen(false);
  return false;
}

// For each trial rate it sends the mode text and waits 100 ms plus the rate's extra time for SYN.
// After SYN it switches to the mode's baud and waits up to ackWaitMs for ACK. Bytes other than ACK
// are skipped while time remains. A line error, a lost line or an expired wait restores the link
// baud and the earlier time-out. No answer at one rate moves on to the next.
int RadioLink::EnterMode(const ModeEntry& entry) {
  ResetScrambleKey();
  const unsigned remembered = ReadTimeout();
  auto failure = [&] {
    PumpOneMessage();
    SetBaud(kLinkBaud);
    SetReadTimeout(remembered);
    return 1;
  };
  for (const TrialRate& trial : kTrialRates) {
    PumpOneMessage();
    SetBaud(trial.baud);
    if (!LineErrorFree()) return failure();
    if (!WriteString(entry.text)) {
      SetReadTimeout(remembered);
      return 1;
    }
    SetReadTimeout(100 + trial.extraAnswerMs);
    PumpOneMessage();
    std::uint8_t b = 0;
    if (!Read(&b, 1)) {
      if (LineLost()) return failure();
      continue;
    }
    if (b != kSyn) continue;

    // The mode is noted as soon as SYN arrives. If the ACK never comes, the radio may already be
    // in the mode, and StateText then reports it as not left.
    NoteModeEntered(entry.mode);
    SetBaud(entry.switchBaud);
    PumpOneMessage();
    const Clock::time_point switched = Clock::now();
    while (true) {
      const unsigned elapsed = MsSince(switched);
      if (elapsed > entry.ackWaitMs) return failure();
      // Each read waits only for what is left of the allowed time.
      SetReadTimeout(std::max(1u, entry.ackWaitMs - elapsed));
      if (!Read(&b, 1)) return failure();
      if (b == kAck) {
        SetReadTimeout(entry.timeoutInModeMs);
        return 0;
      }
    }
  }
  return failure();
}

int RadioLink::EnterProgramMode() {
  const ModeEntry program{"PROGRAM", kLinkBaud, Switches().ackWaitLong ? 60000u : 3000u, kProgramModeTimeoutMs};
  return EnterMode(program);
}

int RadioLink::Identify(std::uint8_t* model) {
  BusyWait(50);
  if (!WriteByte(kStx)) return 1;
  if (!Read(identity.data(), identity.size())) return 1;
  if (model) std::copy_n(identity.begin(), 16, model);
  unsigned sum = 0;
  // Sums identity bytes 32-43; only the low byte is kept.
  for (int i = 32; i < 44; ++i) sum += identity[i];
  const auto s = static_cast<std::uint8_t>(sum & 0xFF);
  std::uint8_t r = s;
  // Without encrypt mode, r equals s and the key is 0. With it, r is minutes plus seconds: at
  // 12:34:56 r is 90 (0x5A), and a sum of 0xF3 gives key 0xA9.
  if (EncryptMode()) {
    const std::tm t = LocalNow();
    r = static_cast<std::uint8_t>((t.tm_min + t.tm_sec) % 256);
  }
  if (!WriteByte(r) || !WriteByte(kAck)) return 1;
  if (const int ack = ExpectAck()) return ack;
  // The key is set only after the transceiver's ACK.
  SetScrambleKey(static_cast<std::uint8_t>(s ^ r));
  return 0;
}

int RadioLink::ReadProductInfo(std::array<std::uint8_t, kProductInfoSize>& info) {
  if (!WriteByte('P')) return 1;
  if (!Read(info.data(), info.size())) return 1;
  if (!WriteByte(kAck)) return 1;
  return ExpectAck();
}

int RadioLink::ReadUnitRecord(std::array<std::uint8_t, kUnitRecordSize>& record) {
  // The reply is 'U', the record bytes, then one byte holding their sum modulo 256. Record bytes
  // summing to 0x2A1 come with 0xA1. A wrong header or sum returns 3 without acknowledging.
  std::array<std::uint8_t, kUnitRecordSize + 2> reply{};
  if (!WriteString("URK")) return 1;
  if (!Read(reply.data(), reply.size())) return 1;
  std::uint8_t sum = 0;
  for (int i = 1; i <= kUnitRecordSize; ++i) sum = static_cast<std::uint8_t>(sum + reply[i]);
  if (reply[0] != 'U' || reply[kUnitRecordSize + 1] != sum) return 3;
  std::copy_n(reply.begin() + 1, kUnitRecordSize, record.begin());
  if (!WriteByte(kAck)) return 1;
  return ExpectAck();
}

int RadioLink::ReadBlock(std::uint8_t* buffer, int address, int length) {
  const std::uint8_t command[] = {'S', static_cast<std::uint8_t>(address >> 8),
                                  static_cast<std::uint8_t>(address & 0xFF), LengthByte(length)};
  if (!WriteBuffer(command, sizeof command)) return 1;
  std::uint8_t code = 0;
  if (!Read(&code, 1)) return 1;
  // The 'X' answer carries the whole block. Any other answer carries one byte that fills all
  // length bytes.
  if (code == 'X') {
    if (!Read(buffer, static_cast<std::size_t>(length))) return 1;
  } else {
    std::uint8_t value = 0;
    if (!Read(&value, 1)) return 1;
    std::fill_n(buffer, length, value);
  }
  if (!WriteByte(kAck)) return 1;
  return ExpectAck();
}

int RadioLink::SendLeave() {
  if (!WriteByte('E')) return 1;
  const int r = ExpectAck();
  if (r == 0) NoteModeLeft();
  return r;
}

// When leaving fails but the line is still there, it retries once at 9600 baud.
int RadioLink::LeaveProgramMode() {
  if (SendLeave() == 0) return 0;
  if (LineLost()) return 1;
  SetBaud(9600);
  return SendLeave();
}

// Flash mode is left with 'E' alone, without the 9600 retry.
int RadioLink::LeaveMode() { return mode_ == RadioMode::Flash ? SendLeave() : LeaveProgramMode(); }

int RadioLink::WriteBlock(const std::uint8_t* data, int address, int length) {
  // A block of one repeated byte goes as 'Z' with that byte; any other block goes as 'X' with all
  // its bytes. The ACK gets kWriteAckTimeoutMs, and then the previous time-out is restored.
  const bool run = std::all_of(data, data + length, [&](std::uint8_t b) { return b == data[0]; });
  std::vector<std::uint8_t> message{static_cast<std::uint8_t>(run ? 'Z' : 'X'),
                                    static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address & 0xFF), LengthByte(length)};
  if (run) message.push_back(data[0]);
  else message.insert(message.end(), data, data + length);
  if (!WriteBuffer(message.data(), message.size())) return 1;
  const unsigned remembered = ReadTimeout();
  SetReadTimeout(kWriteAckTimeoutMs);
  const int ack = ExpectAck();
  SetReadTimeout(remembered);
  return ack;
}

std::array<std::uint8_t, 6> RadioLink::PasswordBytes(std::string_view entry) {
  std::array<std::uint8_t, 6> bytes;
  // An entry of blanks only, the empty one included, gives six 0xFF. Otherwise the first 6
  // characters are sent, padded with 0x00.
  const bool blank = std::all_of(entry.begin(), entry.end(), [](char c) { return c == ' '; });
  if (blank) {
    bytes.fill(0xFF);
    return bytes;
  }
  bytes.fill(0x00);
  std::copy_n(entry.begin(), std::min<std::size_t>(entry.size(), 6), bytes.begin());
  return bytes;
}

int RadioLink::SendOverwritePassword(std::string_view entry) {
  const auto password = PasswordBytes(entry);
  std::uint8_t message[7] = {0x03};
  std::copy(password.begin(), password.end(), message + 1);
  if (!WriteBuffer(message, sizeof message)) return 1;
  std::uint8_t b = 0;
  if (!Read(&b, 1)) return 1;
  return b == kAck ? 0 : 2;
}

int RadioLink::SetTransceiverClock() {
  // The year byte is the full year plus 48, modulo 256; the month is 1-12.
  const std::tm t = LocalNow();
  const std::uint8_t message[] = {0x5F,
                                  static_cast<std::uint8_t>((t.tm_year + 1900 + 48) % 256),
                                  static_cast<std::uint8_t>(t.tm_mon + 1),
                                  static_cast<std::uint8_t>(t.tm_mday),
                                  static_cast<std::uint8_t>(t.tm_hour),
                                  static_cast<std::uint8_t>(t.tm_min),
                                  static_cast<std::uint8_t>(t.tm_sec)};
  if (!WriteBuffer(message, sizeof message)) return 1;
  return ExpectAck();
}

int RadioLink::AbortProgramMode() {
  if (!WriteByte(0xE7)) return 1;
  const int r = ExpectAck();
  if (r == 0) NoteModeLeft();
  return r;
}

void RadioLink::EndSession() {
  // Leaving is tried only while the port is open and the line is not lost. The port is closed in
  // any case.
  if (IsOpen() && !LineLost()) LeaveProgramMode();
  ClosePort();
}

bool RadioLink::Step(int result, int messageId) {
  if (result == 0) return true;
  // A requested stop is reported once, by the program, with the state the
  // radio was left in.
  if (!Interrupted()) ShowError(LineLost() ? link_text::kConnectionLost : messageId);
  EndSession();
  return false;
}

// ---- How the exchange stands ------------------------------------------------

void RadioLink::NoteModeEntered(RadioMode mode) { mode_ = entered_ = mode; }

void RadioLink::NoteTransmitter(bool keyed) {
  keyed_ = keyed;
  if (keyed) wasKeyed_ = true;
}

bool RadioLink::Interrupted() const { return InterruptReason() != 0; }

bool RadioLink::ClosePort() {
  const bool closed = SetOpen(false);
  if (!closed) closeFailed_ = true;
  return closed;
}

int RadioLink::Finish(int doneTextId) {
  // A stop that no wait has acted on came after the last step: everything
  // was done, and the ending runs as usual.
  completed_ = !Interrupted() || InterruptPending();
  if (InterruptPending()) TakeInterrupt();
  const bool left = LeaveMode() == 0;
  const bool closed = ClosePort();
  if (left && closed) return 0;
  if (!Interrupted()) {
    Message m;
    // Without a done text, the message id is the port-not-closed text and the body holds only the
    // state lines.
    m.textId = doneTextId != 0 ? doneTextId : ending_text::kPortNotClosed;
    m.text = (doneTextId != 0 ? Text(doneTextId) + "\n\n" : std::string()) + StateText();
    m.icon = Icon::Exclamation;
    m.captionId = ending_text::kEndCaption;
    CurrentPrompt().Ask(m);
  }
  // The message is left to ReportInterrupt when a stop was requested.
  return 2;
}

namespace {

int ModeTextId(RadioMode mode) {
  switch (mode) {
    case RadioMode::Program: return ending_text::kProgramMode;
    case RadioMode::Test: return ending_text::kTestMode;
    case RadioMode::Flash: return ending_text::kFlashMode;
    case RadioMode::None: break;
  }
  return 0;
}

int UnfinishedTextId(Unfinished what) {
  switch (what) {
    case Unfinished::Configuration: return ending_text::kPartlyConfiguration;
    case Unfinished::Firmware: return ending_text::kPartlyFirmware;
    case Unfinished::Announcement: return ending_text::kPartlyAnnouncement;
    case Unfinished::None: break;
  }
  return 0;
}

}  // namespace

std::string RadioLink::StateText() const {
  // Nothing is described before the port has opened, not even the port.
  if (!contacted_) return Text(ending_text::kNothingSent);
  std::vector<std::string> lines;
  // The transmitter comes first: a keyed radio needs the user at once.
  if (keyed_) lines.push_back(Text(ending_text::kKeyed));
  else if (wasKeyed_) lines.push_back(Text(ending_text::kUnkeyed));
  if (mode_ != RadioMode::None)
    lines.push_back(TextWithArgument(ending_text::kModeNotLeft, Text(ModeTextId(mode_))));
  else if (entered_ != RadioMode::None)
    lines.push_back(TextWithArgument(ending_text::kModeLeft, Text(ModeTextId(entered_))));
  if (const int id = UnfinishedTextId(unfinished_)) lines.push_back(Text(id));
  // A port whose close failed is reported as not closed, even though it no longer counts as open.
  lines.push_back(Text(IsOpen() || closeFailed_ ? ending_text::kPortNotClosed : ending_text::kPortClosed));
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void ReportInterrupt(const RadioLink& link) {
  std::string text = Text(ending_text::kInterrupted);
  // Added when Finish found that every step had run before the stop.
  if (link.Completed()) text += "\n" + Text(ending_text::kAlreadyDone);
  text += "\n\n" + link.StateText();
  Message m;
  m.textId = ending_text::kInterrupted;
  m.text = text;
  m.icon = Icon::Exclamation;
  m.captionId = ending_text::kEndCaption;
  CurrentPrompt().Ask(m);
}

void RadioLink::ReportOpenFailure() {
  const OpenResult& r = LastOpen();
  const std::string device = DeviceName();
  std::string detail;
  switch (r.error) {
    case OpenError::NotFound: detail = FormatText(Text(link_text::kPortMissing), {device}); break;
    case OpenError::NoPermission:
      // The permission text takes the detail twice.
      detail = FormatText(Text(link_text::kPortPermission), {device, r.detail, r.detail});
      break;
    case OpenError::Busy: detail = FormatText(Text(link_text::kPortBusy), {device}); break;
    case OpenError::NotSerial: detail = FormatText(Text(link_text::kPortNotSerial), {device}); break;
    case OpenError::Other: detail = FormatText(Text(link_text::kPortOther), {device, r.detail}); break;
    case OpenError::None: break;
  }
  ShowError(10007002, detail.empty() ? std::string() : Text(10007002) + "\n\n" + detail);
}

}  // namespace zrp
