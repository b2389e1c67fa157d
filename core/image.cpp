#include "core/image.h"

namespace zrp {

// The blocks must tile the image exactly, in address order.
constexpr bool BlocksTileImage() {
  int next = 0;
  for (std::size_t i = 0; i < kBlockTable.size(); ++i) {
    if (static_cast<std::size_t>(kBlockTable[i].block) != i) return false;
    if (kBlockTable[i].offset != next) return false;
    next += kBlockTable[i].size;
  }
  return next == kImageSize;
}
static_assert(BlocksTileImage(), "block table does not cover the image");

RadioData& RadioData::Instance() {
  static RadioData data;
  return data;
}

void RadioData::ClearImage() {
  image_.fill(kErased);
  scratch_.fill(kErased);
}

}  // namespace zrp
