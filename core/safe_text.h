// Text that came from outside the program (a file, a transceiver, a folder
// listing) made safe to show: on a terminal a control byte or an escape
// sequence would act instead of being seen, and bytes that are not UTF-8
// garble the line. Every such text passes through SafeText before it is
// shown, on the command line and in the desktop program alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zrp {

// Printable ASCII and well-formed UTF-8 stay as they are; every other byte
// is written as \xNN (two upper-case hex digits), and the invisible
// characters that move or reorder text (C1 controls, direction marks and
// overrides, line and paragraph separators) as \u followed by four digits.
std::string SafeText(std::string_view raw);
std::string SafeText(std::span<const std::uint8_t> raw);

// A fixed-width text field of a file or transceiver record: erased (0xFF)
// and NUL bytes are padding and read as blanks, trailing blanks are cut, and
// the rest is shown as SafeText shows it.
std::string FieldText(std::span<const std::uint8_t> field);

}  // namespace zrp
