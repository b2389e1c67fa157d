/*
 * Builds a new virtual transceiver's default contents, routes block-transfer addresses onto the
 * configuration memory and the tuning area, and moves everything to and from a state folder. The
 * constructor fills each area with erased or default bytes. ReadMapped and WriteMapped handle one
 * byte at a time, and WriteMapped records in `changed` the StateFile bits of the areas it touched,
 * so a later Save can be given just those bits. StateFolder::Load reads the five fixed-size binary
 * files, then the clock text and the password lines, and reports in `present` which files it
 * found. PasswordBytes and WriteKeySeed produce the wire form of a password and identity bytes
 * that give a chosen key seed.
 */
#include "sim/transceiver.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <span>
#include <sstream>
#include <vector>

#include "core/atomic_file.h"
#include "core/catalogue.h"

namespace zrp::sim {

namespace {

// Load and Save use these same names, so a folder written by Save reloads as it was.
constexpr char kMemoryName[] = "memory.bin";
constexpr char kIdentityName[] = "identity.bin";
constexpr char kTuningName[] = "tuning.bin";
constexpr char kUnitName[] = "unit.bin";
constexpr char kProductName[] = "product.bin";
constexpr char kClockName[] = "clock.txt";
constexpr char kPasswordName[] = "passwords.txt";

// Written by the constructor through WriteKeySeed, so KeySeed() of a brand-new Transceiver returns
// exactly this value.
constexpr std::uint8_t kDefaultKeySeed = 0x5A;

template <std::size_t N>
void Put(std::array<std::uint8_t, N>& a, int at, std::string_view text) {
  // Only the characters are copied, with no terminating zero, so the bytes after the text keep
  // their fill value; `at` plus the text length must stay within N.
  std::memcpy(a.data() + at, text.data(), text.size());
}

// Reads a binary file of exactly `size` bytes. Missing: false without error.
bool LoadExact(const std::filesystem::path& path, std::uint8_t* out, std::size_t size, bool& present,
               std::string& error) {
  // Reset first, so a missing file reports false and leaves `out` untouched, keeping whatever
  // defaults the transceiver already holds.
  present = false;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::vector<std::uint8_t> bytes;
  if (const std::error_code rc = ReadWholeFile(path, bytes)) {
    error = "cannot read " + path.string() + ": " + SystemErrorText(rc);
    return false;
  }
  // Checked before anything is copied, so a wrong-size file leaves `out` as it was; a 47-byte
  // identity.bin gives "holds 47 bytes, not 48".
  if (bytes.size() != size) {
    error = path.string() + " holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(size);
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), out);
  present = true;
  return true;
}

// Like LoadExact but for any length, taking the bytes as characters.
bool LoadText(const std::filesystem::path& path, std::string& out, bool& present, std::string& error) {
  present = false;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::vector<std::uint8_t> bytes;
  if (const std::error_code rc = ReadWholeFile(path, bytes)) {
    error = "cannot read " + path.string() + ": " + SystemErrorText(rc);
    return false;
  }
  out.assign(bytes.begin(), bytes.end());
  present = true;
  return true;
}

// An empty string passes as well, and PasswordBytes turns it into six 0xFF.
bool ValidDigits(const std::string& s) {
  return s.size() <= kPasswordSize && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::array<std::uint8_t, kPasswordSize> PasswordBytes(const std::string& digits) {
  std::array<std::uint8_t, kPasswordSize> bytes;
  if (digits.empty()) {
    bytes.fill(0xFF);
    return bytes;
  }
  // Zero padding after the digits: "12" becomes 0x31 0x32 0x00 0x00 0x00 0x00; digits past the
  // sixth are cut off by the min below.
  bytes.fill(0x00);
  std::copy_n(digits.begin(), std::min<std::size_t>(digits.size(), kPasswordSize), bytes.begin());
  return bytes;
}

void WriteKeySeed(std::uint8_t* identity, std::uint8_t seed) {
  std::uint8_t* p = identity + kKeySeedFirst;
  unsigned sum = 0;
  // The first eleven bytes are fixed, 0x10, 0x21, … 0xBA, adding up to 1111, whose low byte is
  // 0x57.
  for (int i = 0; i < kKeySeedCount - 1; ++i) {
    p[i] = static_cast<std::uint8_t>(0x10 + 0x11 * i);
    sum += p[i];
  }
  // The last byte takes up the difference modulo 256: for seed 0x5A it is 0x5A - 0x57 = 0x03, so
  // the twelve bytes add to a low byte of 0x5A.
  p[kKeySeedCount - 1] = static_cast<std::uint8_t>(seed - sum);
}

Transceiver::Transceiver() {
  memory.fill(kErased);

  // Catalogue entry 0 (XR-4160, market K), plain variant, no options, no
  // passwords; bytes 16-31 and 44-47 carry nothing.
  identity.fill(0xFF);
  WriteModelIdentity(identity.data(), 0, kModels[0].bandFirst);
  WriteKeySeed(identity.data(), kDefaultKeySeed);

  // Factory alignment values: mixed content, as a real one holds.
  for (int i = 0; i < kTuningSize; ++i) tuning[i] = static_cast<std::uint8_t>(0x40 + (i * 37) % 0x80);

  // Serial number label: two printable parts, bytes 0-7 and 12-15.
  unit.fill(0xFF);
  Put(unit, 0, "41700123");
  Put(unit, 12, "A001");

  // Firmware text, option byte (nothing lacking), three unused bytes.
  product.fill(0xFF);
  Put(product, 0, "V1.00.00");
  product[kProductOptions] = 0x00;
}

std::array<std::uint8_t, kPasswordSize> Transceiver::OverwritePasswordBytes() const {
  return PasswordBytes(overwritePassword);
}

std::uint8_t Transceiver::KeySeed() const {
  // The twelve bytes are summed as unsigned and only the low byte is kept, which undoes
  // WriteKeySeed.
  const auto seed = std::span(identity).subspan(kKeySeedFirst, kKeySeedCount);
  return static_cast<std::uint8_t>(std::accumulate(seed.begin(), seed.end(), 0u));
}

// Each byte is routed on its own, so one range may span memory, the tuning area and gaps. An
// unmapped byte reads as 0xFF and makes the result false, while the remaining bytes are still
// read.
bool Transceiver::ReadMapped(int address, std::uint8_t* out, int length) const {
  bool mapped = true;
  for (int i = 0; i < length; ++i) {
    const int a = address + i;
    if (a < kImageSize) out[i] = memory[a];
    else if (a >= kTuningAddress && a < kTuningAddress + kTuningSize) out[i] = tuning[a - kTuningAddress];
    else {
      out[i] = 0xFF;
      mapped = false;
    }
  }
  return mapped;
}

// Only the areas actually written get their `changed` bit. Unmapped bytes are dropped, and the
// rest of the range is still written.
bool Transceiver::WriteMapped(int address, const std::uint8_t* data, int length) {
  bool mapped = true;
  for (int i = 0; i < length; ++i) {
    const int a = address + i;
    if (a < kImageSize) {
      memory[a] = data[i];
      changed |= kMemoryFile;
    } else if (a >= kTuningAddress && a < kTuningAddress + kTuningSize) {
      tuning[a - kTuningAddress] = data[i];
      changed |= kTuningFile;
    } else {
      mapped = false;
    }
  }
  return mapped;
}

bool StateFolder::Load(Transceiver& t, unsigned& present, std::string& error) const {
  present = 0;
  bool here = false;
  struct Binary {
    const char* name;
    std::uint8_t* data;
    std::size_t size;
    unsigned bit;
  };
  // The table drives one loop over the five binary files. A failure stops the loop, and any files
  // loaded before it have already been copied into `t`.
  const Binary files[] = {
      {kMemoryName, t.memory.data(), t.memory.size(), kMemoryFile},
      {kIdentityName, t.identity.data(), t.identity.size(), kIdentityFile},
      {kTuningName, t.tuning.data(), t.tuning.size(), kTuningFile},
      {kUnitName, t.unit.data(), t.unit.size(), kUnitFile},
      {kProductName, t.product.data(), t.product.size(), kProductFile},
  };
  for (const Binary& f : files) {
    if (!LoadExact(dir_ / f.name, f.data, f.size, here, error)) return false;
    if (here) present |= f.bit;
  }

  std::string text;
  if (!LoadText(dir_ / kClockName, text, here, error)) return false;
  if (here) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Trailing line ends are stripped, so the value matches what Save wrote before it added its
    // newline.
    t.clock = text;
    present |= kClockFile;
  }

  if (!LoadText(dir_ / kPasswordName, text, here, error)) return false;
  if (here) {
    std::istringstream in(text);
    std::string line;
    // Lines without '=' are skipped, and unknown keys are ignored. A key that appears again
    // overwrites the earlier value, and a key that never appears leaves its field as it was.
    while (std::getline(in, line)) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const std::string value = line.substr(eq + 1);
      // The value is checked before the key is looked at, so even an unknown key must carry only
      // digits.
      if (!ValidDigits(value)) {
        error = (dir_ / kPasswordName).string() + ": '" + value + "' is not a password of up to 6 digits";
        return false;
      }
      if (key == "overwrite") t.overwritePassword = value;
      else if (key == "read") t.readPassword = value;
    }
    // The bit is set whenever the file exists, even if no line named a known key.
    present |= kPasswordFile;
  }
  return true;
}

