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
// and asks the band and language questions.
int ReadImportFile(const std::filesystem::path& path);
// The same on the file's contents (either line ending).
int ImportText(std::string_view contents);

// The Export and Import commands with their dialogs and messages.
bool ExportCommand(FileDialogs& dialogs);
bool ImportCommand(FileDialogs& dialogs);

// A path with the ".itm" extension: appended when the extension is another.
std::filesystem::path WithExportExtension(std::filesystem::path path);

}  // namespace zrp
