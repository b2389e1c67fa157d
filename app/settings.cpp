/*
 * Stores and reads back the values kept between runs, each under its own key in one section of the
 * settings store. Structured values pass through a text format first: the model block as
 * colon-separated hex bytes, the window placement as ten colon-separated integers, and the
 * security password with its option as a scrambled hex string carrying a check byte. Every Read
 * method falls back to a default when its key is missing or does not parse, so a damaged store
 * never stops the program. Settings only forwards to the store it is given, and Sync pushes
 * pending writes out.
 */
#include "app/settings.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <charconv>
#include <cstdio>
#include <vector>

#include "core/backups.h"
#include "core/datafile.h"
#include "comm/serial_port.h"
#include "platform/data_folder.h"
#include "platform/qt/settings_store.h"

namespace zrp::app {

namespace fs = std::filesystem;

namespace {

// Key names inside section kSection. Each Read/Write pair below uses exactly one of these, apart
// from the backups count, whose key comes from elsewhere.
constexpr const char* kLastModel = "LastModel";
constexpr const char* kComPort = "ComPort";
constexpr const char* kComDevice = "ComDevice";
constexpr const char* kLastFilePath = "LastFilePath";
constexpr const char* kLanguage = "Language";
constexpr const char* kLanguageFolder = "LanguageFolder";
constexpr const char* kLastWinPos = "LastWinPos";
constexpr const char* kDataFile = "DataFile";
constexpr const char* kProtect = "Protect";
constexpr const char* kVerifyWrite = "VerifyWrite";
constexpr const char* kBackupFirst = "BackupFirst";

// Splits at every colon and keeps empty fields. "A:B" gives {"A","B"}, "A:" gives {"A",""}, and ""
// gives one empty field. Callers can therefore reject a trailing colon or an empty input by
// checking field count and emptiness.
std::vector<std::string_view> SplitColons(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return fields;
}

// Returns -1 for anything that is not a hexadecimal digit, in either case, so callers can reject
// the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The key stream that hides the bytes of "Protect".
constexpr std::uint8_t KeyAt(int i) { return static_cast<std::uint8_t>(0x3D + 0x47 * i); }
constexpr int kProtectBytes = 8;  // option, six password bytes, check byte

// The check byte is the low byte of the sum of the first `count` bytes, XORed with a fixed
// constant. A change to any covered byte usually alters it, so DecodeProtect can refuse a damaged
// value.
std::uint8_t CheckByte(const std::uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>((sum & 0xFF) ^ 0xA5);
}

}  // namespace

// ---- Formats ---------------------------------------------------------------

std::string FormatModelBlock(const std::uint8_t* block) {
  // Each field is written as two upper-case hex digits, and every field after the first is
  // preceded by a colon. The block must therefore hold at least 16 bytes.
  std::string text;
  char field[4];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(field, sizeof field, i == 0 ? "%02X" : ":%02X", block[i]);
    text += field;
  }
  return text;
}

// Accepts one or two hex digits per field, in either case. "0:ff:..." parses the same as
// "00:FF:...". Exactly 16 fields are required, and an empty field, three digits or a non-hex
// character rejects the whole text.
std::optional<ModelBlockBytes> ParseModelBlock(std::string_view text) {
  const auto fields = SplitColons(text);
  if (fields.size() != 16) return std::nullopt;
  ModelBlockBytes bytes{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view f = fields[i];
    if (f.empty() || f.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : f) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

std::string FormatPlacement(const WindowPlacement& p) {
  // Ten ints of at most 11 characters each, plus nine colons, fit well inside this buffer.
  char text[160];
  std::snprintf(text, sizeof text, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                p.maxY, p.left, p.top, p.right, p.bottom);
  return text;
}

// Each field may carry surrounding spaces and a leading '+'. The '+' is stripped here because
// std::from_chars does not accept it. " +12 " therefore reads as 12.
std::optional<WindowPlacement> ParsePlacement(std::string_view text) {
  const auto fields = SplitColons(text);
  if (fields.size() != 10) return std::nullopt;
  int values[10];
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string_view f = fields[i];
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), values[i]);
    // Rejects an empty field, an out-of-range number and trailing text such as "12px". Any bad
    // field makes the whole placement missing.
    if (f.empty() || ec != std::errc() || end != f.data() + f.size()) return std::nullopt;
  }
  WindowPlacement p;
  p.flags = values[0];
  p.showCommand = values[1];
  p.minX = values[2];
  p.minY = values[3];
  p.maxX = values[4];
  p.maxY = values[5];
  p.left = values[6];
  p.top = values[7];
  p.right = values[8];
  p.bottom = values[9];
  return p;
}

