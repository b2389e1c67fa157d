// A new data set of a chosen model for channel-store tests, with helpers to
// fill zones and to check that the zone area is packed as the radio expects.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "support/scripted_prompt.h"

namespace zrp::test {

// Catalogue entries used by the tests.
inline constexpr int kVhfK = 0;   // market K
inline constexpr int kVhfE = 2;   // market E
inline constexpr int kUhfE = 5;

inline void UseModel(int model, std::uint8_t variant = kVariantPlain) {
  Data().ClearImage();
  WriteModelIdentity(Image() + kModelBase, model, kModels[model].bandFirst);
  Image()[kModelBase + model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | variant);
  NewDataSet();
  Channels().Reset();
  SetDecimalSeparator('.');
}

// A receive frequency that names its zone and channel: 140 + 10 z + ch / 2 MHz.
inline std::string FrequencyOf(int zone, int channel) {
  return std::to_string(140 + 10 * zone + channel / 2) + (channel % 2 ? ".5" : "");
}
inline std::string ShownFrequencyOf(int zone, int channel) {
  return std::to_string(140 + 10 * zone + channel / 2) + (channel % 2 ? ".50000" : ".00000");
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { UseModel(kVhfE); }

  // Creates the channels (0-based) of a zone through their receive frequency.
  void Fill(int zone, std::initializer_list<int> channels) {
    for (int ch : channels) ASSERT_EQ(store.SetFrequency(zone, ch, kFieldReceive, FrequencyOf(zone, ch), false), 1);
  }
  void FillAll(int zone) {
    for (int ch = 0; ch < zones::kMaxPerZone; ++ch) Fill(zone, {ch});
  }
  std::string Text(int zone, int channel, int field) const {
    return store.FieldText(zone, channel, field).value_or("<none>");
  }

  ScriptedPrompt prompt;
  ChannelStore& store = Channels();
};

// The zone area as the radio reads it: zones packed in zone order from the
// start of the area, headers numbered, first sequence numbers running on,
// records in ascending channel order, erased bytes behind the last zone, and
// free-channel words that match the records.
inline void ExpectPacked() {
  const std::uint8_t* image = Image();
  int at = kZoneAreaBase;
  int seq = 0;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    SCOPED_TRACE("zone " + std::to_string(z));
    const std::uint16_t entry = GetU16(image + kZoneTableBase + 2 * z);
    std::uint16_t freeWord = 0xFFFF;
    if (entry == 0xFFFF) {
      EXPECT_EQ(GetU16(image + kFreeChannelWords + 2 * z), freeWord);
      continue;
    }
    ASSERT_EQ(entry, at);
    const std::uint8_t* h = image + at;
    EXPECT_EQ(h[zones::header::kNumber], z + 1);
    const int count = h[zones::header::kCount] == 0xFF ? 0 : h[zones::header::kCount];
    if (count > 0) {
      EXPECT_EQ(h[zones::header::kFirstSeq], seq + 1);
    }
    int last = 0;
    for (int i = 0; i < count; ++i) {
      const int number = h[zones::kHeaderSize + zones::kRecordSize * i];
      EXPECT_GT(number, last) << "record " << i;
      last = number;
      freeWord = static_cast<std::uint16_t>(freeWord & ~(1u << (number - 1)));
    }
    EXPECT_EQ(GetU16(image + kFreeChannelWords + 2 * z), freeWord);
    at += zones::kHeaderSize + zones::kRecordSize * count;
    seq += count;
  }
  for (int a = at; a < kZoneAreaEnd; ++a) ASSERT_EQ(image[a], 0xFF) << "behind the zones at " << a;
}

}  // namespace zrp::test
