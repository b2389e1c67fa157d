/*
 * Reads and writes the data file: a 64-byte header with the file tag, format version, model block,
 * type byte and scrambled data password, then every image byte XORed with one key byte that sits
 * between image bytes 49 and 50. BuildDataFileOf lays a file out, and ParseDataFile reverses that
 * after checking tag, type, model and variant in that order. LoadDataFile fills only the scratch
 * copy. OpenDataFile then reports a failure or a size notice and hands the scratch to
 * InstallLoadedDataSet. The file commands keep CurrentFile's folder, name and opened password in
 * step with each successful load or save.
 */
#include "core/datafile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "core/atomic_file.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"

namespace zrp {

namespace fs = std::filesystem;

const std::array<std::uint8_t, 10> kFileTag{'Z', 'R', 'P', '4', '1', '7', 'E', 0xFF, 0xFF, 0xFF};

namespace {

constexpr int kVersionOffset = 10;
constexpr int kModelOffset = 16;
constexpr int kTypeOffset = 32;
constexpr int kPasswordOffset = 33;
constexpr int kFirstImageRun = 50;  // image bytes before the key byte
// The file offset of image byte 1904 is 114 + 1 + 1854 = 1969, which equals 1904 + 64 + 1. The
// preview therefore shows image bytes 1904 to 1967 as two 32-character lines.
constexpr int kPreviewOffset = kKeyOffset + 1 + (1904 - kFirstImageRun);
constexpr int kPreviewLength = 64;
// Digit d is stored as the character at position d of this alphabet, then XORed with the product
// tag. DescramblePassword turns each character back into the digit of its position.
constexpr std::string_view kPasswordAlphabet = "qWbNeLosPd";

bool g_encrypt = false;
bool g_fileInformation = false;
std::string g_password;

// File offset of image byte i.
constexpr int FileOffsetOfImage(int i) { return i < kFirstImageRun ? kFileHeaderSize + i : i + kFileHeaderSize + 1; }

// The 64-byte header of a file, padded with 0xFF where the file is shorter.
std::array<std::uint8_t, kFileHeaderSize> HeaderOf(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, kFileHeaderSize> h;
  h.fill(0xFF);
  // Copies at most 64 bytes and leaves the rest 0xFF. A file shorter than the header still gives a
  // whole header, which then fails the tag or model check instead of being read past its end.
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), h.size()), h.begin());
  return h;
}

bool TagMatches(const std::uint8_t* h) { return std::equal(kFileTag.begin(), kFileTag.end(), h); }

// Reads at most `count` bytes from the start of a file.
std::vector<std::uint8_t> ReadPrefix(const fs::path& path, std::size_t count) {
  std::vector<std::uint8_t> out;
  if (ReadRegularFile(path, out, count)) return {};
  return out;
}

constexpr int kShorterNotice = 18110020;
constexpr int kLongerNotice = 18110021;
constexpr int kNoKeyNotice = 18110022;
constexpr int kPasswordNotCarried = 18110031;

// The first image byte a file of `size` bytes does not hold.
int FirstMissingImageByte(std::uintmax_t size) {
  // Image bytes before the key sit at offset 64 + i and later ones at i + 65. A 100-byte file
  // holds bytes 0 to 35 and gives 36. A 114-byte file lacks the key and gives 50. A 200-byte file
  // ends at image byte 134 and gives 135.
  if (size <= static_cast<std::uintmax_t>(kFileHeaderSize)) return 0;
  if (size <= static_cast<std::uintmax_t>(kKeyOffset)) return static_cast<int>(size) - kFileHeaderSize;
  return static_cast<int>(size) - kFileHeaderSize - 1;
}

}  // namespace

