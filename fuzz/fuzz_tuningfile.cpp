// Tuning file (.tun) reader.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/tuningfile.h"

// Parses any bytes with the single TuningFile instance; a result outside the four listed codes
// aborts, which the fuzzer reports as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  switch (zrp::TuningFile::Instance().Parse(std::span<const std::uint8_t>(data, size))) {
    case zrp::kTuningLoaded:
    case zrp::kTuningCannotOpen:
    case zrp::kTuningWrongTag:
    case zrp::kTuningWrongType: return 0;
    default: std::abort();
  }
}
