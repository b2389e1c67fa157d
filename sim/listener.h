// The transceiver outside any mode: it listens at its one rate for the entry
// word of a mode and hands the line to that mode's handler.
#pragma once

#include <vector>

#include "sim/channel.h"
#include "sim/mode.h"

namespace zrp::sim {

class Listener {
 public:
  Listener(Channel& channel, int listenRate, std::vector<ModeHandler*> modes)
      : ch_(channel), listenRate_(listenRate), modes_(std::move(modes)) {}

  // Listens until an entry word has been answered and its session is over
  // (NotEntered included), or until a stop is requested.
  SessionEnd ListenOnce();

 private:
  void Discard(std::vector<Received>& window);

  Channel& ch_;
  int listenRate_;
  std::vector<ModeHandler*> modes_;
  bool peerAbsent_ = false;
};

}  // namespace zrp::sim
