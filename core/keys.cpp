/*
 * Searches and edits the three key records in place, reading each key's press function from byte 0
 * or byte 2 according to its hold function.
 */
#include "core/keys.h"

#include "core/image.h"

namespace zrp::keys {

namespace {

void ResetHold(std::uint8_t* r) {
  r[kHold] = kNone;
  PutU16(r + kHoldTime, kDefaultHoldTime);
}

}  // namespace

bool AnyKeyHas(const std::uint8_t* image, std::uint8_t code) {
  for (int k = 0; k < kRecordCount; ++k) {
    const std::uint8_t* r = Record(image, k);
    if (PressFunction(r) == code || r[kHold] == code) return true;
  }
  return false;
}

bool RemoveFunction(std::uint8_t* image, std::uint8_t code) {
  bool changed = false;
  for (int k = 0; k < kRecordCount; ++k) {
    std::uint8_t* r = Record(image, k);
    if (PressFunction(r) == code) {
      r[kPress] = kNone;
      r[kPressWithHold] = kNone;
      ResetHold(r);
      changed = true;
    } else if (r[kHold] == code) {
      ResetHold(r);
      // Once the hold is cleared, byte 0 is read as the press again, so a press kept in byte 2
      // must move back there.
      if (r[kPressWithHold] != kNone) {
        r[kPress] = r[kPressWithHold];
        r[kPressWithHold] = kNone;
      }
      changed = true;
    }
  }
  return changed;
}

}  // namespace zrp::keys