bool StateFolder::Save(const Transceiver& t, unsigned which, std::string& error) const {
  std::error_code ec;
  // Creates parent folders too, and an existing folder is not an error.
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    error = "cannot create " + dir_.string() + ": " + SystemErrorText(ec);
    return false;
  }
  // Sets `error` and returns false on the first failed write; files earlier in the order below
  // have already been written by then.
  auto write = [&](const char* name, std::span<const std::uint8_t> bytes) {
    if (const std::error_code rc = WriteFileAtomically(dir_ / name, bytes)) {
      error = "cannot write " + (dir_ / name).string() + ": " + SystemErrorText(rc);
      return false;
    }
    return true;
  };
  // Views the string's bytes without copying them; `line` and `body` stay alive until their write
  // returns.
  auto text = [](const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  if ((which & kMemoryFile) && !write(kMemoryName, t.memory)) return false;
  if ((which & kIdentityFile) && !write(kIdentityName, t.identity)) return false;
  if ((which & kTuningFile) && !write(kTuningName, t.tuning)) return false;
  if ((which & kUnitFile) && !write(kUnitName, t.unit)) return false;
  if ((which & kProductFile) && !write(kProductName, t.product)) return false;
  if (which & kClockFile) {
    // An empty clock removes the file instead, ignoring any error from the removal, so the next
    // Load finds no file and keeps the clock empty.
    if (t.clock.empty()) {
      std::filesystem::remove(dir_ / kClockName, ec);
    } else {
      const std::string line = t.clock + "\n";
      if (!write(kClockName, text(line))) return false;
    }
  }
  if (which & kPasswordFile) {
    // Both keys are always written, even when empty, for example "overwrite=\nread=\n", which Load
    // accepts because an empty value passes ValidDigits.
    const std::string body = "overwrite=" + t.overwritePassword + "\nread=" + t.readPassword + "\n";
    if (!write(kPasswordName, text(body))) return false;
  }
  return true;
}

}  // namespace zrp::sim
