// Writes a small seed corpus for each fuzz target with the program's own
// writers: fuzz_seeds <output folder> <language file>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/settings_document.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/tuningfile.h"
#include "editors/channel_store.h"
#include "editors/exchange_file.h"
#include "editors/fleet_list.h"
#include "editors/listing_document.h"

namespace fs = std::filesystem;

namespace {

template <typename Bytes>
void Write(const fs::path& path, const Bytes& bytes, std::size_t count) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(count));
}
void Write(const fs::path& path, const std::string& text) { Write(path, text, text.size()); }

std::string Record(int type, unsigned offset, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
                              static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(type)};
  b.insert(b.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (auto x : b) sum += x;
  b.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
  std::string line = ":";
  char hex[3];
  for (auto x : b) {
    std::snprintf(hex, sizeof hex, "%02X", x);
    line += hex;
  }
  return line + "\r\n";
}

std::string Segment(unsigned segment) {
  return Record(2, 0, {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_seeds <output folder> <language file>\n";
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* t : {"fuzz_hex", "fuzz_voice", "fuzz_language", "fuzz_datafile", "fuzz_tuningfile", "fuzz_import",
                        "fuzz_settings", "fuzz_backup_name"})
    fs::create_directories(out / t);

  // Backup names: with and without the radio, numbered, and a radio text
  // with separators a radio might send.
  Write(out / "fuzz_backup_name" / "radio.txt", std::string("XR-4160-K_41700123-A001_2026-12-13_09-30-05.dat"));
  Write(out / "fuzz_backup_name" / "numbered.txt", std::string("XR-4470-K_2026-12-13_09-30-05-12.dat"));
  Write(out / "fuzz_backup_name" / "serial.txt", std::string("41700123:A001 \xff\x1b/.."));

  // HEX: a kind 1 file (area 1 with version byte) and a kind 2 file (areas 0
  // and 2) with data across a segment boundary.
  const std::string end = ":00000001FF\r\n";
  Write(out / "fuzz_hex" / "area1.hex", Segment(0x0000) + Record(0, 0xE040, {1}) + Segment(0x8000) +
                                            Record(0, 0x0000, {3, 0x10, 0x20, 0x30}) + end);
  Write(out / "fuzz_hex" / "area02.hex", Segment(0x0000) + Record(0, 0xE040, {2}) + Segment(0x1000) +
                                             Record(0, 0xFFFE, {0xAA, 0xBB}) + Segment(0xF000) +
                                             Record(0, 0xFFFC, {1, 2, 3, 4}) + "\n");

  // Voice files: a voice file of code 3, and one whose kind byte comes after
  // the code.
  Write(out / "fuzz_voice" / "code3.hex", Segment(0x0000) + Record(0, 0xE040, {4}) + Segment(0x8000) +
                                              Record(0, 0x0000, {3, 0x10, 0x20}) + end);
  Write(out / "fuzz_voice" / "late_kind.hex", Segment(0x8000) + Record(0, 0x0000, {0}) + Segment(0x0000) +
                                                  Record(0, 0xE040, {4}) + "\r\n");

  // Language: the first records of the project's file (the target reads
  // inputs of about a kilobyte), and a small file with quoting, a record on
  // two lines and a repeated id.
  std::ifstream lng(argv[2], std::ios::binary);
  std::string head(1200, '\0');
  lng.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(lng.gcount()));
  const std::size_t cut = head.rfind("\r\n");
  if (cut == std::string::npos) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  Write(out / "fuzz_language" / "head.lng", head.substr(0, cut + 2));
  Write(out / "fuzz_language" / "records.lng",
        std::string("*Language,English,Deutsch\r\n*Font,Arial,Tahoma\r\n^#10000001,\"one\ttwo\",\"eins\"\r\n"
                    "^#10000002,\"two\nlines\",x\r\n^#10000001,\"repeated\"\r\n^#1000003,\"seven digits\"\r\n"));
  Write(out / "fuzz_language" / "header.lng",
        std::string("*Language,English,Deutsch\r\n*Font,Arial,Tahoma\r\n; note\r\n^#10000001,\"a, \"\"b\"\"\",\"c\"\r\n"));

  // Data files of a new data set for the first catalogue entry: plain,
  // scrambled and cut short.
  zrp::WriteDefaultModelIdentity(zrp::Image());
  zrp::NewDataSet();
  const auto plain = zrp::BuildDataFile(0);
  Write(out / "fuzz_datafile" / "plain.dat", plain, plain.size());
  const auto keyed = zrp::BuildDataFile(0x5A);
  Write(out / "fuzz_datafile" / "keyed.dat", keyed, keyed.size());
  Write(out / "fuzz_datafile" / "short.dat", plain, 200);

  // Tuning file.
  auto& tuning = zrp::TuningFile::Instance();
  for (std::size_t i = 0; i < tuning.TuningBuffer().size(); ++i) tuning.TuningBuffer()[i] = static_cast<std::uint8_t>(i);
  const auto tun = tuning.Build();
  Write(out / "fuzz_tuningfile" / "filled.tun", tun, tun.size());
  Write(out / "fuzz_tuningfile" / "header.tun", tun, zrp::kTuningHeaderSize);

  // Import files: an export of channels in three zones with a fleet/ID list,
  // and a hand-made one with CRLF lines, columns in another order, another
  // band and a skipped record type.
  zrp::ChannelStore& store = zrp::Channels();
  const char* frequencies[] = {"155.05", "136.0125", "173.9975"};
  for (int z = 0; z < 3; ++z)
    for (int ch : {0, 5, 15}) store.SetFrequency(z, ch, zrp::kFieldReceive, frequencies[z], false);
  store.SetFrequency(1, 5, zrp::kFieldTransmit, "", false);
  store.SetTone(0, 0, zrp::kFieldDecode, "D023N", false);
  store.SetTone(0, 0, zrp::kFieldEncode, "88.5", false);
  zrp::StoreFleet(zrp::FleetListEntry(0), "100");
  zrp::StoreId(zrp::FleetListEntry(0), "All");
  Write(out / "fuzz_import" / "export.itm", zrp::BuildExportText());
  Write(out / "fuzz_import" / "reordered.itm",
        std::string("TORVANE PGM\r\n[Radio Band]=UHF\r\n[Language]=Deutsch\r\n\r\n"
                    "$$,CNVDATA,CH,ZN,TXSIG,TXF,RXSIG,RXF\r\n$,,16,3,D754I,,Off,450.5\r\n"
                    "$$,LTRDATA,ZN,CH,RXF\r\n$,,1,1,150\r\n$$,FLTLIST,ID,FLEET,NUM\r\n$,,4999,A,8\r\n"));

  // Settings documents of that data set (the first byte picks the format:
  // "0" YAML, "1" JSON), a nested one written by hand, and an alias.
  // Small documents: the reader's cost grows with the input, and libFuzzer
  // grows its inputs to the largest seed.
  const auto sections = zrp::ListSections({"embedded-message", "scan"});
  Write(out / "fuzz_settings" / "listing.yaml",
        "0" + zrp::cli::WriteSettingsDocument(sections, zrp::cli::DocumentFormat::Yaml, "seed.dat"));
  Write(out / "fuzz_settings" / "listing.json",
        "1" + zrp::cli::WriteSettingsDocument(sections, zrp::cli::DocumentFormat::Json, "seed.dat"));
  Write(out / "fuzz_settings" / "nested.yaml",
        std::string("0optional-features:\n  tot: 60\n  vox-function: On\nchannels:\n  2:\n    4: {rx-frequency: "
                    "150.5, vox: on}\nbase: &b {tot: 30}\noptional-features2: *b\n"));
  Write(out / "fuzz_settings" / "nested.json",
        std::string("1{\"decode-configuration\": {\"3\": {\"remote\": \"Kill\"}}, \"unit-relay.target-fleet\": \"All\", "
                    "\"x\": [1]}"));
  return 0;
}
