// Ctrl-C (SIGINT), SIGTERM and SIGHUP while the program exchanges data with
// a radio. The first asks the exchange to stop (comm/interrupt.h) and wakes
// the serial line out of its wait, so that the exchange takes its own
// failure path: transmitter off, mode left, port closed. A second one ends
// the program at once (exit status 128 + the signal).
#pragma once

#include <array>
#include <csignal>

namespace zrp {

// Installs the handlers for its lifetime and forgets an earlier request;
// the previous handlers come back when it ends.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  std::array<struct sigaction, 3> previous_{};
};

// The read end of a pipe that becomes readable when a stop is requested
// (-1 until the first StopSignals); waits poll it beside their own file.
int StopWakeFd();
// Empties that pipe.
void DrainStopWake();

}  // namespace zrp
