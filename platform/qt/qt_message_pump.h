// The message pump of the transceiver commands: while a command blocks the
// user-interface thread, each call lets the dialogs repaint. Quit requests
// and keys that would reach the window system's menus are dropped.
#pragma once

#include "comm/timing.h"

namespace zrp::qt {

class QtMessagePump final : public MessagePump {
 public:
  void PumpOne() override;
  // Quit requests dropped so far (for tests).
  int DroppedQuits() const { return droppedQuits_; }

 private:
  friend class PumpFilter;
  int droppedQuits_ = 0;
};

}  // namespace zrp::qt