// Byte 0 holds the start-up option and the scrambled password follows it. Byte 7 checks bytes 0 to
// 6. Every byte is then XORed with its position's key and written as two hex digits, giving 16
// characters.
std::string EncodeProtect(const std::string& password, bool askAtStartup) {
  std::uint8_t bytes[kProtectBytes];
  bytes[0] = askAtStartup ? 1 : 0;
  const auto scrambled = ScramblePassword(password);
  std::copy(scrambled.begin(), scrambled.end(), bytes + 1);
  bytes[7] = CheckByte(bytes, 7);
  std::string text;
  char hex[3];
  for (int i = 0; i < kProtectBytes; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(bytes[i] ^ KeyAt(i)));
    text += hex;
  }
  return text;
}

// Reverses EncodeProtect. The text must be exactly 16 hex characters. A wrong check byte, or an
// option byte other than 0 or 1, makes the value missing, and the caller then treats it as no
// password.
std::optional<ProtectValue> DecodeProtect(std::string_view text) {
  if (text.size() != 2 * kProtectBytes) return std::nullopt;
  std::uint8_t bytes[kProtectBytes];
  for (int i = 0; i < kProtectBytes; ++i) {
    const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>((hi * 16 + lo) ^ KeyAt(i));
  }
  if (bytes[7] != CheckByte(bytes, 7) || bytes[0] > 1) return std::nullopt;
  ProtectValue value;
  value.askAtStartup = bytes[0] == 1;
  value.password = DescramblePassword(bytes + 1);
  return value;
}

// A missing value, or one outside kFirstPort..kLastPort, reads as kFirstPort.
int PortFromSetting(std::optional<long long> stored) {
  if (!stored || *stored < kFirstPort || *stored > kLastPort) return kFirstPort;
  return static_cast<int>(*stored);
}

// ---- Default data folder -----------------------------------------------------

fs::path DefaultDataFolder() {
  // Finding or creating the folder is left to DataFolderIn, which is given the documents location
  // and the program's own folder.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return DataFolderIn(documents.toStdString(), QCoreApplication::applicationDirPath().toStdString());
}

fs::path BackupsFolder() { return BackupsFolderIn(DefaultDataFolder()); }

// ---- Accessors ---------------------------------------------------------------

std::optional<ModelBlockBytes> Settings::ReadLastModel() const {
  // A missing key and a malformed block both read as no last model.
  const auto text = store_.ReadString(kSection, kLastModel);
  if (!text) return std::nullopt;
  return ParseModelBlock(*text);
}

void Settings::WriteLastModel(const std::uint8_t* block) {
  store_.WriteString(kSection, kLastModel, FormatModelBlock(block));
}

int Settings::ReadComPort() const { return PortFromSetting(store_.ReadInteger(kSection, kComPort)); }
void Settings::WriteComPort(int port) { store_.WriteInteger(kSection, kComPort, port); }

// A missing key reads as the empty path, meaning no device. WriteComDevice removes the key for an
// empty path, keeping the two consistent.
std::string Settings::ReadComDevice() const { return store_.ReadString(kSection, kComDevice).value_or(""); }
void Settings::WriteComDevice(const std::string& path) {
  if (path.empty()) store_.Remove(kSection, kComDevice);
  else store_.WriteString(kSection, kComDevice, path);
}

