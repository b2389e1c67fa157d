// Channel-list commands: export and import of the .itm exchange file.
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

int Export(const Args& args) {
  int status = kExitOk;
  if (!Positionals(args, 1, "FILE.dat", status)) return status;
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o FILE.itm"});
  const fs::path path = WithExportExtension(*out);
  if (!PrepareSave(path)) return kExitFailed;
  if (!Open(args.positional[0])) return kExitFailed;
  const ExportFileResult r = WriteExportFile(path);
  if (r.code != kExportWritten) {
    SayText(CannotSaveText(path, r.error));
    return kExitFailed;
  }
  Say(text::kExported, {path.string()});
  return kExitOk;
}

int Import(const Args& args) {
  int status = kExitOk;
  if (!Positionals(args, 2, "FILE.dat FILE.itm", status)) return status;
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o OUT.dat"});
  if (!PrepareSave(*out)) return kExitFailed;
  DataFileLoadResult loaded;
  if (OpenDataFile(args.positional[0], &loaded) != OpenOutcome::Opened) return kExitFailed;
  // Every line left out or stored otherwise than written, before the result.
  ImportReport report;
  const int result = ReadImportFile(args.positional[1], &report);
  for (const std::string& line : report.Lines()) SayText(line);
  if (result != kImported) {
    Say(result == kImportNothingFound ? import_text::kNothingFound : text::kNothingImported);
    return kExitFailed;
  }
  const int channels = Channels().TotalChannels();
  Say(channels == 1 ? wording::kImportedOne : text::kImported, {args.positional[1], std::to_string(channels)});
  NoteDataPassword(loaded);
  return SaveOutput(*out);
}

}  // namespace

std::vector<Command> ChannelCommands() {
  return {
      {"export", text::kHelpExport, {{"-o", true}}, Export},
      {"import", text::kHelpImport, {{"-o", true}}, Import},
  };
}

}  // namespace zrp::cli
