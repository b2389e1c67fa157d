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

// ---- A whole document of settings ---------------------------------------
struct SettingLine {
  std::string name;
  std::string value;
  int line = 0;  // where the document gives it (for messages); 0 unknown
};

struct AppliedLine {
  SettingLine setting;
  SetOutcome outcome;  // Adjusted or Refused
};

struct ApplyResult {
  std::vector<AppliedLine> refused;   // in document order
  std::vector<AppliedLine> adjusted;  // stored, but shown otherwise
  bool Ok() const { return refused.empty(); }
};

// Stores every setting of a document, in whatever order it lists them: a
// setting that another one switches on, or a channel field given before the
// channel's receive frequency, is stored once what it waits for is. A value
// already shown is left alone (so a document may carry settings that are
// switched off, as `get` lists them). The "model.*" lines must name the
// data set's own model. Refusals do not undo what was stored: the caller
// decides whether to keep the result.
ApplyResult ApplySettings(const std::vector<SettingLine>& settings);

}  // namespace zrp
