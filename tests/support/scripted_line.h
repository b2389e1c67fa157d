// A serial line whose far end is a script, for tests of the protocol steps.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "comm/serial_line.h"

namespace zrp::test {

// A line whose far end is a script: every write is recorded with the rate it
// went out at; answers become readable once the line runs at their rate.
class ScriptedLine : public SerialLine {
 public:
  struct Written {
    int baud;
    std::vector<std::uint8_t> bytes;
  };
  struct Answer {
    int baud;  // 0: at any rate
    std::uint8_t byte;
  };

  OpenResult Open(const std::string&) override {
    open = true;
    return {};
  }
  bool Close() override {
    open = false;
    return true;
  }
  bool IsOpen() const override { return open; }
  bool SetQueueSizes(int, int) override { return true; }
  bool Apply(const LineParameters& p) override {
    baud = p.baud;
    ++applied;
    if (framingErrorAtApply == applied) framingError = true;
    return true;
  }
  bool DropRts() override { return true; }
  bool PurgeReceive() override { return true; }
  LineStatus Write(const std::uint8_t* data, std::size_t length) override {
    if (failWrites) return LineStatus::Error;
    writes.push_back({baud, std::vector<std::uint8_t>(data, data + length)});
    if (onWrite) onWrite(writes.back(), *this);
    return LineStatus::Ok;
  }
  LineStatus Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs, std::size_t& received) override {
    timeouts.push_back(timeoutMs);
    received = 0;
    while (received < length && !answers.empty() &&
           (answers.front().baud == 0 || answers.front().baud == baud)) {
      data[received++] = answers.front().byte;
      answers.pop_front();
    }
    if (received < length && hungUp) return LineStatus::HungUp;
    return received == length ? LineStatus::Ok : LineStatus::Timeout;
  }
  bool IsRs232() override { return true; }
  bool LineErrorFree() override {
    const bool clean = !framingError;
    framingError = false;
    return clean;
  }

  void Queue(std::initializer_list<std::uint8_t> bytes, int atBaud = 0) {
    for (std::uint8_t b : bytes) answers.push_back({atBaud, b});
  }

  bool open = false;
  bool failWrites = false;
  bool hungUp = false;
  bool framingError = false;
  int framingErrorAtApply = -1;
  int applied = 0;
  int baud = 0;
  std::vector<Written> writes;
  std::deque<Answer> answers;
  std::vector<unsigned> timeouts;
  std::function<void(const Written&, ScriptedLine&)> onWrite;
};

}  // namespace zrp::test
