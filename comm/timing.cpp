#include "comm/timing.h"

#include <chrono>
#include <thread>

namespace zrp {

namespace {
MessagePump* g_pump = nullptr;
}

void BusyWait(unsigned ms) {
  // The waits are minimum durations; sleeping until the deadline keeps the
  // other core free for the transceiver side of a local test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

void SetMessagePump(MessagePump* pump) { g_pump = pump; }

void PumpOneMessage() {
  if (g_pump) g_pump->PumpOne();
}

}  // namespace zrp
