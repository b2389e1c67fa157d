// Comparing data files: diff.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/data_set_compare.h"

namespace zrp::cli {

namespace {

// diff has its own exit statuses, as diff(1): 0 equal, 1 different, 2 a
// file could not be compared.
constexpr int kDiffDiffers = 1;
// Only a file that fails to load gives 2; wrong usage still returns kExitUsage (64).
constexpr int kDiffTrouble = 2;

// Both files load through the same scratch copy, so each image is copied out before the next load
// overwrites it.
std::optional<ImageBytes> LoadImage(const std::string& file) {
  if (!LoadForReading(file)) return std::nullopt;
  ImageBytes image;
  std::copy_n(Data().Scratch(), kImageSize, image.begin());
  return image;
}

// Four upper-case hex digits after "0x": offset 419 gives "0x01A3", seven characters plus the
// terminator in the eight-byte buffer.
std::string Hex(int offset) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", offset);
  return text;
}

// A value that is not to be shown is replaced by a language text, not left blank.
std::string Shown(const std::string& value, bool shown) {
  return shown ? SafeText(value) : Text(text::kDiffNotShown);
}

// In JSON a hidden value is null, so it cannot be taken for a real value.
std::string JsonValue(const std::string& value, bool shown) { return shown ? JsonString(value) : "null"; }

// The section title is printed whenever the section changes from the one before, so a section
// whose settings are not next to each other gets its title again.
void PrintText(const Comparison& c) {
  std::string section;
  for (const SettingDifference& d : c.settings) {
    if (d.section != section) {
      section = d.section;
      std::printf("%s\n", SafeText(d.sectionTitle).c_str());
    }
    std::printf("  %s (%s): %s | %s\n", SafeText(d.label).c_str(), d.name.c_str(), Shown(d.ours, d.oursShown).c_str(),
                Shown(d.theirs, d.theirsShown).c_str());
  }
  if (!c.bytes.empty()) std::printf("%s\n", Text(text::kDiffBytes).c_str());
  for (const ByteRangeDifference& b : c.bytes)
    std::printf("  %s-%s (%s)\n", Hex(b.first).c_str(), Hex(b.last).c_str(), std::string(b.block).c_str());
}

// The JSON is built by hand: a comma goes before each element after the first, and the closing
// bracket gets its own indented line only when the list has elements, so empty lists print as [].
void PrintJson(const Comparison& c) {
  std::printf("{\n  \"equal\": %s,\n  \"settings\": [", c.Equal() ? "true" : "false");
  for (std::size_t i = 0; i < c.settings.size(); ++i) {
    const SettingDifference& d = c.settings[i];
    std::printf("%s\n    {\"editor\": %s, \"name\": %s, \"label\": %s, \"first\": %s, \"second\": %s}", i ? "," : "",
                JsonString(d.section).c_str(), JsonString(d.name).c_str(), JsonString(d.label).c_str(),
                JsonValue(d.ours, d.oursShown).c_str(), JsonValue(d.theirs, d.theirsShown).c_str());
  }
  std::printf("%s],\n  \"bytes\": [", c.settings.empty() ? "" : "\n  ");
  for (std::size_t i = 0; i < c.bytes.size(); ++i) {
    const ByteRangeDifference& b = c.bytes[i];
    std::printf("%s\n    {\"first\": %d, \"last\": %d, \"block\": %s}", i ? "," : "", b.first, b.last,
                JsonString(std::string(b.block)).c_str());
  }
  std::printf("%s]\n}\n", c.bytes.empty() ? "" : "\n  ");
}

int Diff(const Args& args) {
  // The missing name is told apart by count: no files given names A.dat, one given names B.dat.
  if (args.positional.size() < 2) return Usage(text::kMissingArgument, {args.positional.empty() ? "A.dat" : "B.dat"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const auto first = LoadImage(args.positional[0]);
  if (!first) return kDiffTrouble;
  const auto second = LoadImage(args.positional[1]);
  if (!second) return kDiffTrouble;
  // Frequencies are compared and printed with '.' whatever the locale, so
  // that the output reads the same everywhere.
  const char separator = DecimalSeparator();
  SetDecimalSeparator('.');
  const Comparison c = CompareImages(*first, *second);
  // The old separator is restored straight after comparing; the values in c are already text, so
  // the printing below keeps the '.' form.
  SetDecimalSeparator(separator);
  if (args.Has("--json")) {
    PrintJson(c);
  } else {
    PrintText(c);
    if (c.Equal()) Say(text::kDiffEqual);
    else Say(text::kDiffCount, {std::to_string(c.settings.size()), std::to_string(c.bytes.size())});
  }
  // Equal files give 0 in both text and JSON output, different ones 1.
  return c.Equal() ? kExitOk : kDiffDiffers;
}

}  // namespace

std::vector<Command> CompareCommands() {
  return {
      {"diff", text::kHelpDiff, {{"--json", false}}, Diff},
  };
}

}  // namespace zrp::cli
