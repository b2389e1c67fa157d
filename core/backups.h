// Backups of radio memories: every successful read is kept as a data file
// in the backups folder, named by model, the radio's serial number (when it
// has one) and the local date and time, so that a radio's contents can
// always be written back. The newest backups are kept, the older ones
// removed; files of other names in the folder are never touched.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/image.h"

namespace zrp {

inline constexpr int kDefaultBackupsKept = 200;
inline constexpr int kMostBackupsKept = 100000;

// Where backups go and how many are kept.
struct BackupPlace {
  std::filesystem::path folder;
  int keep = kDefaultBackupsKept;
};
// The place of this run, set by the program at start; none (the default)
// keeps no backups.
void SetBackupPlace(std::optional<BackupPlace> place);
const std::optional<BackupPlace>& CurrentBackupPlace();
// A stored count of backups to keep, held within 1 and kMostBackupsKept;
// the default when there is none.
int BackupsKeptFromSetting(std::optional<long long> stored);

// What a backup's file name says: "XR-4160-K_41700123-A001_2026-12-13_09-30-05.dat",
// the radio part left out when the radio has no serial number, and "-2",
// "-3" ... after the time when a backup of that second already exists.
struct BackupName {
  std::string model;  // "XR-4160-K"
  std::string radio;  // "41700123-A001", or empty
  std::string date;   // "2026-12-13"
  std::string time;   // "09-30-05"
  int number = 1;     // 1, or the number after the time
};
// The file name; the radio text is reduced to letters, digits and dashes.
std::string BackupFileName(const std::uint8_t* modelBlock, std::string_view radio, const std::tm& when,
                           int number = 1);
// None for a name that is not a backup's.
std::optional<BackupName> ParseBackupName(std::string_view fileName);

// One backup as the lists show it.
struct BackupEntry {
  std::filesystem::path path;
  BackupName name;
  std::string when;     // "2026-12-13 09:30:05"
  std::string model;    // the model caption of the file's header; empty when the file is not readable
  std::string band;     // its band text
  std::string message;  // the embedded message, its two lines joined with " / "
};
// The backups of a folder, newest first; files of other names are left out.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder);

// Saves an image as a new backup (never over an existing file) and removes
// the backups beyond the place's count. `saved` receives the file.
std::error_code SaveBackup(const BackupPlace& place, const ImageBytes& image, std::string_view radio,
                           std::time_t when, std::filesystem::path* saved = nullptr);
// Removes the oldest backups beyond the count; returns how many went.
int PruneBackups(const BackupPlace& place);

// Keeps a backup at the current place and tells the user when it could not
// be kept: after a read a warning (the data read is complete all the same),
// before a write an error (nothing is written). True when it was kept or no
// place is set.
enum class BackupPurpose { AfterRead, BeforeWrite };
bool KeepBackup(const ImageBytes& image, std::string_view radio, BackupPurpose purpose);
// The file the last successful KeepBackup saved.
const std::filesystem::path& LastBackup();

namespace backup_text {
inline constexpr int kNotKeptAfterRead = 18260001;    // "%s": folder, "%s": reason
inline constexpr int kNotKeptBeforeWrite = 18260002;  // "%s": folder, "%s": reason
}  // namespace backup_text

}  // namespace zrp
