// The model catalogue (seven entries), the band table (eight entries) and
// the queries and predicates the editors use on the current model identity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrp {

struct ModelInfo {
  std::string_view identifier;   // 8 characters, "PXR 4160" / "PXR 4470"
  std::string_view displayName;  // "XR-4160"
  std::string_view key;          // "xr4160"
  std::string_view bandLabel;    // "VHF" / "UHF"
  std::string_view marketLetter; // " K": stored with one leading blank
  std::uint8_t marketCode;
  int bandFirst;  // run of band entries, first inclusive
  int bandEnd;    // end exclusive
};

struct BandEntry {
  std::uint8_t bandCode;
  std::uint8_t marketCode;
  std::string_view text;
};

inline constexpr int kModelCount = 7;
inline constexpr int kBandCount = 8;

inline constexpr std::array<ModelInfo, kModelCount> kModels{{
    {"PXR 4160", "XR-4160", "xr4160", "VHF", " K", 0, 0, 1},
    {"PXR 4160", "XR-4160", "xr4160", "VHF", " M", 1, 1, 2},
    {"PXR 4160", "XR-4160", "xr4160", "VHF", " E", 3, 2, 3},
    {"PXR 4470", "XR-4470", "xr4470", "UHF", " K", 0, 3, 5},
    {"PXR 4470", "XR-4470", "xr4470", "UHF", " M", 1, 5, 6},
    {"PXR 4470", "XR-4470", "xr4470", "UHF", " E", 3, 6, 7},
    {"PXR 4470", "XR-4470", "xr4470", "UHF", " X", 4, 7, 8},
}};

inline constexpr std::array<BandEntry, kBandCount> kBands{{
    {4, 0, "136-174 MHz"},
    {4, 1, "136-174 MHz"},
    {4, 3, "136-174 MHz"},
    {6, 0, "450-520 MHz"},
    {7, 0, "400-470 MHz"},
    {7, 1, "400-470 MHz"},
    {7, 3, "400-470 MHz"},
    {6, 4, "450-520 MHz"},
}};

// Offsets inside the 16-byte model block.
namespace model_block {
inline constexpr int kIdentifier = 0;  // 8 ASCII + 0xFF 0xFF
inline constexpr int kMarket = 10;
inline constexpr int kBand = 11;
inline constexpr int kVariant = 12;  // bits 0-3 variant, bit 4/5 option A/B inverted, bits 6-7 set
inline constexpr int kState = 14;    // bits 0/1 state flags, inverted
}  // namespace model_block

inline constexpr std::uint8_t kVariant0 = 0;
inline constexpr std::uint8_t kVariant2 = 2;
inline constexpr std::uint8_t kVariantPlain = 15;

// Catalogue queries. A model block is the 16 bytes at the model block's base.
int ModelIndex(const std::uint8_t* modelBlock);
int BandIndex(std::uint8_t bandCode, std::uint8_t marketCode);
int BandIndexInRange(int modelIndex, std::uint8_t bandCode, std::uint8_t marketCode);
std::string ModelCaption(int modelIndex);       // "XR-4160 [VHF]: K"
std::string ModelShortCaption(int modelIndex);  // "XR-4160: K"
std::string_view BandText(int bandIndex);
std::uint16_t BandMarketWord(int bandIndex);  // band code * 256 + market code
bool BandIsUhf(int bandIndex);
struct FrequencyLimits {
  double low;
  double high;
};
FrequencyLimits LimitsOfBandCode(std::uint8_t bandCode);
int MarketType(std::uint8_t marketCode);

// Writes a catalogue entry's identity (identifier, 0xFF 0xFF, market and band
// code) into a model block; the other bytes are left as they are.
void WriteModelIdentity(std::uint8_t* modelBlock, int modelIndex, int bandIndex);

bool ValidateModelBlock(const std::uint8_t* modelBlock);
// The two halves of the validation: identity, market and band in the
// catalogue; and the variant check on bytes 12-13.
bool ModelBlockInCatalogue(const std::uint8_t* modelBlock);
bool ModelBlockVariantValid(const std::uint8_t* modelBlock);

// Queries on the model identity of an image (the current data set's by
// default).
class ModelView {
 public:
  explicit ModelView(const std::uint8_t* image);
  ModelView();  // the current data set

  const std::uint8_t* Block() const { return block_; }
  int Index() const { return ModelIndex(block_); }
  int Band() const { return BandIndex(BandCode(), MarketCode()); }
  std::uint8_t MarketCode() const { return block_[model_block::kMarket]; }
  std::uint8_t BandCode() const { return block_[model_block::kBand]; }
  std::uint8_t Variant() const { return block_[model_block::kVariant] & 0x0F; }
  bool IsUhf() const;
  FrequencyLimits Limits() const { return LimitsOfBandCode(BandCode()); }
  int Market() const { return MarketType(MarketCode()); }
  bool MarketK() const { return Market() == 2; }
  bool MarketM() const { return Market() == 4; }
  bool MarketE() const { return Market() == 1; }
  bool MarketEorX() const { return Market() == 1 || Market() == 3; }
  bool MarketEXorM() const { return Market() == 1 || Market() == 3 || Market() == 4; }
  bool IsVariant0() const { return Variant() == kVariant0; }
  bool IsVariant2() const { return Variant() == kVariant2; }
  bool IsPlain() const { return Variant() == kVariantPlain; }
  bool OptionA() const { return (block_[model_block::kVariant] & 0x10) == 0; }
  bool OptionB() const { return (block_[model_block::kVariant] & 0x20) == 0; }

 private:
  const std::uint8_t* block_;
};

inline ModelView CurrentModel() { return ModelView(); }

}  // namespace zrp
