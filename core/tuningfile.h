// The tuning data file (.tun): a 96-byte header with the unit record of the
// transceiver the values came from, then the 80-byte tuning buffer. The
// tuning bytes are carried without being interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "core/datafile.h"

namespace zrp {

inline constexpr int kTuningFileSize = 176;
inline constexpr int kTuningHeaderSize = 96;
inline constexpr int kTuningBufferSize = 80;
inline constexpr int kInformationBlockSize = 32;
inline constexpr const char* kDefaultTuningFileName = "zrp417e.tun";

enum TuningFileLoad : int {
  kTuningLoaded = 0,
  kTuningCannotOpen = 1,
  kTuningWrongTag = 2,
  kTuningCancelled = 4,
  kTuningWrongType = 6,
  kTuningNoBuffer = 11,
};

class TuningFile {
 public:
  static TuningFile& Instance();

  std::array<std::uint8_t, kTuningBufferSize>& TuningBuffer() { return buffer_; }
  std::array<std::uint8_t, kInformationBlockSize>& InformationBlock() { return info_; }
  const std::array<std::uint8_t, 10>& FoundTag() const { return foundTag_; }
  const std::string& FileName() const { return name_; }
  const std::filesystem::path& Folder() const;
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  void ResetTuningFileName() { name_ = kDefaultTuningFileName; }

  // The 176 bytes of a file for the current buffers.
  std::array<std::uint8_t, kTuningFileSize> Build() const;
  // Checks file bytes; the information block takes bytes 64-95 as soon as
  // they are there, the tuning buffer only on success.
  int Parse(std::span<const std::uint8_t> bytes);
  // Loads a path (no dialog): 0, 1, 2 or 6; remembers folder and name on
  // success. A path without the ".tun" extension gives 4.
  int LoadPath(const std::filesystem::path& path, std::error_code* error = nullptr);
  // Writes the file atomically; empty error code on success.
  std::error_code WritePath(const std::filesystem::path& path) const;

  // The commands with their dialogs and messages.
  int LoadTuningFile(FileDialogs& dialogs);
  int SaveTuningFile();
  int SaveTuningFileAs(FileDialogs& dialogs);
  // The message shown for a load result (0: none).
  int LoadFailureMessage(int result) const;
  // Shows it; a file that could not be opened is named with the reason.
  void ReportLoadFailure(int result) const;

 private:
  std::array<std::uint8_t, kTuningBufferSize> buffer_{};
  std::array<std::uint8_t, kInformationBlockSize> info_{};
  std::array<std::uint8_t, 10> foundTag_{};
  std::string name_ = kDefaultTuningFileName;
  std::filesystem::path folder_;
  std::filesystem::path lastPath_;  // of the last load, for its message
  std::error_code lastError_;
};

}  // namespace zrp
