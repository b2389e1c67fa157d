// The radio data set: one byte-for-byte copy of the transceiver's
// configuration memory, its snapshot and the scratch copy used by loads
// and reads. Every editor reaches its fields through its block's base.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zrp {

inline constexpr int kImageSize = 7632;  // 0x1DD0
inline constexpr std::uint8_t kErased = 0xFF;

using ImageBytes = std::array<std::uint8_t, kImageSize>;

enum class Block {
  Unaddressed,      // carried with the rest, never addressed by an editor
  Header,           // product tag, format version, data revision
  Model,            // model identity
  Spare368,         // no editor; carried with the rest
  Optional,         // optional features (common settings)
  AlertTones,       // special alert tones
  Keys,             // key assignment
  Scan,             // scan
  Dtmf,             // DTMF
  UnitRelay1,       // UnitRelay, first part
  UnitRelay2,       // UnitRelay, second part
  Emergency,        // emergency
  TestFrequencies,  // 16 records of 10 bytes
  TuningPoints,     // 5 records of 10 bytes and one word
  Message,          // embedded message
  MessagePassword,  // embedded message with password
  ZoneTable,        // three zone start offsets
  ZoneArea,         // zones and channels, packed
  ChannelSettings,  // channel-related settings behind the zone area
  FiveTone,         // 5-tone
  TwoTone,          // 2-tone
  Mdc1200,          // MDC-1200
  Advanced,         // optional features, second part (advanced settings)
  Extras,           // alert-tone and channel extras
  Count
};

struct BlockInfo {
  Block block;
  int offset;
  int size;
  std::string_view name;
};

// The fixed layout, in address order; the blocks cover the image exactly.
inline constexpr std::array<BlockInfo, static_cast<std::size_t>(Block::Count)> kBlockTable{{
    {Block::Unaddressed, 0, 320, "unaddressed"},
    {Block::Header, 320, 32, "header"},
    {Block::Model, 352, 16, "model"},
    {Block::Spare368, 368, 16, "spare"},
    {Block::Optional, 384, 128, "optional features"},
    {Block::AlertTones, 512, 512, "special alert tones"},
    {Block::Keys, 1024, 32, "key assignment"},
    {Block::Scan, 1056, 96, "scan"},
    {Block::Dtmf, 1152, 128, "DTMF"},
    {Block::UnitRelay1, 1280, 80, "UnitRelay 1"},
    {Block::UnitRelay2, 1360, 176, "UnitRelay 2"},
    {Block::Emergency, 1536, 128, "emergency"},
    {Block::TestFrequencies, 1664, 160, "test frequencies"},
    {Block::TuningPoints, 1824, 80, "tuning points"},
    {Block::Message, 1904, 64, "embedded message"},
    {Block::MessagePassword, 1968, 80, "embedded message with password"},
    {Block::ZoneTable, 2048, 16, "zone table"},
    {Block::ZoneArea, 2064, 1600, "zone area"},
    {Block::ChannelSettings, 3664, 944, "channel settings"},
    {Block::FiveTone, 4608, 2176, "5-tone"},
    {Block::TwoTone, 6784, 176, "2-tone"},
    {Block::Mdc1200, 6960, 528, "MDC-1200"},
    {Block::Advanced, 7488, 128, "advanced settings"},
    {Block::Extras, 7616, 16, "extras"},
}};

constexpr const BlockInfo& BlockOf(Block b) { return kBlockTable[static_cast<std::size_t>(b)]; }
constexpr int BlockBase(Block b) { return BlockOf(b).offset; }
constexpr int BlockSize(Block b) { return BlockOf(b).size; }

// Fixed addresses the core itself uses.
inline constexpr int kHeaderBase = BlockBase(Block::Header);
inline constexpr int kModelBase = BlockBase(Block::Model);
inline constexpr int kTestFreqBase = BlockBase(Block::TestFrequencies);
inline constexpr int kTuningBase = BlockBase(Block::TuningPoints);
inline constexpr int kZoneTableBase = BlockBase(Block::ZoneTable);
inline constexpr int kZoneAreaBase = BlockBase(Block::ZoneArea);
inline constexpr int kZoneAreaEnd = kZoneAreaBase + BlockSize(Block::ZoneArea);  // 3664
inline constexpr int kFreeChannelWords = 0xE50;  // three u16 behind the zone area
inline constexpr int kChannelBitMaps = 0x1DC0;   // scan add and voice scrambler maps

// The process-wide data set. Only the user-interface thread touches it.
class RadioData {
 public:
  static RadioData& Instance();

  std::uint8_t* Image() { return image_.data(); }
  const std::uint8_t* Snapshot() const { return snapshot_.data(); }
  std::uint8_t* Scratch() { return scratch_.data(); }
  ImageBytes& ImageArray() { return image_; }
  ImageBytes& ScratchArray() { return scratch_; }

  // Fill the live image and the scratch copy with the erased value.
  void ClearImage();
  void TakeSnapshot() { snapshot_ = image_; }
  bool IsModified() const { return image_ != snapshot_; }
  // The scratch copy becomes the live data as a whole.
  void InstallScratch() {
    image_ = scratch_;
    MarkReplaced();
  }
  // Counts the times the data set was replaced as a whole (a load, a read,
  // a new data set), so that what follows its changes (the edit history)
  // can tell a replacement from an edit.
  std::uint64_t Replacements() const { return replacements_; }
  void MarkReplaced() { ++replacements_; }

 private:
  ImageBytes image_{};
  ImageBytes snapshot_{};
  ImageBytes scratch_{};
  std::uint64_t replacements_ = 0;
};

inline RadioData& Data() { return RadioData::Instance(); }
inline std::uint8_t* Image() { return Data().Image(); }

// Little-endian helpers over any byte buffer.
inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace zrp
