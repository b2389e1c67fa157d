/*
 * Reads Intel HEX text into a FirmwareImage and derives the figures a flash write needs.
 * HexRecordReader checks each line and hands every data byte, with its absolute address, to a
 * sink. HexReader's sink stores the byte in the image, while VoiceCodeScanner's sink only watches
 * the file kind and version addresses and stops at the version byte. LoadHexText and LoadHexFile
 * clear the image and feed it lines, then Finish checks the ending and the file kind and sets the
 * area flags only on success. A failure is returned as a HexLoadResult, which Reason words in
 * English and HexReasonText words from the language file.
 */
#include "core/firmware.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "core/atomic_file.h"
#include "core/file_checks.h"
#include "core/language.h"

namespace zrp {

namespace {

// Compared before any other check, so only this exact spelling ends the file; ":00000001ff" passes
// every check but comes out as EndRecordMisspelt.
constexpr std::string_view kEndLine = ":00000001FF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only the low byte is printed, as two capital digits: 0x1A4 gives "A4".
std::string Hex2(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", value & 0xFFu);
  return buf;
}

using LineOutcome = HexRecordReader::Outcome;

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
    {HexError::EmptyFirstLine, 18130002},
    {HexError::RecordAfterEmptyLine, 18130001},
};

}  // namespace

HexRecordReader::Outcome HexRecordReader::Line(std::string_view line) {
  // Every line, empty ones included, is counted from 1, so reported numbers match the file.
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) {
    if (lineNumber_ == 1) return Fail(HexError::EmptyFirstLine);
    // Only the first empty line is remembered; later empty lines also just continue.
    if (emptyLine_ == 0) emptyLine_ = lineNumber_;
    return Outcome::Continue;
  }
  if (emptyLine_ != 0) {
    result_.emptyLine = emptyLine_;
    return Fail(HexError::RecordAfterEmptyLine);
  }
  if (line == kEndLine) return Outcome::End;

  if (line.front() != ':') return Fail(HexError::NoColon);
  // A colon followed by whole pairs of digits always has an odd length; the end line has 11
  // characters.
  if (line.size() % 2 == 0) return Fail(HexError::EvenLength);
  // ":000000" (7 characters) fails here, and ":00000000" (9) fails the count check below because 4
  // bytes is not 0 + 5.
  if (line.size() < 8) return Fail(HexError::TooShort);

  // Every pair after the colon is one byte.
  const std::size_t count = (line.size() - 1) / 2;
  // The byte buffer is reused from line to line.
  bytes_.resize(count);
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int hi = HexValue(line[1 + 2 * i]);
    const int lo = HexValue(line[2 + 2 * i]);
    if (hi < 0 || lo < 0) return Fail(HexError::BadDigit);
    bytes_[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    sum += bytes_[i];
  }
  // Count, offset (2), type, data, checksum: the data is what the count says.
  const std::size_t dataCount = bytes_[0];
  // A record with 16 data bytes holds 21 bytes, which is 43 characters.
  if (count != dataCount + 5) return Fail(HexError::CountMismatch);
  // Every byte, checksum included, must add up to 0 modulo 256.
  if ((sum & 0xFFu) != 0) return Fail(HexError::Checksum);

  const std::uint32_t offset = static_cast<std::uint32_t>(bytes_[1]) << 8 | bytes_[2];
  const int type = bytes_[3];
  const std::uint8_t* data = bytes_.data() + 4;
  switch (type) {
    case 0x00:
      for (std::size_t i = 0; i < dataCount; ++i) {
        // The segment base stays in force until the next type 02 record: base 0x80000, offset
        // 0x0010 and i = 2 give 0x80012.
        const std::uint32_t address = segmentBase_ + offset + static_cast<std::uint32_t>(i);
        // Checked byte by byte, so the bytes before the first one that is too high have already
        // reached the sink.
        if (address > kFlashLastAddress) return Fail(HexError::AddressTooHigh);
        // The rest of the line is not processed once the sink declines.
        if (!sink_(address, data[i])) return Outcome::Stopped;
      }
      return Outcome::Continue;
    case 0x02:
      if (dataCount != 2) return Fail(HexError::BadSegmentRecord);
      // The segment value is multiplied by 16: data F0 00 gives 0xF0000.
      segmentBase_ = (static_cast<std::uint32_t>(data[0]) << 8 | data[1]) * 16;
      return Outcome::Continue;
    case 0x01:
      return Fail(HexError::EndRecordMisspelt);
    default:
      result_.recordType = type;
      return Fail(HexError::UnsupportedType);
  }
}

