#include "core/defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

struct Combo {
  int model;
  int band;
};
// Every catalogue entry with each of its bands.
constexpr Combo kCombos[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};

// The variant codes a model may carry: 2 only outside market K.
std::vector<std::uint8_t> VariantsOf(int model) {
  std::vector<std::uint8_t> v{kVariantPlain, kVariant0};
  if (kModels[model].marketCode != 0) v.push_back(kVariant2);
  return v;
}

void SetModel(std::uint8_t* image, int model, int band, std::uint8_t variant) {
  WriteModelIdentity(image + kModelBase, model, band);
  image[kModelBase + model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | variant);
}

std::string Hex(int address) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", address);
  return buf;
}

// The first address where two images differ, or -1.
int FirstDifference(const ImageBytes& a, const ImageBytes& b) {
  for (int i = 0; i < kImageSize; ++i)
    if (a[i] != b[i]) return i;
  return -1;
}

// A run of `length` bytes at `address`, each `value`.
struct Bytes {
  int address;
  int length;
  std::uint8_t value;
};

// What the channel and common-settings writers set, byte for byte.
const std::vector<Bytes> kExpectedDefaults = {
    // No zone, no channel, every channel free, both channel maps at 1.
    {0x800, 6, 0xFF},
    {0x810, 1600, 0xFF},
    {0xE50, 6, 0xFF},
    {0x1DC0, 12, 0xFF},
    // Scrambler code 1 set to its standard value; the other codes unset.
    {0x1D40, 2, 0x00},
    // DTMF.
    {0x480, 1, '0'},                          // speed 6 digit/s
    {0x481, 1, 0xC8}, {0x482, 1, 0x00},       // first digit delay 200 ms
    {0x483, 4, 0x00},                         // first digit time, * and # time
    {0x487, 1, 0xFF},                         // D code assignment
    {0x488, 1, 0x0A}, {0x489, 1, 0x00},       // auto reset 10 s
    {0x48A, 1, 0xFF},                         // group code off
    {0x48B, 1, 1}, {0x48C, 1, 2},             // alert tones
    {0x48D, 1, 0xFF},                         // transpond off
    {0x48E, 1, 0xDF},                         // sidetone on, other flags off
    {0x490, 1, 3},                            // ID code "000"
    {0x491, 1, 0x00}, {0x492, 1, 0xF0}, {0x493, 3, 0xFF},
    {0x496, 1, 0x00},
    {0x49D, 6, 0xFF},                         // no stun code
    {0x4A3, 1, '0'},                          // stun code response
    {0x4B0, 72, 0xFF},                        // eight empty autodial entries
    // No message password.
    {0x7F0, 7, 0xFF},
};

// On a data set whose every byte is 0, the writers set exactly their
// defaults and leave every other byte alone, whatever the model.
TEST(DefaultsA, WritersSetTheirBytesAndNoOthers) {
  for (const Combo& c : kCombos) {
    for (const std::uint8_t variant : VariantsOf(c.model)) {
      SCOPED_TRACE("model " + std::to_string(c.model) + " band " + std::to_string(c.band) +
                   " variant " + std::to_string(variant));
      ImageBytes image{};
      SetModel(image.data(), c.model, c.band, variant);
      ImageBytes expected = image;
      for (const Bytes& b : kExpectedDefaults)
        std::fill_n(expected.begin() + b.address, b.length, b.value);

      for (const BlockDefaults& d : SettingsDefaultsA()) d.write(image.data());

      const int at = FirstDifference(image, expected);
      EXPECT_EQ(at, -1) << "at " << Hex(at) << ": " << int(image[at]) << " expected "
                        << int(expected[at]);
    }
  }
}

