#include "core/defaults.h"

namespace zrp {
std::span<const BlockDefaults> SettingsDefaultsA() { return {}; }
void AdjustForVariantA(std::uint8_t*) {}
void AdjustForOptionFlags(std::uint8_t*) {}
}  // namespace zrp
