// CHIRP-layout CSV reader: the CSV splitter, the columns by name, the rows
// onto channels, on a new VHF data set. Afterwards the zone area must still
// be packed the way the radio reads it, a file refused or without a usable
// row must have changed nothing, and what was stored must write out again
// as CSV that reads back to the same channels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/dataset.h"
#include "core/image.h"
#include "core/prompt.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"

namespace {

__attribute__((no_sanitize("coverage"))) void Check(bool ok) {
  if (!ok) std::abort();
}

__attribute__((no_sanitize("coverage"))) void CheckPacked() {
  namespace zones = zrp::zones;
  const std::uint8_t* image = zrp::Image();
  int at = zrp::kZoneAreaBase;
  int total = 0;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    const std::uint16_t start = zrp::GetU16(image + zrp::kZoneTableBase + 2 * z);
    if (start == 0xFFFF) continue;
    Check(start == at && image[start + zones::header::kNumber] == z + 1);
    const int count = zones::ChannelCount(image, z);
    Check(count > 0 && count <= zones::kMaxPerZone);
    at += zones::kHeaderSize + zones::kRecordSize * count;
    total += count;
  }
  Check(total <= zones::kMaxChannels && total == zrp::Channels().TotalChannels());
  for (int a = at; a < zrp::kZoneAreaEnd; ++a) Check(image[a] == zrp::kErased);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zrp::ImageBytes fresh = [] {
    zrp::WriteDefaultModelIdentity(zrp::Image());
    zrp::NewDataSet();
    return zrp::Data().ImageArray();
  }();
  zrp::Data().ImageArray() = fresh;
  zrp::Channels().Reset();
  // The first byte picks the whole list or one zone.
  const int zone = size > 0 ? data[0] % 4 - 1 : -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int r = zrp::ImportChirpText(text.substr(size > 0 ? 1 : 0), {.zone = zone});
  Check(r == zrp::kChirpImported || r == zrp::kChirpRejected || r == zrp::kChirpNothingUsable);
  if (r != zrp::kChirpImported) {
    Check(zrp::Data().ImageArray() == fresh);
    return 0;
  }
  CheckPacked();
  // A whole list stored survives its own export.
  if (zone < 0) {
    const std::string csv = zrp::BuildChirpCsv();
    Check(zrp::ImportChirpText(csv, {}) == zrp::kChirpImported && zrp::BuildChirpCsv() == csv);
  }
  return 0;
}
