// Control bytes and timing of the transceiver's side of the protocol.
#pragma once

#include <cstdint>

namespace zrp::sim {

inline constexpr std::uint8_t kStx = 0x02;  // identify
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kSyn = 0x16;  // mode-entry answer

// The longest gap between two bytes of one command before it is dropped.
inline constexpr int kByteGapMs = 2000;
// How long the PC may take to switch the line after the entry answer.
inline constexpr int kSwitchTimeoutMs = 5000;

}  // namespace zrp::sim
