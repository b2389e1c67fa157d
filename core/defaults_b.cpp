// Defaults of a new data set for the key assignment, scan, UnitRelay,
// MDC-1200, 2-tone, 5-tone system parameter and maker tone blocks and the
// advanced settings, and the key check run after a change of the variant.
//
// Addresses are absolute image addresses; every table is checked at compile
// time against the block it belongs to.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/defaults.h"
#include "core/image.h"
#include "core/keys.h"

namespace zrp {
namespace {

// One stored default: a byte or a little-endian word at an image address.
struct Field {
  int address;
  int width;  // 1 or 2
  std::uint16_t value;
};

constexpr bool Inside(Block block, int address, int width) {
  return address >= BlockBase(block) && address + width <= BlockBase(block) + BlockSize(block);
}

constexpr bool AllInside(Block block, std::span<const Field> fields, int shift = 0) {
  for (const Field& f : fields)
    if ((f.width != 1 && f.width != 2) || !Inside(block, f.address + shift, f.width)) return false;
  return true;
}

void Put(std::uint8_t* image, const Field& f, int shift = 0) {
  std::uint8_t* p = image + f.address + shift;
  if (f.width == 1)
    *p = static_cast<std::uint8_t>(f.value);
  else
    PutU16(p, f.value);
}

void PutAll(std::uint8_t* image, std::span<const Field> fields, int shift = 0) {
  for (const Field& f : fields) Put(image, f, shift);
}

void Erase(std::uint8_t* image, Block block) {
  std::fill_n(image + BlockBase(block), BlockSize(block), kErased);
}

void EraseRange(std::uint8_t* image, int first, int end) {
  std::fill(image + first, image + end, kErased);
}

constexpr std::uint16_t Ascii(char c) { return static_cast<std::uint16_t>(c); }

// ---- Key assignment -------------------------------------------------------
namespace key_defaults {
using namespace zrp::keys;
static_assert(kBase == BlockBase(Block::Keys));

// Functions a variant-0 transceiver does not have.
constexpr std::array<std::uint8_t, 4> kNotWithVariant0{59, 46, 64, 65};

void WriteDefaults(std::uint8_t* image) {
  Erase(image, Block::Keys);
  for (int k = 0; k < kRecordCount; ++k) PutU16(Record(image, k) + kHoldTime, kDefaultHoldTime);
  if (ModelView(image).IsVariant2()) {
    Record(image, 0)[kPress] = 8;
    Record(image, 1)[kPress] = 42;
  } else {
    Record(image, 1)[kPress] = 63;
  }
  // The option flags byte stays erased: hold functions off, AUX key not the
  // emergency key.
}
}  // namespace key_defaults

// ---- Scan -----------------------------------------------------------------
// Priority and priority channel off, both flags off, both voting levels off:
// those bytes stay erased.
constexpr std::array<Field, 9> kScan{{
    {0x422, 1, Ascii('0')},  // revert channel
    {0x423, 2, 3},           // dropout delay time, s
    {0x425, 2, 3},           // dwell time, s
    {0x427, 2, 500},         // lookback time A, ms
    {0x429, 2, 2000},        // lookback time B, ms
    {0x42B, 1, Ascii('0')},
    {0x430, 2, 300},         // voting link delay time, ms
    {0x432, 2, 2000},        // voting dropout delay time, ms
    {0x434, 2, 2000},        // voting dwell delay time, ms
}};
static_assert(AllInside(Block::Scan, kScan));

void WriteScan(std::uint8_t* image) {
  Erase(image, Block::Scan);
  PutAll(image, kScan);
}

// ---- UnitRelay --------------------------------------------------------------
// Settings in the first block; own, base and target fleet/ID, the unit ID
// encode block, the group ID list and the status message keys start not set
// (erased). The fleet/ID list in the second block (0x550, 8 entries of 4
// bytes) starts empty.
constexpr std::array<Field, 22> kUnitRelay{{
    {0x507, 1, Ascii('0')},    // baud rate
    {0x508, 2, 10},            // auto reset timer, s
    {0x50A, 1, 3},             // alert tone: individual call
    {0x50B, 1, 4},             //   other selective calls
    {0x50C, 1, 8},             //   paging call
    {0x50E, 2, 0xF1FD},        // flags: bits 1, 9, 10, 11 clear
    {0x524, 1, Ascii('0')},
    {0x530, 1, 2},             // GTC count
    {0x531, 1, 2},             // number of retries
    {0x532, 2, 10000},         // transmit busy wait time, ms
    {0x534, 2, 2000},          // maximum ack wait time, ms
    {0x536, 2, 500},           // ack delay time, ms
    {0x538, 2, 0},             // transmit delay time (receive capture), ms
    {0x53A, 2, 400},           // data transmit modulation delay time, ms
    {0x543, 1, Ascii('1')},    // GPS report mode
    {0x544, 1, 1},             // number of times
    {0x545, 1, 10},            // GPS report status number block: first
    {0x546, 1, 80},            //   last
    {0x547, 1, Ascii('0')},    // GPS report timing
    {0x548, 2, 0},             // GPS time mark, s
    {0x54A, 2, 180},           // GPS report interval time, s
    {0x54E, 2, 0x3FFF},        // flags: bits 14, 15 clear
}};
static_assert(AllInside(Block::UnitRelay1, kUnitRelay));
static_assert(BlockBase(Block::UnitRelay2) == 0x550);

void WriteUnitRelay(std::uint8_t* image) {
  Erase(image, Block::UnitRelay1);
  Erase(image, Block::UnitRelay2);
  PutAll(image, kUnitRelay);
}

// ---- MDC-1200 -------------------------------------------------------------
constexpr std::array<Field, 5> kMdc1200{{
    {0x1B30, 2, 0x0001},  // ID (own)
    {0x1B32, 2, 400},     // data transmit modulation delay time, ms
    {0x1B34, 2, 500},     // ACK delay time, ms
    {0x1B36, 2, 2000},    // maximum ack wait time, ms
    {0x1B38, 1, 0xFE},    // flags: PTT ID sidetone on
}};
static_assert(AllInside(Block::Mdc1200, kMdc1200));

void WriteMdc1200(std::uint8_t* image) {
  Erase(image, Block::Mdc1200);
  PutAll(image, kMdc1200);
}

// ---- Period counts ---------------------------------------------------------
// Writes a tone word at `at` and its two counts at `low` and `high`.
void PutTone(std::uint8_t* image, int at, int low, int high, std::uint16_t tone, double lowFactor,
             double highFactor) {
  PutU16(image + at, tone);
  PutU16(image + low, TonePeriodCount(tone, lowFactor));
  PutU16(image + high, TonePeriodCount(tone, highFactor));
}

// ---- 2-tone -----------------------------------------------------------------
namespace two_tone {
constexpr int kBase = 0x1A80;
static_assert(kBase == BlockBase(Block::TwoTone));
// The 2-tone decoder's bounds are 2 % either side, single-precision factors.
constexpr double kLowFactor = static_cast<double>(0.98f);
constexpr double kHighFactor = static_cast<double>(1.02f);

constexpr std::array<Field, 8> kEncode{{  // single tone off: erased
    {0x1A80, 2, 200},   // first tone delay time, ms
    {0x1A82, 2, 1000},  // duration of 1st tone, ms
    {0x1A84, 2, 3000},  // duration of 2nd tone, ms
    {0x1A86, 2, 5000},  // duration of single tone, ms
    {0x1A88, 2, 0},     // gap time, ms
    {0x1A8A, 2, 3217},  // 1st tone, 321.7 Hz
    {0x1A8C, 2, 9281},  // 2nd tone, 928.1 Hz
    {0x1A8F, 1, 0xFE},  // sidetone on
}};
static_assert(AllInside(Block::TwoTone, kEncode));

// Decode entry k occupies offsets 16-51 from kBase + 48 k.
constexpr int kEntryCount = 3;
constexpr int kEntryStride = 48;
constexpr int kToneCount = 4;                // A, B, C, D
constexpr int kFirstTone = 16;               // tone word, then its two counts
constexpr int kToneStride = 6;
constexpr std::array<std::uint16_t, kToneCount> kTones{3217, 9281, 6009, 20438};
// Slot 2 none, slot columns 2 off, clear to transpond and short decode off:
// erased.
constexpr std::array<Field, 7> kEntry{{
    {40, 1, Ascii('0')},  // slot 1: A then B
    {42, 1, 1},           // slot 1 column 4
    {45, 1, 2},           // slot 2 column 4
    {46, 2, 10},          // auto reset timer, s
    {48, 1, 0},
    {50, 1, Ascii('0')},  // slot 1 column 3
    {51, 1, Ascii('0')},  // slot 2 column 3
}};
constexpr bool EntriesInside() {
  for (int k = 0; k < kEntryCount; ++k) {
    const int shift = kBase + kEntryStride * k;
    if (!AllInside(Block::TwoTone, kEntry, shift)) return false;
    if (!Inside(Block::TwoTone, shift + kFirstTone, kToneStride * kToneCount)) return false;
  }
  return true;
}
static_assert(EntriesInside());

void WriteDefaults(std::uint8_t* image) {
  Erase(image, Block::TwoTone);
  PutAll(image, kEncode);
  for (int k = 0; k < kEntryCount; ++k) {
    const int entry = kBase + kEntryStride * k;
    for (int t = 0; t < kToneCount; ++t) {
      const int at = entry + kFirstTone + kToneStride * t;
      PutTone(image, at, at + 2, at + 4, kTones[t], kLowFactor, kHighFactor);
    }
    PutAll(image, kEntry, entry);
  }
}
}  // namespace two_tone

// ---- 5-tone system parameters and maker tones ------------------------------
// Both live in the 5-tone block beside the encode/decode lists, which have
// defaults of their own.
namespace five_tone {
constexpr int kSystemBase = 0x1200;
constexpr int kSystemCount = 16;
constexpr int kSystemSize = 32;
constexpr int kSystemsEnd = kSystemBase + kSystemCount * kSystemSize;  // 0x1400

// Mute monitor tone off, no automatic close, encode pause time off, no
// encode code on PTT, the PTT monitor and encode-off flags off: erased.
constexpr std::array<Field, 12> kSystem{{
    {0, 1, 0},            // 5-tone standard
    {1, 1, 40},           // tone period, ms
    {2, 1, Ascii('1')},   // scan configuration
    {3, 1, Ascii('1')},   // monitor function
    {5, 1, 10},           // group tone: A
    {6, 1, 14},           // repeat tone: E
    {7, 1, 0},            // receive group digits: all
    {8, 1, 0xFE},         // decode code: digit 1
    {12, 2, 120},         // min. mute tone period, ms
    {14, 2, 60},          // receive gap period, ms
    {22, 1, 0},           // page-4 grid: row 1 encode code 0
    {24, 1, 0xF7},        //   monitor column: bit 3 clear, bit 2 set
}};

constexpr int kMakerToneBase = 0x1920;  // 15 tone words (0.1 Hz)
constexpr int kMakerCountBase = 0x193E; // then two counts per tone
constexpr int kMakerToneCount = 15;
constexpr int kMakerEnd = kMakerCountBase + 4 * kMakerToneCount;  // 0x197A
constexpr double kLowFactor = 0.975;
constexpr double kHighFactor = 1.025;
// Tones 0-9 and A-E, Hz.
constexpr std::array<std::uint16_t, kMakerToneCount> kMakerTonesHz{
    815, 882, 954, 1032, 1117, 1209, 1308, 1415, 1531, 1657, 1939, 2270, 2098, 2457, 1792};

constexpr bool LayoutInside() {
  for (int n = 0; n < kSystemCount; ++n)
    if (!AllInside(Block::FiveTone, kSystem, kSystemBase + kSystemSize * n)) return false;
  return Inside(Block::FiveTone, kSystemBase, kSystemsEnd - kSystemBase) &&
         Inside(Block::FiveTone, kMakerToneBase, kMakerEnd - kMakerToneBase) &&
         kMakerToneBase + 2 * kMakerToneCount == kMakerCountBase;
}
static_assert(LayoutInside());

void WriteDefaults(std::uint8_t* image) {
  EraseRange(image, kSystemBase, kSystemsEnd);
  for (int n = 0; n < kSystemCount; ++n) PutAll(image, kSystem, kSystemBase + kSystemSize * n);
  EraseRange(image, kMakerToneBase, kMakerEnd);
  for (int j = 0; j < kMakerToneCount; ++j) {
    const auto tone = static_cast<std::uint16_t>(kMakerTonesHz[j] * 10);
    const int counts = kMakerCountBase + 4 * j;
    PutTone(image, kMakerToneBase + 2 * j, counts, counts + 2, tone, kLowFactor, kHighFactor);
  }
}
}  // namespace five_tone

// ---- Advanced settings -----------------------------------------------------
// QT reverse burst phase and the 2-pin jack settings sit in free bytes of the
// optional features block; parameter 1 sits in the UnitRelay block and starts
// off (erased with that block); the battery thresholds follow the scrambler
// code table.
constexpr std::array<Field, 4> kAdvancedCommon{{
    {0x18B, 1, 180},   // QT reverse burst phase, degrees
    {0x1DD, 1, 0xFF},  // TxD (2-pin jack): none
    {0x1DE, 1, 0xFF},  // 5MS (2-pin jack): none
    {0x1DF, 1, 0xFF},  // TxD and 5MS active levels
}};
static_assert(AllInside(Block::Optional, kAdvancedCommon));

// Battery thresholds as steps of 0.03785 V above 5.904 V.
constexpr std::array<Field, 9> kBatteryThresholds{{
    {0x1D60, 1, 26},  // NiMH low/very low
    {0x1D61, 1, 41},  // NiMH sufficient/low
    {0x1D62, 1, 45},  // NiMH high/sufficient
    {0x1D63, 1, 33},  // Li-ion low/very low
    {0x1D64, 1, 40},  // Li-ion sufficient/low
    {0x1D65, 1, 44},  // Li-ion high/sufficient
    {0x1D66, 1, 33},  // NiCd low/very low
    {0x1D67, 1, 45},  // NiCd sufficient/low
    {0x1D68, 1, 48},  // NiCd high/sufficient
}};
static_assert(AllInside(Block::Advanced, kBatteryThresholds));

void WriteAdvanced(std::uint8_t* image) {
  PutAll(image, kAdvancedCommon);
  PutAll(image, kBatteryThresholds);
}

constexpr std::array<BlockDefaults, 7> kDefaultsB{{
    {"key assignment", key_defaults::WriteDefaults},
    {"scan", WriteScan},
    {"UnitRelay", WriteUnitRelay},
    {"MDC-1200", WriteMdc1200},
    {"2-tone", two_tone::WriteDefaults},
    {"5-tone system parameters and maker tones", five_tone::WriteDefaults},
    {"advanced settings", WriteAdvanced},
}};

}  // namespace

std::span<const BlockDefaults> SettingsDefaultsB() { return kDefaultsB; }

void AdjustForVariantB(std::uint8_t* image) {
  if (!ModelView(image).IsVariant0()) return;
  for (const std::uint8_t code : key_defaults::kNotWithVariant0) keys::RemoveFunction(image, code);
}

}  // namespace zrp
