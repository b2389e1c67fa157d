/*
 * Names, lists, saves and prunes backup data files in one folder. A name joins the model and
 * market, an optional cleaned radio text, a local time stamp and a "-N" when that stamp is taken,
 * ending in ".dat"; ParseBackupName takes it apart and Newer orders entries newest first.
 * SaveBackup picks the first free name, writes the data file atomically and prunes down to
 * place.keep files. KeepBackup saves to the place set by SetBackupPlace, remembers the path and
 * reports a failure.
 */
#include "core/backups.h"

#include <algorithm>
#include <cstdio>

#include "core/atomic_file.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/prompt.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".dat";
constexpr std::size_t kRadioLength = 32;

std::optional<BackupPlace> g_place;
fs::path g_lastBackup;

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digit groups of the given widths joined by dashes ("2026-12-13").
bool DigitGroups(std::string_view s, std::initializer_list<std::size_t> widths) {
  for (auto it = widths.begin(); it != widths.end(); ++it) {
    if (it != widths.begin()) {
      if (s.empty() || s.front() != '-') return false;
      s.remove_prefix(1);
    }
    // Each group must be exactly its width: a one-digit month meets "1-" where two digits are due,
    // and the check fails.
    if (s.size() < *it || !AllDigits(s.substr(0, *it))) return false;
    s.remove_prefix(*it);
  }
  return s.empty();
}

// Letters, digits and single dashes; everything else (blanks, colons, bytes
// a radio sent) becomes a dash, and dashes at either end go.
std::string RadioPart(std::string_view radio) {
  // Example: " AB 12:C " gives "AB-12-C": the leading blank adds nothing, each later run of other
  // characters one dash, and the trailing dash goes. Underscores become dashes too, so this part
  // never adds a field to a parsed name.
  std::string out;
  for (char c : radio) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (plain) out.push_back(c);
    else if (!out.empty() && out.back() != '-') out.push_back('-');
  }
  if (out.size() > kRadioLength) out.resize(kRadioLength);
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::string ModelPart(const std::uint8_t* modelBlock) {
  const int model = ModelIndex(modelBlock);
  // An unknown model block names the file "radio"; a known one gives the display name, a dash and
  // the market letter without leading blanks.
  if (model < 0) return "radio";
  std::string market(kModels[model].marketLetter);
  market.erase(0, market.find_first_not_of(' '));
  return std::string(kModels[model].displayName) + "-" + market;
}

// Newest first: date, time, then the number after the time.
bool Newer(const BackupEntry& a, const BackupEntry& b) {
  // Date and time are zero-padded fixed-width text, so string order is time order; the number
  // compares as an int, so 10 counts newer than 9.
  if (a.name.date != b.name.date) return a.name.date > b.name.date;
  if (a.name.time != b.name.time) return a.name.time > b.name.time;
  if (a.name.number != b.name.number) return a.name.number > b.name.number;
  return a.path.filename() > b.path.filename();
}

// The backups of a folder by name only, newest first.
std::vector<BackupEntry> NamedBackups(const fs::path& folder) {
  std::vector<BackupEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    // Files whose names do not parse are ignored, so they are never listed or pruned.
    const auto name = ParseBackupName(file);
    if (!name) continue;
    BackupEntry e;
    e.path = it->path();
    e.name = *name;
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), Newer);
  return entries;
}

}  // namespace

void SetBackupPlace(std::optional<BackupPlace> place) { g_place = std::move(place); }
const std::optional<BackupPlace>& CurrentBackupPlace() { return g_place; }

int BackupsKeptFromSetting(std::optional<long long> stored) {
  if (!stored) return kDefaultBackupsKept;
  // Values outside 1..kMostBackupsKept are pulled to the nearer end: 0 becomes 1.
  return static_cast<int>(std::clamp<long long>(*stored, 1, kMostBackupsKept));
}

std::string BackupFileName(const std::uint8_t* modelBlock, std::string_view radio, const std::tm& when, int number) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string name = ModelPart(modelBlock);
  if (const std::string part = RadioPart(radio); !part.empty()) name += "_" + part;
  name += "_";
  name += stamp;
  if (number > 1) name += "-" + std::to_string(number);
  return name + std::string(kExtension);
}

