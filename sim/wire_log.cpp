/*
 * Writes the byte log to a file opened for appending. Each message becomes one line made of its
 * direction tag, its bytes as two uppercase hex digits each, and the line-settings tag. Events
 * become lines that start with "## ". Until Open succeeds, Bytes and Event write nothing.
 */
#include "sim/wire_log.h"

#include <cerrno>
#include <cstring>

namespace zrp::sim {

WireLog::~WireLog() {
  if (file_) std::fclose(file_);
}

bool WireLog::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "ae");
  if (!file_) {
    error = "cannot open log " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void WireLog::Bytes(std::string_view direction, std::span<const std::uint8_t> bytes, const LineSettings& settings) {
  if (!file_) return;
  // For example, bytes 0x06 0xA1 from the transceiver become "TX> 06 A1 " followed by the settings
  // tag.
  static const char kHex[] = "0123456789ABCDEF";
  std::string line(direction);
  for (std::uint8_t b : bytes) {
    line += ' ';
    line += kHex[b >> 4];
    line += kHex[b & 0x0F];
  }
  line += ' ';
  line += settings.Tag();
  Line(line);
}

void WireLog::Event(std::string_view text) {
  if (file_) Line("## " + std::string(text));
}

void WireLog::Line(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Flushed after every line, so the log holds each message as soon as it is seen.
  std::fflush(file_);
}

}  // namespace zrp::sim
