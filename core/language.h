// The language file "zrp417e.lng": every text the user sees is looked up by
// an 8-digit id. The file holds one text column per language; the program
// uses the column of the chosen language.
#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zrp {

inline constexpr const char* kLanguageFileName = "zrp417e.lng";
inline constexpr const char* kLanguageDumpName = "LanguageAnalys.dump";
inline constexpr int kFirstTextId = 10000001;  // the text used for id 0

// Where an installed program keeps its data (language file, help): beside
// the program in ../share/zrp417e, so that an installation can be moved to
// any prefix, then the folder of the prefix it was built for.
std::vector<std::filesystem::path> InstalledDataFolders(const std::filesystem::path& programFolder);

// Load state of the language file.
enum LanguageError : int {
  kLanguageOk = -1,
  kLanguageNotFound = 0,
  kLanguageHeaderMissing = 1,
  kLanguageIdMissing = 3,
  kLanguageUnreadable = 4,
  kLanguageBadKey = 5,
};

// The two fixed messages shown when the language file cannot be used.
inline constexpr const char* kLanguageMissingText =
    "Can't read language file.  Please install this software again.";
inline constexpr const char* kLanguageDamagedText =
    "Language file has been damaged.  Please install this software again.";

struct LanguageRow {
  int settingValue;
  std::string_view name;
  int displayTextId;
  std::string_view helpFile;
  std::string_view advancedHelpFile;
};
inline constexpr std::array<LanguageRow, 1> kLanguageTable{{
    {1, "English", 19000001, "ZRP417E_K_en.chm", "ZRP417E_K_adv_en.chm"},
}};
// The row for a settings value; a value not in the table selects English.
const LanguageRow& LanguageRowOf(int settingValue);

// Font slots: ordered candidate faces, the first installed one is used.
// An empty face stands for the system's default face; the face "@font-line"
// for the language file's font of the current column.
struct FontCandidate {
  std::string_view face;
  double size;  // points for slot 0, character height for the others
  bool symbolCharset;
};
inline constexpr std::string_view kFontLineFace = "@font-line";
extern const std::array<std::vector<FontCandidate>, 4> kFontSlots;

// The ids the file must contain, as inclusive ranges in ascending order.
struct IdRange {
  int first;
  int last;
};
const std::vector<IdRange>& RequiredIdRanges();
std::vector<int> RequiredIds();

class Language {
 public:
  static Language& Instance();

  // Locates, reads and checks the file, then selects the column whose name
  // equals `languageName` (the first column when none does). False when the
  // file failed or has no column; Error() tells why.
  bool LoadLanguage(std::string_view languageName);
  // The same for a file at a known path.
  bool LoadFile(const std::filesystem::path& path, std::string_view languageName);
  // Reads and checks file contents (the path is only remembered).
  bool LoadText(std::string_view contents, std::string_view languageName);
  // The same with another table of required ids (a test or a fuzz target
  // reads small files with the same rules).
  bool LoadText(std::string_view contents, std::string_view languageName, const std::vector<IdRange>& required);

  // Folders searched in this order; the default is the executable's folder,
  // the data folder beside it, the working folder, the data folder of the
  // build's prefix (see InstalledDataFolders) and the executable search
  // path, then the remembered language folder.
  std::vector<std::filesystem::path> SearchFolders() const;
  // Replaces the standard folders (not the remembered one); empty restores them.
  void SetSearchFolders(std::vector<std::filesystem::path> folders) { searchFolders_ = std::move(folders); }
  void SetRememberedFolder(std::filesystem::path folder) { rememberedFolder_ = std::move(folder); }
  std::filesystem::path Locate() const;

  std::string Text(int id) const;
  bool Has(int id) const { return texts_.count(id == 0 ? kFirstTextId : id) != 0; }
  std::string LanguageName(int column) const;
  std::string FontName(int column) const;
  int ColumnOf(std::string_view name) const;
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int CurrentColumn() const { return column_; }
  void SelectColumn(std::string_view name);
  int Error() const { return error_; }
  int MissingId() const { return missingId_; }
  const std::filesystem::path& FilePath() const { return path_; }
  // The fixed text for the current error code (empty when loaded).
  std::string LoadErrorText() const;
  // Shows that text in an error box with the product name as caption.
  void ReportLoadError() const;
  // The settings value of the current language (for the settings store).
  int LanguageSettingOf(std::string_view name) const;

  // From now on Text(id) gives the text of `with`: a program that shares
  // messages with another one words a few of them its own way (the command
  // line names options where the desktop names menus and buttons). Kept
  // across reloads.
  void SubstituteText(int id, int with) { substitutes_[id] = with; }

  void SetIdDisplay(bool on) { idDisplay_ = on; }
  bool IdDisplay() const { return idDisplay_; }
  // Writes the diagnostic dump; false when the file cannot be written.
  bool WriteDump(const std::filesystem::path& path) const;

  void Reset();

 private:
  std::filesystem::path path_;
  std::filesystem::path rememberedFolder_;
  std::vector<std::filesystem::path> searchFolders_;
  std::string headerLine_;
  std::string fontLine_;
  std::vector<std::string> columns_;
  std::vector<std::string> fonts_;
  std::map<int, std::vector<std::string>> texts_;
  std::map<int, int> substitutes_;
  int column_ = 0;
  int error_ = kLanguageOk;
  int missingId_ = 0;
  bool idDisplay_ = false;
};

// True when any argument equals "_db", ignoring case.
bool ArgumentsRequestIdDisplay(const std::vector<std::string>& args);

// The text of an id in the current language.
std::string Text(int id);
// A text that takes one argument: put in where the text has a place for it
// (%s), appended after a blank otherwise.
std::string TextWithArgument(int id, const std::string& argument);
// Replaces each %s, %d or %u of a format by the next argument; %% is %.
std::string FormatText(std::string_view format, std::initializer_list<std::string> args);

// Splits one record (CR already removed) into its fields with the quoting
// rules of the file.
std::vector<std::string> SplitLanguageRecord(std::string_view record);

}  // namespace zrp
