// Places in the image as the program names them: the block an offset lies
// in and the offset's text. The comparison, the memory map and the verify
// after a write say them alike.
#pragma once

#include <string>

#include "core/image.h"

namespace zrp {

// The block an image offset lies in (the first block for an offset outside
// the image).
const BlockInfo& BlockAt(int offset);
// An image offset as the program shows it: "0x01A3".
std::string AddressText(int offset);

}  // namespace zrp
