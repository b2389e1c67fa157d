#include "comm/voice_writer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "comm/tuning_transfer.h"
#include "core/prompt.h"

namespace zrp {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEndLine = ":00000001FF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class Scan { More, Found, NotVoice };

// The code-only reading of a HEX file: the records in file order with the
// line rules of the HEX reader, the data looked at only where it matters.
class CodeScanner {
 public:
  Scan Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The end of the file before the code came: not a voice file.
    if (line.empty() || line == kEndLine) return Scan::NotVoice;
    if (line.front() != ':' || line.size() % 2 == 0 || line.size() < 8) return Scan::NotVoice;
    const std::size_t count = (line.size() - 1) / 2;
    bytes_.resize(count);
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const int hi = HexValue(line[1 + 2 * i]);
      const int lo = HexValue(line[2 + 2 * i]);
      if (hi < 0 || lo < 0) return Scan::NotVoice;
      bytes_[i] = static_cast<std::uint8_t>(hi * 16 + lo);
      sum += bytes_[i];
    }
    const std::size_t dataCount = bytes_[0];
    if (count != dataCount + 5 || (sum & 0xFFu) != 0) return Scan::NotVoice;
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes_[1]) << 8 | bytes_[2];
    const std::uint8_t* data = bytes_.data() + 4;
    switch (bytes_[3]) {
      case 0x00:
        for (std::size_t i = 0; i < dataCount; ++i) {
          const std::uint32_t address = segmentBase_ + offset + static_cast<std::uint32_t>(i);
          if (address > kFlashLastAddress) return Scan::NotVoice;
          if (address == kFileKindAddress) kindSeen_ = data[i] == kVoiceFileKind;
          if (address == kVersionAddress) {
            code_ = data[i];
            return kindSeen_ && VersionTextIdOf(code_) != 0 ? Scan::Found : Scan::NotVoice;
          }
        }
        return Scan::More;
      case 0x02:
        if (dataCount != 2) return Scan::NotVoice;
        segmentBase_ = (static_cast<std::uint32_t>(data[0]) << 8 | data[1]) * 16;
        return Scan::More;
      default: return Scan::NotVoice;
    }
  }
  std::uint8_t Code() const { return code_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t segmentBase_ = 0;
  bool kindSeen_ = false;
  std::uint8_t code_ = 0;
};

bool HasHexExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".hex";
}

int DisplayRank(std::uint8_t code) {
  const auto it = std::find(kVoiceDisplayOrder.begin(), kVoiceDisplayOrder.end(), code);
  return static_cast<int>(it - kVoiceDisplayOrder.begin());
}

// The "*.hex" files of a folder by name; false when the folder exists but
// cannot be searched.
bool HexFilesOf(const fs::path& folder, std::vector<fs::path>& files) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    std::error_code typeError;
    if (HasHexExtension(it->path()) && it->is_regular_file(typeError)) files.push_back(it->path());
  }
  if (ec) return false;
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return true;
}

int Refuse(RadioLink& link, int messageId) {
  ShowError(messageId);
  EndFlashSession(link);
  return 1;
}

}  // namespace

std::vector<VoiceFile>& VoiceFiles() {
  static std::vector<VoiceFile> table;
  return table;
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && self.has_parent_path()) return self.parent_path();
  return fs::current_path(ec);
}

std::optional<std::uint8_t> ScanVoiceCode(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  CodeScanner scanner;
  std::string line;
  while (std::getline(in, line)) {
    const Scan s = scanner.Line(line);
    if (s == Scan::Found) return scanner.Code();
    if (s == Scan::NotVoice) return std::nullopt;
  }
  return std::nullopt;
}

int FindVoiceFiles(const std::vector<fs::path>& folders) {
  std::vector<VoiceFile>& table = VoiceFiles();
  table.clear();
  bool unsearchable = false;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    if (!HexFilesOf(folder, files)) unsearchable = true;
    for (const fs::path& file : files) {
      if (table.size() == static_cast<std::size_t>(kVoiceTableSize)) break;
      const auto code = ScanVoiceCode(file);
      if (!code) continue;
      const bool known = std::any_of(table.begin(), table.end(), [&](const VoiceFile& v) { return v.code == *code; });
      if (!known) table.push_back({file, *code});
    }
  }
  std::stable_sort(table.begin(), table.end(),
                   [](const VoiceFile& a, const VoiceFile& b) { return DisplayRank(a.code) < DisplayRank(b.code); });
  if (!table.empty()) return 1;
  return unsearchable ? -1 : 0;
}

int FindVoiceFiles() { return FindVoiceFiles({ProgramFolder()}); }

int WriteAnnouncementData(RadioLink& link, const FirmwareImage& voiceImage, std::uint8_t code,
                          FlashProgress& progress) {
  if (!voiceImage.HasArea(1)) return 1;
  const int total = static_cast<int>(AreaChunks(voiceImage, 1).size()) + 2;
  int position = 0;
  progress.SetRange(total);
  progress.SetPosition(0);
  if (!link.OpenForCommand()) return 2;
  BusyWait(50);
  progress.SetStage(FlashStage::Connecting);
  if (!FlashStep(link, EnterFlashMode(link))) return 1;
  if (!FlashStep(link, link.Identify())) return 1;
  if (!TuningIdentityAccepted(link.identity.data())) return Refuse(link, 10007004);
  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!FlashStep(link, link.ReadProductInfo(info))) return 1;

  const FlashArea& area = kFlashAreas[1];
  progress.SetStage(FlashStage::Erasing);
  if (!FlashStep(link, EraseArea(link, area.eraseCommand))) return 1;
  progress.SetPosition(++position);
  if (!FlashStep(link, SetFlashBaud(link, kFlashFastBaudCode))) return 1;
  progress.SetStage(FlashStage::Writing);
  if (!FlashStep(link, StreamArea(link, voiceImage, 1, progress, position) ? 0 : 1)) return 1;
  if (!FlashStep(link, SetFlashBaud(link, kFlashSlowBaudCode))) return 1;

  progress.SetStage(FlashStage::Verifying);
  const AddressRange range = area.ranges.front();
  std::uint16_t sum = 0;
  if (!FlashStep(link, ReadChecksum(link, range.first, range.last, sum))) return 1;
  if (sum != RangeChecksum(voiceImage, range)) return Refuse(link, 10007061);
  progress.SetPosition(++position);
  if (!FlashStep(link, CommitVersion(link, code))) return 1;

  progress.SetPosition(total);
  progress.SetStage(FlashStage::Done);
  return FinishFlashSession(link);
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
