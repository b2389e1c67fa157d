// hex-info: what a firmware file holds and whether it can be written.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/wording.h"
#include "core/atomic_file.h"
#include "core/file_checks.h"
#include "core/firmware.h"
#include "core/language.h"

namespace zrp::cli {

namespace {

// Implements hex-info: it loads a firmware hex file into a FirmwareImage and prints that the file
// loads, the flash areas it holds, its version, the chunk count and one checksum line per
// verification range. A failed load prints a general error, then either the open error or the
// rejection reason, and returns kExitFailed. Hex gives upper-case hex padded with zeros to a given
// width.
std::string Hex(unsigned value, int digits) {
  char buf[16];
  // "%0*X" takes the width from digits, so 0x1F00 with 5 digits prints "01F00". A wider value
  // prints in full.
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

}  // namespace

int HexInfo(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.hex"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  FirmwareImage image;
  const HexLoadResult r = LoadHexFile(args.positional.front(), image);
  if (!r) {
    Say(10007001);
    if (r.error == HexError::CannotOpen) SayText(CannotOpenText(args.positional.front(), r.system));
    else Say(text::kHexRejected, {HexReasonText(r)});
    return kExitFailed;
  }
  std::printf("%s\n", Text(text::kHexLoads).c_str());
  std::string areas;
  for (const FlashArea& a : kFlashAreas)
    if (image.HasArea(a.number)) areas += (areas.empty() ? "" : ", ") + std::to_string(a.number);
  std::printf("%-18s %s\n", (Text(text::kHexAreas) + ":").c_str(), areas.c_str());
  const std::string version = image.VersionText();
  std::printf("%-18s %s\n", (Text(text::kHexVersion) + ":").c_str(),
              image.HasArea(1) ? (version + " (0x" + Hex(image.VersionByte(), 2) + ")").c_str()
                               : Text(text::kHexNoVersion).c_str());
  int chunks = 0;
  for (const FlashArea& a : kFlashAreas)
    if (image.HasArea(a.number)) chunks += static_cast<int>(AreaChunks(image, a.number).size());
  std::printf("%-18s %d\n", (Text(text::kHexChunks) + ":").c_str(), chunks);
  for (const AddressRange& range : VerificationRanges(image.AreaFlags()))
    std::printf("%s\n", FormatText(Text(text::kHexChecksum),
                                   {Hex(range.first, 5), Hex(range.last, 5), Hex(RangeChecksum(image, range), 4)})
                            .c_str());
  return kExitOk;
}

}  // namespace zrp::cli
