#include "sim/setup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"

namespace zrp::sim {

namespace {

// Optional features block: the two data passwords as length byte and six
// digit bytes.
constexpr int kOverwritePasswordField = 75;
constexpr int kReadPasswordField = 82;

// Upper case without blanks: how model and band names are compared.
std::string Folded(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int FindModel(std::string_view text) {
  const std::string wanted = Folded(text);
  for (int i = 0; i < kModelCount; ++i) {
    const std::string letter = Folded(kModels[i].marketLetter);
    if (wanted == Folded(kModels[i].displayName) + ":" + letter || wanted == Folded(kModels[i].key) + ":" + letter)
      return i;
  }
  return -1;
}

std::string BandChoices(int model) {
  std::string list;
  for (int b = kModels[model].bandFirst; b < kModels[model].bandEnd; ++b) {
    if (!list.empty()) list += ", ";
    list += BandText(b);
  }
  return list;
}

// The band entry of `model` named by `text` ("400-470" or "400-470 MHz").
int FindBand(int model, std::string_view text) {
  const std::string wanted = Folded(text);
  for (int b = kModels[model].bandFirst; b < kModels[model].bandEnd; ++b) {
    const std::string full = Folded(BandText(b));
    if (wanted == full || wanted + "MHZ" == full) return b;
  }
  return -1;
}

void WritePasswordField(std::uint8_t* field, const std::string& digits) {
  if (digits.empty()) {
    field[0] = 255;
    std::fill_n(field + 1, kPasswordSize, std::uint8_t{0xFF});
    return;
  }
  field[0] = static_cast<std::uint8_t>(digits.size());
  std::fill_n(field + 1, kPasswordSize, std::uint8_t{0});
  std::memcpy(field + 1, digits.data(), digits.size());
}

// A memory as the programming software leaves it: every block's defaults
// around the transceiver's own model block, with its passwords.
void BuildProgrammedMemory(Transceiver& t) {
  std::uint8_t* image = Image();
  std::copy_n(t.identity.begin(), 16, image + kModelBase);
  NewDataSet();
  std::copy_n(t.identity.begin(), 16, image + kModelBase);
  std::uint8_t* optional = image + BlockBase(Block::Optional);
  if (t.HoldsOverwritePassword()) WritePasswordField(optional + kOverwritePasswordField, t.overwritePassword);
  if (t.HoldsReadPassword()) WritePasswordField(optional + kReadPasswordField, t.readPassword);
  std::copy_n(image, kImageSize, t.memory.begin());
}

}  // namespace

bool ApplyOptions(Transceiver& t, const Options& o, unsigned present, std::string& error) {
  std::uint8_t* id = t.identity.data();
  bool identityGiven = false;

  if (o.foreign) {
    const std::string name = "PZN" + std::to_string(*o.foreign) + " ";
    std::memcpy(id, name.data(), 8);
    std::fill(id + 8, id + 16, std::uint8_t{0xFF});
    identityGiven = true;
  }

  int model = -1;
  if (o.model) {
    model = FindModel(*o.model);
    if (model < 0) {
      error = "--model: unknown model '" + *o.model + "' (e.g. XR-4160:K, XR-4470:X)";
      return false;
    }
  } else if (o.band) {
    model = ModelIndex(id);
    if (model < 0) {
      error = "--band needs --model: the transceiver's identity is not a catalogue model";
      return false;
    }
  }
  if (model >= 0) {
    int band = kModels[model].bandFirst;
    if (o.band) {
      band = FindBand(model, *o.band);
      if (band < 0) {
        error = "--band: '" + *o.band + "' is not available for " + ModelShortCaption(model) + " (" +
                BandChoices(model) + ")";
        return false;
      }
    } else if (kModels[model].bandEnd - kModels[model].bandFirst > 1) {
      error = ModelShortCaption(model) + " comes in several bands; choose one with --band (" + BandChoices(model) +
              ")";
      return false;
    }
    if (o.model) {
      // A fresh model block: plain variant, options off, no passwords.
      std::fill(id + 8, id + 16, std::uint8_t{0xFF});
    }
    WriteModelIdentity(id, model, band);
    identityGiven = true;
  }

  std::uint8_t& variantByte = id[model_block::kVariant];
  if (o.variant) variantByte = static_cast<std::uint8_t>((variantByte & 0xF0) | *o.variant);
  if (o.optionA) variantByte &= static_cast<std::uint8_t>(~0x10);
  if (o.optionB) variantByte &= static_cast<std::uint8_t>(~0x20);
  if (o.variant || o.optionA || o.optionB) identityGiven = true;

  if (o.readPassword) {
    id[kIdentityState] &= static_cast<std::uint8_t>(~0x01);
    t.readPassword = *o.readPassword;
    identityGiven = true;
    t.changed |= kPasswordFile;
  }
  if (o.overwritePassword) {
    id[kIdentityState] &= static_cast<std::uint8_t>(~0x02);
    t.overwritePassword = *o.overwritePassword;
    identityGiven = true;
    t.changed |= kPasswordFile;
  }
  if (o.keySeed) {
    WriteKeySeed(id, static_cast<std::uint8_t>(*o.keySeed));
    identityGiven = true;
  }
  if (identityGiven) t.changed |= kIdentityFile;

  if (o.firmware) {
    std::fill_n(t.product.begin(), 8, std::uint8_t{' '});
    std::copy(o.firmware->begin(), o.firmware->end(), t.product.begin());
  }
  if (o.lacksOptionA) t.product[kProductOptions] |= 0x10;
  if (o.lacksOptionB) t.product[kProductOptions] |= 0x20;
  if (o.firmware || o.lacksOptionA || o.lacksOptionB) t.changed |= kProductFile;

  // A programmed memory only where the state folder has none: a restart with
  // the same options keeps what the PC wrote.
  if (o.programmed && !(present & kMemoryFile)) {
    BuildProgrammedMemory(t);
    t.changed |= kMemoryFile;
  }
  // Whatever the folder lacked is written at start, so that it shows the
  // transceiver as it is.
  t.changed |= kAllFiles & ~present;
  if (t.clock.empty()) t.changed &= ~kClockFile;
  return true;
}

}  // namespace zrp::sim
