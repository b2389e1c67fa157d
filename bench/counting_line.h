// A serial line that counts what crosses it and what that costs on a real
// wire: every byte takes 11 bit times (start, 8 data, 2 stop) at the rate it
// went at.
#pragma once

#include "platform/posix_serial_line.h"

namespace zrp::bench {

class CountingLine final : public SerialLine {
 public:
  OpenResult Open(const std::string& device) override { return line_.Open(device); }
  bool Close() override { return line_.Close(); }
  bool IsOpen() const override { return line_.IsOpen(); }
  bool SetQueueSizes(int in, int out) override { return line_.SetQueueSizes(in, out); }
  bool Apply(const LineParameters& p) override {
    baud_ = p.baud;
    return line_.Apply(p);
  }
  bool DropRts() override { return line_.DropRts(); }
  bool PurgeReceive() override { return line_.PurgeReceive(); }
  LineStatus Write(const std::uint8_t* data, std::size_t length) override {
    Count(length);
    return line_.Write(data, length);
  }
  LineStatus Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs, std::size_t& received) override {
    const LineStatus s = line_.Read(data, length, timeoutMs, received);
    Count(received);
    return s;
  }
  bool IsRs232() override { return line_.IsRs232(); }
  bool LineErrorFree() override { return line_.LineErrorFree(); }

  double WireSeconds() const { return wireSeconds_; }
  long Bytes() const { return bytes_; }
  void Reset() {
    wireSeconds_ = 0;
    bytes_ = 0;
  }

 private:
  void Count(std::size_t n) {
    bytes_ += static_cast<long>(n);
    wireSeconds_ += static_cast<double>(n) * 11.0 / baud_;
  }
  PosixSerialLine line_;
  int baud_ = 9600;
  double wireSeconds_ = 0;
  long bytes_ = 0;
};

}  // namespace zrp::bench
