// Small Intel HEX files made on the spot, for the firmware and voice data
// tests of the command layer and the desktop program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/firmware.h"

namespace zrp::test {

namespace fs = std::filesystem;

// Address -> bytes, for building HEX files.
using FlashPieces = std::map<std::uint32_t, std::vector<std::uint8_t>>;

// Intel HEX text with 16-byte data records and extended segment address
// records, ending with the end line.
inline std::string HexText(const FlashPieces& pieces) {
  std::string out;
  auto record = [&](std::uint8_t type, std::uint16_t offset, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
                                    static_cast<std::uint8_t>(offset), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    bytes.push_back(static_cast<std::uint8_t>(-sum));
    out += ':';
    char hex[3];
    for (std::uint8_t b : bytes) {
      std::snprintf(hex, sizeof hex, "%02X", b);
      out += hex;
    }
    out += "\r\n";
  };
  std::uint32_t segment = 0xFFFFFFFF;
  for (const auto& [start, data] : pieces) {
    std::size_t i = 0;
    while (i < data.size()) {
      const std::uint32_t address = start + static_cast<std::uint32_t>(i);
      const std::uint32_t base = address & 0xF0000;
      if (base != segment) {
        segment = base;
        record(0x02, 0, {static_cast<std::uint8_t>(base >> 12), 0x00});
      }
      const std::size_t n = std::min<std::size_t>({16, data.size() - i, 0x10000 - (address & 0xFFFF)});
      record(0x00, static_cast<std::uint16_t>(address & 0xFFFF),
             std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(i),
                                       data.begin() + static_cast<std::ptrdiff_t>(i + n)));
      i += n;
    }
  }
  out += ":00000001FF\r\n";
  return out;
}

inline void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `count` bytes of a repeatable pattern that is never a whole run of 0xFF.
inline std::vector<std::uint8_t> Pattern(std::size_t count, unsigned seed) {
  std::vector<std::uint8_t> bytes(count);
  unsigned x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

// A voice data file's pieces: file kind 4, the code at 0x80000, then data.
inline FlashPieces VoicePieces(std::uint8_t code, std::size_t dataBytes = 600, unsigned seed = 1) {
  std::vector<std::uint8_t> area1 = Pattern(dataBytes, seed);
  area1.insert(area1.begin(), code);
  return {{kFileKindAddress, {4}}, {kVersionAddress, area1}};
}

}  // namespace zrp::test
