// One conversation on the line: the byte stream with the scramble key, the
// byte log and the bookkeeping of bytes the transceiver ignores. Mode
// handlers talk to the PC only through this.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "sim/pty_line.h"
#include "sim/wire_log.h"

namespace zrp::sim {

enum class Io {
  Ok,
  Timeout,  // nothing usable came in time
  Other,    // another byte came where one value was due; it is kept for the next read
  NoPeer,   // the PC closed the line
  Stopped   // the simulator is asked to stop
};

struct Received {
  std::uint8_t value = 0;  // plain value (descrambled)
  LineSettings settings;
};

// Timeout value for "wait as long as it takes".
inline constexpr int kForever = -1;

class Channel {
 public:
  Channel(PtyLine& line, WireLog& log) : line_(line), log_(log) {}

  LineSettings Settings() const { return line_.Settings(); }
  std::uint8_t Key() const { return key_; }
  void SetKey(std::uint8_t key) { key_ = key; }

  // The next byte from the PC, descrambled with the current key.
  Io Next(Received& r, int timeoutMs);
  // Gives a byte back; the next Next returns it again.
  void PushBack(const Received& r);
  // Reads n bytes that arrive at `rate` with 8N2 framing, appending them to
  // `out`; bytes seen at other settings are ignored. timeoutMs applies to
  // each byte.
  Io ReadAt(int rate, std::vector<std::uint8_t>& out, int n, int timeoutMs);
  // Waits until the PC has set the line to `rate` 8N2; bytes arriving
  // meanwhile are kept in arrival order.
  Io WaitForRate(int rate, int timeoutMs);

  // A byte the transceiver does not act on: logged as "PC?", runs of them
  // on one line.
  void Ignore(const Received& r);
  void FlushIgnored();
  // A complete message from the PC.
  void LogPc(std::span<const std::uint8_t> bytes, const LineSettings& settings);
  void Event(std::string_view text);

  // Sends plain bytes: scrambled with the key, logged as one "TX>" message.
  bool Send(std::span<const std::uint8_t> plain);
  bool Send(std::uint8_t b) { return Send(std::span<const std::uint8_t>(&b, 1)); }

 private:
  struct Raw {
    std::uint8_t wire;
    LineSettings settings;
  };
  Io Fill(int timeoutMs);

  PtyLine& line_;
  WireLog& log_;
  std::uint8_t key_ = 0;
  std::deque<Raw> queue_;
  std::vector<std::uint8_t> ignored_;
  LineSettings ignoredSettings_;
};

}  // namespace zrp::sim
