// Defaults of a new data set, block by block, and the adjustments a change
// of the variant code or of the option flags makes to existing data.
//
// Every writer works on a whole image whose model block is already set and
// reads the model it needs through ModelView(image). A writer touches only
// its own block(s); bytes it leaves alone stay at the erased value 0xFF.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zrp {

struct BlockDefaults {
  std::string_view name;
  void (*write)(std::uint8_t* image);
};

// Channels and the common settings: zone area and channel settings, optional
// features, emergency, DTMF, special alert tones, embedded messages, 5-tone
// encode/decode and decode configuration.
std::span<const BlockDefaults> SettingsDefaultsA();
// Keys, scan, UnitRelay, MDC-1200, 2-tone, 5-tone system parameters and maker
// tones, test frequency editor's advanced settings.
std::span<const BlockDefaults> SettingsDefaultsB();

// Run after a change of the variant code has been written into the model
// block (existing channels and settings are brought in line with it).
void AdjustForVariantA(std::uint8_t* image);  // channels, optional features
void AdjustForVariantB(std::uint8_t* image);  // key assignment
// Run after a change of option flag A or B.
void AdjustForOptionFlags(std::uint8_t* image);

}  // namespace zrp
