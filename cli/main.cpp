// zrp417e-cli: the command-line program for operators and scripts.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/terminal_prompt.h"
#include "comm/interrupt.h"
#include "cli/wording.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/language.h"

namespace zrp::cli {

// Scans the flags linearly. Parse appends every occurrence of a flag, so duplicates may be
// present; one match is enough.
bool Args::Has(std::string_view flag) const {
  for (const std::string& f : flags)
    if (f == flag) return true;
  return false;
}

// Values hold at most one entry per name, because Parse rejects a second occurrence.
std::optional<std::string> Args::Value(std::string_view name) const {
  const auto it = values.find(std::string(name));
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Walks argv once and stops at the first error, which it has already reported through Usage.
// Common options are looked up before the command's own, so a command option named like a common
// one gets the common spec.
std::optional<Args> Parse(const std::vector<std::string>& argv, const std::vector<OptionSpec>& accepted,
                          std::string_view command) {
  Args args;
  auto find = [&](std::string_view name) -> const OptionSpec* {
    for (const OptionSpec& o : kCommonOptions)
      if (o.name == name) return &o;
    for (const OptionSpec& o : accepted)
      if (o.name == name) return &o;
    return nullptr;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // Only the first "--" is consumed. Everything after it is positional, including later "--" or
    // words starting with '-'.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is shorter than two characters and so is taken as positional, not as an option.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      args.positional.push_back(a);
      continue;
    }
    std::string name = a;
    std::optional<std::string> inlineValue;
    // Only long options are split, at the first '=': "--zone=a=b" gives name "--zone" and value
    // "a=b". A short "-x=1" is looked up whole.
    if (const auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
    }
    const OptionSpec* spec = find(name);
    if (!spec) {
      Usage(text::kUnknownOption, {name, std::string(command)});
      return std::nullopt;
    }
    if (!spec->takesValue) {
      args.flags.push_back(name);
      continue;
    }
    // A value-taking option as the last argument, without '=', has nothing to take. "--port="
    // instead gives an empty inline value, which is judged by emptyAllowed below.
    if (!inlineValue && i + 1 >= argv.size()) {
      Usage(text::kOptionNeedsValue, {name});
      return std::nullopt;
    }
    // The following argument is taken as the value even if it starts with '-': in "--model
    // --band", the model becomes "--band". ++i keeps it from being parsed again.
    const std::string value = inlineValue ? *inlineValue : argv[++i];
    // A repeated option is refused even when both values are equal.
    if (args.values.count(name)) {
      Usage(wording::kOptionTwice, {name});
      return std::nullopt;
    }
    if (value.empty() && !spec->emptyAllowed) {
      Usage(wording::kEmptyValue, {name});
      return std::nullopt;
    }
    args.values[name] = value;
  }
  return args;
}

// Writes to stderr and adds a line end only when one is missing, so texts ending in '\n' are not
// doubled. An empty text gives a blank line.
void SayText(const std::string& t) {
  std::fputs(t.c_str(), stderr);
  if (t.empty() || t.back() != '\n') std::fputc('\n', stderr);
}

// FormatText is applied only when arguments are given. Without them, the text is printed exactly
// as stored.
void Say(int id, std::initializer_list<std::string> args) {
  SayText(args.size() ? FormatText(Text(id), args) : Text(id));
}

// Returns kExitUsage so that callers can write `return Usage(...)`.
int Usage(int id, std::initializer_list<std::string> args) {
  Say(id, args);
  return kExitUsage;
}

namespace {

// One line a model and band, written as --model and --band take them.
int ListModels(const Args&) {
  // The model is padded to 12 columns. A longer name pushes the band further right instead of
  // being cut.
  for (const ModelAndBand& m : ModelsAndBands()) std::printf("%-12s %s\n", m.model.c_str(), m.band.c_str());
  return kExitOk;
}

}  // namespace

// Built once, on the first call, as a function-local static. Its order is the order of the
// completion data and of main's search, so if two groups had a command of the same name, the
// earlier one would run.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = [] {
    std::vector<Command> all = FileCommands();
    for (Command& c : AlertCommands()) all.push_back(std::move(c));
    for (Command& c : RadioCommands()) all.push_back(std::move(c));
    for (Command& c : BackupCommands()) all.push_back(std::move(c));
    for (Command& c : ChannelCommands()) all.push_back(std::move(c));
    for (Command& c : ServiceCommands()) all.push_back(std::move(c));
    for (Command& c : TestModeCommands()) all.push_back(std::move(c));
    for (Command& c : ListingCommands()) all.push_back(std::move(c));
    for (Command& c : SettingsCommands()) all.push_back(std::move(c));
    for (Command& c : PortCommands()) all.push_back(std::move(c));
    // "models" comes last and has no options of its own beyond the common ones.
    all.push_back({"models", text::kHelpModels, {}, ListModels});
    return all;
  }();
  return commands;
}

}  // namespace zrp::cli

