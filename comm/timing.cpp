#include "comm/timing.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zrp {

namespace {
MessagePump* g_pump = nullptr;
}

void BusyWait(unsigned ms) {
  // The waits are minimum durations; sleeping until the deadline keeps the
  // other core free for the transceiver side of a local test. With a pump
  // installed the wait is cut into short slices with one pump each, so that
  // the desktop window stays painted through the longer waits (the settling
  // of a rate switch takes a second).
  using Clock = std::chrono::steady_clock;
  constexpr auto kSlice = std::chrono::milliseconds(25);
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    if (!g_pump) {
      std::this_thread::sleep_until(deadline);
      continue;
    }
    g_pump->PumpOne();
    std::this_thread::sleep_until(std::min(deadline, Clock::now() + kSlice));
  }
}

void SetMessagePump(MessagePump* pump) { g_pump = pump; }

void PumpOneMessage() {
  if (g_pump) g_pump->PumpOne();
}

}  // namespace zrp
