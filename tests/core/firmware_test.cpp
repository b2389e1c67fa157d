/*
 * Tests the Intel HEX loader that fills a 1 MB firmware image. It checks how the file kind byte
 * selects flash areas, how a failed load clears that selection, and how errors report a reason and
 * a line. It also covers the non-blank chunks of each area, the 16-bit range checksums and a file
 * written by objcopy. Records are built by hand with computed checksums; the objcopy test shells
 * out and is skipped when the tool is absent.
 */
#include "core/firmware.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace zrp {
namespace {

namespace fs = std::filesystem;

// One record line with its checksum computed.
std::string Record(int type, unsigned offset, const std::vector<std::uint8_t>& data) {
  // Fields follow the Intel HEX layout: byte count, 16-bit offset high byte first, record type,
  // then the data.
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
                                  static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(type)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  // The checksum byte is the low byte of the negated sum, so all bytes of the record, checksum
  // included, add up to 0 mod 256. For the end record, 00 00 00 01 sums to 1 and the checksum is
  // 0xFF, giving exactly kEnd.
  bytes.push_back(static_cast<std::uint8_t>(-sum));
  std::string line = ":";
  // Room for two hex digits and the terminating null.
  char buf[3];
  for (auto b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    line += buf;
  }
  return line + "\n";
}

// Data at an address below 1 MB, with the segment record it needs.
std::string DataAt(std::uint32_t address, const std::vector<std::uint8_t>& data) {
  // Only address bits 16-19 go into the type 02 segment record. Example: 0x12345 gives segment
  // 0x1000, whose base 0x10000 plus offset 0x2345 restores the address. Each call therefore emits
  // two lines.
  const unsigned segment = (address & 0xF0000) >> 4;
  return Record(2, 0, {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)}) +
         Record(0, address & 0xFFFF, data);
}

// The same line Record(1, 0, {}) would build.
const std::string kEnd = ":00000001FF\n";

// A file of the given kind; with area 1 it also needs a known version byte.
std::string KindFile(std::uint8_t kind, std::uint8_t version = 0, const std::string& more = {}) {
  // Two DataAt calls, so a KindFile without `more` is always 4 lines; the line numbers expected
  // below rely on that.
  return DataAt(kFileKindAddress, {kind}) + DataAt(kVersionAddress, {version}) + more;
}

HexLoadResult Load(const std::string& text) {
  // Shared across calls, so each case relies on the loader starting from an erased image, which
  // the first test checks.
  static FirmwareImage image;  // 1 MB: one for all the small cases
  return LoadHexText(text, image);
}

TEST(FirmwareHex, LoadsRecordsAndSelectsAreas) {
  FirmwareImage image;
  image.SetFlagByte(0xA8);  // bits 3-7 carry no meaning and must survive
  // The second data record has no segment record of its own, so it lands at segment base 0x10000
  // plus 0x10, read back as 0x10010.
  const std::string text = KindFile(1, 5, DataAt(0x12345, {0x11, 0x22, 0x33})) +
                           Record(0, 0x0010, {0x44}) +  // still in segment 0x1000
                           kEnd;
  const HexLoadResult r = LoadHexText(text, image);
  ASSERT_TRUE(r) << r.Reason();
  EXPECT_EQ(image.FlagByte(), 0xA8 | AreaBit(1));
  EXPECT_TRUE(image.HasArea(1));
  EXPECT_FALSE(image.HasArea(0));
  EXPECT_EQ(image.At(0x12345), 0x11);
  EXPECT_EQ(image.At(0x12347), 0x33);
  EXPECT_EQ(image.At(0x10010), 0x44);
  // The byte just past the three written stays at the erased value.
  EXPECT_EQ(image.At(0x12348), 0xFF);
  EXPECT_EQ(image.VersionByte(), 5);
  EXPECT_EQ(image.VersionTextId(), 10506107);
  EXPECT_EQ(image.VersionText(), "Dutch");

  // A second load starts from an erased image.
  ASSERT_TRUE(LoadHexText(KindFile(3) + kEnd, image));
  EXPECT_EQ(image.At(0x12345), 0xFF);
  EXPECT_EQ(image.FlagByte(), 0xA8 | AreaBit(0));
}