bool MayReplaceFile(const fs::path& path) {
  // A link counts as there even when what it points to is not: the save
  // would create that file.
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  std::string shown = path.string();
  std::error_code linkError;
  const fs::path target = ResolveSaveTarget(path, linkError);
  if (!linkError && target != path) shown += " -> " + target.string();
  Message m;
  m.text = Text(10007011) + "\n\n" + Text(10007012) + " : " + shown;
  m.buttons = Buttons::OkCancel;
  m.icon = Icon::Exclamation;
  m.captionId = kCaptionWarning;
  m.defaultButton = 1;
  return CurrentPrompt().Ask(m) == Answer::Ok;
}

std::string TagText(std::span<const std::uint8_t> tag) {
  std::string s;
  for (std::uint8_t b : tag) {
    if (b == 0xFF || b == 0) break;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

bool EncryptMode() { return g_encrypt; }
void SetEncryptMode(bool on) { g_encrypt = on; }
bool FileInformation() { return g_fileInformation; }
void SetFileInformation(bool on) { g_fileInformation = on; }

const std::string& DataPassword() { return g_password; }
void SetDataPassword(std::string digits) { g_password = std::move(digits); }

std::array<std::uint8_t, 6> ScramblePassword(std::string_view digits) {
  std::array<std::uint8_t, 6> out;
  // Each of the six positions gets its digit's alphabet character, or 0xFF past the digits or at a
  // non-digit, XORed with the product tag byte at that position. So "12" fills positions 2 to 5
  // with 0xFF XOR tag.
  for (int i = 0; i < 6; ++i) {
    const auto tag = static_cast<std::uint8_t>(kProductTag[i]);
    const bool digit = i < static_cast<int>(digits.size()) && digits[i] >= '0' && digits[i] <= '9';
    const std::uint8_t plain = digit ? static_cast<std::uint8_t>(kPasswordAlphabet[digits[i] - '0']) : 0xFF;
    out[i] = static_cast<std::uint8_t>(plain ^ tag);
  }
  return out;
}

std::string DescramblePassword(const std::uint8_t* six) {
  std::string digits;
  for (int i = 0; i < 6; ++i) {
    const char c = static_cast<char>(six[i] ^ static_cast<std::uint8_t>(kProductTag[i]));
    const auto pos = kPasswordAlphabet.find(c);
    if (pos == std::string_view::npos) break;  // no digit from here on
    digits.push_back(static_cast<char>('0' + pos));
  }
  return digits;
}

std::uint8_t CurrentKeyByte() {
  if (!g_encrypt) return 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // With Encrypt Mode on, the key is minutes plus seconds plus one, so it lies between 1 and 121
  // (tm_sec may be 60) and is never 0. At 12:34:56 it is 34 + 56 + 1 = 91, and the % 256 leaves it
  // unchanged.
  return static_cast<std::uint8_t>((local.tm_min + local.tm_sec + 1) % 256);
}

std::array<std::uint8_t, kDataFileSize> BuildDataFile(std::uint8_t key) {
  // Stamps the tag, format version and revision into the live image itself before the copy. The
  // saved file and the data set in memory then carry the same header block.
  std::uint8_t* header = Image() + kHeaderBase;
  std::memcpy(header + header_block::kTag, kProductTag.data(), kProductTag.size());
  std::memcpy(header + header_block::kVersion, kFormatVersion.data(), kFormatVersion.size());
  std::memcpy(header + header_block::kRevision, kDataRevision.data(), kDataRevision.size());
  return BuildDataFileOf(Image(), key);
}

std::array<std::uint8_t, kDataFileSize> BuildDataFileOf(const std::uint8_t* image, std::uint8_t key) {
  std::array<std::uint8_t, kDataFileSize> file;
  // Bytes not written below stay 0xFF: the header gaps, the rest up to offset 63, and offsets 33
  // to 38 when there is no password. Key 0 leaves the image unmasked. The key itself is stored in
  // the clear at offset 114, so a load can undo the XOR.
  file.fill(0xFF);
  std::copy(kFileTag.begin(), kFileTag.end(), file.begin());
  std::memcpy(file.data() + kVersionOffset, kFormatVersion.data(), kFormatVersion.size());
  std::memcpy(file.data() + kModelOffset, image + kModelBase, 16);
  file[kTypeOffset] = kDataFileType;
  if (!g_password.empty()) {
    const auto scrambled = ScramblePassword(g_password);
    std::copy(scrambled.begin(), scrambled.end(), file.begin() + kPasswordOffset);
  }
  for (int i = 0; i < kImageSize; ++i) file[FileOffsetOfImage(i)] = static_cast<std::uint8_t>(image[i] ^ key);
  file[kKeyOffset] = key;
  return file;
}

DataFileLoadResult ParseDataFile(std::span<const std::uint8_t> bytes, ImageBytes& out) {
  DataFileLoadResult r;
  const auto h = HeaderOf(bytes);
  // Each failing check returns at once with its own code. Only a wrong tag copies the ten bytes
  // found, so that the message can quote them.
  if (!TagMatches(h.data())) {
    r.code = kDataWrongTag;
    std::copy_n(h.begin(), r.foundTag.size(), r.foundTag.begin());
    return r;
  }
  if (h[kTypeOffset] != kDataFileType) {
    r.code = kDataWrongType;
    return r;
  }
  if (!ModelBlockInCatalogue(h.data() + kModelOffset)) {
    r.code = kDataBadModel;
    return r;
  }
  if (!ModelBlockVariantValid(h.data() + kModelOffset)) {
    r.code = kDataBadVariant;
    return r;
  }
  r.fileSize = bytes.size();
  r.filePassword = DescramblePassword(h.data() + kPasswordOffset);
  // A short file reads what is there: the missing bytes stay erased.
  const std::uint8_t key = bytes.size() > static_cast<std::size_t>(kKeyOffset) ? bytes[kKeyOffset] : 0;
  // A 100-byte file has no key byte. Its image bytes 0 to 35 are therefore taken unmasked with key
  // 0, and bytes 36 onward stay erased.
  for (int i = 0; i < kImageSize; ++i) {
    const auto at = static_cast<std::size_t>(FileOffsetOfImage(i));
    out[i] = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at] ^ key) : kErased;
  }
  r.code = kDataLoaded;
  return r;
}

