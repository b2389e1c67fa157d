// The per-user settings file of the desktop program: an INI file named after
// the vendor and the application under the user's settings folder
// ($XDG_CONFIG_HOME, normally ~/.config). Values are read and written by
// section and key; a value that is missing or does not parse reads as none.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;

namespace zrp::qt {

inline constexpr const char* kSettingsVendor = "TORVANE";
inline constexpr const char* kSettingsApplication = "ZRP417E";

class SettingsStore {
 public:
  // The store of the vendor and application names above.
  SettingsStore();
  // A store in a given INI file (tools and tests).
  explicit SettingsStore(const std::string& iniPath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  // A decimal integer (blanks around it allowed); none for anything else.
  std::optional<long long> ReadInteger(std::string_view section, std::string_view key) const;
  void WriteString(std::string_view section, std::string_view key, const std::string& value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void Remove(std::string_view section, std::string_view key);
  // Writes pending changes to the file.
  void Sync();
  std::string FileName() const;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace zrp::qt
