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

struct ReasonEntry {
  HexError error;
  int textId;
};

// Every reason has a text; the line number, record type or byte value is
// filled in where the text has a place for it.
constexpr ReasonEntry kHexReasons[] = {
    {HexError::CannotOpen, 18800070},        {HexError::NoColon, 18800071},
    {HexError::EvenLength, 18800072},        {HexError::TooShort, 18800073},
    {HexError::BadDigit, 18800074},          {HexError::CountMismatch, 18800075},
    {HexError::Checksum, 18800076},          {HexError::BadSegmentRecord, 18800077},
    {HexError::EndRecordMisspelt, 18800078}, {HexError::UnsupportedType, 18800079},
    {HexError::AddressTooHigh, 18800080},    {HexError::NoEndRecord, 18800081},
    {HexError::NoArea, 18800082},            {HexError::UnknownVersion, 18800083},
    {HexError::EmptyFirstLine, wording::kEmptyFirstLine},
    {HexError::RecordAfterEmptyLine, wording::kRecordAfterEmptyLine},
};

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

}  // namespace

std::string HexReasonText(const HexLoadResult& r) {
  for (const ReasonEntry& t : kHexReasons) {
    if (t.error != r.error) continue;
    switch (r.error) {
      case HexError::CannotOpen: return FormatText(Text(t.textId), {SystemErrorText(r.system)});
      case HexError::UnsupportedType:
        return FormatText(Text(t.textId), {std::to_string(r.line), Hex(static_cast<unsigned>(r.recordType), 2)});
      case HexError::NoArea:
      case HexError::UnknownVersion: return FormatText(Text(t.textId), {Hex(r.value, 2)});
      case HexError::NoEndRecord: return Text(t.textId);
      case HexError::RecordAfterEmptyLine:
        return FormatText(Text(t.textId), {std::to_string(r.emptyLine), std::to_string(r.line)});
      default: return FormatText(Text(t.textId), {std::to_string(r.line)});
    }
  }
  return r.Reason();
}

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