TEST(FirmwareHex, FileKindSelectsAreas) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t areas;
  };
  for (const Case c : {Case{1, 0b010}, Case{2, 0b101}, Case{3, 0b001}, Case{4, 0b010}, Case{0, 0}, Case{5, 0},
                       Case{0xFF, 0}}) {
    SCOPED_TRACE(int(c.kind));
    FirmwareImage image;
    // Version byte 0x99 has no text: only files that select area 1 need one.
    const HexLoadResult r = LoadHexText(KindFile(c.kind, 0x99) + kEnd, image);
    const bool needsVersion = c.areas & AreaBit(1);
    EXPECT_EQ(r.Ok(), c.areas != 0 && !needsVersion) << r.Reason();
    // A failed load leaves no area flags set.
    EXPECT_EQ(image.AreaFlags(), r.Ok() ? c.areas : 0);
    if (c.areas == 0) {
      EXPECT_EQ(r.error, HexError::NoArea);
      EXPECT_EQ(r.value, c.kind);
    } else if (needsVersion) {
      EXPECT_EQ(r.error, HexError::UnknownVersion);
      EXPECT_EQ(r.value, 0x99);
    }
  }
}

TEST(FirmwareHex, EmptyLinesEndTheFileOnlyAtItsEnd) {
  const std::string kind2 = KindFile(2);  // 4 lines
  // CR LF line endings, and an end line without a line ending.
  std::string crlf = kind2 + ":00000001FF";
  // Inserts a CR before each LF. After the insert the LF sits at p+1, so p += 2 resumes past it.
  // The final end line has no LF and stays untouched.
  for (std::size_t p = 0; (p = crlf.find('\n', p)) != std::string::npos; p += 2) crlf.insert(p, "\r");
  struct Case {
    const char* name;
    std::string text;
    HexError error;
    int line;
    int emptyLine;
  };
  const std::vector<Case> cases = {
      {"empty lines only after the records", kind2 + "\n\n\r\n", HexError::None, 0, 0},
      {"empty line without end line", kind2 + "\n", HexError::None, 0, 0},
      {"anything after the end line", kind2 + kEnd + "garbage\n", HexError::None, 0, 0},
      {"CR LF lines", crlf, HexError::None, 0, 0},
      // The file cut in two: the records after the gap must not be dropped.
      {"records after an empty line", kind2 + "\n" + DataAt(0x10000, {1}) + kEnd, HexError::RecordAfterEmptyLine, 6, 5},
      {"end line after an empty line", kind2 + "\r\n\r\n" + kEnd, HexError::RecordAfterEmptyLine, 7, 5},
      {"garbage after an empty line", kind2 + "\n" + "garbage\n", HexError::RecordAfterEmptyLine, 6, 5},
      {"empty first line", "\n" + kind2 + kEnd, HexError::EmptyFirstLine, 1, 0},
      {"nothing but an empty line", "\r\n", HexError::EmptyFirstLine, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HexLoadResult r = Load(c.text);
    EXPECT_EQ(r.error, c.error) << r.Reason();
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.emptyLine, c.emptyLine);
  }
  EXPECT_EQ(Load(kind2 + "\n" + DataAt(0x10000, {1}) + kEnd).Reason(),
            "line 6: record after the empty line 5; an empty line may only end the file");
  EXPECT_EQ(Load("\n" + kind2).Reason(), "line 1: empty; the file does not start with a record");
}

// A firmware file with an empty line after its first record used to read as
// that one record, and pass as writable when the record held the kind byte.
TEST(FirmwareHex, FileCutByAnEmptyLineIsRefusedWhole) {
  std::string text = DataAt(kFileKindAddress, {3});
  // 64 chunks at 0xA0000 onward, each holding three bytes; kind 3 selects area 0, which covers
  // them.
  for (std::uint32_t chunk = 0; chunk < 64; ++chunk) text += DataAt(0xA0000 + chunk * kFlashChunkSize, {1, 2, 3});
  FirmwareImage image;
  ASSERT_TRUE(LoadHexText(text + kEnd, image));
  EXPECT_EQ(AreaChunks(image, 0).size(), 64u);

  text.insert(text.find('\n', text.find('\n') + 1) + 1, "\n");  // after the kind byte's record
  const HexLoadResult r = LoadHexText(text + kEnd, image);
  EXPECT_EQ(r.error, HexError::RecordAfterEmptyLine);
  EXPECT_EQ(r.line, 4);
  // The earlier successful load had selected area 0, so this shows the failure clears it.
  EXPECT_EQ(image.AreaFlags(), 0) << "nothing of the file may be written";
}

