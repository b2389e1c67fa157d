// The data file (.dat): a 64-byte header naming the product, format version
// and model (and carrying the data password), then the whole image with the
// key byte after its first 50 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/image.h"

namespace zrp {

inline constexpr int kDataFileSize = 7697;
inline constexpr int kFileHeaderSize = 64;
inline constexpr int kKeyOffset = 114;  // the key byte sits after 50 image bytes
inline constexpr std::uint8_t kDataFileType = 0x44;    // 'D'
inline constexpr std::uint8_t kTuningFileType = 0x54;  // 'T'
inline constexpr const char* kDefaultDataFileName = "zrp417e.dat";

// The 10-byte file tag shared by data and tuning files.
extern const std::array<std::uint8_t, 10> kFileTag;
// Text of a found tag: bytes up to the first 0xFF (or NUL).
std::string TagText(std::span<const std::uint8_t> tag);

// Process-wide options, off at every start.
bool EncryptMode();
void SetEncryptMode(bool on);
bool FileInformation();
void SetFileInformation(bool on);

// The data password (up to 6 digits) held for the run; every saved file
// carries it. Empty: no password.
const std::string& DataPassword();
void SetDataPassword(std::string digits);
std::array<std::uint8_t, 6> ScramblePassword(std::string_view digits);
std::string DescramblePassword(const std::uint8_t* six);

// The key byte a save uses now: 0, or time-derived with Encrypt Mode on.
std::uint8_t CurrentKeyByte();

enum DataFileLoad : int {
  kDataLoaded = 0,
  kDataCannotOpen = 1,
  kDataWrongTag = 2,
  kDataBadModel = 5,
  kDataWrongType = 6,
  kDataBadVariant = 7,
};

struct DataFileLoadResult {
  int code = kDataCannotOpen;
  std::array<std::uint8_t, 10> foundTag{};  // with kDataWrongTag
  std::error_code error;                    // with kDataCannotOpen
  std::filesystem::path path;               // the file, when loaded from one
  std::uintmax_t fileSize = 0;              // its whole length
  std::string filePassword;                 // the data password it carries (digits)
};

// The file image of the current data set (header refreshed first), with a
// given key byte.
std::array<std::uint8_t, kDataFileSize> BuildDataFile(std::uint8_t key);
// The file image of any image as it is (its header is not stamped), with
// the data password of the run.
std::array<std::uint8_t, kDataFileSize> BuildDataFileOf(const std::uint8_t* image, std::uint8_t key);
// Checks file bytes in the order of the load and, on success, fills `out`
// with the image (0xFF where a short file ends).
DataFileLoadResult ParseDataFile(std::span<const std::uint8_t> bytes, ImageBytes& out);

struct DataFileSaveResult {
  int code = 0;  // 0 written, 1 not written
  std::error_code error;
};
// Saves the current data set. Never destroys the previous file: a failed
// save leaves it as it was.
DataFileSaveResult SaveDataFile(const std::filesystem::path& path);
// Loads into the scratch copy; the live image is untouched.
DataFileLoadResult LoadDataFile(const std::filesystem::path& path);

struct DataFileInfo {
  std::string modelCaption;
  std::string bandText;
  std::string formatVersion;
};
std::optional<DataFileInfo> ReadDataFileInfo(const std::filesystem::path& path);
std::optional<std::array<std::string, 2>> ReadDataFilePreview(const std::filesystem::path& path);

// ---- Current file and the file commands ---------------------------------

struct CurrentFileState {
  std::filesystem::path folder;
  std::string name = kDefaultDataFileName;
  // The data password of the file the data set was opened from, until a
  // save without a password has told the user that it is not carried over.
  std::string openedPassword;
  std::filesystem::path Path() const { return folder / name; }
};
CurrentFileState& CurrentFile();

// File dialogs as the commands need them; the desktop program shows real
// dialogs, the command line and tests answer directly.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // filter: the description text, the extension without dot ("dat").
  virtual std::optional<std::filesystem::path> AskOpenPath(const std::string& description,
                                                           const std::string& extension,
                                                           const std::filesystem::path& folder) = 0;
  // The dialog itself asks before overwriting; it adds the extension when
  // the user types none.
  virtual std::optional<std::filesystem::path> AskSavePath(const std::string& description,
                                                           const std::string& extension,
                                                           const std::filesystem::path& folder,
                                                           const std::string& proposedName) = 0;

  // A kind of file a dialog offers: the description text and the extension
  // without dot.
  struct Kind {
    std::string description;
    std::string extension;
  };
  // The same with a choice of kinds (at least one), the first offered
  // first; the chosen path's extension tells the caller which kind it is.
  // Dialogs that offer a single kind ask for the first.
  virtual std::optional<std::filesystem::path> AskOpenPathOf(const std::vector<Kind>& kinds,
                                                             const std::filesystem::path& folder) {
    return AskOpenPath(kinds.front().description, kinds.front().extension, folder);
  }
  // The dialog adds the extension of the kind chosen when the user types
  // none; a proposed name with another kind's extension starts with that kind.
  virtual std::optional<std::filesystem::path> AskSavePathOf(const std::vector<Kind>& kinds,
                                                             const std::filesystem::path& folder,
                                                             const std::string& proposedName) {
    return AskSavePath(kinds.front().description, kinds.front().extension, folder, proposedName);
  }
};

// Asks before an existing file is replaced (OK/Cancel, Cancel the default);
// true when there is no such file or the user chose OK.
bool MayReplaceFile(const std::filesystem::path& path);
// Before a save to a path the user did not just choose in a dialog: refuses
// a path that cannot take the file (with its name and the reason), then asks
// before an existing file is replaced. True when the save may go ahead.
bool PrepareSave(const std::filesystem::path& path);

// Message for a failed load (0 for success).
int LoadFailureMessage(const DataFileLoadResult& result);
// Shows the message for a failed load; one that could not open the file
// names it and the system's reason.
void ReportLoadFailure(const DataFileLoadResult& result);
// For a loaded file that is shorter or longer than a data file: what was
// filled in or ignored. Empty for a file of the right size.
std::string SizeNotice(const DataFileLoadResult& result);
// Shows the size notice as a warning, when there is one.
void ReportSizeNotice(const DataFileLoadResult& result);

enum class OpenOutcome {
  Opened,    // the file's data set is the data set now
  Failed,    // not loaded; the message was shown; nothing changed
  Replaced,  // loaded, but its revision is newer: a new data set took its place
};
// Installs a loaded scratch copy as the data set with every consequence of
// opening a file (rebuild of a foreign set, limits, revision check, snapshot).
OpenOutcome InstallLoadedDataSet(const std::filesystem::path& path);
// Open from a known path (no dialog, no ask-to-save); `loaded` receives
// what the load found.
OpenOutcome OpenDataFile(const std::filesystem::path& path, DataFileLoadResult* loaded = nullptr);

bool AskSaveIfModified(FileDialogs& dialogs);
bool OpenCommand(FileDialogs& dialogs);
bool SaveCommand();
bool SaveAsCommand(FileDialogs& dialogs);
// Saves to a path the user already chose; shows the system's text on failure.
bool SaveToPath(const std::filesystem::path& path);

}  // namespace zrp
