/*
 * Finds the user's documents, data and backups folders, and reads one integer from the desktop
 * settings file, using only environment variables and plain text files. DocumentsFolder reads
 * user-dirs.dirs under the configuration home, DataFolderIn creates the data folder below the
 * documents folder or falls back to other folders, and DataFolder joins the two with
 * ProgramFolder. ReadDesktopInteger walks an INI-style file line by line and keeps track of the
 * current section. A missing or unreadable file leads to an empty path, a later fallback folder or
 * no value, not to an error.
 */
#include "platform/data_folder.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

#include "comm/voice_writer.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path();
}

// An unset or empty XDG_CONFIG_HOME falls back to $HOME/.config; with neither variable set, the
// result is an empty path.
fs::path ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return fs::path(config);
  const fs::path home = Home();
  return home.empty() ? fs::path() : home / ".config";
}

// The trailing '\r' is also dropped, so lines from a CRLF file compare the same as LF lines.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

fs::path DocumentsFolder() {
  const fs::path home = Home();
  std::string found;
  // The last XDG_DOCUMENTS_DIR line counts; "$HOME" at its start is the home folder.
  std::ifstream dirs(ConfigHome() / "user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  for (std::string line; std::getline(dirs, line);) {
    // rfind from position 0 can only match at the start, so this is a prefix test; comment lines
    // and indented lines are skipped.
    if (line.rfind(kKey, 0) != 0) continue;
    std::string_view value = std::string_view(line).substr(kKey.size());
    if (value.size() > 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // For example, with HOME=/home/u, the value "$HOME/Docs/" loses its quotes and becomes
    // /home/u/Docs/, and the next step trims it to /home/u/Docs.
    std::string path = value.rfind("$HOME", 0) == 0 ? home.string() + std::string(value.substr(5)) : std::string(value);
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    found = path;
  }
  // found holds only the last matching line, so a later empty value overrides an earlier one and
  // the result falls back to ~/Documents.
  if (!found.empty()) return found;
  return home.empty() ? fs::path() : home / "Documents";
}

fs::path DataFolderIn(const fs::path& documents, const fs::path& programFolder) {
  std::error_code ec;
  if (!documents.empty()) {
    const fs::path folder = documents / "TORVANE" / "ZRP-417E";
    // The error_code overloads keep a failure quiet; is_directory then covers both a folder that
    // already existed and one just created.
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return folder;
  }
  if (!programFolder.empty() && fs::is_directory(programFolder / "DATA", ec)) return programFolder / "DATA";
  const fs::path cwd = fs::current_path(ec);
  // If the working folder cannot be read, the relative path "." is returned.
  return ec ? fs::path(".") : cwd;
}

fs::path DataFolder() { return DataFolderIn(DocumentsFolder(), ProgramFolder()); }

fs::path BackupsFolderIn(const fs::path& dataFolder) { return dataFolder / "backups"; }

fs::path DesktopSettingsFile() {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / "TORVANE" / "ZRP417E.ini";
}

std::optional<long long> ReadDesktopInteger(const fs::path& file, std::string_view section, std::string_view key) {
  std::ifstream in(file);
  bool inSection = false;
  std::optional<long long> value;
  for (std::string raw; std::getline(in, raw);) {
    const std::string_view line = Trimmed(raw);
    if (!line.empty() && line.front() == '[') {
      // The header must match exactly after trimming; key lines before the first header are
      // outside every section.
      inSection = line == "[" + std::string(section) + "]";
      continue;
    }
    const auto eq = line.find('=');
    // A later repeat of the key overrides an earlier one, so the last occurrence in the section
    // decides.
    if (!inSection || eq == std::string_view::npos || Trimmed(line.substr(0, eq)) != key) continue;
    const std::string_view text = Trimmed(line.substr(eq + 1));
    long long number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole trimmed text must be a number: "12" gives 12, while "12x", "" and "+5" give none,
    // because from_chars does not accept a leading '+'.
    value = ec == std::errc() && end == text.data() + text.size() && !text.empty() ? std::optional(number)
                                                                                    : std::nullopt;
  }
  return value;
}

}  // namespace zrp
