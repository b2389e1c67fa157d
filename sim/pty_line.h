// The transceiver's end of the programming cable: the master side of a
// pseudo-terminal. The PC opens the slave like any serial device; the line
// settings it makes there are read back here, and the optional wire-time
// pacing makes replies take as long as they would on a real line.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/line_settings.h"

namespace zrp::sim {

// SIGTERM and SIGINT end the simulator cleanly: the handler only writes to a
// pipe that every wait also watches.
class StopSignal {
 public:
  static bool Install(std::string& error);
  static int Fd();
  static bool Requested();
};

enum class ReadStatus { Data, Timeout, NoPeer, Stopped, Failed };

struct Chunk {
  std::vector<std::uint8_t> bytes;
  LineSettings settings;  // as set on the line when the bytes were taken
};

class PtyLine {
 public:
  using Clock = std::chrono::steady_clock;

  PtyLine() = default;
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  bool Create(std::string& error);
  // Points a symbolic link at the slave; an existing link is replaced, any
  // other file there is left alone and reported.
  bool Link(const std::string& path, std::string& error);
  void Close();  // closes the master and removes the link
  // Waits (at most timeoutMs) until the PC has taken every byte sent so far
  // off the line: closing the master throws away what the PC has not read.
  void Drain(int timeoutMs);

  const std::string& SlavePath() const { return slavePath_; }
  LineSettings Settings() const;

  void SetPacing(bool on) { pacing_ = on; }

  // Waits up to timeoutMs for bytes. NoPeer: the PC has the slave closed.
  ReadStatus Read(Chunk& chunk, int timeoutMs);
  // Writes the bytes; with pacing each byte first costs its wire time at the
  // current rate, after the bytes received so far could have arrived.
  bool Write(std::span<const std::uint8_t> bytes);
  // Sleeps, returning false early when a stop was requested.
  static bool Pause(int ms);

 private:
  std::chrono::nanoseconds ByteTime(int baud) const;

  int master_ = -1;
  std::string slavePath_;
  std::string linkPath_;
  bool pacing_ = false;
  Clock::time_point rxDone_{};  // when the last received byte could have arrived
  Clock::time_point txDone_{};  // when the last sent byte has left
};

}  // namespace zrp::sim
