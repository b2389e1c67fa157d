// One exchange with the radio at a time. The test-mode windows run their
// commands on the user-interface thread and let it handle messages between
// protocol steps, so a click, a key or a timer can arrive while a command is
// still on the wire. Such an action must not start a second exchange in the
// middle of the first: it waits its turn and runs right after, in order.
// Standard library only, so that the rule is tested without windows.
#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace zrp::app {

class ExchangeQueue {
 public:
  // Runs `action` now or, when an exchange runs, right after it (and after
  // the actions that were already waiting).
  void Run(std::function<void()> action) {
    if (busy_) {
      waiting_.push_back(std::move(action));
      return;
    }
    busy_ = true;
    action();
    while (!waiting_.empty()) {
      std::function<void()> next = std::move(waiting_.front());
      waiting_.pop_front();
      next();
    }
    busy_ = false;
  }
  // Runs `action` now; when an exchange runs, it is dropped (for watches
  // that come again by themselves). True when it ran.
  bool RunIfIdle(const std::function<void()>& action) {
    if (busy_) return false;
    Run(action);
    return true;
  }
  bool Busy() const { return busy_; }
  int Waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  bool busy_ = false;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace zrp::app
