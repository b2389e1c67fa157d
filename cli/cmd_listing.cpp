// Listing and comparing data files: print, diff.
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/json_output.h"
#include "core/convert.h"
#include "core/atomic_file.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/data_set_compare.h"
#include "editors/listing_document.h"
#include "platform/qt/document_output.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

// diff has its own exit statuses, as diff(1): 0 equal, 1 different, 2 a
// file could not be compared.
constexpr int kDiffDiffers = 1;
// Implements print and diff. diff loads two data files, copying each image out of the shared
// scratch buffer before the next load. It then compares them with '.' as the decimal separator and
// prints text or JSON. print checks the section names and both output paths before opening the
// data file. It then builds one HTML listing and writes it as an HTML file, as a PDF laid out by
// Qt, or as both.
constexpr int kDiffTrouble = 2;

std::optional<ImageBytes> LoadImage(const std::string& file) {
  // Copying kImageSize bytes keeps this image after the next load refills the scratch buffer.
  if (!LoadForReading(file)) return std::nullopt;
  ImageBytes image;
  std::copy_n(Data().Scratch(), kImageSize, image.begin());
  return image;
}

std::string Shown(const std::string& value, bool shown) {
  // Values marked not shown print as a placeholder text instead of their content; JsonValue turns
  // the same values into null.
  return shown ? SafeText(value) : Text(text::kDiffNotShown);
}

Json JsonValue(const std::string& value, bool shown) { return shown ? Json(value) : Json(nullptr); }

void PrintText(const Comparison& c) {
  std::string section;
  for (const SettingDifference& d : c.settings) {
    // A section title is printed each time the section changes, so a section's settings are
    // expected to arrive one after another.
    if (d.section != section) {
      section = d.section;
      std::printf("%s\n", SafeText(d.sectionTitle).c_str());
    }
    std::printf("  %s (%s): %s | %s\n", SafeText(d.label).c_str(), d.name.c_str(), Shown(d.ours, d.oursShown).c_str(),
                Shown(d.theirs, d.theirsShown).c_str());
  }
  // Byte ranges follow under their own heading, each as first-last address with its block name.
  if (!c.bytes.empty()) std::printf("%s\n", Text(text::kDiffBytes).c_str());
  for (const ByteRangeDifference& b : c.bytes)
    std::printf("  %s-%s (%s)\n", AddressText(b.first).c_str(), AddressText(b.last).c_str(), std::string(b.block).c_str());
}

void PrintComparison(const Comparison& c) {
  Json settings = Json::array();
  for (const SettingDifference& d : c.settings)
    settings.push_back({{"editor", d.section}, {"name", d.name}, {"label", d.label},
                        {"first", JsonValue(d.ours, d.oursShown)}, {"second", JsonValue(d.theirs, d.theirsShown)}});
  Json bytes = Json::array();
  for (const ByteRangeDifference& b : c.bytes)
    bytes.push_back({{"first", b.first}, {"last", b.last}, {"block", std::string(b.block)}});
  PrintJson({{"equal", c.Equal()}, {"settings", std::move(settings)}, {"bytes", std::move(bytes)}});
}

