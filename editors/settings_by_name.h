// Settings read and changed by machine name, through the same model
// operations the editor windows use (parsing, clamping, steps, value lists,
// enable rules and their effects on other editors). The command line's get
// and set rest on this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/settings_listing.h"

namespace zrp {

// Every shown setting and cell of the current data set, in the listing's
// order ("model.*", "channels.<zone>.<channel>.<field>", then each editor's).
std::vector<NamedValue> AllNamedValues();

struct SetOutcome {
  enum class Kind {
    Stored,    // stored as given (or already so)
    Adjusted,  // stored, but shown otherwise than given (clamped, stepped, filtered)
    Refused,   // nothing stored
  };
  Kind kind = Kind::Refused;
  std::string shown;   // the value shown afterwards
  std::string reason;  // why refused or how adjusted, for the user
};

// Stores `value` as a user typing or choosing it in the editor would.
SetOutcome SetByName(std::string_view name, std::string_view value);

}  // namespace zrp
