// What the virtual transceiver holds: its configuration memory, identity,
// tuning area, unit record, product information, the last clock setting
// and its passwords, with the optional state folder that keeps them from
// one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/image.h"

namespace zrp::sim {

inline constexpr int kIdentitySize = 48;
inline constexpr int kTuningSize = 80;
inline constexpr int kUnitSize = 32;
inline constexpr int kProductSize = 12;
inline constexpr int kPasswordSize = 6;

inline constexpr int kTuningAddress = 0x1F00;

// Identity layout.
inline constexpr int kIdentityState = 14;     // bit 0 clear: read password, bit 1 clear: overwrite password
inline constexpr int kKeySeedFirst = 32;      // bytes 32-43 seed the scramble key
inline constexpr int kKeySeedCount = 12;
// Product information: byte 8 bit 4/5 set when the transceiver lacks option A/B.
inline constexpr int kProductOptions = 8;

// Files of the state folder, by bit.
enum StateFile : unsigned {
  kMemoryFile = 1u << 0,
  kIdentityFile = 1u << 1,
  kTuningFile = 1u << 2,
  kUnitFile = 1u << 3,
  kProductFile = 1u << 4,
  kClockFile = 1u << 5,
  kPasswordFile = 1u << 6,
  kAllFiles = (1u << 7) - 1,
};

struct Transceiver {
  ImageBytes memory;
  std::array<std::uint8_t, kIdentitySize> identity;
  std::array<std::uint8_t, kTuningSize> tuning;
  std::array<std::uint8_t, kUnitSize> unit;
  std::array<std::uint8_t, kProductSize> product;
  std::string clock;               // last clock set, "YYYY-MM-DDTHH:MM:SS"; empty when never set
  std::string overwritePassword;   // digits
  std::string readPassword;        // digits (the protocol never asks for them)
  unsigned changed = 0;            // StateFile bits not yet saved

  Transceiver();  // a brand-new transceiver: erased memory, default identity

  bool HoldsOverwritePassword() const { return (identity[kIdentityState] & 0x02) == 0; }
  bool HoldsReadPassword() const { return (identity[kIdentityState] & 0x01) == 0; }
  // The six bytes the PC must send for the overwrite password.
  std::array<std::uint8_t, kPasswordSize> OverwritePasswordBytes() const;
  std::uint8_t KeySeed() const;  // low byte of the sum of identity bytes 32-43

  // The address space of block transfers: configuration memory from 0,
  // the tuning area at 0x1F00, 0xFF where nothing is. Both return false when
  // part of the range lies where nothing is (such bytes are dropped on write).
  bool ReadMapped(int address, std::uint8_t* out, int length) const;
  bool WriteMapped(int address, const std::uint8_t* data, int length);
};

// The six password bytes on the wire for a string of digits: the ASCII
// digits padded with 0x00; an empty password is six 0xFF.
std::array<std::uint8_t, kPasswordSize> PasswordBytes(const std::string& digits);

// Bytes 32-43 of an identity chosen so that their sum's low byte is `seed`.
void WriteKeySeed(std::uint8_t* identity, std::uint8_t seed);

// The state folder. Missing files keep what the transceiver already holds;
// files of the wrong size are an error (never overwritten unseen).
class StateFolder {
 public:
  explicit StateFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // Returns the files that were present.
  bool Load(Transceiver& t, unsigned& present, std::string& error) const;
  // Writes the files named in `which`, each atomically.
  bool Save(const Transceiver& t, unsigned which, std::string& error) const;
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace zrp::sim
