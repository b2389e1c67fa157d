// The data passwords of the optional features: the read password and the
// overwrite password, up to six digits each, that the radio asks for before
// its data is read or overwritten. The model block's state flags tell the
// transfer commands which of them the data set holds.
#pragma once

#include <string>
#include <string_view>

namespace zrp {

struct DataPasswords {
  std::string read;
  std::string overwrite;
};

inline constexpr int kDataPasswordDigits = 6;

// The passwords as stored; a missing or malformed one is empty.
DataPasswords LoadDataPasswords();

enum class PasswordStore {
  Stored,
  Mismatch,  // the overwrite password differs from its confirmation
  NotDigits, // a password holds something else than up to six digits
};

// The confirmation is asked only while an overwrite password is entered.
inline bool ConfirmationNeeded(std::string_view overwrite) { return !overwrite.empty(); }

// Stores both passwords when the overwrite password matches its
// confirmation; nothing is stored otherwise.
PasswordStore StoreDataPasswords(std::string_view read, std::string_view overwrite, std::string_view confirmation);

}  // namespace zrp
