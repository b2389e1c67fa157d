// The channel export and import file (.itm): a line-oriented text file with
// the conventional channel list and the UnitRelay fleet/ID list of a data
// set. Header lines name the record type and the columns of the data lines
// that follow, so a reader finds every column by its keyword.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/datafile.h"

namespace zrp {

inline constexpr std::string_view kExchangeFileTag = "TORVANE PGM";

enum ExportResult : int {
  kExportWritten = 0,
  kExportNotWritten = 1,  // with the system's error; no file is left behind
};

enum ImportResult : int {
  kImported = 0,
  kImportNotOpened = 1,
  kImportRejected = 2,  // not an export file, or the user declined a warning
  kImportNothingFound = 3,  // no channel or ID list line could be used: nothing changed
};

// A line of an import file that was left out, or whose value the data set
// holds otherwise than the file wrote it.
struct ImportNote {
  int line = 0;    // 1 for the file's first line
  int column = 0;  // 1 for the line's first field; 0 for the whole line
  std::string text;
  // "Line 12, column 5: ..." in the user's language.
  std::string Shown() const;
};

// Everything an import left out or changed, in the order of the file.
struct ImportReport {
  std::string file;  // the file's name, when read from a file
  bool imported = false;
  std::vector<ImportNote> notes;
  bool Empty() const { return notes.empty(); }
  // One shown line per note.
  std::vector<std::string> Lines() const;
};

struct ExportFileResult {
  int code = kExportWritten;
  std::error_code error;
};

// Splits a line at its commas (no quoting).
std::vector<std::string> SplitFields(std::string_view line);

// The export file's text for the current data set. Lines end with a line
// feed. Frequencies and tones carry the locale's decimal separator, except
// where that is the comma that separates the fields: then a point.
std::string BuildExportText();
// Writes the export file. The file is replaced as a whole or not at all.
ExportFileResult WriteExportFile(const std::filesystem::path& path);

// Reads an import file into the current data set; shows its own messages
// and asks the band and language questions. With a report, every line left
// out and every value stored otherwise than written is noted there.
int ReadImportFile(const std::filesystem::path& path, ImportReport* report = nullptr);
// The same on the file's contents (either line ending, with or without a
// UTF-8 byte-order mark).
int ImportText(std::string_view contents, ImportReport* report = nullptr);

// The Export and Import commands with their dialogs and messages. Both
// offer the channel list as a CHIRP-layout CSV file too (editors/chirp_csv.h),
// chosen by the file's extension; the CSV import asks before it replaces
// the channels of the data set. The import says so when the file held
// nothing it could use; its report (when asked for) is filled in either case.
bool ExportCommand(FileDialogs& dialogs);
bool ImportCommand(FileDialogs& dialogs, ImportReport* report = nullptr);

// Texts of the import report.
namespace import_text {
inline constexpr int kNothingFound = 18140043;
}  // namespace import_text

// A path with the ".itm" extension: appended when the extension is another.
std::filesystem::path WithExportExtension(std::filesystem::path path);

}  // namespace zrp
