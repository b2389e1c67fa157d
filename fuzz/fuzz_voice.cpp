// Voice file scanner: the code-only reading of a HEX file. A code it finds
// always has a voice language text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto code = zrp::ScanVoiceCodeText(text);
  if (code && zrp::VersionTextIdOf(*code) == 0) std::abort();
  return 0;
}
