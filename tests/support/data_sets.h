// A fresh default data set for one catalogue entry and band.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"

namespace zrp::test {

inline void MakeDataSet(int model, int band, std::uint8_t variant = kVariantPlain) {
  Data().ClearImage();
  std::uint8_t* m = Image() + kModelBase;
  WriteModelIdentity(m, model, band);
  m[model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | variant);
  NewDataSet();
}

// Every byte of the data set outside [first, end) is as in `before`: an
// editor changed nothing beyond its own block.
inline void ExpectUnchangedOutside(const ImageBytes& before, int first, int end) {
  for (int i = 0; i < kImageSize; ++i) {
    if (i >= first && i < end) continue;
    ASSERT_EQ(Image()[i], before[static_cast<std::size_t>(i)]) << "byte " << i;
  }
}
inline void ExpectUnchangedOutside(const ImageBytes& before, Block block) {
  ExpectUnchangedOutside(before, BlockBase(block), BlockBase(block) + BlockSize(block));
}

}  // namespace zrp::test
