// Channel import file (.itm) reader: header check, band and language
// questions (answered OK), column lookup and the channel and list rules, on
// a new plain data set. Afterwards the zone area must still be packed the
// way the radio reads it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/exchange_file.h"
#include "fuzz/fuzz_channels.h"
#include "fuzz/fuzz_support.h"

using zrp::fuzz::Check;
using zrp::fuzz::CheckZonesPacked;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zrp::ImageBytes& fresh = zrp::fuzz::StartFromNewDataSet();
  const int r = zrp::ImportText(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(r == zrp::kImported || r == zrp::kImportRejected || r == zrp::kImportNothingFound);
  // Nothing found changes nothing.
  if (r == zrp::kImportNothingFound) Check(zrp::Data().ImageArray() == fresh);
  CheckZonesPacked();
  return 0;
}
