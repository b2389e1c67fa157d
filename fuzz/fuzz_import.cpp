// Channel import file (.itm) reader: header check, band and language
// questions (answered OK), column lookup and the channel and list rules, on
// a new plain data set. Afterwards the zone area must still be packed the
// way the radio reads it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/dataset.h"
#include "core/image.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/exchange_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using zrp::fuzz::AnswerOk;
using zrp::fuzz::Check;

// The checks are not fuzzed themselves: without coverage tracing their byte
// loops do not slow every run down.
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
    int last = 0;
    for (int i = 0; i < count; ++i) {
      const int number = image[start + zones::kHeaderSize + zones::kRecordSize * i];
      Check(number > last && number <= zones::kMaxPerZone);
      last = number;
    }
    at += zones::kHeaderSize + zones::kRecordSize * count;
    total += count;
  }
  Check(total <= zones::kMaxChannels && total == zrp::Channels().TotalChannels());
  for (int a = at; a < zrp::kZoneAreaEnd; ++a) Check(image[a] == zrp::kErased);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnswerOk answer;
  static const zrp::ImageBytes fresh = [] {
    zrp::SetPrompt(&answer);
    zrp::WriteDefaultModelIdentity(zrp::Image());
    zrp::NewDataSet();
    return zrp::Data().ImageArray();
  }();
  zrp::Data().ImageArray() = fresh;
  zrp::Channels().Reset();
  const int r = zrp::ImportText(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(r == zrp::kImported || r == zrp::kImportRejected || r == zrp::kImportNothingFound);
  // Nothing found changes nothing.
  if (r == zrp::kImportNothingFound) Check(zrp::Data().ImageArray() == fresh);
  CheckPacked();
  return 0;
}
