// Intel HEX reader: any text either loads with an area selected or fails
// with no area selected.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zrp::FirmwareImage image;  // 1 MB, allocated once
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zrp::HexLoadResult r = zrp::LoadHexText(text, image);
  if (r.Reason().empty()) std::abort();
  if (!r) {
    if (image.AreaFlags() != 0) std::abort();  // a failed file must never be written
    return 0;
  }
  if (image.AreaFlags() == 0) std::abort();
  if (image.HasArea(1) && image.VersionTextId() == 0) std::abort();
  if (zrp::ProgressTotal(image) <= 0) std::abort();
  return 0;
}
