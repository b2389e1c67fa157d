/*
 * Buffers bytes from the line together with the settings they arrived at, and descrambles each one
 * with the key that is current when it is taken out, not when it came in. Fill is the only reader
 * of the line; Next, ReadAt and WaitForRate all draw on the queue it fills, and PushBack puts a
 * byte back at its front. Ignored bytes build up as one run, and every other log entry flushes
 * that run first, so the log stays in arrival order.
 */
#include "sim/channel.h"

#include <chrono>

namespace zrp::sim {

namespace {

using Clock = std::chrono::steady_clock;

// Remaining milliseconds to a deadline; kForever stays kForever.
int Remaining(Clock::time_point deadline, bool forever) {
  // With no deadline, the line is waited on in 1000 ms slices, and Fill loops again after each
  // timeout.
  if (forever) return 1000;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Io Channel::Fill(int timeoutMs) {
  const bool forever = timeoutMs < 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
  for (;;) {
    const int wait = Remaining(deadline, forever);
    Chunk chunk;
    switch (line_.Read(chunk, wait)) {
      case ReadStatus::Data:
        for (std::uint8_t b : chunk.bytes) queue_.push_back({b, chunk.settings});
        return Io::Ok;
      case ReadStatus::Timeout:
        // A timeout while time is left loops to wait out the rest; only a wait of 0 ms, meaning
        // the deadline has passed, ends the read.
        if (!forever && wait == 0) return Io::Timeout;
        break;
      case ReadStatus::NoPeer:
      case ReadStatus::Failed:
        return Io::NoPeer;
      case ReadStatus::Stopped:
        return Io::Stopped;
    }
  }
}

Io Channel::Next(Received& r, int timeoutMs) {
  if (queue_.empty()) {
    const Io io = Fill(timeoutMs);
    if (io != Io::Ok) return io;
  }
  const Raw raw = queue_.front();
  queue_.pop_front();
  // Example: with key 0x5A, wire byte 0x1B gives value 0x41; PushBack scrambles it again, so the
  // same value comes back while the key is unchanged.
  r.value = static_cast<std::uint8_t>(raw.wire ^ key_);
  r.settings = raw.settings;
  return Io::Ok;
}

void Channel::PushBack(const Received& r) {
  queue_.push_front({static_cast<std::uint8_t>(r.value ^ key_), r.settings});
}

Io Channel::ReadAt(int rate, std::vector<std::uint8_t>& out, int n, int timeoutMs) {
  while (n > 0) {
    Received r;
    const Io io = Next(r, timeoutMs);
    if (io != Io::Ok) return io;
    if (!r.settings.Is(rate)) {
      Ignore(r);
      continue;
    }
    out.push_back(r.value);
    --n;
  }
  return Io::Ok;
}

Io Channel::WaitForRate(int rate, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!line_.Settings().Is(rate)) {
    if (Clock::now() >= deadline) return Io::Timeout;
    // Polls in 2 ms slices so the settings are checked often; a Timeout is expected here, and any
    // bytes read stay queued.
    const Io io = Fill(2);
    if (io == Io::NoPeer || io == Io::Stopped) return io;
  }
  return Io::Ok;
}

void Channel::Ignore(const Received& r) {
  if (!ignored_.empty() && !(r.settings == ignoredSettings_)) FlushIgnored();
  ignoredSettings_ = r.settings;
  ignored_.push_back(r.value);
}

void Channel::FlushIgnored() {
  if (ignored_.empty()) return;
  log_.Bytes("PC?", ignored_, ignoredSettings_);
  ignored_.clear();
}

void Channel::LogPc(std::span<const std::uint8_t> bytes, const LineSettings& settings) {
  FlushIgnored();
  log_.Bytes("PC>", bytes, settings);
}

void Channel::Event(std::string_view text) {
  FlushIgnored();
  log_.Event(text);
}

bool Channel::Send(std::span<const std::uint8_t> plain) {
  FlushIgnored();
  log_.Bytes("TX>", plain, line_.Settings());
  std::vector<std::uint8_t> wire(plain.begin(), plain.end());
  for (std::uint8_t& b : wire) b ^= key_;
  return line_.Write(wire);
}

}  // namespace zrp::sim
