// Defaults of the key assignment, scan, UnitRelay, MDC-1200, 2-tone, 5-tone
// system parameter and maker tone blocks and the advanced settings, and the
// key check after a change of the variant.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/defaults.h"
#include "core/image.h"

namespace zrp {
namespace {

using Bytes = std::map<int, std::uint8_t>;

// A model identity: catalogue entry, band entry and variant code (options off).
struct Model {
  int model;
  int band;
  std::uint8_t variant;
};

std::string Name(const Model& m) {
  return "Model" + std::to_string(m.model) + "Band" + std::to_string(m.band) + "Variant" +
         std::to_string(m.variant);
}

void PrintTo(const Model& m, std::ostream* os) { *os << Name(m); }

void PutModel(std::uint8_t* image, const Model& m) {
  std::uint8_t* block = image + kModelBase;
  WriteModelIdentity(block, m.model, m.band);
  block[model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | m.variant);
  block[13] = block[14] = block[15] = 0xFF;
}

// Every byte of these blocks' defaults that is not erased, written down from
// the documented tables.
Bytes Expected(std::uint8_t variant) {
  Bytes e;
  auto u8 = [&](int a, int v) { e[a] = static_cast<std::uint8_t>(v); };
  auto u16 = [&](int a, int v) {
    e[a] = static_cast<std::uint8_t>(v & 0xFF);
    e[a + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };

  // Key assignment: hold times 1000 ms; press functions by variant.
  for (int a : {0x403, 0x408, 0x40D}) u16(a, 1000);
  if (variant == kVariant2) {
    u8(0x400, 8);
    u8(0x405, 42);
  } else {
    u8(0x405, 63);
  }

  // Scan.
  u8(0x422, '0');
  u16(0x423, 3);
  u16(0x425, 3);
  u16(0x427, 500);
  u16(0x429, 2000);
  u8(0x42B, '0');
  u16(0x430, 300);
  u16(0x432, 2000);
  u16(0x434, 2000);

  // UnitRelay.
  u8(0x507, '0');
  u16(0x508, 10);
  u8(0x50A, 3);
  u8(0x50B, 4);
  u8(0x50C, 8);
  u16(0x50E, 0xFFFF & ~(1 << 1 | 1 << 9 | 1 << 10 | 1 << 11));
  u8(0x524, '0');
  u8(0x530, 2);
  u8(0x531, 2);
  u16(0x532, 10000);
  u16(0x534, 2000);
  u16(0x536, 500);
  u16(0x538, 0);
  u16(0x53A, 400);
  u8(0x543, '1');
  u8(0x544, 1);
  u8(0x545, 10);
  u8(0x546, 80);
  u8(0x547, '0');
  u16(0x548, 0);
  u16(0x54A, 180);
  u16(0x54E, 0xFFFF & ~(1 << 14 | 1 << 15));

  // MDC-1200.
  u16(0x1B30, 0x0001);
  u16(0x1B32, 400);
  u16(0x1B34, 500);
  u16(0x1B36, 2000);
  u8(0x1B38, 0xFE);

  // 2-tone encode.
  u16(0x1A80, 200);
  u16(0x1A82, 1000);
  u16(0x1A84, 3000);
  u16(0x1A86, 5000);
  u16(0x1A88, 0);
  u16(0x1A8A, 3217);
  u16(0x1A8C, 9281);
  u8(0x1A8F, 0xFE);
  // 2-tone decode entries: tones A-D with their period counts (2 % bounds).
  const int tones[4][3] = {{3217, 38063, 36570}, {9281, 13193, 12676}, {6009, 20377, 19578},
                           {20438, 5991, 5756}};
  for (int base : {0x1A80, 0x1AB0, 0x1AE0}) {
    for (int t = 0; t < 4; ++t)
      for (int w = 0; w < 3; ++w) u16(base + 16 + 6 * t + 2 * w, tones[t][w]);
    u8(base + 40, '0');
    u8(base + 42, 1);
    u8(base + 45, 2);
    u16(base + 46, 10);
    u8(base + 48, 0);
    u8(base + 50, '0');
    u8(base + 51, '0');
  }

  // 5-tone systems 1-16.
  for (int s = 0x1200; s < 0x1400; s += 32) {
    u8(s + 0, 0);
    u8(s + 1, 40);
    u8(s + 2, '1');
    u8(s + 3, '1');
    u8(s + 5, 10);
    u8(s + 6, 14);
    u8(s + 7, 0);
    u8(s + 8, 0xFE);
    u16(s + 12, 120);
    u16(s + 14, 60);
    u8(s + 22, 0);
    u8(s + 24, 0xF7);
  }
  // Maker tones 0-9, A-E with their period counts (2.5 % bounds).
  const int maker[15][3] = {
      {8150, 15101, 14364},  {8820, 13954, 13273},  {9540, 12901, 12271},
      {10320, 11926, 11344}, {11170, 11018, 10481}, {12090, 10180, 9683},
      {13080, 9409, 8950},   {14150, 8698, 8273},   {15310, 8038, 7646},
      {16570, 7427, 7065},   {19390, 6347, 6037},   {22700, 5421, 5157},
      {20980, 5866, 5580},   {24570, 5009, 4764},   {17920, 6868, 6533}};
  for (int j = 0; j < 15; ++j) {
    u16(0x1920 + 2 * j, maker[j][0]);
    u16(0x193E + 4 * j, maker[j][1]);
    u16(0x1940 + 4 * j, maker[j][2]);
  }

  // Advanced settings: QT reverse burst phase, battery thresholds.
  u8(0x18B, 180);
  const int battery[9] = {26, 41, 45, 33, 40, 44, 33, 45, 48};  // 0x1D60-0x1D68
  for (int i = 0; i < 9; ++i) u8(0x1D60 + i, battery[i]);
  return e;
}

// The bytes these defaults decide: whole blocks, the 5-tone system and maker
// tone tables, and the advanced settings' bytes in other blocks.
std::vector<int> DecidedAddresses() {
  std::vector<int> addresses;
  auto range = [&](int first, int end) {
    for (int a = first; a < end; ++a) addresses.push_back(a);
  };
  for (Block b : {Block::Keys, Block::Scan, Block::UnitRelay1, Block::UnitRelay2, Block::TwoTone,
                  Block::Mdc1200})
    range(BlockBase(b), BlockBase(b) + BlockSize(b));
  range(0x1200, 0x1400);
  range(0x1920, 0x197A);
  range(0x1D60, 0x1D69);
  for (int a : {0x18B, 0x1DD, 0x1DE, 0x1DF}) addresses.push_back(a);
  return addresses;
}

std::uint8_t At(const Bytes& e, int address) {
  const auto it = e.find(address);
  return it == e.end() ? kErased : it->second;
}

std::vector<Model> Models() {
  // The eight catalogue/band combinations with variants 0 and 15, and
  // variant 2 wherever the market allows it.
  const int combos[8][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
  std::vector<Model> models;
  for (const auto& c : combos) {
    models.push_back({c[0], c[1], kVariantPlain});
    models.push_back({c[0], c[1], kVariant0});
    if (kModels[c[0]].marketCode != 0) models.push_back({c[0], c[1], kVariant2});
  }
  return models;
}

class DefaultsBBlocks : public ::testing::TestWithParam<Model> {};

TEST_P(DefaultsBBlocks, WritersProduceExactlyTheDocumentedBytes) {
  const Model m = GetParam();
  // The current data set has a different variant: the writers must read the
  // model of the image they are given.
  PutModel(Image(), {1, 1, m.variant == kVariant2 ? kVariantPlain : kVariant2});

  ImageBytes image;
  image.fill(kErased);
  PutModel(image.data(), m);
  for (const BlockDefaults& d : SettingsDefaultsB()) d.write(image.data());

  const Bytes expected = Expected(m.variant);
  for (int a = 0; a < kImageSize; ++a) {
    if (a >= kModelBase && a < kModelBase + 16) continue;
    ASSERT_EQ(image[a], At(expected, a)) << "image address 0x" << std::hex << a;
  }
}

TEST_P(DefaultsBBlocks, NewDataSetCarriesThem) {
  const Model m = GetParam();
  Data().ClearImage();
  PutModel(Image(), m);
  NewDataSet();

  const Bytes expected = Expected(m.variant);
  for (int a : DecidedAddresses())
    ASSERT_EQ(Image()[a], At(expected, a)) << "image address 0x" << std::hex << a;
}

INSTANTIATE_TEST_SUITE_P(DefaultsB, DefaultsBBlocks, ::testing::ValuesIn(Models()),
                         [](const auto& info) { return Name(info.param); });

// ---- Key check after a change of the variant --------------------------------

// A key record: press, hold, press-with-hold, hold time.
struct Key {
  std::uint8_t b0, b1, b2;
  std::uint16_t time;
};
using Keys = std::array<Key, 3>;

struct VariantCase {
  const char* what;
  std::uint8_t variant;
  Keys before;
  Keys after;
};

void PutKeys(std::uint8_t* image, const Keys& keys) {
  for (int k = 0; k < 3; ++k) {
    std::uint8_t* r = image + 0x400 + 5 * k;
    r[0] = keys[k].b0;
    r[1] = keys[k].b1;
    r[2] = keys[k].b2;
    PutU16(r + 3, keys[k].time);
  }
}

constexpr std::uint8_t N = 0xFF;  // no function
constexpr std::uint8_t kFlags = 0xFC;

TEST(DefaultsBVariantCheck, TakesFunctionsOffKeysOnlyForVariant0) {
  const VariantCase cases[] = {
      {"press in byte 0, press in byte 2 and hold removed", kVariant0,
       {{{59, N, N, 1000}, {N, 3, 46, 2500}, {N, 64, 1, 1500}}},
       {{{N, N, N, 1000}, {N, N, N, 1000}, {1, N, N, 1000}}}},
      {"press and hold both removed; a hold without press reset", kVariant0,
       {{{N, 59, 65, 2000}, {74, 75, N, 1000}, {N, 46, N, 1200}}},
       {{{N, N, N, 1000}, {74, 75, N, 1000}, {N, N, N, 1000}}}},
      {"other functions stay", kVariant0,
       {{{N, 84, 83, 3000}, {63, N, N, 1000}, {N, 31, N, 0xFFFF}}},
       {{{N, 84, 83, 3000}, {63, N, N, 1000}, {N, 31, N, 0xFFFF}}}},
      {"plain variant keeps everything", kVariantPlain,
       {{{59, N, N, 1000}, {N, 3, 46, 2500}, {N, 64, 1, 1500}}},
       {{{59, N, N, 1000}, {N, 3, 46, 2500}, {N, 64, 1, 1500}}}},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The current data set is plain; the image checked has its own variant.
    PutModel(Image(), {0, 0, kVariantPlain});
    ImageBytes image;
    image.fill(kErased);
    PutModel(image.data(), {0, 0, c.variant});
    PutKeys(image.data(), c.before);
    image[0x40F] = kFlags;
    ImageBytes expected = image;
    PutKeys(expected.data(), c.after);

    AdjustForVariantB(image.data());
    EXPECT_EQ(image, expected);
  }
}

TEST(DefaultsBVariantCheck, RunsWhenTheModelChangesToVariant0) {
  Data().ClearImage();
  PutModel(Image(), {0, 0, kVariantPlain});
  NewDataSet();
  PutKeys(Image(), {{{N, 3, 46, 2500}, {63, N, N, 1000}, {N, 59, 2, 1500}}});

  ModelSelection to0 = CurrentSelection();
  to0.variant = kVariant0;
  ASSERT_EQ(WorkOutModelChange(to0).mask, kChangeVariant);
  ApplyModelChangeMask(to0, kChangeVariant);

  ImageBytes expected{};
  expected.fill(kErased);
  PutKeys(expected.data(), {{{N, N, N, 1000}, {63, N, N, 1000}, {2, N, N, 1000}}});
  for (int a = 0x400; a < 0x40F; ++a)
    EXPECT_EQ(Image()[a], expected[a]) << "image address 0x" << std::hex << a;
}

}  // namespace
}  // namespace zrp