DataFileSaveResult SaveDataFile(const fs::path& path) {
  const auto file = BuildDataFile(CurrentKeyByte());
  DataFileSaveResult r;
  r.error = WriteFileAtomically(path, file);
  r.code = r.error ? 1 : 0;
  return r;
}

DataFileLoadResult LoadDataFile(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  DataFileLoadResult r;
  std::uintmax_t size = 0;
  // Bytes past the end of a data file are never used: they are counted, not read.
  if (const std::error_code err = ReadRegularFile(path, bytes, kDataFileSize, &size)) {
    r.code = kDataCannotOpen;
    r.error = err;
    r.path = path;
    return r;
  }
  ImageBytes image;
  r = ParseDataFile(bytes, image);
  r.path = path;
  // The read stops at a data file's size, but size reports the file's whole length; taking the
  // larger keeps the real length for SizeNotice. A file three bytes too long thus records 7700.
  r.fileSize = std::max<std::uintmax_t>(size, bytes.size());
  if (r.code == kDataLoaded) Data().ScratchArray() = image;
  return r;
}

std::optional<DataFileInfo> ReadDataFileInfo(const fs::path& path) {
  // Needs the whole 64-byte header and a catalogued model block. The type byte and the variant are
  // not checked here, so a tuning file with the same tag also gives information.
  const auto bytes = ReadPrefix(path, kFileHeaderSize);
  if (bytes.size() < static_cast<std::size_t>(kFileHeaderSize)) return std::nullopt;
  if (!TagMatches(bytes.data()) || !ModelBlockInCatalogue(bytes.data() + kModelOffset))
    return std::nullopt;
  const std::uint8_t* m = bytes.data() + kModelOffset;
  const int model = ModelIndex(m);
  const int band = BandIndexInRange(model, m[model_block::kBand], m[model_block::kMarket]);
  DataFileInfo info;
  info.modelCaption = ModelCaption(model);
  info.bandText = std::string(BandText(band));
  info.formatVersion = SafeText(std::span<const std::uint8_t>(bytes.data() + kVersionOffset, 5));
  return info;
}

