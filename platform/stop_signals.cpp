/*
 * Routes SIGINT, SIGTERM and SIGHUP into the interrupt flag and a self-pipe. The handler records
 * the request and writes a byte that wakes whatever waits on StopWakeFd. StopSignals installs the
 * handler and restores the previous handlers when destroyed.
 */
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "comm/interrupt.h"

namespace zrp {

namespace {

constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};
int g_wake[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
  // When RequestInterrupt returns false, the process ends at once through _exit, with no cleanup.
  if (!RequestInterrupt(signal)) _exit(InterruptExitStatus(signal));
  const int saved = errno;
  if (g_wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  // The pipe is created once and kept for the process; being non-blocking, neither the handler's
  // write nor the drain loop can block on it.
  if (g_wake[0] < 0 && ::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  DrainStopWake();
  ClearInterrupt();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
  // No SA_RESTART: a blocking read of the terminal returns, so that a
  // question asked during the exchange does not hold the stop up.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
}

int StopWakeFd() { return g_wake[0]; }

void DrainStopWake() {
  if (g_wake[0] < 0) return;
  char buffer[64];
  while (::read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace zrp
