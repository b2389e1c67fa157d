/*
 * Finds the block holding an image offset by scanning the block table, and formats an offset as
 * four hex digits.
 */
#include "core/image_places.h"

#include <cstdio>

namespace zrp {

const BlockInfo& BlockAt(int offset) {
  for (const BlockInfo& b : kBlockTable)
    if (offset >= b.offset && offset < b.offset + b.size) return b;
  return kBlockTable.front();
}

std::string AddressText(int offset) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(offset) & 0xFFFFu);
  return text;
}

}  // namespace zrp