std::optional<std::array<std::string, 2>> ReadDataFilePreview(const fs::path& path) {
  if (!ReadDataFileInfo(path)) return std::nullopt;
  // Reads the first 1969 + 64 = 2033 bytes. A shorter file, or one whose type byte is not the data
  // type, gives no preview.
  const auto bytes = ReadPrefix(path, kPreviewOffset + kPreviewLength);
  if (bytes.size() < static_cast<std::size_t>(kPreviewOffset + kPreviewLength)) return std::nullopt;
  if (bytes[kTypeOffset] != kDataFileType) return std::nullopt;
  const std::uint8_t key = bytes[kKeyOffset];
  std::array<std::string, 2> lines;
  for (int i = 0; i < kPreviewLength; ++i) {
    const auto c = static_cast<std::uint8_t>(bytes[kPreviewOffset + i] ^ key);
    // Each byte is unmasked with the file's own key. Anything outside printable ASCII becomes a
    // blank, and byte i goes to line i / 32.
    lines[i / 32].push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ');
  }
  // On an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
  // becomes empty.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

// ---- Current file and commands ------------------------------------------

CurrentFileState& CurrentFile() {
  static CurrentFileState state;
  return state;
}

int LoadFailureMessage(const DataFileLoadResult& r) {
  switch (r.code) {
    case kDataLoaded: return 0;
    case kDataCannotOpen: return 10007001;
    case kDataWrongTag:
      // A foreign tag that contains "ZRP" gets the message that quotes the tag; any other gets the
      // plain wrong-file message.
      return TagText(r.foundTag).find("ZRP") != std::string::npos ? 10007025 : 10007026;
    case kDataBadModel:
    case kDataWrongType: return 10007014;
    case kDataBadVariant: return 10007040;
    default: return 10007014;
  }
}

void ReportLoadFailure(const DataFileLoadResult& r) {
  const int id = LoadFailureMessage(r);
  if (id == 0) return;
  if (r.code == kDataCannotOpen && r.error) ShowError(id, Text(id) + "\n\n" + CannotOpenText(r.path, r.error));
  else if (id == 10007025) ShowError(id, TextWithArgument(id, SafeText(TagText(r.foundTag))));
  else ShowError(id);
}

std::string SizeNotice(const DataFileLoadResult& r) {
  if (r.code != kDataLoaded || r.fileSize == static_cast<std::uintmax_t>(kDataFileSize)) return {};
  const std::string name = r.path.string();
  if (r.fileSize > static_cast<std::uintmax_t>(kDataFileSize)) {
    const std::string extra = std::to_string(r.fileSize - kDataFileSize);
    // The extra byte count fills two places in the text. A 7700-byte file gives the size "7700"
    // and the extra "3".
    return FormatText(Text(kLongerNotice), {name, std::to_string(r.fileSize), extra, extra});
  }
  // A 200-byte file gives 7497 missing bytes, and 135 as the first image byte not held.
  std::string text = FormatText(Text(kShorterNotice), {name, std::to_string(r.fileSize),
                                                       std::to_string(kDataFileSize - r.fileSize),
                                                       std::to_string(FirstMissingImageByte(r.fileSize))});
  // Up to offset 114 the file holds no key byte, so its image was taken with key 0; the notice
  // says so.
  if (r.fileSize <= static_cast<std::uintmax_t>(kKeyOffset)) text += "\n" + Text(kNoKeyNotice);
  return text;
}

void ReportSizeNotice(const DataFileLoadResult& r) {
  const std::string notice = SizeNotice(r);
  if (!notice.empty()) ShowWarning(0, notice);
}

OpenOutcome InstallLoadedDataSet(const fs::path& path) {
  // The name is set before the install because a file source keeps it. If the revision check
  // replaces the data set, ResetFileNames puts the default name back and only the folder stays.
  CurrentFile().folder = path.parent_path();
  CurrentFile().name = path.filename().string();
  return InstallScratchAsDataSet(DataSource::File) ? OpenOutcome::Opened : OpenOutcome::Replaced;
}

OpenOutcome OpenDataFile(const fs::path& path, DataFileLoadResult* loaded) {
  const DataFileLoadResult r = LoadDataFile(path);
  if (loaded) *loaded = r;
  if (r.code != kDataLoaded) {
    ReportLoadFailure(r);
    return OpenOutcome::Failed;
  }
  ReportSizeNotice(r);
  const OpenOutcome outcome = InstallLoadedDataSet(path);
  // Only a data set that really came from the file keeps its password. After Replaced,
  // ResetFileNames has already cleared it.
  if (outcome == OpenOutcome::Opened) CurrentFile().openedPassword = r.filePassword;
  return outcome;
}

bool AskSaveIfModified(FileDialogs& dialogs) {
  if (!Data().IsModified()) return true;
  Message m;
  m.text = FormatText("%s \"%s\" ?", {Text(10007010), CurrentFile().name});
  m.buttons = Buttons::YesNoCancel;
  m.icon = Icon::Exclamation;
  m.captionId = 0;
  switch (CurrentPrompt().Ask(m)) {
    case Answer::Yes:
      // Go on only when the data set was really saved.
      return SaveAsCommand(dialogs);
    case Answer::No: return true;
    default: return false;
  }
}

bool OpenCommand(FileDialogs& dialogs) {
  if (!AskSaveIfModified(dialogs)) return false;
  const auto path = dialogs.AskOpenPath(Text(10100001), "dat", CurrentFile().folder);
  if (!path) return false;
  return OpenDataFile(*path) != OpenOutcome::Failed;
}

bool PrepareSave(const fs::path& path) {
  // The path check comes first, so a path that cannot take the file is refused before the user is
  // asked about replacing anything.
  if (const std::error_code error = CheckOutputPath(path)) {
    ShowError(0, CannotSaveText(path, error));
    return false;
  }
  return MayReplaceFile(path);
}

bool SaveToPath(const fs::path& path) {
  const DataFileSaveResult r = SaveDataFile(path);
  if (r.code != 0) {
    ShowError(0, CannotSaveText(path, r.error));
    return false;
  }
  // Folder and name follow the path only after a successful write, so a failed save keeps the old
  // current file.
  CurrentFile().folder = path.parent_path();
  CurrentFile().name = path.filename().string();
  Data().TakeSnapshot();
  // The data password belongs to the program's security setting: say so
  // once when a protected file's data goes out without one.
  if (!CurrentFile().openedPassword.empty() && DataPassword().empty()) {
    CurrentFile().openedPassword.clear();
    ShowWarning(0, FormatText(Text(kPasswordNotCarried), {path.filename().string()}));
  }
  return true;
}

bool SaveCommand() {
  // Saves to the current folder and name without a dialog, so PrepareSave does the path check and
  // the overwrite question here. SaveAsCommand skips it because its dialog asks itself.
  const fs::path path = CurrentFile().Path();
  if (!PrepareSave(path)) return false;
  return SaveToPath(path);
}

bool SaveAsCommand(FileDialogs& dialogs) {
  const auto path =
      dialogs.AskSavePath(Text(10100001), "dat", CurrentFile().folder, CurrentFile().name);
  if (!path) return false;
  return SaveToPath(*path);
}

}  // namespace zrp
