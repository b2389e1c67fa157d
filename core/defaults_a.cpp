// Defaults of a new data set for the channel store and the common settings
// (optional features, DTMF, embedded message password, 5-tone encode/decode),
// and what a change of the variant code or of the option flags does to them.
//
// The emergency settings, the special alert tones and the 5-tone encode
// timing, encode codes and decode codes have no defaults of their own: a new
// data set leaves them at the erased value, which their editors show as off,
// none or empty.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/defaults.h"
#include "core/zones.h"
#include "core/image.h"

namespace zrp {

namespace {

// ---- Records of default values -------------------------------------------

// `count` consecutive items of `width` bytes (1 or 2, little-endian), each
// holding `value`.
struct Default {
  int address;
  int width;
  std::uint16_t value;
  int count = 1;
};

constexpr int End(const Default& d) { return d.address + d.width * d.count; }

constexpr bool InsideBlock(const Default& d, Block b) {
  return d.address >= BlockBase(b) && End(d) <= BlockBase(b) + BlockSize(b) &&
         (d.width == 1 || d.width == 2) && d.count >= 1;
}

template <std::size_t N>
constexpr bool AllInside(const std::array<Default, N>& table, Block b) {
  for (const Default& d : table)
    if (!InsideBlock(d, b)) return false;
  return true;
}

template <std::size_t N>
void WriteTable(std::uint8_t* image, const std::array<Default, N>& table) {
  for (const Default& d : table) {
    std::uint8_t* p = image + d.address;
    for (int i = 0; i < d.count; ++i, p += d.width) {
      if (d.width == 2) {
        PutU16(p, d.value);
      } else {
        *p = static_cast<std::uint8_t>(d.value);
      }
    }
  }
}

// ---- Zones and channels --------------------------------------------------

constexpr int kZoneTableWords = 3;
constexpr int kFreeChannelWordCount = 3;
constexpr int kBitMapBytes = 12;  // scan add (6 bytes), voice scrambler (6 bytes)

// A new data set holds no zone and no channel: no zone start offsets, an
// empty zone area, every channel free, and both per-channel maps at 1 (the
// value a removed channel leaves behind).
constexpr std::array<Default, 1> kZoneTableDefaults{{
    {kZoneTableBase, 2, 0xFFFF, kZoneTableWords},
}};
constexpr std::array<Default, 1> kZoneAreaDefaults{{
    {kZoneAreaBase, 1, 0xFF, BlockSize(Block::ZoneArea)},
}};
constexpr std::array<Default, 1> kChannelSettingsDefaults{{
    {kFreeChannelWords, 2, 0xFFFF, kFreeChannelWordCount},
}};
constexpr std::array<Default, 1> kChannelMapDefaults{{
    {kChannelBitMaps, 1, 0xFF, kBitMapBytes},
}};
static_assert(AllInside(kZoneTableDefaults, Block::ZoneTable));
static_assert(AllInside(kZoneAreaDefaults, Block::ZoneArea));
static_assert(AllInside(kChannelSettingsDefaults, Block::ChannelSettings));
static_assert(AllInside(kChannelMapDefaults, Block::Extras));

void WriteChannelStoreDefaults(std::uint8_t* image) {
  WriteTable(image, kZoneTableDefaults);
  WriteTable(image, kZoneAreaDefaults);
  WriteTable(image, kChannelSettingsDefaults);
  WriteTable(image, kChannelMapDefaults);
}

// ---- Optional features ---------------------------------------------------

using channel_rules::kScramblerTable;
// Scrambler code 1 is the code every new channel gets and the code channels
// fall back to, so it is always set: 0 is its standard setting. The other
// codes start unset.
constexpr std::array<Default, 1> kScramblerDefaults{{
    {kScramblerTable, 2, 0x0000},
}};
static_assert(AllInside(kScramblerDefaults, Block::Advanced));

void WriteOptionalFeatureDefaults(std::uint8_t* image) { WriteTable(image, kScramblerDefaults); }

// ---- DTMF ----------------------------------------------------------------

constexpr int kDtmf = 0x480;
constexpr int kDtmfIdCount = kDtmf + 0x10;
constexpr int kDtmfIdDigits = kDtmf + 0x11;
constexpr int kDtmfIdBytes = 5;
constexpr int kDtmfAutodial = kDtmf + 0x30;
constexpr int kDtmfAutodialStride = 9;
constexpr int kDtmfAutodialEntries = 8;
constexpr std::string_view kDefaultDtmfId = "000";

constexpr std::array<Default, 15> kDtmfDefaults{{
    {kDtmf + 0x00, 1, '0'},     // speed 6 digit/s
    {kDtmf + 0x01, 2, 200},     // first digit delay, ms
    {kDtmf + 0x03, 2, 0},       // first digit time, ms
    {kDtmf + 0x05, 2, 0},       // * and # digit time, ms
    {kDtmf + 0x07, 1, 0xFF},    // D code assignment: none
    {kDtmf + 0x08, 2, 10},      // auto reset timer, s
    {kDtmf + 0x0A, 1, 0xFF},    // group code: off
    {kDtmf + 0x0B, 1, 1},       // alert tone on individual call
    {kDtmf + 0x0C, 1, 2},       // alert tone on group call
    {kDtmf + 0x0D, 1, 0xFF},    // transpond: off
    {kDtmf + 0x0E, 1, 0xDF},    // flags: sidetone (bit 5) on, all others 1
    {kDtmf + 0x16, 1, 0},
    {kDtmf + 0x1D, 1, 0xFF},    // stun code: none
    {kDtmf + 0x1E, 1, 0xFF, 5}, // stun code digits
    {kDtmf + 0x23, 1, '0'},     // stun code response
}};
static_assert(AllInside(kDtmfDefaults, Block::Dtmf));
static_assert(kDtmfAutodial + kDtmfAutodialStride * kDtmfAutodialEntries <=
              BlockBase(Block::Dtmf) + BlockSize(Block::Dtmf));

void WriteDtmfDefaults(std::uint8_t* image) {
  WriteTable(image, kDtmfDefaults);
  image[kDtmfIdCount] = static_cast<std::uint8_t>(
      PackDigitsInto(kDefaultDtmfId, image + kDtmfIdDigits, kDtmfIdBytes, DigitAlphabet::Dtmf));
  // Autodial entries: empty (count 255, digits 0xFF).
  for (int n = 0; n < kDtmfAutodialEntries; ++n) {
    std::uint8_t* entry = image + kDtmfAutodial + kDtmfAutodialStride * n;
    std::fill(entry, entry + kDtmfAutodialStride, kErased);
  }
}

// ---- Embedded message password -------------------------------------------

// No message password: length 255 and six 0xFF. (The two message areas are
// zeroed by the data core.)
constexpr std::array<Default, 2> kMessagePasswordDefaults{{
    {0x7F0, 1, 0xFF},
    {0x7F1, 1, 0xFF, 6},
}};
static_assert(AllInside(kMessagePasswordDefaults, Block::MessagePassword));

void WriteMessagePasswordDefaults(std::uint8_t* image) {
  WriteTable(image, kMessagePasswordDefaults);
}

constexpr BlockDefaults kSettingsDefaultsA[] = {
    {"zones and channels", WriteChannelStoreDefaults},
    {"optional features", WriteOptionalFeatureDefaults},
    {"DTMF", WriteDtmfDefaults},
    {"embedded message password", WriteMessagePasswordDefaults},
};

}  // namespace

std::span<const BlockDefaults> SettingsDefaultsA() { return kSettingsDefaultsA; }

void AdjustForVariantA(std::uint8_t* image) {
  const std::uint8_t t = ModelView(image).Variant();
  zones::ForEachChannel(image, [&](int, std::uint8_t* rec) { channel_rules::NormaliseForVariant(rec, t); });
  // The data channel keeps its number through a change to variant 0 (where
  // it is not used); back on the plain model its data function is on again,
  // as the data channel requires.
  if (t != kVariantPlain) return;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    const int start = zones::ZoneStart(image, z);
    if (start < 0) continue;
    const std::uint8_t dataChannel = image[start + zones::header::kDataChannel];
    if (dataChannel < 1 || dataChannel > zones::kMaxPerZone) continue;
    zones::ForEachChannel(image, [&](int zone, std::uint8_t* rec) {
      if (zone == z && rec[zones::record::kNumber] == dataChannel) channel_rules::SetDataFunction(rec, true);
    });
  }
}

// The option flags only decide which emergency detection rows are offered;
// the stored settings stay as they are, so that switching a flag back brings
// them back unchanged.
void AdjustForOptionFlags(std::uint8_t*) {}

}  // namespace zrp