HexRecordReader::Outcome HexRecordReader::EndOfInput() {
  // Running out of lines after an empty line is a proper end; a file that just stops has no end
  // record and no line to report.
  if (emptyLine_ != 0) return Outcome::End;
  result_.error = HexError::NoEndRecord;
  result_.line = 0;
  return Outcome::Fail;
}

HexRecordReader::Outcome HexRecordReader::Fail(HexError error) {
  result_.error = error;
  result_.line = lineNumber_;
  return Outcome::Fail;
}

namespace {

// Reads the records into the image.
class HexReader : public HexRecordReader {
 public:
  explicit HexReader(FirmwareImage& image)
      : HexRecordReader([&image](std::uint32_t address, std::uint8_t value) { return image.Set(address, value); }) {}
};

// The checks after the last record: a known file kind and, for area 1, a
// version byte with a text. Sets the area flags on success.
HexLoadResult Finish(LineOutcome last, HexReader& reader, FirmwareImage& image) {
  HexLoadResult& r = reader.Result();
  // Continue means the lines ran out before any end; EndOfInput decides between End and
  // NoEndRecord.
  if (last == LineOutcome::Continue) last = reader.EndOfInput();
  if (last == LineOutcome::Fail) return r;
  // The remaining outcome, Stopped, counts as a missing end.
  if (last != LineOutcome::End) {
    r.error = HexError::NoEndRecord;
    return r;
  }
  // The kind byte is read from the loaded image, so a file that never writes 0xE040 leaves it at
  // 0xFF and fails with NoArea, value FF.
  const std::uint8_t areas = AreasOfFileKind(image.FileKind());
  if (areas == 0) {
    r.error = HexError::NoArea;
    r.value = image.FileKind();
    return r;
  }
  // Area 1 needs a version byte at 0x80000 that has a text; for example, 8 is not in
  // kVersionTexts.
  if ((areas & AreaBit(1)) && image.VersionTextId() == 0) {
    r.error = HexError::UnknownVersion;
    r.value = image.VersionByte();
    return r;
  }
  // The only place the area flags are set, so every earlier failure leaves them cleared.
  image.SetAreaFlags(areas);
  return r;
}

}  // namespace

std::uint8_t AreasOfFileKind(std::uint8_t kind) {
  switch (kind) {
    case 1:
    case 4: return AreaBit(1);
    // Kind 2 gives 0x05, kinds 1 and 4 give 0x02, and kind 3 gives 0x01.
    case 2: return AreaBit(2) | AreaBit(0);
    case 3: return AreaBit(0);
    default: return 0;
  }
}

int VersionTextIdOf(std::uint8_t code) {
  for (const VersionText& v : kVersionTexts)
    if (v.code == code) return v.textId;
  return 0;
}

// ---- FirmwareImage ---------------------------------------------------------

FirmwareImage::FirmwareImage() : bytes_(kBufferSize, kFlashBlank) { bytes_[0] = 0; }

void FirmwareImage::Clear() {
  // Bits 3-7 of the flag byte survive a clear.
  bytes_[0] &= static_cast<std::uint8_t>(~kAreaFlagMask);
  std::fill(bytes_.begin() + 1, bytes_.end(), kFlashBlank);
}

bool FirmwareImage::HasArea(int area) const {
  return area >= 0 && area < kFlashAreaCount && (bytes_[0] & AreaBit(area)) != 0;
}

void FirmwareImage::SetAreaFlags(std::uint8_t flags) {
  // 0x2B with flags 0x04 becomes 0x2C.
  bytes_[0] = static_cast<std::uint8_t>((bytes_[0] & ~kAreaFlagMask) | (flags & kAreaFlagMask));
}

std::uint8_t FirmwareImage::At(std::uint32_t address) const {
  // Address a is stored at a + 1 because byte 0 is the flag byte.
  return address <= kFlashLastAddress ? bytes_[1 + address] : kFlashBlank;
}

bool FirmwareImage::Set(std::uint32_t address, std::uint8_t value) {
  if (address > kFlashLastAddress) return false;
  bytes_[1 + address] = value;
  return true;
}