int Diff(const Args& args) {
  // With no file the message names "A.dat"; with one file it names "B.dat".
  if (args.positional.size() < 2) return Usage(text::kMissingArgument, {args.positional.empty() ? "A.dat" : "B.dat"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const auto first = LoadImage(args.positional[0]);
  // A load failure returns 2 rather than the usual failure status, so it cannot be confused with
  // "different".
  if (!first) return kDiffTrouble;
  const auto second = LoadImage(args.positional[1]);
  if (!second) return kDiffTrouble;
  // Frequencies are compared and printed with '.' whatever the locale, so
  // that the output reads the same everywhere.
  const char separator = DecimalSeparator();
  SetDecimalSeparator('.');
  const Comparison c = CompareImages(*first, *second);
  // The separator is restored right after comparing. The printing below uses the texts the
  // comparison has already made.
  SetDecimalSeparator(separator);
  if (args.Has("--json")) {
    PrintComparison(c);
  } else {
    PrintText(c);
    if (c.Equal()) Say(text::kDiffEqual);
    else Say(text::kDiffCount, {std::to_string(c.settings.size()), std::to_string(c.bytes.size())});
  }
  // Equal gives kExitOk and any difference gives 1, in both output forms.
  return c.Equal() ? kExitOk : kDiffDiffers;
}

std::string Now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the local struct, so no shared static result is involved.
  localtime_r(&t, &local);
  char text[32];
  // Gives a 16-character stamp of year-month-day and hours:minutes in local time.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // Empty items are skipped, so "a,,b," gives "a" and "b". For "a,b" the loop takes "a" at comma
  // 1; then find gives npos, min turns it into 3, "b" is taken, and start 4 ends the loop.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) items.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

// Writes a PDF through Qt's layout, on the offscreen platform: the command
// line needs no display.
std::error_code WritePdf(const std::string& html, const fs::path& out) {
  // A platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // argc and argv are static because QGuiApplication keeps referring to them while it exists.
  static int argc = 1;
  static char name[] = "zrp417e-cli";
  static char* argv[] = {name, nullptr};
  // Qt's own notes (a missing runtime folder, font fallbacks) are not the
  // user's business here; failures are reported by the command.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // The application object lives only for this call.
  QGuiApplication application(argc, argv);
  const std::error_code error = qt::WriteHtmlAsPdf(html, out);
  qInstallMessageHandler(previous);
  return error;
}

int Print(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  const auto html = args.Value("--html");
  const auto pdf = args.Value("--pdf");
  // At least one of --html and --pdf is needed; both may be given.
  if (!html && !pdf) return Usage(text::kMissingArgument, {"--pdf OUT.pdf | --html OUT.html"});
  std::vector<std::string> chosen;
  if (const auto list = args.Value("--sections")) {
    chosen = SplitList(*list);
    for (const std::string& name : chosen) {
      bool known = false;
      // Each name must equal one of ListingSectionChoices. The first unknown name is reported
      // together with all the valid ones.
      for (const ListingSectionChoice& c : ListingSectionChoices()) known = known || c.name == name;
      if (!known) {
        std::string names;
        for (const ListingSectionChoice& c : ListingSectionChoices())
          names += (names.empty() ? "" : ", ") + std::string(c.name);
        return Usage(text::kUnknownSection, {name, names});
      }
    }
  }
  // Both destinations are checked before the data file is opened, so a refused path stops before
  // any loading.
  for (const auto& out : {html, pdf})
    if (out && !PrepareSave(*out)) return kExitFailed;
  if (OpenDataFile(args.positional[0]) != OpenOutcome::Opened) return kExitFailed;
  // The head carries the file name and the current local time from Now.
  const std::string document = ListingHtml(CurrentListingHead(args.positional[0], Now()), ListSections(chosen));
  auto written = [](const fs::path& out, std::error_code error) {
    if (error) SayText(CannotSaveText(out, error));
    else Say(text::kSaved, {out.string()});
    return !error;
  };
  if (html) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(document.data());
    // The HTML text is written byte for byte through WriteFileAtomically.
    if (!written(*html, WriteFileAtomically(*html, {bytes, document.size()}))) return kExitFailed;
  }
  // With both outputs, the PDF is made only after the HTML file was written.
  if (pdf && !written(*pdf, WritePdf(document, *pdf))) return kExitFailed;
  return kExitOk;
}

}  // namespace

std::vector<Command> ListingCommands() {
  return {
      {"print", text::kHelpPrint, {{"--pdf", true}, {"--html", true}, {"--sections", true}}, Print},
      {"diff", text::kHelpDiff, {{"--json", false}}, Diff},
  };
}

}  // namespace zrp::cli
