// Backups of radio memories: where the command line keeps them, and the
// backups command that lists them.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/json_output.h"
#include "core/backups.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "platform/data_folder.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kHelpBackups = 18260020;
constexpr int kNoBackups = 18260021;
constexpr int kDateColumn = 18260022;
constexpr int kModelColumn = 18260023;
constexpr int kRadioColumn = 18260024;
constexpr int kMessageColumn = 18260025;
constexpr int kFileColumn = 18260026;
constexpr int kFolderLine = 18260027;

// One object per backup, in the order ListBackups gave and after any --radio filter; the values go
// in as they are, without the SafeText the table applies.
Json BackupsJson(const std::vector<BackupEntry>& entries) {
  Json list = Json::array();
  for (const BackupEntry& e : entries)
    list.push_back({{"file", e.path.string()},
                    {"date", e.when},
                    {"model", e.model},
                    {"band", e.band},
                    {"radio", e.name.radio},
                    {"message", e.message}});
  return list;
}

// Header and rows share one format string, so the columns line up; an empty radio name is shown as
// "-".
void PrintTable(const std::vector<BackupEntry>& entries) {
  std::printf("%-19s  %-17s %-20s %-32s %s\n", Text(kDateColumn).c_str(), Text(kModelColumn).c_str(),
              Text(kRadioColumn).c_str(), Text(kMessageColumn).c_str(), Text(kFileColumn).c_str());
  for (const BackupEntry& e : entries)
    std::printf("%-19s  %-17s %-20s %-32s %s\n", e.when.c_str(), SafeText(e.model).c_str(),
                e.name.radio.empty() ? "-" : e.name.radio.c_str(), SafeText(e.message).c_str(),
                SafeText(e.path.filename().string()).c_str());
}

int Backups(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const BackupPlace place = CommandLineBackupPlace();
  std::vector<BackupEntry> entries = ListBackups(place.folder);
  // Keeps only backups whose radio name contains the given text anywhere, case and all: "--radio
  // 12" keeps a radio named "Unit 12B".
  if (const auto radio = args.Value("--radio"))
    std::erase_if(entries, [&](const BackupEntry& e) { return e.name.radio.find(*radio) == std::string::npos; });
  // JSON output comes before every other check, so an empty list prints as an empty array with
  // status 0, even with --newest.
  if (args.Has("--json")) {
    PrintJson(BackupsJson(entries));
    return kExitOk;
  }
  // With --newest an empty list is a failure, so a script that uses the printed path can tell that
  // there is none.
  if (entries.empty()) {
    Say(kNoBackups, {SafeText(place.folder.string())});
    return args.Has("--newest") ? kExitFailed : kExitOk;
  }
  // Prints the full path of the first entry as ListBackups ordered them, with no SafeText, so the
  // line can be used as a path as it stands.
  if (args.Has("--newest")) {
    std::printf("%s\n", entries.front().path.c_str());
    return kExitOk;
  }
  Say(kFolderLine, {SafeText(place.folder.string())});
  PrintTable(entries);
  return kExitOk;
}

}  // namespace

// The count kept comes from the desktop program's settings file, turned into a count by
// BackupsKeptFromSetting.
BackupPlace CommandLineBackupPlace() {
  BackupPlace place;
  place.folder = BackupsFolderIn(DataFolder());
  place.keep = BackupsKeptFromSetting(ReadDesktopInteger(DesktopSettingsFile(), kSettingsSection, kBackupsKeptSetting));
  return place;
}

std::vector<Command> BackupCommands() {
  return {
      {"backups", kHelpBackups, {{"--newest", false}, {"--radio", true}, {"--json", false}}, Backups},
  };
}

}  // namespace zrp::cli