// A new data set of every model: the defaults above are in place, and the
// settings that have no defaults are erased.
TEST(DefaultsA, NewDataSetOfEveryModel) {
  const Bytes erased[] = {
      {0x200, 512, 0xFF},    // special alert tones
      {0x600, 128, 0xFF},    // emergency
      {0x1400, 1312, 0xFF},  // 5-tone encode timing, encode codes, decode settings and codes
      {0x1D42, 30, 0xFF},    // scrambler codes 2..16
  };
  // Optional features that belong to the advanced settings.
  const int advancedBytes[] = {0x18B, 0x1DD, 0x1DE, 0x1DF};

  for (const Combo& c : kCombos) {
    for (const std::uint8_t variant : VariantsOf(c.model)) {
      SCOPED_TRACE("model " + std::to_string(c.model) + " band " + std::to_string(c.band) +
                   " variant " + std::to_string(variant));
      Data().ClearImage();
      SetModel(Image(), c.model, c.band, variant);
      NewDataSet();
      const std::uint8_t* image = Image();

      for (const Bytes& b : kExpectedDefaults)
        for (int i = 0; i < b.length; ++i)
          ASSERT_EQ(image[b.address + i], b.value) << "at " << Hex(b.address + i);
      for (const Bytes& b : erased)
        for (int i = 0; i < b.length; ++i)
          ASSERT_EQ(image[b.address + i], 0xFF) << "at " << Hex(b.address + i);
      for (int a = 0x180; a < 0x200; ++a) {
        if (std::find(std::begin(advancedBytes), std::end(advancedBytes), a) !=
            std::end(advancedBytes))
          continue;
        ASSERT_EQ(image[a], 0xFF) << "at " << Hex(a);
      }
      EXPECT_FALSE(Data().IsModified());
    }
  }
}

// ---- Variant normalisation of the channels -------------------------------

// The fields of a channel that a variant change may alter.
struct Chan {
  std::uint8_t optionSignal;  // byte 15
  int unmute;                 // option bits 4..6
  bool decodeTone;            // bytes 11..12 set
  bool dataOn;                // option bit 13 clear
};

constexpr int kZoneAt = 0x810;
constexpr int kDataChannel = 2;

std::uint8_t* Record(std::uint8_t* image, int i) { return image + kZoneAt + 16 + 32 * i; }

void WriteChannel(std::uint8_t* rec, int number, const Chan& c) {
  std::fill_n(rec, 32, std::uint8_t{0xFF});
  rec[0] = static_cast<std::uint8_t>(number);
  PutU32(rec + 1, 0x15505000);  // 155.05 MHz
  PutU32(rec + 5, 0x15505000);
  rec[9] = rec[10] = '3';
  if (c.decodeTone) PutU16(rec + 11, 885);
  rec[15] = c.optionSignal;
  rec[20] = 5;
  rec[25] = 1;
  rec[26] = 1;
  std::uint16_t bits = 0xFE87;  // a new channel: VOX on, unmute 0, wide, data off
  bits = static_cast<std::uint16_t>((bits & ~0x0070) | (c.unmute << 4));
  if (c.dataOn) bits &= static_cast<std::uint16_t>(~(1u << 13));
  PutU16(rec + 30, bits);
}

