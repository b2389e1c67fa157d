// Settings by name: get, set, and whole documents of them: settings, apply.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "cli/cli.h"
#include "cli/settings_document.h"
#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/file_checks.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/listing_document.h"
#include "editors/settings_by_name.h"

namespace zrp::cli {

namespace {

// Scripts read and write numbers with '.' whatever the locale.
class PointDecimals {
 public:
  // Saves the current decimal separator and switches it to '.' for as long as the object lives.
  // The destructor puts the saved one back, so every return after construction, early or not,
  // leaves the setting as it was. Each command builds one only after the data file has opened.
  PointDecimals() : kept_(DecimalSeparator()) { SetDecimalSeparator('.'); }
  ~PointDecimals() { SetDecimalSeparator(kept_); }

 private:
  char kept_;
};

// Prints every named value whose name begins with the optional prefix, one "name = value" line
// each. With no prefix, the empty string matches every name, and an empty result still succeeds.
// With a prefix such as "ab" that matches nothing, it reports and fails.
int Get(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const std::string prefix = args.positional.size() > 1 ? args.positional[1] : std::string();
  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  const PointDecimals point;
  int printed = 0;
  for (const NamedValue& v : AllNamedValues()) {
    // compare(0, prefix.size(), prefix) looks at no more than the prefix's length of leading
    // characters. A name shorter than the prefix, such as "a" against "ab", compares unequal and
    // is skipped.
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

// Every argument after the file is checked for '=' before anything is opened or prepared, so a
// malformed one fails with no side effects. The output path is prepared before the data file is
// opened.
int Set(const Args& args) {
  // With no arguments at all the data file is reported missing; with only the data file, the
  // missing NAME=VALUE is reported instead.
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
    // The split is at the first '=', so "a=b=c" gives name "a" and value "b=c". An empty name or
    // value is passed on to SetByName as it is.
    const std::size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // Assignments are applied in the order given, so a later assignment of the same name is
    // applied after an earlier one.
    const SetOutcome r = SetByName(name, value);
    if (r.kind == SetOutcome::Kind::Refused) {
      ++refused;
      Say(text::kSettingRefused, {SafeText(name), SafeText(value), r.reason});
    } else if (r.kind == SetOutcome::Kind::Adjusted) {
      Say(text::kSettingAdjusted, {SafeText(name), SafeText(value), r.reason});
    }
  }
  // A single refusal stops the save, even though the other assignments were already applied in
  // memory.
  if (refused) {
    Say(text::kSettingsNotWritten, {std::to_string(refused)});
    return kExitFailed;
  }
  return SaveOutput(*out);
}

namespace fs = std::filesystem;

// --yaml or --json, or the file name's extension; YAML by default.
std::optional<DocumentFormat> FormatOf(const Args& args, const std::string& path, int& status) {
  // When both flags are given, status is set from Usage and nullopt is returned; callers return
  // that status.
  if (args.Has("--yaml") && args.Has("--json")) {
    status = Usage(text::kOneDocumentFormat);
    return std::nullopt;
  }
  if (args.Has("--json")) return DocumentFormat::Json;
  if (args.Has("--yaml")) return DocumentFormat::Yaml;
  // The extension is lowercased, so ".JSON" selects JSON. An empty path, as when the settings
  // document goes to standard output, has no extension and gives YAML.
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".json" ? DocumentFormat::Json : DocumentFormat::Yaml;
}

// Writes the settings document for a data file, either to standard output or atomically to the -o
// file. The format is judged from the -o name, so output to standard output is YAML unless --json
// is given. The output path is checked before the data file is opened, so a bad destination fails
// early.
int SettingsDocumentCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  const auto out = args.Value("-o");
  int status = kExitOk;
  const auto format = FormatOf(args, out.value_or(""), status);
  if (!format) return status;
  if (out) {
    if (const std::error_code e = CheckOutputPath(*out)) {
      SayText(CannotSaveText(*out, e));
      return kExitFailed;
    }
  }
  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  const PointDecimals point;
  const std::string doc =
      WriteSettingsDocument(ListSections({}), *format, fs::path(args.positional[0]).filename().string());
  if (!out) {
    std::fwrite(doc.data(), 1, doc.size(), stdout);
    // The exit status follows the result of fflush on standard output.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(doc.data());
  if (const std::error_code e = WriteFileAtomically(*out, std::span(bytes, doc.size()))) {
    SayText(CannotSaveText(*out, e));
    return kExitFailed;
  }
  Say(text::kSaved, {*out});
  return kExitOk;
}

// A settings document is text a person keeps; anything larger than this is
// not one.
constexpr std::size_t kLargestDocument = 16u << 20;

// Runs in this order: argument checks, format judged from the document's path, output preparation,
// document read and parse, and only then opening the data file. A document with any problem stops
// the command before the data file is touched.
int Apply(const Args& args) {
  if (args.positional.size() < 2) return Usage(text::kMissingArgument, {args.positional.empty() ? "FILE.dat" : "SETTINGS.yaml"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o OUT.dat"});
  const std::string& documentPath = args.positional[1];
  int status = kExitOk;
  const auto format = FormatOf(args, documentPath, status);
  if (!format) return status;
  if (!PrepareSave(*out)) return kExitFailed;

  std::vector<std::uint8_t> bytes;
  std::uintmax_t size = 0;
  // Reads at most one byte past the limit, and the reported size is checked below. A document of
  // exactly 16,777,216 bytes is accepted; one byte more is refused.
  if (const std::error_code e = ReadRegularFile(documentPath, bytes, kLargestDocument + 1, &size)) {
    SayText(CannotOpenText(documentPath, e));
    return kExitFailed;
  }
  if (size > kLargestDocument) {
    Say(text::kDocumentTooLarge, {documentPath});
    return kExitFailed;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const SettingsDocument doc = ReadSettingsDocument(text, *format);
  if (!doc.Ok()) {
    // A problem whose line is 0 is reported without a line number.
    for (const DocumentProblem& p : doc.problems)
      Say(p.line ? text::kDocumentProblemAt : text::kDocumentProblem,
          p.line ? std::initializer_list<std::string>{documentPath, std::to_string(p.line), p.message}
                 : std::initializer_list<std::string>{documentPath, p.message});
    Say(text::kNothingWritten);
    return kExitFailed;
  }

  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  const PointDecimals point;
  const ApplyResult result = ApplySettings(doc.settings);
  // Adjusted lines are reported before refused ones, each with its line number in the document.
  for (const AppliedLine& a : result.adjusted)
    Say(text::kLineAdjusted, {std::to_string(a.setting.line), SafeText(a.setting.name), SafeText(a.setting.value),
                              a.outcome.reason});
  for (const AppliedLine& a : result.refused)
    Say(text::kLineRefused, {std::to_string(a.setting.line), SafeText(a.setting.name), SafeText(a.setting.value),
                             a.outcome.reason});
  // Any refused line prevents the save, and the message gives how many lines were refused.
  if (!result.Ok()) {
    Say(text::kSettingsNotWritten, {std::to_string(result.refused.size())});
    return kExitFailed;
  }
  return SaveOutput(*out);
}

}  // namespace

// In each option pair, "-o" is marked true and is read with Value; the flags are marked false and
// are tested with Has.
std::vector<Command> SettingsCommands() {
  return {
      {"get", text::kHelpGet, {}, Get},
      {"set", text::kHelpSet, {{"-o", true}}, Set},
      {"settings", text::kHelpSettings, {{"--yaml", false}, {"--json", false}, {"-o", true}}, SettingsDocumentCommand},
      {"apply", text::kHelpApply, {{"--yaml", false}, {"--json", false}, {"-o", true}}, Apply},
  };
}

}  // namespace zrp::cli
