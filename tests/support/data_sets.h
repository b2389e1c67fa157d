// A fresh default data set for one catalogue entry and band.
#pragma once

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

}  // namespace zrp::test