// One zone, found through the second zone-table entry, holding channels 1-3;
// channel 2 is its data channel. Behind it lies a stale record that the zone
// does not count.
ImageBytes ZoneImage(std::uint8_t variant, const Chan (&chans)[3]) {
  ImageBytes image;
  image.fill(0xFF);
  SetModel(image.data(), 2, 2, variant);  // VHF market E: every variant allowed
  PutU16(image.data() + kZoneTableBase + 2, kZoneAt);
  const std::uint8_t header[16] = {2, '1', 1, 0xFF, 3, 0xFF, kDataChannel, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::copy(std::begin(header), std::end(header), image.begin() + kZoneAt);
  for (int i = 0; i < 3; ++i) WriteChannel(Record(image.data(), i), i + 1, chans[i]);
  WriteChannel(Record(image.data(), 3), 4, {'4', 4, false, true});
  return image;
}

TEST(DefaultsA, VariantChangeNormalisesEveryChannel) {
  struct Case {
    const char* what;
    std::uint8_t variant;  // the new variant code
    Chan before[3];
    Chan after[3];
  };
  const Case cases[] = {
      {"plain: no MDC-1200, no system reference; the data channel gets data back",
       kVariantPlain,
       {{'4', 4, true, true}, {'5', 5, true, false}, {7, 2, false, false}},
       {{0xFF, 1, true, true}, {'5', 5, true, true}, {0xFF, 0, false, false}}},
      {"variant 0: no UnitRelay, no system reference, no data, unmute by decode tone",
       kVariant0,
       {{'5', 4, true, true}, {'4', 3, false, true}, {'0', 5, true, false}},
       {{0xFF, 1, true, false}, {'4', 0, false, false}, {'0', 1, true, false}}},
      {"variant 2: system 1 everywhere",
       kVariant2,
       {{0xFF, 0, false, true}, {'5', 1, true, false}, {9, 4, true, true}},
       {{0, 0, false, true}, {0, 1, true, false}, {0, 4, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageBytes image = ZoneImage(c.variant, c.before);
    const ImageBytes expected = ZoneImage(c.variant, c.after);

    AdjustForVariantA(image.data());

    const int at = FirstDifference(image, expected);
    EXPECT_EQ(at, -1) << "at " << Hex(at) << ": " << int(image[at]) << " expected "
                      << int(expected[at]);
  }
}

TEST(DefaultsA, VariantChangeKeepsTheDataChannelForALaterChangeBack) {
  const Chan chans[3] = {{'0', 0, false, true}, {'0', 0, false, true}, {'0', 0, false, true}};
  ImageBytes image = ZoneImage(kVariant0, chans);
  AdjustForVariantA(image.data());
  EXPECT_EQ(image[kZoneAt + 6], kDataChannel);
  EXPECT_TRUE(GetU16(Record(image.data(), 1) + 30) & (1u << 13));  // data off on variant 0

  image[kModelBase + model_block::kVariant] = 0xFF;  // back to the plain model
  AdjustForVariantA(image.data());
  EXPECT_FALSE(GetU16(Record(image.data(), 1) + 30) & (1u << 13));  // data on again
  EXPECT_TRUE(GetU16(Record(image.data(), 0) + 30) & (1u << 13));   // the others stay off
  EXPECT_TRUE(GetU16(Record(image.data(), 2) + 30) & (1u << 13));
}

// Zone-table entries from a file or a transceiver may point anywhere: only
// channel records inside the zone area are ever changed.
TEST(DefaultsA, VariantChangeStaysInsideTheZoneArea) {
  ImageBytes image;
  image.fill(0xFF);
  SetModel(image.data(), 2, 2, kVariant0);
  auto plantZone = [&](int at, std::uint8_t count) {
    image[at] = 1;
    image[at + 4] = count;
    for (int i = 0; i < 3 && at + 16 + 32 * i + 32 <= kImageSize; ++i)
      WriteChannel(image.data() + at + 16 + 32 * i, i + 1, {'5', 4, false, true});
  };
  plantZone(0x020, 3);   // outside the zone area
  plantZone(0xE40, 3);   // header fits, its records would not
  plantZone(0x810, 255); // a zone without channels
  PutU16(image.data() + kZoneTableBase + 0, 0x020);
  PutU16(image.data() + kZoneTableBase + 2, 0xE40);
  PutU16(image.data() + kZoneTableBase + 4, 0x810);
  const ImageBytes before = image;

  AdjustForVariantA(image.data());

  const int at = FirstDifference(image, before);
  EXPECT_EQ(at, -1) << "changed at " << Hex(at);
}

// Switching an option flag off hides the detection it enables but keeps its
// settings, so that switching it back on finds them unchanged.
TEST(DefaultsA, OptionFlagChangeKeepsTheEmergencySettings) {
  test::ScriptedPrompt prompt;
  Data().ClearImage();
  SetModel(Image(), 5, 6, kVariantPlain);
  Image()[kModelBase + model_block::kVariant] &= 0xCF;  // options A and B on
  NewDataSet();
  std::uint8_t* emergency = Image() + 0x600;
  emergency[0x0F] = '1';   // motion detector
  emergency[0x3B] = 0x3F;  // stationary and motion detect on
  emergency[0x3C] = 20;    // motion delay
  emergency[0x3E] = 30;    // stationary delay
  const ImageBytes before = Data().ImageArray();

  ModelSelection off = CurrentSelection();
  off.optionA = off.optionB = false;
  ASSERT_TRUE(ApplyModelChange(off));

  ImageBytes expected = before;
  expected[kModelBase + model_block::kVariant] |= 0x30;
  const int at = FirstDifference(Data().ImageArray(), expected);
  EXPECT_EQ(at, -1) << "changed at " << Hex(at);
  EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace zrp
