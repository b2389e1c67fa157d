/*
 * Looks up a 16-byte model block in the model and band tables, builds captions and band texts, and
 * checks or writes a block's identity. Entries share identifiers, so ModelIndex also needs the
 * market byte to match; band lookups match band and market code, over the whole table or only
 * within a model's run. ValidateModelBlock joins the catalogue check with the variant check.
 * ModelView keeps a pointer at kModelBase of an image, so it reads live bytes and the image must
 * outlive it.
 */
#include "core/catalogue.h"

#include <cstring>

#include "core/image.h"

namespace zrp {

namespace {

bool IdentifierMatches(const std::uint8_t* block, const ModelInfo& m) {
  if (std::memcmp(block, m.identifier.data(), 8) != 0) return false;
  return block[8] == 0xFF && block[9] == 0xFF;
}

}  // namespace

int ModelIndex(const std::uint8_t* block) {
  for (int i = 0; i < kModelCount; ++i) {
    const ModelInfo& m = kModels[i];
    // The market byte picks the entry among those with one identifier: "PXR 4470" with market 4
    // gives index 6.
    if (IdentifierMatches(block, m) && block[model_block::kMarket] == m.marketCode) return i;
  }
  return -1;
}

int BandIndex(std::uint8_t bandCode, std::uint8_t marketCode) {
  for (int i = 0; i < kBandCount; ++i)
    if (kBands[i].bandCode == bandCode && kBands[i].marketCode == marketCode) return i;
  return -1;
}

// Only the model's own run is searched, so a pair valid for another model gives -1: model 3
// searches entries 3 and 4, and band 7 with market 0 gives 4.
int BandIndexInRange(int modelIndex, std::uint8_t bandCode, std::uint8_t marketCode) {
  if (modelIndex < 0 || modelIndex >= kModelCount) return -1;
  const ModelInfo& m = kModels[modelIndex];
  for (int i = m.bandFirst; i < m.bandEnd; ++i)
    if (kBands[i].bandCode == bandCode && kBands[i].marketCode == marketCode) return i;
  return -1;
}

std::string ModelCaption(int i) {
  if (i < 0 || i >= kModelCount) return {};
  const ModelInfo& m = kModels[i];
  return std::string(m.displayName) + " [" + std::string(m.bandLabel) + "]:" + std::string(m.marketLetter);
}

std::string ModelShortCaption(int i) {
  if (i < 0 || i >= kModelCount) return {};
  const ModelInfo& m = kModels[i];
  return std::string(m.displayName) + ":" + std::string(m.marketLetter);
}

std::string_view BandText(int i) {
  if (i < 0 || i >= kBandCount) return {};
  return kBands[i].text;
}

std::uint16_t BandMarketWord(int i) {
  if (i < 0 || i >= kBandCount) return 0xFFFF;
  return static_cast<std::uint16_t>(kBands[i].bandCode * 256 + kBands[i].marketCode);
}

bool BandIsUhf(int i) { return i >= 3; }

FrequencyLimits LimitsOfBandCode(std::uint8_t bandCode) {
  switch (bandCode) {
    case 6: return {450.0, 520.0};
    case 7: return {400.0, 470.0};
    default: return {136.0, 174.0};
  }
}

int MarketType(std::uint8_t marketCode) {
  switch (marketCode) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 5;
    case 3: return 1;
    case 4: return 3;
    default: return 2;
  }
}

// The model index is used unchecked and must be in range; an out-of-range band index writes
// 0xFFFF.
void WriteModelIdentity(std::uint8_t* block, int modelIndex, int bandIndex) {
  const ModelInfo& m = kModels[modelIndex];
  std::memcpy(block, m.identifier.data(), 8);
  block[8] = 0xFF;
  block[9] = 0xFF;
  PutU16(block + model_block::kMarket, BandMarketWord(bandIndex));
}

bool ModelBlockInCatalogue(const std::uint8_t* block) {
  const int model = ModelIndex(block);
  if (model < 0) return false;
  const std::uint8_t market = block[model_block::kMarket];
  const std::uint8_t band = block[model_block::kBand];
  return BandIndexInRange(model, band, market) >= 0 && BandIndex(band, market) >= 0;
}

bool ModelBlockVariantValid(const std::uint8_t* block) {
  const std::uint8_t market = block[model_block::kMarket];
  std::uint8_t b12 = block[model_block::kVariant];
  std::uint8_t variant = b12 & 0x0F;
  const bool variant2Allowed = market == 1 || market == 3 || market == 4;
  if (variant == kVariant0 || (variant == kVariant2 && variant2Allowed) || variant == kVariantPlain)
    variant = 0x0F;
  // Bits 4 and 5 are forced on, so the option bits never matter. The block passes only when the
  // variant became 0x0F, bits 6-7 were set and byte 13 is 0xFF: 0xC2 with market 1 gives 0xFF and
  // passes, but with market 0 it gives 0xF2 and fails.
  b12 = static_cast<std::uint8_t>((b12 & 0xF0) | variant | 0x30);
  return b12 == 0xFF && block[13] == 0xFF;
}

bool ValidateModelBlock(const std::uint8_t* block) {
  return ModelBlockInCatalogue(block) && ModelBlockVariantValid(block);
}

ModelView::ModelView(const std::uint8_t* image) : block_(image + kModelBase) {}
ModelView::ModelView() : ModelView(Image()) {}

bool ModelView::IsUhf() const {
  const int band = Band();
  if (band >= 0) return BandIsUhf(band);
  // An unknown band: go by the band code, as the limits do.
  return BandCode() == 6 || BandCode() == 7;
}

}  // namespace zrp