std::span<const std::uint8_t> FirmwareImage::Bytes(std::uint32_t address, std::size_t count) const {
  if (address > kFlashLastAddress) return {};
  // The count is clipped to the end of the flash: address 0xFFF80 with count 256 gives 128 bytes.
  count = std::min<std::size_t>(count, kFlashSize - address);
  return std::span<const std::uint8_t>(bytes_).subspan(1 + address, count);
}

std::string FirmwareImage::VersionText() const {
  const int id = VersionTextId();
  return id == 0 ? std::string() : Text(id);
}

// ---- Reader ----------------------------------------------------------------

namespace {

// Calls `line` for each line as a line reader sees them (a final line ending
// adds no empty line) while it answers true; false when it stopped early.
template <typename LineFunction>
bool ForEachLine(std::string_view contents, LineFunction line) {
  std::size_t pos = 0;
  while (pos < contents.size()) {
    // Lines are split on '\n' only; "a\n\n" gives "a" and "", and empty contents give no call.
    const std::size_t nl = contents.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? contents.size() : nl;
    if (!line(contents.substr(pos, end - pos))) return false;
    pos = nl == std::string_view::npos ? contents.size() : nl + 1;
  }
  return true;
}

}  // namespace

VoiceCodeScanner::VoiceCodeScanner()
    : records_([this](std::uint32_t address, std::uint8_t value) {
        // Only the latest byte written to the kind address counts, and it must come before the
        // version byte in file order.
        if (address == kFileKindAddress) kindSeen_ = value == kVoiceFileKind;
        if (address != kVersionAddress) return true;
        code_ = value;
        // Returning false makes the reader answer Stopped, which is the only outcome Code accepts.
        return false;
      }) {}

bool VoiceCodeScanner::Line(std::string_view line) {
  outcome_ = records_.Line(line);
  return outcome_ == HexRecordReader::Outcome::Continue;
}

std::optional<std::uint8_t> VoiceCodeScanner::Code() const {
  // An ending, a failure or running out of lines before the version byte gives nullopt, as does a
  // code that has no text.
  if (outcome_ != HexRecordReader::Outcome::Stopped || !kindSeen_ || VersionTextIdOf(code_) == 0) return std::nullopt;
  return code_;
}

std::optional<std::uint8_t> ScanVoiceCodeText(std::string_view contents) {
  VoiceCodeScanner scanner;
  // ForEachLine's answer is not needed; the scanner's stored outcome tells how the reading ended.
  ForEachLine(contents, [&](std::string_view line) { return scanner.Line(line); });
  return scanner.Code();
}

HexLoadResult LoadHexText(std::string_view contents, FirmwareImage& image) {
  image.Clear();
  HexReader reader(image);
  LineOutcome outcome = LineOutcome::Continue;
  // The assignment inside the lambda keeps the last outcome for Finish.
  ForEachLine(contents, [&](std::string_view line) { return (outcome = reader.Line(line)) == LineOutcome::Continue; });
  return Finish(outcome, reader, image);
}

HexLoadResult LoadHexFile(const std::filesystem::path& path, FirmwareImage& image) {
  image.Clear();
  // A directory, pipe or device is refused at once rather than read.
  if (const std::error_code ec = CheckInputFile(path)) {
    HexLoadResult r;
    r.error = HexError::CannotOpen;
    r.system = ec;
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    HexLoadResult r;
    r.error = HexError::CannotOpen;
    // A failed open may leave errno at 0, so ENOENT stands in as the reason.
    r.system = std::error_code(errno ? errno : ENOENT, std::generic_category());
    return r;
  }
  HexReader reader(image);
  LineOutcome outcome = LineOutcome::Continue;
  std::string line;
  while (outcome == LineOutcome::Continue && std::getline(in, line)) outcome = reader.Line(line);
  // bad() marks a read error, as opposed to the normal end of the file.
  if (in.bad()) {
    HexLoadResult r;
    r.error = HexError::CannotOpen;
    r.system = std::make_error_code(std::errc::io_error);
    return r;
  }
  return Finish(outcome, reader, image);
}

