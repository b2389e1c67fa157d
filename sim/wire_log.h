// The byte log: one line per message in each direction, plain values, with
// the line rate at which it was seen. Format described in sim/README.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "sim/line_settings.h"

namespace zrp::sim {

class WireLog {
 public:
  WireLog() = default;
  ~WireLog();
  WireLog(const WireLog&) = delete;
  WireLog& operator=(const WireLog&) = delete;

  bool Open(const std::string& path, std::string& error);

  // "PC>" a message from the PC, "TX>" one from the transceiver, "PC?"
  // bytes the transceiver ignored.
  void Bytes(std::string_view direction, std::span<const std::uint8_t> bytes, const LineSettings& settings);
  void Event(std::string_view text);

 private:
  void Line(const std::string& line);
  std::FILE* file_ = nullptr;
};

}  // namespace zrp::sim
