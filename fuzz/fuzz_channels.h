// What the readers that store channels share: the data set every run starts
// from, and the check that the zone area is still packed the way the radio
// reads it.
#pragma once

#include <cstdint>

#include "core/dataset.h"
#include "core/image.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "fuzz/fuzz_support.h"

namespace zrp::fuzz {

// Puts back the new data set of the first catalogue entry (made once, with
// every question answered OK from then on) and a new channel store; returns
// that data set.
inline const ImageBytes& StartFromNewDataSet() {
  static AnswerOk answer;
  static const ImageBytes fresh = [] {
    SetPrompt(&answer);
    WriteDefaultModelIdentity(Image());
    NewDataSet();
    return Data().ImageArray();
  }();
  Data().ImageArray() = fresh;
  Channels().Reset();
  return fresh;
}

// Zones packed from the start of the area in zone order, their records in
// ascending channel order, at most 48 channels, erased bytes behind them.
// Not coverage-traced: its byte loops would slow every run down.
__attribute__((no_sanitize("coverage"))) inline void CheckZonesPacked() {
  const std::uint8_t* image = Image();
  int at = kZoneAreaBase;
  int total = 0;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    const std::uint16_t start = GetU16(image + kZoneTableBase + 2 * z);
    if (start == 0xFFFF) continue;
    Check(start == at && image[start + zones::header::kNumber] == z + 1);
    const int count = zones::ChannelCount(image, z);
    Check(count > 0 && count <= zones::kMaxPerZone);
    int last = 0;
    for (int i = 0; i < count; ++i) {
      const int number = image[start + zones::kHeaderSize + zones::kRecordSize * i];
      Check(number > last && number <= zones::kMaxPerZone);
      last = number;
    }
    at += zones::kHeaderSize + zones::kRecordSize * count;
    total += count;
  }
  Check(total <= zones::kMaxChannels && total == Channels().TotalChannels());
  for (int a = at; a < kZoneAreaEnd; ++a) Check(image[a] == kErased);
}

}  // namespace zrp::fuzz
