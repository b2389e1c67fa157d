// Where the program keeps the user's files, found the same way by the
// desktop program and the command line: the data folder under the user's
// documents folder, and the backups folder inside it. The desktop program's
// settings file is read here too, for the one value the command line shares
// with it (how many backups are kept).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zrp {

// The user's documents folder: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (normally ~/.config), else ~/Documents;
// empty without a home folder.
std::filesystem::path DocumentsFolder();

// The data folder below a documents folder: documents/TORVANE/ZRP-417E,
// created when missing. Without documents folder (or when it cannot be
// created) the program folder's DATA folder when there is one, else the
// working folder.
std::filesystem::path DataFolderIn(const std::filesystem::path& documents, const std::filesystem::path& programFolder);

// The command line's data folder (the desktop program finds its documents
// folder through Qt and applies DataFolderIn to it).
std::filesystem::path DataFolder();

// The backups folder of a data folder.
std::filesystem::path BackupsFolderIn(const std::filesystem::path& dataFolder);

// The section of the desktop program's settings and its count of backups kept.
inline constexpr const char* kSettingsSection = "Backup";
inline constexpr const char* kBackupsKeptSetting = "BackupsKept";

// The desktop program's settings file: $XDG_CONFIG_HOME/TORVANE/ZRP417E.ini.
std::filesystem::path DesktopSettingsFile();
// A decimal integer of the desktop program's settings file ("[section]",
// "key=value"); none when the file, the key or a number is missing.
std::optional<long long> ReadDesktopInteger(const std::filesystem::path& file, std::string_view section,
                                            std::string_view key);

}  // namespace zrp
