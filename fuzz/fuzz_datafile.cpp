// Data file (.dat) reader.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/datafile.h"

// Feeds any bytes to the data file parser with an empty image to fill; a result code outside the
// six listed ones aborts, which the fuzzer reports as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zrp::ImageBytes out;
  const zrp::DataFileLoadResult r = zrp::ParseDataFile(std::span<const std::uint8_t>(data, size), out);
  switch (r.code) {
    case zrp::kDataLoaded:
    case zrp::kDataCannotOpen:
    case zrp::kDataWrongTag:
    case zrp::kDataBadModel:
    case zrp::kDataWrongType:
    case zrp::kDataBadVariant: return 0;
    default: std::abort();
  }
}
