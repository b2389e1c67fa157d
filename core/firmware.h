// The firmware image written into the transceiver's flash memory, and the
// Intel HEX reader that fills it. The image covers the 1 MB flash address
// space; the file kind byte in it selects which of the three flash areas a
// write replaces.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zrp {

inline constexpr std::uint32_t kFlashSize = 0x100000;
inline constexpr std::uint32_t kFlashLastAddress = kFlashSize - 1;  // 0xFFFFF
inline constexpr std::uint32_t kFlashChunkSize = 128;
inline constexpr std::uint8_t kFlashBlank = 0xFF;
inline constexpr std::uint32_t kFileKindAddress = 0xE040;
inline constexpr std::uint32_t kVersionAddress = 0x80000;  // first byte of area 1
inline constexpr int kFlashAreaCount = 3;

// An inclusive address range.
struct AddressRange {
  std::uint32_t first;
  std::uint32_t last;
};

inline constexpr AddressRange kArea0Ranges[] = {{0x10000, 0x13FFF}, {0xA0000, 0xEFFFF}};
inline constexpr AddressRange kArea1Ranges[] = {{0x80000, 0x9FFFF}};
inline constexpr AddressRange kArea2Ranges[] = {{0xF0000, 0xFFFFF}};

struct FlashArea {
  int number;                           // also the bit in the area flags
  std::span<const AddressRange> ranges;  // in address order
  std::uint8_t chunkCommand;
  std::uint8_t eraseCommand;
  bool verified;  // read back by checksum after writing
};

inline constexpr std::array<FlashArea, kFlashAreaCount> kFlashAreas{{
    {0, kArea0Ranges, 0x5C, 0x28, true},
    {1, kArea1Ranges, 0x5B, 0x27, true},
    {2, kArea2Ranges, 0x5D, 0x29, false},
}};

// Area flag bits.
inline constexpr std::uint8_t kAreaFlagMask = 0x07;
constexpr std::uint8_t AreaBit(int area) { return static_cast<std::uint8_t>(1u << area); }

// The areas (flag bits) a file kind byte selects; 0 for an unknown kind.
std::uint8_t AreasOfFileKind(std::uint8_t kind);

// Text id of a firmware version code; 0 when the code has none.
struct VersionText {
  std::uint8_t code;
  int textId;
};
inline constexpr std::array<VersionText, 9> kVersionTexts{{
    {0, 10506101}, {1, 10506102}, {2, 10506103}, {3, 10506104}, {4, 10506105},
    {5, 10506107}, {6, 10506108}, {7, 10506109}, {254, 10506106},
}};
int VersionTextIdOf(std::uint8_t code);

// One buffer of 1 + 0x100000 bytes: byte 0 holds the area flags (bits 0-2;
// bits 3-7 are carried unchanged), byte 1 + a the content of address a.
class FirmwareImage {
 public:
  static constexpr std::size_t kBufferSize = 1 + kFlashSize;

  FirmwareImage();

  // Clears the area flags and erases every address to 0xFF.
  void Clear();

  std::uint8_t FlagByte() const { return bytes_[0]; }
  std::uint8_t AreaFlags() const { return bytes_[0] & kAreaFlagMask; }
  bool HasArea(int area) const;
  // Sets bits 0-2; bits 3-7 keep their value.
  void SetAreaFlags(std::uint8_t flags);
  void SetFlagByte(std::uint8_t value) { bytes_[0] = value; }

  // Content of an address; 0xFF above 0xFFFFF.
  std::uint8_t At(std::uint32_t address) const;
  // False (and nothing written) above 0xFFFFF.
  bool Set(std::uint32_t address, std::uint8_t value);
  // The bytes of an address range (which must lie within the flash).
  std::span<const std::uint8_t> Bytes(std::uint32_t address, std::size_t count) const;

  std::uint8_t FileKind() const { return At(kFileKindAddress); }
  std::uint8_t VersionByte() const { return At(kVersionAddress); }
  int VersionTextId() const { return VersionTextIdOf(VersionByte()); }
  // The language text of the version byte; empty when it has none.
  std::string VersionText() const;