fs::path Settings::ReadLastFilePath() const {
  const auto text = store_.ReadString(kSection, kLastFilePath);
  std::error_code ec;
  // The error_code overload keeps a permission or I/O error from throwing. Such an error reads as
  // "not a directory" and falls back to the default folder.
  if (text && !text->empty() && fs::is_directory(*text, ec)) return fs::path(*text);
  return DefaultDataFolder();
}

void Settings::WriteLastFilePath(const fs::path& folder) {
  store_.WriteString(kSection, kLastFilePath, folder.string());
}

int Settings::ReadLanguage() const {
  const auto value = store_.ReadInteger(kSection, kLanguage);
  // A missing value reads as language setting 1.
  return value ? static_cast<int>(*value) : 1;
}
void Settings::WriteLanguage(int setting) { store_.WriteInteger(kSection, kLanguage, setting); }

fs::path Settings::ReadLanguageFolder() const {
  return fs::path(store_.ReadString(kSection, kLanguageFolder).value_or(""));
}
void Settings::WriteLanguageFolder(const fs::path& folder) {
  if (folder.empty()) store_.Remove(kSection, kLanguageFolder);
  else store_.WriteString(kSection, kLanguageFolder, folder.string());
}

std::optional<WindowPlacement> Settings::ReadWindowPlacement() const {
  const auto text = store_.ReadString(kSection, kLastWinPos);
  if (!text) return std::nullopt;
  return ParsePlacement(*text);
}

void Settings::WriteWindowPlacement(const WindowPlacement& placement) {
  store_.WriteString(kSection, kLastWinPos, FormatPlacement(placement));
}

SecuritySettings Settings::ReadSecurity() const {
  SecuritySettings s;
  // Any non-zero stored integer turns file protection on, and a missing key turns it off.
  s.protectDataFiles = store_.ReadInteger(kSection, kDataFile).value_or(0) != 0;
  if (const auto text = store_.ReadString(kSection, kProtect)) {
    if (const auto protect = DecodeProtect(*text)) {
      s.password = protect->password;
      s.askAtStartup = protect->askAtStartup;
    }
  }
  // An option without a password cannot work: it reads as off.
  if (s.password.empty()) s.askAtStartup = s.protectDataFiles = false;
  return s;
}

void Settings::WriteSecurity(const SecuritySettings& security) {
  store_.WriteInteger(kSection, kDataFile, security.protectDataFiles ? 1 : 0);
  // Protect is written even for an empty password. Reading it back then yields an empty password,
  // and ReadSecurity turns both options off.
  store_.WriteString(kSection, kProtect, EncodeProtect(security.password, security.askAtStartup));
}

bool Settings::ReadVerifyAfterWrite() const { return store_.ReadInteger(kSection, kVerifyWrite).value_or(1) != 0; }
void Settings::WriteVerifyAfterWrite(bool on) { store_.WriteInteger(kSection, kVerifyWrite, on ? 1 : 0); }
bool Settings::ReadBackupFirst() const { return store_.ReadInteger(kSection, kBackupFirst).value_or(0) != 0; }
void Settings::WriteBackupFirst(bool on) { store_.WriteInteger(kSection, kBackupFirst, on ? 1 : 0); }

int Settings::ReadBackupsKept() const {
  // Both directions pass through BackupsKeptFromSetting. The stored count is therefore already in
  // the form the read returns.
  return BackupsKeptFromSetting(store_.ReadInteger(kSection, kBackupsKeptSetting));
}
void Settings::WriteBackupsKept(int count) {
  store_.WriteInteger(kSection, kBackupsKeptSetting, BackupsKeptFromSetting(count));
}

// Pushes pending writes to the store. Application::Finish calls it after its last write.
void Settings::Sync() { store_.Sync(); }

}  // namespace zrp::app