std::optional<BackupName> ParseBackupName(std::string_view file) {
  if (file.size() <= kExtension.size() || file.substr(file.size() - kExtension.size()) != kExtension)
    return std::nullopt;
  file.remove_suffix(kExtension.size());
  std::vector<std::string_view> fields;
  // Splits on every underscore: three fields are model, date and time; four put the radio text
  // second.
  for (std::size_t at; (at = file.find('_')) != std::string_view::npos; file.remove_prefix(at + 1))
    fields.push_back(file.substr(0, at));
  fields.push_back(file);
  if (fields.size() != 3 && fields.size() != 4) return std::nullopt;
  BackupName name;
  name.model = std::string(fields.front());
  if (fields.size() == 4) name.radio = std::string(fields[1]);
  const std::string_view date = fields[fields.size() - 2];
  std::string_view time = fields.back();
  // A time longer than 8 characters must continue with a dash and one to six digits: "08-05-09-2"
  // gives number 2 and time "08-05-09"; six digits always fit in an int.
  if (time.size() > 8) {
    const std::string_view number = time.substr(9);
    if (time[8] != '-' || number.size() > 6 || !AllDigits(number)) return std::nullopt;
    name.number = std::stoi(std::string(number));
    time = time.substr(0, 8);
  }
  if (name.model.empty() || (fields.size() == 4 && name.radio.empty())) return std::nullopt;
  if (!DigitGroups(date, {4, 2, 2}) || !DigitGroups(time, {2, 2, 2})) return std::nullopt;
  name.date = std::string(date);
  name.time = std::string(time);
  return name;
}

std::vector<BackupEntry> ListBackups(const fs::path& folder) {
  std::vector<BackupEntry> entries = NamedBackups(folder);
  for (BackupEntry& e : entries) {
    std::string clock = e.name.time;
    std::replace(clock.begin(), clock.end(), '-', ':');
    e.when = e.name.date + " " + clock;
    if (const auto info = ReadDataFileInfo(e.path)) {
      e.model = info->modelCaption;
      e.band = info->bandText;
    }
    // When the second preview line is empty only the first is shown, otherwise both joined by " /
    // ".
    if (const auto lines = ReadDataFilePreview(e.path))
      e.message = (*lines)[1].empty() ? (*lines)[0] : (*lines)[0] + " / " + (*lines)[1];
  }
  return entries;
}

std::error_code SaveBackup(const BackupPlace& place, const ImageBytes& image, std::string_view radio,
                           std::time_t when, fs::path* saved) {
  std::error_code ec;
  fs::create_directories(place.folder, ec);
  if (ec) return ec;
  std::tm local{};
  localtime_r(&when, &local);
  fs::path path;
  // Numbers are tried from 1 until nothing is at the path; symlink_status makes even a dangling
  // link count as taken.
  for (int number = 1;; ++number) {
    path = place.folder / BackupFileName(image.data() + kModelBase, radio, local, number);
    if (!fs::exists(fs::symlink_status(path, ec))) break;
  }
  const auto file = BuildDataFileOf(image.data(), CurrentKeyByte());
  if (const std::error_code error = WriteFileAtomically(path, file)) return error;
  if (saved) *saved = path;
  // Pruning counts the file just written among the place.keep kept, and its result is ignored.
  PruneBackups(place);
  return {};
}

int PruneBackups(const BackupPlace& place) {
  const std::vector<BackupEntry> entries = NamedBackups(place.folder);
  int removed = 0;
  std::error_code ec;
  // A keep below 1 is treated as 1, so the newest backup is never removed; a removal that fails is
  // just not counted.
  for (std::size_t i = static_cast<std::size_t>(std::max(place.keep, 1)); i < entries.size(); ++i)
    if (fs::remove(entries[i].path, ec)) ++removed;
  return removed;
}

bool KeepBackup(const ImageBytes& image, std::string_view radio, BackupPurpose purpose) {
  if (!g_place) return true;
  fs::path saved;
  const std::error_code error = SaveBackup(*g_place, image, radio, std::time(nullptr), &saved);
  if (!error) {
    g_lastBackup = saved;
    return true;
  }
  // A failure after a read is only a warning, before a write an error; both return false.
  const bool afterRead = purpose == BackupPurpose::AfterRead;
  const int id = afterRead ? backup_text::kNotKeptAfterRead : backup_text::kNotKeptBeforeWrite;
  const std::string text = FormatText(Text(id), {g_place->folder.string(), SystemErrorText(error)});
  if (afterRead) ShowWarning(id, text);
  else ShowError(id, text);
  return false;
}

const fs::path& LastBackup() { return g_lastBackup; }

}  // namespace zrp
