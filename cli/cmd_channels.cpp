// Channel-list commands: export and import of the .itm exchange file and of
// CHIRP-layout CSV files.
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/wording.h"
#include "core/atomic_file.h"
#include "core/datafile.h"
#include "core/file_checks.h"
#include "core/image.h"
#include "core/language.h"
#include "core/prompt.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"
#include "editors/exchange_file.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

// Exactly `count` positional arguments.
bool Positionals(const Args& args, std::size_t count, const char* names, int& status) {
  if (args.positional.size() < count) {
    status = Usage(text::kMissingArgument, {names});
    return false;
  }
  if (args.positional.size() > count) {
    status = Usage(text::kTooManyArguments, {args.positional[count]});
    return false;
  }
  return true;
}

// Opens a data file with every check of the Open command.
bool Open(const fs::path& path) { return OpenDataFile(path) == OpenOutcome::Opened; }

// The file kinds the channel list is exported to and imported from.
struct ChannelFileKind {
  const char* fileArgument;  // "FILE.itm"
  fs::path (*withExtension)(fs::path);
  ExportFileResult (*write)(const fs::path&);
};
constexpr ChannelFileKind kExchangeKind = {"FILE.itm", WithExportExtension, WriteExportFile};
constexpr ChannelFileKind kCsvKind = {"CHANNELS.csv", WithChirpExtension, WriteChirpFile};

int ExportAs(const Args& args, const ChannelFileKind& kind) {
  int status = kExitOk;
  if (!Positionals(args, 1, "FILE.dat", status)) return status;
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {std::string("-o ") + kind.fileArgument});
  const fs::path path = kind.withExtension(*out);
  if (!PrepareSave(path)) return kExitFailed;
  if (!Open(args.positional[0])) return kExitFailed;
  const ExportFileResult r = kind.write(path);
  if (r.code != kExportWritten) {
    SayText(CannotSaveText(path, r.error));
    return kExitFailed;
  }
  Say(text::kExported, {path.string()});
  return kExitOk;
}

int Export(const Args& args) { return ExportAs(args, kExchangeKind); }
int ExportCsv(const Args& args) { return ExportAs(args, kCsvKind); }

// Opens the data file, reads the channel file into it with `read` (true when
// anything was imported), lists every line left out or stored otherwise
// than written, and saves the result.
template <class Read>
int ImportAs(const Args& args, const char* fileArgument, Read read) {
  int status = kExitOk;
  if (!Positionals(args, 2, (std::string("FILE.dat ") + fileArgument).c_str(), status)) return status;
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o OUT.dat"});
  if (!PrepareSave(*out)) return kExitFailed;
  DataFileLoadResult loaded;
  if (OpenDataFile(args.positional[0], &loaded) != OpenOutcome::Opened) return kExitFailed;
  // Every line left out or stored otherwise than written, before the result.
  ImportReport report;
  const int nothingText = read(fs::path(args.positional[1]), report);
  for (const std::string& line : report.Lines()) SayText(line);
  if (nothingText != 0) {
    Say(nothingText);
    return kExitFailed;
  }
  const int channels = Channels().TotalChannels();
  Say(channels == 1 ? wording::kImportedOne : text::kImported, {args.positional[1], std::to_string(channels)});
  NoteDataPassword(loaded);
  return SaveOutput(*out);
}

int Import(const Args& args) {
  return ImportAs(args, "FILE.itm", [](const fs::path& file, ImportReport& report) {
    const int result = ReadImportFile(file, &report);
    if (result == kImported) return 0;
    return result == kImportNothingFound ? import_text::kNothingFound : text::kNothingImported;
  });
}

int ImportCsv(const Args& args) {
  ChirpImportOptions options;
  if (const auto zone = args.Value("--zone")) {
    if (*zone != "1" && *zone != "2" && *zone != "3") return Usage(text::kBadZone, {*zone});
    options.zone = (*zone)[0] - '1';
  }
  return ImportAs(args, "CHANNELS.csv", [&options](const fs::path& file, ImportReport& report) {
    const int result = ImportChirpFile(file, options, &report);
    if (result == kChirpImported) return 0;
    return result == kChirpNothingUsable ? chirp_text::kNothingUsable : text::kNothingImported;
  });
}

}  // namespace

std::vector<Command> ChannelCommands() {
  return {
      {"export", text::kHelpExport, {{"-o", true}}, Export},
      {"import", text::kHelpImport, {{"-o", true}}, Import},
      {"export-csv", text::kHelpExportCsv, {{"-o", true}}, ExportCsv},
      {"import-csv", text::kHelpImportCsv, {{"-o", true}, {"--zone", true}}, ImportCsv},
  };
}

}  // namespace zrp::cli
