/*
 * Keeps a process-wide table of voice data files, at most one per language code, and writes a
 * chosen file into flash area 1. FindVoiceFiles reads each .hex file's code with ScanVoiceCode,
 * keeps the first file per code and sorts by kVoiceDisplayOrder; PutVoiceFile adds or replaces one
 * entry and sorts the same way. WriteVoiceFile reloads and rechecks the listed file, then
 * WriteAnnouncementData erases, streams, checksums and commits the area within one flash session.
 */
#include "comm/voice_writer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "comm/tuning_transfer.h"
#include "core/file_checks.h"
#include "core/prompt.h"

namespace zrp {

namespace {

namespace fs = std::filesystem;

constexpr int kAnnouncementWritten = 10402003;

bool HasHexExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".hex";
}

// The index in kVoiceDisplayOrder: code 3 ranks 1, ahead of code 1 at 2; a code not listed ranks
// 9, after every listed one.
int DisplayRank(std::uint8_t code) {
  const auto it = std::find(kVoiceDisplayOrder.begin(), kVoiceDisplayOrder.end(), code);
  return static_cast<int>(it - kVoiceDisplayOrder.begin());
}

// The "*.hex" files of a folder by name; false when the folder exists but
// cannot be searched.
bool HexFilesOf(const fs::path& folder, std::vector<fs::path>& files) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A missing folder or a path that is not a directory counts as searched and empty; any other
  // opening error makes it unsearchable.
  if (ec) return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    std::error_code typeError;
    if (HasHexExtension(it->path()) && it->is_regular_file(typeError)) files.push_back(it->path());
  }
  if (ec) return false;
  // Sorting by name makes the first file per code predictable: "a.hex" wins over "b.hex" for the
  // same code.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return true;
}

int Refuse(RadioLink& link, int messageId) {
  ShowError(messageId);
  EndFlashSession(link);
  return 1;
}

void SortVoiceFiles(std::vector<VoiceFile>& table) {
  // Stable, so codes of equal rank keep the order in which they were found.
  std::stable_sort(table.begin(), table.end(),
                   [](const VoiceFile& a, const VoiceFile& b) { return DisplayRank(a.code) < DisplayRank(b.code); });
}

}  // namespace

std::vector<VoiceFile>& VoiceFiles() {
  static std::vector<VoiceFile> table;
  return table;
}

fs::path ProgramFolder() {
  std::error_code ec;
  // The program's own path on Linux; failing that the working directory, or an empty path when
  // even that cannot be read.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && self.has_parent_path()) return self.parent_path();
  return fs::current_path(ec);
}

std::optional<std::uint8_t> ScanVoiceCode(const fs::path& path) {
  if (CheckInputFile(path)) return std::nullopt;  // never wait on a pipe or device
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  VoiceCodeScanner scanner;
  std::string line;
  while (std::getline(in, line) && scanner.Line(line)) {
  }
  return scanner.Code();
}

int FindVoiceFiles(const std::vector<fs::path>& folders) {
  std::vector<VoiceFile>& table = VoiceFiles();
  table.clear();
  bool unsearchable = false;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    if (!HexFilesOf(folder, files)) unsearchable = true;
    for (const fs::path& file : files) {
      // Once kVoiceTableSize codes are listed, later files are skipped unread, though later
      // folders are still searched.
      if (table.size() == static_cast<std::size_t>(kVoiceTableSize)) break;
      const auto code = ScanVoiceCode(file);
      if (!code) continue;
      const bool known = std::any_of(table.begin(), table.end(), [&](const VoiceFile& v) { return v.code == *code; });
      if (!known) table.push_back({file, *code});
    }
  }
  SortVoiceFiles(table);
  // Found files outweigh a failed folder: -1 only when nothing was found and some folder could not
  // be searched.
  if (!table.empty()) return 1;
  return unsearchable ? -1 : 0;
}

int FindVoiceFiles() { return FindVoiceFiles({ProgramFolder()}); }

void PutVoiceFile(const VoiceFile& entry) {
  std::vector<VoiceFile>& table = VoiceFiles();
  const auto same = std::find_if(table.begin(), table.end(), [&](const VoiceFile& v) { return v.code == entry.code; });
  if (same != table.end()) same->path = entry.path;
  else table.push_back(entry);
  SortVoiceFiles(table);
}

int WriteAnnouncementData(RadioLink& link, const FirmwareImage& voiceImage, std::uint8_t code,
                          FlashProgress& progress) {
  if (!voiceImage.HasArea(1)) return 1;
  // Two steps beyond the chunks: the erase and the checksum check; the final SetPosition fills the
  // bar whatever the count.
  const int total = static_cast<int>(AreaChunks(voiceImage, 1).size()) + 2;
  int position = 0;
  if (const int r = StartFlashSession(link, progress, total)) return r;
  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!FlashStep(link, link.ReadProductInfo(info))) return 1;

  const FlashArea& area = kFlashAreas[1];
  progress.SetStage(FlashStage::Erasing);
  // Set before the erase and cleared only after the version commit, so every failure between them
  // returns with the mark still set.
  link.NoteUnfinished(Unfinished::Announcement);
  if (!FlashStep(link, EraseArea(link, area.eraseCommand))) return 1;
  progress.SetPosition(++position);
  // Fast rate only while streaming; the slow rate is restored before the checksum read.
  if (!FlashStep(link, SetFlashBaud(link, kFlashFastBaudCode))) return 1;
  progress.SetStage(FlashStage::Writing);
  if (!FlashStep(link, StreamArea(link, voiceImage, 1, progress, position) ? 0 : 1)) return 1;
  if (!FlashStep(link, SetFlashBaud(link, kFlashSlowBaudCode))) return 1;

  progress.SetStage(FlashStage::Verifying);
  const AddressRange range = area.ranges.front();
  std::uint16_t sum = 0;
  if (!FlashStep(link, ReadChecksum(link, range.first, range.last, sum))) return 1;
  // A checksum mismatch is reported and the session ended, so the voice code is never committed
  // over unverified data.
  if (sum != RangeChecksum(voiceImage, range)) return Refuse(link, 10007061);
  progress.SetPosition(++position);
  if (!FlashStep(link, CommitVersion(link, code))) return 1;
  link.NoteUnfinished(Unfinished::None);

  progress.SetPosition(total);
  progress.SetStage(FlashStage::Done);
  return link.Finish(kAnnouncementWritten);
}

int WriteVoiceFile(RadioLink& link, const VoiceFile& entry, FirmwareImage& voiceImage, FlashProgress& progress) {
  // The file must still be the voice file that was listed: one changed on
  // disk since would be written under the wrong voice language.
  if (!LoadHexFile(entry.path, voiceImage) || voiceImage.FileKind() != kVoiceFileKind ||
      voiceImage.VersionByte() != entry.code) {
    ShowError(10007001);
    return 1;
  }
  return WriteAnnouncementData(link, voiceImage, entry.code, progress);
}

}  // namespace zrp
