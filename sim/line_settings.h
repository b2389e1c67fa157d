// Line settings of the programming port as the transceiver sees them: the
// baud rate and the framing the PC last set on its end of the line.
#pragma once

#include <string>

namespace zrp::sim {

// Start bit, 8 data bits and 2 stop bits: every byte costs 11 bit times.
inline constexpr int kBitsPerByte = 11;

inline constexpr int kProgramRate = 19200;  // program-mode traffic
inline constexpr int kFallbackRate = 9600;  // the PC's second try at leaving

struct LineSettings {
  int baud = 0;  // 0 when the rate has no number (B0 or unknown)
  int dataBits = 8;
  char parity = 'N';  // 'N', 'E' or 'O'
  int stopBits = 1;

  bool Is8N2() const { return dataBits == 8 && parity == 'N' && stopBits == 2; }
  bool Is(int rate) const { return baud == rate && Is8N2(); }
  // "@19200" for 8N2, otherwise "@4800:8N1"; "@?" for a rate without number.
  std::string Tag() const;
  bool operator==(const LineSettings&) const = default;
};

// The baud rates the line knows, for option checking.
bool IsKnownRate(int baud);

}  // namespace zrp::sim