TEST(FirmwareHex, FailuresNameReasonAndLine) {
  const std::string kind2 = KindFile(2);  // 4 lines
  struct Case {
    const char* name;
    std::string text;
    HexError error;
    int line;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"type 0A with valid checksum", kind2 + Record(0x0A, 0, {1, 2}) + kEnd, HexError::UnsupportedType, 5,
       "line 5: record type 0A is not supported"},
      {"type 04", kind2 + Record(4, 0, {0, 1}) + kEnd, HexError::UnsupportedType, 5,
       "line 5: record type 04 is not supported"},
      {"type 03", kind2 + Record(3, 0, {0, 0, 0, 0}) + kEnd, HexError::UnsupportedType, 5, ""},
      {"data passes 0xFFFFF", kind2 + DataAt(0xFFFFE, {1, 2, 3}) + kEnd, HexError::AddressTooHigh, 6,
       "line 6: address above 0xFFFFF"},
      {"offset passes 0xFFFFF", kind2 + Record(2, 0, {0xF0, 0x01}) + Record(0, 0xFFF0, {1}) + kEnd,
       HexError::AddressTooHigh, 6, ""},
      {"7 characters", kind2 + ":000000\n" + kEnd, HexError::TooShort, 5, ""},
      {"lower-case end line", kind2 + ":00000001ff\n", HexError::EndRecordMisspelt, 5, ""},
      {"end record with data", kind2 + Record(1, 0, {0}) + kEnd, HexError::EndRecordMisspelt, 5, ""},
      {"no end line", kind2, HexError::NoEndRecord, 0, "no end-of-file record"},
      {"empty file", "", HexError::NoEndRecord, 0, ""},
      {"no colon", kind2 + "00000001FF\n", HexError::NoColon, 5, ""},
      {"leading blank", kind2 + " :00000001FF\n", HexError::NoColon, 5, ""},
      {"even length", kind2 + ":00000001FF0\n", HexError::EvenLength, 5, ""},
      {"not a hex digit", ":01E04000G2DD\n" + kEnd, HexError::BadDigit, 1, ""},
      {"checksum", ":01E0400002DC\n" + kEnd, HexError::Checksum, 1, "line 1: checksum mismatch"},
      // The count says 2 bytes, the line carries 1 (the sum still fits).
      {"data shorter than count", ":02E0400002DC\n" + kEnd, HexError::CountMismatch, 1, ""},
      {"data longer than count", ":01E040000200DD\n" + kEnd, HexError::CountMismatch, 1, ""},
      // 9 characters: type and checksum would overlap.
      {"no room for checksum", ":00000000\n" + kEnd, HexError::CountMismatch, 1, ""},
      {"unknown file kind", KindFile(7) + kEnd, HexError::NoArea, 0, "no area selected (file kind byte 0x07)"},
      {"area 1 without version text", KindFile(1, 8) + kEnd, HexError::UnknownVersion, 0,
       "firmware version byte 0x08 unknown"},
      {"segment with 1 byte", Record(2, 0, {0x10}) + kEnd, HexError::BadSegmentRecord, 1, ""},
  };
  // One image is reused across cases. Setting all three flags first proves each failed load clears
  // them.
  FirmwareImage image;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.SetAreaFlags(0b111);
    const HexLoadResult r = LoadHexText(c.text, image);
    EXPECT_EQ(r.error, c.error) << r.Reason();
    EXPECT_EQ(r.line, c.line);
    if (!c.reason.empty()) {
      EXPECT_EQ(r.Reason(), c.reason);
    }
    EXPECT_EQ(image.AreaFlags(), 0) << "a failed load must leave no area selected";
  }
}

