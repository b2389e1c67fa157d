// Settings by name: get, set.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "core/convert.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/settings_by_name.h"

namespace zrp::cli {

namespace {

// Scripts read and write numbers with '.' whatever the locale.
class PointDecimals {
 public:
  PointDecimals() : kept_(DecimalSeparator()) { SetDecimalSeparator('.'); }
  ~PointDecimals() { SetDecimalSeparator(kept_); }

 private:
  char kept_;
};

int Get(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const std::string prefix = args.positional.size() > 1 ? args.positional[1] : std::string();
  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  const PointDecimals point;
  int printed = 0;
  for (const NamedValue& v : AllNamedValues()) {
    if (v.name.compare(0, prefix.size(), prefix) != 0) continue;
    std::printf("%s = %s\n", v.name.c_str(), SafeText(v.value).c_str());
    ++printed;
  }
  if (printed == 0 && !prefix.empty()) {
    Say(text::kNoSettingsUnder, {prefix});
    return kExitFailed;
  }
  return kExitOk;
}

int Set(const Args& args) {
  if (args.positional.size() < 2) return Usage(text::kMissingArgument, {args.positional.empty() ? "FILE.dat" : "NAME=VALUE"});
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o OUT.dat"});
  for (std::size_t i = 1; i < args.positional.size(); ++i)
    if (args.positional[i].find('=') == std::string::npos) return Usage(text::kNotAnAssignment, {args.positional[i]});
  if (!PrepareSave(*out)) return kExitFailed;
  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  const PointDecimals point;
  int refused = 0;
  for (std::size_t i = 1; i < args.positional.size(); ++i) {
    const std::string& assignment = args.positional[i];
    const std::size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    const SetOutcome r = SetByName(name, value);
    if (r.kind == SetOutcome::Kind::Refused) {
      ++refused;
      Say(text::kSettingRefused, {SafeText(name), SafeText(value), r.reason});
    } else if (r.kind == SetOutcome::Kind::Adjusted) {
      Say(text::kSettingAdjusted, {SafeText(name), SafeText(value), r.reason});
    }
  }
  if (refused) {
    Say(text::kSettingsNotWritten, {std::to_string(refused)});
    return kExitFailed;
  }
  return SaveOutput(*out);
}

}  // namespace

std::vector<Command> SettingsCommands() {
  return {
      {"get", text::kHelpGet, {}, Get},
      {"set", text::kHelpSet, {{"-o", true}}, Set},
  };
}

}  // namespace zrp::cli