int main(int argc, char** argv) {
  using namespace zrp;
  using namespace zrp::cli;
  // The locale must come from the environment before the decimal separator is taken from it.
  std::setlocale(LC_ALL, "");
  TakeDecimalSeparatorFromLocale();

  std::vector<std::string> all(argv + 1, argv + argc);
  // For the shell's completion: quick, and without the language file.
  if (!all.empty() && all.front() == "--completion-data")
    return PrintCompletionData({all.begin() + 1, all.end()});
  // --completion-data has already returned above, so it never needs the language file. Every other
  // path loads it.
  Language& language = Language::Instance();
  language.SetIdDisplay(ArgumentsRequestIdDisplay(all));
  // A prompt that does not answer yes by itself covers the start-up steps. Each command later
  // installs its own.
  TerminalPrompt quiet(false);
  SetPrompt(&quiet);
  // If loading fails, the program ends before any command is looked at, even --help or --version.
  if (!language.LoadLanguage("English")) return kExitFailed;
  UseCommandLineWording();

  // The same start as the desktop program: an erased data set holding the
  // default model's defaults.
  Data().ClearImage();
  InitialiseDefaults(true);
  // The snapshot is taken after the defaults, so it holds the freshly initialised data set.
  Data().TakeSnapshot();
  CurrentFile().folder = std::filesystem::current_path();

  // Without arguments, the help goes to stderr with a usage status. "--help" instead prints it to
  // stdout and succeeds.
  if (all.empty()) {
    Say(text::kHelp);
    return kExitUsage;
  }
  const std::string command = all.front();
  if (command == "--version") {
    std::printf("%s %s\n", Text(10001001).c_str(), Text(10001003).c_str());
    return kExitOk;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::printf("%s\n", Text(text::kHelp).c_str());
    return kExitOk;
  }
  for (const Command& c : Commands()) {
    if (c.name != command) continue;
    const std::vector<std::string> rest(all.begin() + 1, all.end());
    const auto args = Parse(rest, c.options, c.name);
    if (!args) return kExitUsage;
    // Checked only after a full parse, so "cmd --help --bogus" still fails on the unknown option.
    if (args->Has("--help")) {
      std::printf("%s\n", Text(c.helpTextId).c_str());
      return kExitOk;
    }
    // --yes makes this prompt answer every question positively.
    TerminalPrompt prompt(args->Has("--yes"));
    SetPrompt(&prompt);
    SetEncryptMode(args->Has("--encrypt"));
    const int status = c.run(*args);
    // The prompt is uninstalled before the local prompt is destroyed at the end of this iteration,
    // so no pointer to it outlives it.
    SetPrompt(nullptr);
    // Stopped by a signal during an exchange: reported, the radio left as
    // safe as the line allowed.
    if (const int reason = InterruptReason(); reason > 0) return InterruptExitStatus(reason);
    // A question answered No: say what the command left undone.
    if (status != kExitOk && prompt.Declined())
      if (const int notDone = NotDoneTextOf(c.name)) Say(notDone);
    return status;
  }
  // Reached when no command name matched the first argument.
  return Usage(text::kUnknownCommand, {command});
}