TEST(FirmwareHex, FileReaderMatchesTextReader) {
  // The process id keeps concurrent runs from sharing a directory.
  const fs::path dir = fs::temp_directory_path() / ("zrp_fw_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  FirmwareImage image;
  {
    // Binary mode so the LF endings reach the file unchanged.
    std::ofstream(dir / "good.hex", std::ios::binary) << KindFile(4, 254, DataAt(0x80010, {7})) << kEnd;
    const HexLoadResult r = LoadHexFile(dir / "good.hex", image);
    ASSERT_TRUE(r) << r.Reason();
    EXPECT_EQ(image.At(0x80010), 7);
    EXPECT_EQ(image.VersionTextId(), 10506106);
  }
  {
    std::ofstream(dir / "bad.hex", std::ios::binary) << KindFile(2) << ":0100000100FE\r\n";
    const HexLoadResult r = LoadHexFile(dir / "bad.hex", image);
    EXPECT_EQ(r.error, HexError::EndRecordMisspelt);
    EXPECT_EQ(r.line, 5);
  }
  EXPECT_EQ(LoadHexFile(dir / "missing.hex", image).error, HexError::CannotOpen);
  // A directory path fails the same way as a missing file.
  EXPECT_EQ(LoadHexFile(dir, image).error, HexError::CannotOpen);
  fs::remove_all(dir);
}

TEST(FirmwareChunks, NonBlankChunksInAddressOrder) {
  FirmwareImage image;
  // Kind 2: areas 0 and 2, no version text needed.
  const std::string text = KindFile(2, 0xEE,
                                    DataAt(0xEFFFF, {0x00}) +           // last byte of area 0
                                        DataAt(0x10080 + 127, {0xFE}) +  // one byte in a chunk
                                        DataAt(0x10000, std::vector<std::uint8_t>(128, 0xFF)) +  // blank as given
                                        DataAt(0xF0000, {0x01}) + DataAt(0x14000, {0x02}));      // 0x14000: no area
  const HexLoadResult r = LoadHexText(text + kEnd, image);
  ASSERT_TRUE(r) << r.Reason();
  EXPECT_EQ(image.AreaFlags(), AreaBit(0) | AreaBit(2));

  EXPECT_EQ(AreaChunks(image, 0), (std::vector<std::uint32_t>{0x10080, 0xEFF80}));
  // Area 1 still reports its version-byte chunk, although kind 2 does not select it.
  EXPECT_EQ(AreaChunks(image, 1), (std::vector<std::uint32_t>{0x80000}));  // the version byte 0xEE
  EXPECT_EQ(AreaChunks(image, 2), (std::vector<std::uint32_t>{0xF0000}));
  EXPECT_TRUE(ChunkIsBlank(image, 0x10000));
  // Areas 0 and 2 are selected: 2 + 2 and 1 + 1; area 1 is not counted.
  EXPECT_EQ(ProgressTotal(image), 6);

  const auto chunk = image.Bytes(0x10080, kFlashChunkSize);
  ASSERT_EQ(chunk.size(), kFlashChunkSize);
  EXPECT_EQ(chunk[127], 0xFE);
  EXPECT_EQ(chunk[0], 0xFF);
  // Reads are clipped at the end of flash: 0xFFFF0 + 16 = 0x100000.
  EXPECT_EQ(image.Bytes(0xFFFF0, kFlashChunkSize).size(), 16u);  // never past the flash
}

TEST(FirmwareChecksum, RangesAndSums) {
  FirmwareImage image;
  // An erased range: 0x20000 bytes of 0xFF sum to 0x1FE0000, low 16 bits 0.
  EXPECT_EQ(RangeChecksum(image, {0x80000, 0x9FFFF}), 0x0000);
  // 0x4000 × 0xFF = 0x3FC000, of which the low 16 bits are 0xC000.
  EXPECT_EQ(RangeChecksum(image, {0x10000, 0x13FFF}), static_cast<std::uint16_t>(0x4000 * 0xFF));
  image.Set(0x80000, 0x00);
  image.Set(0x9FFFF, 0x01);
  image.Set(0xA0000, 0x00);  // outside the range
  // Turning two 0xFF bytes into 0x00 and 0x01 lowers the sum by 0xFF and 0xFE from the erased
  // total of 0. The byte at 0xA0000 is outside the range and has no effect.
  EXPECT_EQ(RangeChecksum(image, {0x80000, 0x9FFFF}), static_cast<std::uint16_t>(-0xFF - 0xFE));

  // All three areas yield three ranges: area 1's range first, then area 0's two ranges. Area 2 on
  // its own yields none.
  const auto ranges = VerificationRanges(0b111);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0].first, 0x80000u);
  EXPECT_EQ(ranges[1].first, 0x10000u);
  EXPECT_EQ(ranges[2].last, 0xEFFFFu);
  EXPECT_TRUE(VerificationRanges(AreaBit(2)).empty());
}