std::string HexLoadResult::Reason() const {
  const std::string at = "line " + std::to_string(line) + ": ";
  switch (error) {
    case HexError::None: return "loaded";
    case HexError::CannotOpen: return "cannot read the file: " + system.message();
    case HexError::NoColon: return at + "does not start with ':'";
    case HexError::EvenLength: return at + "the hex digits do not form whole bytes";
    case HexError::TooShort: return at + "shorter than 8 characters";
    case HexError::BadDigit: return at + "character that is not a hex digit";
    case HexError::CountMismatch: return at + "byte count does not match the line length";
    case HexError::Checksum: return at + "checksum mismatch";
    case HexError::BadSegmentRecord: return at + "segment address record without 2 data bytes";
    case HexError::EndRecordMisspelt:
      return at + "record type 01 is only accepted as the end line " + std::string(kEndLine);
    case HexError::UnsupportedType: return at + "record type " + Hex2(static_cast<unsigned>(recordType)) + " is not supported";
    case HexError::AddressTooHigh: return at + "address above 0xFFFFF";
    // A missing end has no line, so there is no "line N:" prefix.
    case HexError::NoEndRecord: return "no end-of-file record";
    case HexError::EmptyFirstLine: return at + "empty; the file does not start with a record";
    case HexError::RecordAfterEmptyLine:
      return at + "record after the empty line " + std::to_string(emptyLine) + "; an empty line may only end the file";
    case HexError::NoArea: return "no area selected (file kind byte 0x" + Hex2(value) + ")";
    case HexError::UnknownVersion: return "firmware version byte 0x" + Hex2(value) + " unknown";
  }
  // Reached only by a value outside the enumeration.
  return "unknown failure";
}

std::string HexReasonText(const HexLoadResult& r) {
  for (const ReasonEntry& t : kHexReasons) {
    if (t.error != r.error) continue;
    // The fill-ins depend on the error: line and type for UnsupportedType, empty line then line
    // for RecordAfterEmptyLine, and the byte for NoArea and UnknownVersion.
    switch (r.error) {
      case HexError::CannotOpen: return FormatText(Text(t.textId), {SystemErrorText(r.system)});
      case HexError::UnsupportedType:
        return FormatText(Text(t.textId), {std::to_string(r.line), Hex2(static_cast<unsigned>(r.recordType))});
      case HexError::NoArea:
      case HexError::UnknownVersion: return FormatText(Text(t.textId), {Hex2(r.value)});
      case HexError::NoEndRecord: return Text(t.textId);
      case HexError::RecordAfterEmptyLine:
        return FormatText(Text(t.textId), {std::to_string(r.emptyLine), std::to_string(r.line)});
      default: return FormatText(Text(t.textId), {std::to_string(r.line)});
    }
  }
  // HexError::None has no table entry, so a success is worded by Reason as "loaded".
  return r.Reason();
}

// ---- Chunks, progress and checksums ---------------------------------------

bool ChunkIsBlank(const FirmwareImage& image, std::uint32_t address) {
  // A chunk at the very end of the flash would be clipped by Bytes rather than read past it.
  const auto bytes = image.Bytes(address, kFlashChunkSize);
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == kFlashBlank; });
}

std::vector<std::uint32_t> AreaChunks(const FirmwareImage& image, int area) {
  std::vector<std::uint32_t> chunks;
  if (area < 0 || area >= kFlashAreaCount) return chunks;
  for (const AddressRange& range : kFlashAreas[static_cast<std::size_t>(area)].ranges)
    for (std::uint32_t a = range.first; a <= range.last; a += kFlashChunkSize)
      if (!ChunkIsBlank(image, a)) chunks.push_back(a);
  return chunks;
}

int ProgressTotal(const FirmwareImage& image) {
  static constexpr int kSteps[kFlashAreaCount] = {2, 2, 1};  // erase and verify steps
  int total = 0;
  for (int area = 0; area < kFlashAreaCount; ++area)
    if (image.HasArea(area)) total += static_cast<int>(AreaChunks(image, area).size()) + kSteps[area];
  return total;
}

std::uint16_t RangeChecksum(const FirmwareImage& image, AddressRange range) {
  // A reversed range sums to 0.
  if (range.last < range.first) return 0;
  const auto bytes = image.Bytes(range.first, range.last - range.first + 1);
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  // Wraps at 16 bits: 257 bytes of 0xFF add up to 0xFEFF.
  return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

std::vector<AddressRange> VerificationRanges(std::uint8_t areaFlags) {
  std::vector<AddressRange> ranges;
  // Area 2 is not verified, so it never adds a range.
  for (int area : {1, 0}) {
    const FlashArea& a = kFlashAreas[static_cast<std::size_t>(area)];
    if ((areaFlags & AreaBit(area)) && a.verified) ranges.insert(ranges.end(), a.ranges.begin(), a.ranges.end());
  }
  return ranges;
}

}  // namespace zrp