  // The whole buffer, flag byte first.
  std::span<const std::uint8_t> Buffer() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// ---- Intel HEX reader ------------------------------------------------------

enum class HexError {
  None,
  CannotOpen,         // the file cannot be read
  NoColon,            // a line does not start with ':'
  EvenLength,         // colon plus pairs of digits gives an odd length
  TooShort,           // fewer than 8 characters
  BadDigit,           // a character that is not a hex digit
  CountMismatch,      // the byte count does not match the line length
  Checksum,           // the record's sum is not 0 modulo 256
  BadSegmentRecord,   // a type 02 record without exactly 2 data bytes
  EndRecordMisspelt,  // a type 01 record other than the exact end line
  UnsupportedType,    // any record type other than 00, 01 and 02
  AddressTooHigh,     // a data byte above 0xFFFFF
  NoEndRecord,        // the file ends without the end line or an empty line
  EmptyFirstLine,     // the file starts with an empty line
  RecordAfterEmptyLine,  // an empty line that is not followed by empty lines only
  NoArea,             // the file kind byte selects no area
  UnknownVersion,     // area 1 selected and the version byte has no text
};

struct HexLoadResult {
  HexError error = HexError::None;
  int line = 0;              // 1-based line of a line error; 0 otherwise
  int emptyLine = 0;         // with RecordAfterEmptyLine: the empty line before `line`
  int recordType = -1;       // with UnsupportedType
  std::uint8_t value = 0;    // the file kind or version byte of NoArea, UnknownVersion
  std::error_code system;    // with CannotOpen

  bool Ok() const { return error == HexError::None; }
  explicit operator bool() const { return Ok(); }
  // A one-line reason, e.g. "line 12: checksum mismatch".
  std::string Reason() const;
};
// The reason as the user reads it, from the language file.
std::string HexReasonText(const HexLoadResult& r);

// The records of an Intel HEX file, one line at a time, with every rule of
// the reader (colon, pairs of digits, byte count, checksum, record types 00,
// 01 as the exact end line, and 02); every data byte goes to the sink with
// its address. A sink returning false stops the reading.
//
// The end line ends the file. An empty line ends it too, but only when
// nothing but empty lines follow: a record after an empty line fails the
// file (a file cut in two by an empty line must not pass for its first
// half), and so does an empty first line. So an empty line answers
// Continue, and the caller calls EndOfInput() when the lines run out.
class HexRecordReader {
 public:
  enum class Outcome { Continue, End, Fail, Stopped };
  using Sink = std::function<bool(std::uint32_t address, std::uint8_t value)>;

  explicit HexRecordReader(Sink sink) : sink_(std::move(sink)) {}
  // `line` without its line feed (a trailing carriage return is dropped).
  Outcome Line(std::string_view line);
  // After the last line, when every Line() answered Continue: End when the
  // records were followed by empty lines only, Fail (NoEndRecord) otherwise.
  Outcome EndOfInput();
  // The error and line of a failure.
  HexLoadResult& Result() { return result_; }

 private:
  Outcome Fail(HexError error);

  Sink sink_;
  HexLoadResult result_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t segmentBase_ = 0;
  int lineNumber_ = 0;
  int emptyLine_ = 0;  // the first empty line; 0 while there was none
};

// The code-only reading of a voice data file: the records in file order
// with every rule of the reader, keeping no data; the reading stops at the
// data byte at the version address, which is the file's voice language code.
class VoiceCodeScanner {
 public:
  static constexpr std::uint8_t kVoiceFileKind = 4;

  VoiceCodeScanner();
  // True while more lines are wanted.
  bool Line(std::string_view line);
  // The code, when it came after a file kind byte of 4 and has a text;
  // nullopt otherwise (also for a file that failed or ended before it).
  std::optional<std::uint8_t> Code() const;

 private:
  HexRecordReader records_;
  HexRecordReader::Outcome outcome_ = HexRecordReader::Outcome::Continue;
  bool kindSeen_ = false;
  std::uint8_t code_ = 0;
};
// The same over a whole text.
std::optional<std::uint8_t> ScanVoiceCodeText(std::string_view contents);

// Reads HEX text into the image. The image is cleared first; its area flags
// are set only when the whole file is accepted, so a failed load leaves no
// area selected.
HexLoadResult LoadHexText(std::string_view contents, FirmwareImage& image);
// The same for a file.
HexLoadResult LoadHexFile(const std::filesystem::path& path, FirmwareImage& image);

// ---- Chunks, progress and checksums ---------------------------------------

// Addresses of the non-blank 128-byte chunks of an area, in address order.
std::vector<std::uint32_t> AreaChunks(const FirmwareImage& image, int area);
// True when all 128 bytes of the chunk at `address` are 0xFF.
bool ChunkIsBlank(const FirmwareImage& image, std::uint32_t address);
// The progress total of a write of the selected areas: the non-blank chunks,
// 2 steps for area 0, 2 for area 1 and 1 for area 2.
int ProgressTotal(const FirmwareImage& image);
// Low 16 bits of the sum of the image bytes from range.first to range.last.
std::uint16_t RangeChecksum(const FirmwareImage& image, AddressRange range);
// The ranges read back by checksum for the selected areas, in the order of a
// write: area 1, then area 0.
std::vector<AddressRange> VerificationRanges(std::uint8_t areaFlags);

}  // namespace zrp
