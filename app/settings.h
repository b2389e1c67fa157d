// The values the program keeps between runs, in section "Backup" of the
// settings store, with their formats, defaults and fallbacks. A value that
// is missing or does not parse reads as its default.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zrp::qt {
class SettingsStore;
}

namespace zrp::app {

inline constexpr const char* kSection = "Backup";

// ---- Formats -------------------------------------------------------------
using ModelBlockBytes = std::array<std::uint8_t, 16>;
// 16 two-digit upper-case hexadecimal fields separated by colons.
std::string FormatModelBlock(const std::uint8_t* block);
std::optional<ModelBlockBytes> ParseModelBlock(std::string_view text);

// The main window's placement: flags, show command, minimised position,
// maximised position, normal rectangle (left, top, right, bottom).
struct WindowPlacement {
  int flags = 0;
  int showCommand = kShowNormal;
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;

  static constexpr int kShowNormal = 1;
  static constexpr int kShowMinimized = 2;
  static constexpr int kShowMaximized = 3;
  static constexpr int kRestoreToMaximized = 2;  // flag: minimised from maximised
};
std::string FormatPlacement(const WindowPlacement& p);
std::optional<WindowPlacement> ParsePlacement(std::string_view text);

// The security settings: the start-up password with its option, and the
// option that protects saved data files with it.
struct SecuritySettings {
  std::string password;  // up to six digits
  bool askAtStartup = false;
  bool protectDataFiles = false;
  bool operator==(const SecuritySettings&) const = default;
};
// "Protect" holds the password and the start-up option, scrambled so that
// the digits never stand in the file as they are.
std::string EncodeProtect(const std::string& password, bool askAtStartup);
struct ProtectValue {
  std::string password;
  bool askAtStartup = false;
};
std::optional<ProtectValue> DecodeProtect(std::string_view text);

// The port number a stored value stands for: 0, negative or above 20 is 1.
int PortFromSetting(std::optional<long long> stored);

// ---- Default data folder ---------------------------------------------------
// Documents/TORVANE/ZRP-417E, created when missing; without a documents
// folder the program's DATA folder when it exists, else the working folder.
std::filesystem::path DefaultDataFolder();
// Its backups folder, where every read keeps what it read.
std::filesystem::path BackupsFolder();

// ---- Accessors ------------------------------------------------------------
class Settings {
 public:
  explicit Settings(qt::SettingsStore& store) : store_(store) {}

  std::optional<ModelBlockBytes> ReadLastModel() const;
  void WriteLastModel(const std::uint8_t* block);
  int ReadComPort() const;
  void WriteComPort(int port);
  // A device path chosen in place of a port number (empty: none).
  std::string ReadComDevice() const;
  void WriteComDevice(const std::string& path);
  // The folder of the last data file; the default folder when the value is
  // missing or names a folder that does not exist.
  std::filesystem::path ReadLastFilePath() const;
  void WriteLastFilePath(const std::filesystem::path& folder);
  int ReadLanguage() const;
  void WriteLanguage(int setting);
  // The folder searched for the language file when it is not beside the
  // program (empty: none).
  std::filesystem::path ReadLanguageFolder() const;
  void WriteLanguageFolder(const std::filesystem::path& folder);
  std::optional<WindowPlacement> ReadWindowPlacement() const;
  void WriteWindowPlacement(const WindowPlacement& placement);
  SecuritySettings ReadSecurity() const;
  void WriteSecurity(const SecuritySettings& security);
  // The Write dialog's safety options: verify after writing (on when
  // missing) and back up the radio first (off when missing).
  bool ReadVerifyAfterWrite() const;
  void WriteVerifyAfterWrite(bool on);
  bool ReadBackupFirst() const;
  void WriteBackupFirst(bool on);
  // How many backups of reads are kept (shared with the command line).
  int ReadBackupsKept() const;
  void WriteBackupsKept(int count);

  void Sync();
  qt::SettingsStore& Store() { return store_; }

 private:
  qt::SettingsStore& store_;
};

}  // namespace zrp::app
