// The three programmable keys in the key assignment block: the record
// layout and the operations other parts of the program need (which function
// a key has, taking a function off every key).
#pragma once

#include <cstdint>

namespace zrp::keys {

// Three key records of 5 bytes: press function (used with no hold function
// or hold 75/77), hold function, press function (used with any other hold
// function), hold time in ms. Byte 0x40F carries the two key option flags.
inline constexpr int kBase = 0x400;
inline constexpr int kRecordSize = 5;
inline constexpr int kRecordCount = 3;
inline constexpr int kPress = 0;
inline constexpr int kHold = 1;
inline constexpr int kPressWithHold = 2;
inline constexpr int kHoldTime = 3;
inline constexpr int kOptionFlags = 0x40F;
inline constexpr std::uint8_t kNone = 0xFF;
inline constexpr std::uint16_t kDefaultHoldTime = 1000;

// Hold functions that keep the press function in byte 0.
constexpr bool PressInByte0(std::uint8_t hold) { return hold == kNone || hold == 75 || hold == 77; }

inline std::uint8_t* Record(std::uint8_t* image, int k) { return image + kBase + kRecordSize * k; }
inline const std::uint8_t* Record(const std::uint8_t* image, int k) { return image + kBase + kRecordSize * k; }

inline std::uint8_t PressFunction(const std::uint8_t* record) {
  return PressInByte0(record[kHold]) ? record[kPress] : record[kPressWithHold];
}

// True when any key presses or holds the function.
bool AnyKeyHas(const std::uint8_t* image, std::uint8_t code);
// Takes a function off every key: a key pressing it loses its press and hold
// functions; a key holding it loses the hold function and keeps its press
// function (moved back to byte 0). True when any key changed.
bool RemoveFunction(std::uint8_t* image, std::uint8_t code);

}  // namespace zrp::keys