// ---- A file made by objcopy -------------------------------------------------

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(FirmwareHex, LoadsObjcopyOutput) {
  // std::system returns nonzero when the shell cannot run objcopy.
  if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy not installed";
  const fs::path dir = fs::temp_directory_path() / ("zrp_objcopy_" + std::to_string(::getpid()));
  fs::create_directories(dir);

  // Sections: the kind byte, area 1 from its first byte (the version) across
  // 0xA0000 into area 0, and the end of area 0's first range.
  std::mt19937 rng(417);
  std::map<std::uint32_t, std::vector<std::uint8_t>> sections;
  sections[kFileKindAddress] = {1};
  std::vector<std::uint8_t> area1(0x300);
  for (auto& b : area1) b = static_cast<std::uint8_t>(rng());
  area1[0] = 7;  // version byte: Polish
  sections[0x80000] = area1;
  std::vector<std::uint8_t> cross(0x40);
  for (auto& b : cross) b = static_cast<std::uint8_t>(rng());
  // 0x9FFE0 + 0x40 reaches 0xA0020, straddling the boundary between area 1 and area 0. The edge
  // section, 0x13FF0 + 0x30, runs past 0x13FFF into no area.
  sections[0x9FFE0] = cross;
  std::vector<std::uint8_t> edge(0x30);
  for (auto& b : edge) b = static_cast<std::uint8_t>(rng());
  sections[0x13FF0] = edge;

  // The map iterates by ascending address, so the lowest section becomes the input file's .data
  // and is moved. The rest are added as sections flagged alloc,load,contents so objcopy emits
  // their bytes at the given addresses.
  std::string cmd = "objcopy -I binary -O ihex";
  int n = 0;
  fs::path first;
  for (const auto& [address, bytes] : sections) {
    const fs::path bin = dir / ("s" + std::to_string(n) + ".bin");
    std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    char at[16];
    std::snprintf(at, sizeof at, "0x%X", address);
    if (n == 0) {
      first = bin;
      cmd += std::string(" --change-section-address .data=") + at;
    } else {
      const std::string s = ".s" + std::to_string(n);
      cmd += " --add-section " + s + "=" + Quote(bin) + " --set-section-flags " + s +
             "=alloc,load,contents --change-section-address " + s + "=" + at;
    }
    ++n;
  }
  const fs::path hex = dir / "firmware.hex";
  cmd += " " + Quote(first) + " " + Quote(hex);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // objcopy addresses below 1 MB with segment records: only types 00, 01, 02.
  std::ifstream in(hex);
  std::set<std::string> types;
  // Characters 7-8 hold the record type, after the colon, two count digits and four offset digits.
  for (std::string line; std::getline(in, line);)
    if (line.size() >= 9) types.insert(line.substr(7, 2));
  EXPECT_EQ(types, (std::set<std::string>{"00", "01", "02"}));

  FirmwareImage image;
  const HexLoadResult r = LoadHexFile(hex, image);
  ASSERT_TRUE(r) << r.Reason();
  // Kind 1 selects only area 1, although the file also carries bytes in area 0's ranges.
  EXPECT_EQ(image.AreaFlags(), AreaBit(1));
  EXPECT_EQ(image.VersionText(), "Polish");

  // The expected image, built from the sections alone.
  std::vector<std::uint8_t> expected(kFlashSize, 0xFF);
  for (const auto& [address, bytes] : sections)
    for (std::size_t i = 0; i < bytes.size(); ++i) expected[address + i] = bytes[i];
  for (const auto& [address, bytes] : sections)
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(image.At(address + i), bytes[i]) << address + i;
  // Every range is checked, including area 0's ranges, which kind 1 does not select. The sums stay
  // within each range, so edge bytes past 0x13FFF are excluded.
  for (const AddressRange range : {AddressRange{0x80000, 0x9FFFF}, AddressRange{0x10000, 0x13FFF},
                                   AddressRange{0xA0000, 0xEFFFF}}) {
    unsigned sum = 0;
    for (std::uint32_t a = range.first; a <= range.last; ++a) sum += expected[a];
    EXPECT_EQ(RangeChecksum(image, range), static_cast<std::uint16_t>(sum)) << std::hex << range.first;
  }
  // Area 1's chunks: 0x80000-0x802FF and the one holding 0x9FFE0.
  EXPECT_EQ(AreaChunks(image, 1), (std::vector<std::uint32_t>{0x80000, 0x80080, 0x80100, 0x80180, 0x80200,
                                                              0x80280, 0x9FF80}));
  EXPECT_EQ(ProgressTotal(image), 7 + 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zrp
