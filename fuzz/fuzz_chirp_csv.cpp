// CHIRP-layout CSV reader: the CSV splitter, the columns by name, the rows
// onto channels, on a new data set, into the whole list or one zone (the
// first byte chooses). Afterwards the zone area must still be packed the way
// the radio reads it, a file refused or without a usable row must have
// changed nothing, and a whole list stored must write out as CSV that reads
// back to the same list.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"
#include "fuzz/fuzz_channels.h"
#include "fuzz/fuzz_support.h"

using zrp::fuzz::Check;
using zrp::fuzz::CheckZonesPacked;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zrp::ImageBytes& fresh = zrp::fuzz::StartFromNewDataSet();
  const int zone = size > 0 ? data[0] % 4 - 1 : -1;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > 0) text.remove_prefix(1);
  const int r = zrp::ImportChirpText(text, {.zone = zone});
  Check(r == zrp::kChirpImported || r == zrp::kChirpRejected || r == zrp::kChirpNothingUsable);
  if (r != zrp::kChirpImported) {
    Check(zrp::Data().ImageArray() == fresh);
    return 0;
  }
  CheckZonesPacked();
  if (zone < 0) {
    const std::string csv = zrp::BuildChirpCsv();
    Check(zrp::ImportChirpText(csv, {}) == zrp::kChirpImported && zrp::BuildChirpCsv() == csv);
  }
  return 0;
}
