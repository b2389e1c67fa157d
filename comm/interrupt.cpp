/*
 * Keeps the stop request in two lock-free atomics that a signal handler may set: compare-exchange
 * lets only the first non-zero reason in, and the taken flag lets waits work again until the next
 * clear.
 */
#include "comm/interrupt.h"

#include <atomic>

namespace zrp {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the request is set from a signal handler");
std::atomic<int> g_reason{0};
std::atomic<int> g_taken{0};

}  // namespace

bool RequestInterrupt(int reason) {
  int none = 0;
  return g_reason.compare_exchange_strong(none, reason);
}

int InterruptReason() { return g_reason.load(); }

bool InterruptPending() { return g_reason.load() != 0 && g_taken.load() == 0; }

void TakeInterrupt() { g_taken.store(1); }

void ClearInterrupt() {
  g_taken.store(0);
  g_reason.store(0);
}

// Signal 2 gives 130; the close request (-1) and no request give 0.
int InterruptExitStatus(int reason) { return reason > 0 ? 128 + reason : 0; }

}  // namespace zrp
