// Channels whose receive or transmit frequency lies outside the band of
// the data set's model, and the question asked before such a data set is
// written to a radio. The channel editor keeps an out-of-band value the user
// typed (after its message); the radio must not get one unnoticed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrp {

struct OutOfBandFrequency {
  int zone;       // 1-3
  int channel;    // 1-16
  bool transmit;  // false: the receive frequency
  std::string frequency;  // as the editor shows it, "120.00000"
};

// In zone and channel order, receive before transmit.
std::vector<OutOfBandFrequency> OutOfBandFrequencies(const std::uint8_t* image);

// The list as text, one frequency a line.
std::string OutOfBandListText(const std::vector<OutOfBandFrequency>& list);

// Before a write: when the data set (the current one by default) has
// out-of-band frequencies, lists them and asks whether to write anyway.
// True to go on (also when there is nothing to list).
bool ConfirmOutOfBandWrite(const std::uint8_t* image = nullptr);

namespace out_of_band_text {
inline constexpr int kHeading = 18120020;  // "%s": the band
inline constexpr int kLine = 18120021;     // zone, channel, direction, frequency
inline constexpr int kReceive = 18120022;
inline constexpr int kTransmit = 18120023;
inline constexpr int kQuestion = 18120024;
}  // namespace out_of_band_text

}  // namespace zrp
