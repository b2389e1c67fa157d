// What the reader and the writer of the CHIRP-layout CSV file share: the
// columns and the numbers as the file writes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zrp::chirp_detail {

// Every column of the layout, in the order the writer puts them.
inline constexpr std::array<std::string_view, 21> kLayout = {
    "Location", "Name",      "Frequency", "Duplex", "Offset", "Tone",    "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",     "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// Offsets up to this are written as "+" or "-" with the offset; larger
// ones as "split" with the transmit frequency.
inline constexpr std::uint32_t kLargestRepeaterOffsetHz = 10000000;

// Megahertz as the file writes them ("146.520000"; a comma is taken for the
// point) in hertz, rounded to the hertz; nullopt when the text is no such
// number.
std::optional<std::uint64_t> ParseMegahertz(std::string_view text);
// Hertz as megahertz with six decimals and a point.
std::string MegahertzText(std::uint64_t hz);
// A tone in hertz with at most one significant decimal ("88.5", "100",
// "88.50") in tenths of a hertz; nullopt otherwise.
std::optional<int> ParseTenths(std::string_view text);
// Tenths of a hertz as "88.5".
std::string TenthsText(int tenths);

// Blanks at both ends removed.
std::string_view Trimmed(std::string_view text);
bool SameWord(std::string_view a, std::string_view b);  // ignoring case

}  // namespace zrp::chirp_detail
