/*
 * Reads and writes the read and overwrite passwords kept in the optional features area of the
 * global image. Each password is a length byte plus six digit bytes, and a length of 0xFF means no
 * password. StoreDataPasswords validates both inputs before it writes anything. It then writes the
 * digits and updates the model block's state flags so they agree with what was stored.
 */
#include "editors/data_passwords.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/image.h"
#include "editors/optional_features_model.h"

namespace zrp {

namespace {

constexpr std::uint8_t kNoPassword = 0xFF;
// State flags of the model block: a clear bit means the password is set.
constexpr std::uint8_t kReadPasswordFlag = 0x01;
constexpr std::uint8_t kOverwritePasswordFlag = 0x02;

std::string Load(int lengthOffset, int digitsOffset) {
  const int length = Image()[features::At(lengthOffset)];
  // Any length above six, including the no-password value 0xFF, reads as no password.
  if (length > kDataPasswordDigits) return {};  // none, or not a password
  std::string digits;
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>(Image()[features::At(digitsOffset) + i]);
    // Blank or cleared places read as zeros.
    digits.push_back(c >= '0' && c <= '9' ? c : '0');
  }
  return digits;
}

void Store(int lengthOffset, int digitsOffset, std::string_view digits) {
  std::uint8_t* length = Image() + features::At(lengthOffset);
  std::uint8_t* bytes = Image() + features::At(digitsOffset);
  // An empty password is stored as 0xFF in the length byte and in all six digit bytes.
  if (digits.empty()) {
    *length = kNoPassword;
    std::fill_n(bytes, kDataPasswordDigits, kNoPassword);
    return;
  }
  *length = static_cast<std::uint8_t>(digits.size());
  // The unused digit places after a shorter password are cleared to zero before the digits are
  // copied in.
  std::fill_n(bytes, kDataPasswordDigits, 0);
  std::copy(digits.begin(), digits.end(), bytes);
}

bool Digits(std::string_view s) {
  // An empty string passes, so clearing a password is valid input.
  return s.size() <= kDataPasswordDigits && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SetStateFlag(std::uint8_t flag, bool passwordSet) {
  std::uint8_t& state = Image()[kModelBase + model_block::kState];
  // A cleared bit marks a set password. Example: state 0x03 with the read password set becomes
  // 0x02.
  state = passwordSet ? static_cast<std::uint8_t>(state & ~flag) : static_cast<std::uint8_t>(state | flag);
}

}  // namespace

DataPasswords LoadDataPasswords() {
  return {Load(features::kReadLength, features::kReadDigits),
          Load(features::kOverwriteLength, features::kOverwriteDigits)};
}

PasswordStore StoreDataPasswords(std::string_view read, std::string_view overwrite, std::string_view confirmation) {
  // Both checks run before any byte is written, so a refused call leaves the image unchanged. The
  // confirmation is compared even when the overwrite password is empty, and then it must be empty
  // too.
  if (!Digits(read) || !Digits(overwrite)) return PasswordStore::NotDigits;
  if (overwrite != confirmation) return PasswordStore::Mismatch;
  Store(features::kReadLength, features::kReadDigits, read);
  Store(features::kOverwriteLength, features::kOverwriteDigits, overwrite);
  SetStateFlag(kReadPasswordFlag, !read.empty());
  SetStateFlag(kOverwritePasswordFlag, !overwrite.empty());
  return PasswordStore::Stored;
}

}  // namespace zrp
