/*
 * Reads and writes the single tuning file that holds one tuning buffer, the information block, the
 * last tag found, and the remembered name and folder. Build lays out the header and buffer in file
 * bytes, and Parse checks those bytes the other way round. LoadPath reads a path through Parse and
 * records folder and name only on success. The dialog commands wrap LoadPath and WritePath, and
 * LoadFailureMessage with ReportLoadFailure turns a load result into a message.
 */
#include "core/tuningfile.h"

#include <algorithm>
#include <cctype>

#include "core/atomic_file.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

// Header layout: tag at 0, format version at 10, type byte at 32, information block at bytes
// 64–95.
constexpr int kVersionOffset = 10;
constexpr int kTypeOffset = 32;
constexpr int kInfoOffset = 64;

bool HasTuningExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".tun";
}

}  // namespace

TuningFile& TuningFile::Instance() {
  static TuningFile file;
  return file;
}

const fs::path& TuningFile::Folder() const {
  // Until a tuning file has been used the folder follows the data files.
  return folder_.empty() ? CurrentFile().folder : folder_;
}

std::array<std::uint8_t, kTuningFileSize> TuningFile::Build() const {
  std::array<std::uint8_t, kTuningFileSize> file;
  // Header bytes not written below stay erased (0xFF).
  file.fill(0xFF);
  std::copy(kFileTag.begin(), kFileTag.end(), file.begin());
  std::copy(kFormatVersion.begin(), kFormatVersion.end(), file.begin() + kVersionOffset);
  file[kTypeOffset] = kTuningFileType;
  std::copy(info_.begin(), info_.end(), file.begin() + kInfoOffset);
  std::copy(buffer_.begin(), buffer_.end(), file.begin() + kTuningHeaderSize);
  return file;
}

int TuningFile::Parse(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, kTuningHeaderSize> header;
  header.fill(0xFF);
  // A file shorter than the header is read as if padded with 0xFF; e.g. 40 bytes leave header
  // bytes 40–95 at 0xFF. The information block is taken even when the tag check then fails.
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), header.size()), header.begin());
  std::copy_n(header.begin() + kInfoOffset, kInformationBlockSize, info_.begin());
  if (!std::equal(kFileTag.begin(), kFileTag.end(), header.begin())) {
    // Keeps the wrong tag for the error message.
    std::copy_n(header.begin(), foundTag_.size(), foundTag_.begin());
    return kTuningWrongTag;
  }
  if (header[kTypeOffset] != kTuningFileType) return kTuningWrongType;
  // Tuning values are never made up: a file too short to hold all of them
  // cannot be read.
  if (bytes.size() < static_cast<std::size_t>(kTuningFileSize)) return kTuningCannotOpen;
  std::copy_n(bytes.begin() + kTuningHeaderSize, kTuningBufferSize, buffer_.begin());
  return kTuningLoaded;
}

int TuningFile::LoadPath(const fs::path& path, std::error_code* error) {
  // The extension check ignores case (".TUN" passes) and happens before any read.
  if (!HasTuningExtension(path)) return kTuningCancelled;
  std::vector<std::uint8_t> bytes;
  lastError_ = ReadRegularFile(path, bytes, kTuningFileSize);
  // The path is kept even on failure, for ReportLoadFailure.
  lastPath_ = path;
  if (lastError_) {
    if (error) *error = lastError_;
    return kTuningCannotOpen;
  }
  const int result = Parse(bytes);
  // A short file gets an error code of its own, so the cannot-open message can name the reason.
  if (result == kTuningCannotOpen) {
    lastError_ = MakeError(FileProblem::ShortFile);
    if (error) *error = lastError_;
  }
  // A failed load keeps the previous folder and name as the save target.
  if (result == kTuningLoaded) {
    folder_ = path.parent_path();
    name_ = path.filename().string();
  }
  return result;
}

std::error_code TuningFile::WritePath(const fs::path& path) const {
  return WriteFileAtomically(path, Build());
}

int TuningFile::LoadFailureMessage(int result) const {
  switch (result) {
    case kTuningCannotOpen: return 10007001;
    // A tag containing "ZRP" gets a different message from any other tag.
    case kTuningWrongTag: return TagText(foundTag_).find("ZRP") != std::string::npos ? 10007025 : 10007026;
    case 5:
    case kTuningWrongType: return 10007014;
    default: return 0;  // loaded, cancelled, no buffer: nothing to say
  }
}

void TuningFile::ReportLoadFailure(int result) const {
  const int message = LoadFailureMessage(result);
  if (message == 10007025) {
    // The tag comes from the file, so it passes through SafeText before being shown.
    ShowError(message, TextWithArgument(message, SafeText(TagText(foundTag_))));
  } else if (message == 10007001 && lastError_) {
    ShowError(message, Text(message) + "\n\n" + CannotOpenText(lastPath_, lastError_));
  } else if (message != 0) {
    ShowError(message);
  }
}

int TuningFile::LoadTuningFile(FileDialogs& dialogs) {
  const auto path = dialogs.AskOpenPath(Text(10406101), "tun", Folder());
  if (!path) return kTuningCancelled;
  const int result = LoadPath(*path);
  ReportLoadFailure(result);
  return result;
}

int TuningFile::SaveTuningFile() {
  // Saves under the remembered folder and name, which is the default name until a load or Save As
  // changes it.
  const fs::path path = Folder() / name_;
  if (!PrepareSave(path)) return 1;
  if (const std::error_code err = WritePath(path)) {
    ShowError(0, CannotSaveText(path, err));
    return 1;
  }
  return 0;
}

int TuningFile::SaveTuningFileAs(FileDialogs& dialogs) {
  const auto path = dialogs.AskSavePath(Text(10406101), "tun", Folder(), name_);
  if (!path) return 1;
  if (const std::error_code err = WritePath(*path)) {
    ShowError(0, CannotSaveText(*path, err));
    return 1;
  }
  // The new folder and name are remembered only after the write succeeded.
  folder_ = path->parent_path();
  name_ = path->filename().string();
  return 0;
}

}  // namespace zrp
