#include "sim/listener.h"

#include <algorithm>

namespace zrp::sim {

namespace {

// While nothing comes in, bytes held as a possible start of an entry word
// are given up after this long.
constexpr int kWordGapMs = 200;
// How often to look again while the PC has the line closed.
constexpr int kNoPeerPollMs = 10;

bool EndsWith(const std::vector<Received>& window, std::string_view word) {
  if (window.size() < word.size()) return false;
  const std::size_t start = window.size() - word.size();
  for (std::size_t i = 0; i < word.size(); ++i)
    if (window[start + i].value != static_cast<std::uint8_t>(word[i])) return false;
  return true;
}

}  // namespace

void Listener::Discard(std::vector<Received>& window) {
  for (const Received& r : window) ch_.Ignore(r);
  window.clear();
  ch_.FlushIgnored();
}

SessionEnd Listener::ListenOnce() {
  std::size_t longest = 0;
  for (const ModeHandler* m : modes_) longest = std::max(longest, m->EntryWord().size());

  std::vector<Received> window;  // bytes at the listening rate that may start a word
  for (;;) {
    Received r;
    const Io io = ch_.Next(r, window.empty() ? 1000 : kWordGapMs);
    if (io == Io::Stopped) {
      Discard(window);
      return SessionEnd::Stopped;
    }
    if (io == Io::NoPeer) {
      Discard(window);
      if (!peerAbsent_) ch_.Event("PC closed the line");
      peerAbsent_ = true;
      if (!PtyLine::Pause(kNoPeerPollMs)) return SessionEnd::Stopped;
      continue;
    }
    peerAbsent_ = false;
    if (io != Io::Ok) {
      Discard(window);
      continue;
    }
    // Bytes at another rate or framing are noise to the transceiver.
    if (!r.settings.Is(listenRate_)) {
      for (const Received& w : window) ch_.Ignore(w);
      window.clear();
      ch_.Ignore(r);
      continue;
    }
    window.push_back(r);
    for (ModeHandler* mode : modes_) {
      const std::string_view word = mode->EntryWord();
      if (!EndsWith(window, word)) continue;
      for (std::size_t i = 0; i + word.size() < window.size(); ++i) ch_.Ignore(window[i]);
      ch_.LogPc(std::vector<std::uint8_t>(word.begin(), word.end()), r.settings);
      const SessionEnd end = mode->Run(ch_);
      peerAbsent_ = end == SessionEnd::PeerClosed;
      ch_.SetKey(0);
      ch_.FlushIgnored();
      return end;
    }
    if (window.size() >= longest) {
      ch_.Ignore(window.front());
      window.erase(window.begin());
    }
  }
}

}  // namespace zrp::sim
