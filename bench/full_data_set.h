// The data set the benchmarks work on: a VHF radio with three full zones.
#pragma once

#include <string>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"

namespace zrp::bench {

inline bool FortyEightChannels() {
  Data().ClearImage();
  std::uint8_t* model = Image() + kModelBase;
  WriteModelIdentity(model, 0, kModels[0].bandFirst);
  model[model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | kVariantPlain);
  NewDataSet();
  Channels().Reset();
  ApplyFrequencyLimits();
  for (int zone = 0; zone < 3; ++zone)
    for (int ch = 0; ch < 16; ++ch) {
      const std::string mhz = std::to_string(140 + 10 * zone) + "." + std::to_string(ch * 125);
      if (Channels().SetFrequency(zone, ch, kFieldReceive, mhz, false) != 1) return false;
    }
  return Channels().TotalChannels() == 48;
}

}  // namespace zrp::bench
