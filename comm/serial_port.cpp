/*
 * Turns the abstract SerialLine into the port object the protocol uses. A port number or an
 * explicit path names the device, and the line settings are kept as text and parsed into rate and
 * framing whenever they are applied. Every write and read first checks for a closed port, a lost
 * device and a pending stop. A stop seen during a wait makes the next write drain the line first,
 * and a hang-up makes every later call fail at once until the port is opened again. The scrambled
 * subclass XORs each byte with a one-byte key in both directions.
 */
#include "comm/serial_port.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "comm/interrupt.h"

namespace zrp {

namespace {

class NumberedPorts final : public PortNamer {
 public:
  // The naming used when no namer is installed: port 3 becomes "COM3".
  std::string DeviceForPort(int number) override { return "COM" + std::to_string(number); }
};

NumberedPorts g_numbered;
PortNamer* g_namer = nullptr;

std::string WithoutBlanks(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s.push_back(c);
  return s;
}

}  // namespace

void SetPortNamer(PortNamer* namer) { g_namer = namer; }
// Falls back to the numbered namer, so callers get a namer even before SetPortNamer is called.
PortNamer& CurrentPortNamer() { return g_namer ? *g_namer : g_numbered; }

// A missing or unparsable field keeps its LineParameters default, because from_chars leaves the
// value untouched when it fails. For example "4800,E" gives 4800 baud, parity 'E', 8 data bits and
// 2 stop bits, and "abc" keeps 9600.
LineParameters ParseLineSettings(std::string_view raw) {
  const std::string text = WithoutBlanks(raw);
  LineParameters p;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  auto number = [](const std::string& s, int fallback) {
    int v = fallback;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  };
  if (parts.size() > 0) p.baud = number(parts[0], p.baud);
  // Only the first character of the second field is taken as the parity; an empty field keeps 'N'.
  if (parts.size() > 1 && !parts[1].empty()) p.parity = parts[1][0];
  if (parts.size() > 2) p.dataBits = number(parts[2], p.dataBits);
  if (parts.size() > 3) p.stopBits = number(parts[3], p.stopBits);
  return p;
}

SerialPort::SerialPort(SerialLine& line) : line_(line) {}

SerialPort::~SerialPort() {
  if (isOpen_) Close();
}

std::string SerialPort::DeviceName() const {
  return devicePath_.empty() ? CurrentPortNamer().DeviceForPort(portNumber_) : devicePath_;
}

// An open port is closed and reopened so that the new device takes effect; a closed port only
// stores the number.
bool SerialPort::SetPortNumber(int number) {
  if (number != 0) portNumber_ = number;
  if (!isOpen_) return true;
  Close();
  return Open();
}

// The size is always stored, but it is pushed to the line only while open; Open applies the stored
// sizes later.
bool SerialPort::SetInQueueSize(int bytes) {
  inQueueSize_ = bytes;
  return !isOpen_ || line_.SetQueueSizes(inQueueSize_, outQueueSize_);
}

bool SerialPort::SetOutQueueSize(int bytes) {
  outQueueSize_ = bytes;
  return !isOpen_ || line_.SetQueueSizes(inQueueSize_, outQueueSize_);
}

bool SerialPort::SetLineSettings(std::string_view text) {
  lineSettings_ = WithoutBlanks(text);
  return !isOpen_ || ApplyLineSettings();
}

bool SerialPort::SetBaud(int baud) {
  // The framing part starts at the first comma after the first character.
  const std::size_t comma = lineSettings_.find(',', 1);
  // With no comma in the settings, the framing defaults to ",N,8,2". For example, settings
  // "9600,E,7,1" with baud 19200 give "19200,E,7,1".
  const std::string framing = comma == std::string::npos ? ",N,8,2" : lineSettings_.substr(comma);
  return SetLineSettings(std::to_string(baud) + framing);
}

int SerialPort::Baud() const { return ParseLineSettings(lineSettings_).baud; }

bool SerialPort::SetReadTimeout(unsigned ms) {
  readTimeoutMs_ = ms;
  return true;  // the time-out is handed to every read
}

bool SerialPort::SetOpen(bool open) {
  if (open == isOpen_) return true;
  return open ? Open() : Close();
}

// Clears the lost and settle flags of an earlier session, so a port whose device went away works
// again after reopening. Returns false at the first failing step; LastOpen describes only the
// device open.
bool SerialPort::Open() {
  lineLost_ = false;
  settle_ = false;
  lastOpen_ = line_.Open(DeviceName());
  if (!lastOpen_.Ok()) return false;
  isOpen_ = true;
  line_.SetQueueSizes(inQueueSize_, outQueueSize_);
  if (!ApplyLineSettings()) return false;
  return line_.DropRts();
}

// The port counts as closed even when the line's close fails.
bool SerialPort::Close() {
  isOpen_ = false;
  return line_.Close();
}

bool SerialPort::ApplyLineSettings() {
  if (!line_.Apply(ParseLineSettings(lineSettings_))) return false;
  return line_.DropRts();
}

bool SerialPort::IsRs232() { return isOpen_ && line_.IsRs232(); }
bool SerialPort::LineErrorFree() { return isOpen_ && !lineLost_ && line_.LineErrorFree(); }

// Takes the pending interrupt and arms the settle, so one stop fails only this one call.
bool SerialPort::StopRequested() {
  if (!InterruptPending()) return false;
  Stopped();
  return true;
}

void SerialPort::Stopped() {
  TakeInterrupt();
  settle_ = true;
}

void SerialPort::Settle() {
  // The radio may still be sending the reply the stop cut short: what it
  // says after the next command must not be mixed up with that.
  settle_ = false;
  // Reads 64-byte chunks, 100 ms each, for at most 30 reads, which is about 3 s. It keeps going
  // only while a read times out with some bytes in hand; silence, a hang-up or any other status
  // ends it.
  constexpr unsigned kQuietMs = 100;
  constexpr int kMostReads = 30;
  std::uint8_t discard[64];
  for (int i = 0; i < kMostReads; ++i) {
    std::size_t received = 0;
    const LineStatus s = line_.Read(discard, sizeof discard, kQuietMs, received);
    if (s == LineStatus::HungUp) lineLost_ = true;
    if (received == 0 || s != LineStatus::Timeout) return;
  }
}

bool SerialPort::RawWrite(const std::uint8_t* data, std::size_t length) {
  if (!isOpen_ || lineLost_ || StopRequested()) return false;
  if (settle_) Settle();
  // The settle may itself have seen the device go away.
  if (lineLost_) return false;
  // A reply can only be read after the command that asks for it.
  line_.PurgeReceive();
  const LineStatus s = line_.Write(data, length);
  if (s == LineStatus::HungUp) lineLost_ = true;
  // An interrupted write makes the next write settle the line first.
  if (s == LineStatus::Interrupted) Stopped();
  return s == LineStatus::Ok;
}

bool SerialPort::WriteByte(std::uint8_t b) { return RawWrite(&b, 1); }

bool SerialPort::WriteString(std::string_view text) {
  return RawWrite(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool SerialPort::WriteBuffer(const std::uint8_t* data, std::size_t length) { return RawWrite(data, length); }

bool SerialPort::Read(std::uint8_t* data, std::size_t length) {
  if (!isOpen_ || lineLost_ || StopRequested()) return false;
  std::size_t received = 0;
  const LineStatus s = line_.Read(data, length, readTimeoutMs_, received);
  if (s == LineStatus::HungUp) lineLost_ = true;
  if (s == LineStatus::Interrupted) Stopped();
  // A time-out counts as failure even when part of the bytes arrived.
  return s == LineStatus::Ok && received >= length;
}

// ---- Scrambling layer ---------------------------------------------------

bool ScrambledSerialPort::WriteByte(std::uint8_t b) {
  // The key is applied without checking it; a key of 0 leaves the byte unchanged.
  return SerialPort::WriteByte(static_cast<std::uint8_t>(b ^ scrambleKey_));
}

// Goes through the scrambled WriteBuffer so that the text is keyed too.
bool ScrambledSerialPort::WriteString(std::string_view text) {
  return WriteBuffer(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool ScrambledSerialPort::WriteBuffer(const std::uint8_t* data, std::size_t length) {
  // XORs a copy, so the caller's data never changes; a key of 0 skips the copy.
  if (scrambleKey_ == 0) return SerialPort::WriteBuffer(data, length);
  std::vector<std::uint8_t> copy(data, data + length);
  for (std::uint8_t& b : copy) b ^= scrambleKey_;
  return SerialPort::WriteBuffer(copy.data(), copy.size());
}

bool ScrambledSerialPort::Read(std::uint8_t* data, std::size_t length) {
  if (scrambleKey_ == 0) return SerialPort::Read(data, length);
  // The caller's buffer only changes when the whole read succeeded.
  std::vector<std::uint8_t> copy(length);
  if (!SerialPort::Read(copy.data(), length)) return false;
  for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(copy[i] ^ scrambleKey_);
  return true;
}

}  // namespace zrp
