/*
 * Simulates the transceiver's flash mode: a handler is registered with ModeBase for each command
 * byte, and a 1 MB image starts fully erased (0xFF). The erase, chunk and commit commands change
 * the image, the firmware code and the data-valid mark, and set changed_; the version, word and
 * checksum commands only answer. LoadState fills the image from the state folder before use, and
 * Run saves it after each session when anything changed. StartSession resets the command rate and
 * the chunk count that chunk fault indices refer to.
 */
#include "sim/flash_mode.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "sim/control.h"
#include "sim/line_settings.h"

namespace zrp::sim {

namespace {

constexpr const char* kFlashName = "flash.bin";
constexpr const char* kFlashTextName = "flash.txt";

// Command bytes as they arrive after descrambling; the erase and chunk commands of each area come
// from Areas.
constexpr std::uint8_t kSetRate = 0x0F;
constexpr std::uint8_t kReadVersion = 0x0A;
constexpr std::uint8_t kWordA = 0x0D;
constexpr std::uint8_t kWordB = 0x0E;
constexpr std::uint8_t kChecksum = 0x7C;
constexpr std::uint8_t kCommitVersion = 0x51;
constexpr std::uint8_t kCommitData = 0x52;
// The two words the transceiver reports before a write (their meaning is
// its own; 0xFFFF stands for none).
constexpr std::uint16_t kWordAValue = 0x0102;
constexpr std::uint16_t kWordBValue = 0xFFFF;

struct Range {
  std::uint32_t first;
  std::uint32_t last;
};
// One area: its number, the command that erases it, the command that writes a chunk into it, and
// the inclusive address ranges it covers.
struct Area {
  int number;
  std::uint8_t erase;
  std::uint8_t chunk;
  std::vector<Range> ranges;
};
const std::vector<Area>& Areas() {
  // Area 0 spans two separate ranges, and no range of one area overlaps a range of another.
  static const std::vector<Area> areas{
      {0, 0x28, 0x5C, {{0x10000, 0x13FFF}, {0xA0000, 0xEFFFF}}},
      {1, 0x27, 0x5B, {{0x80000, 0x9FFFF}}},
      {2, 0x29, 0x5D, {{0xF0000, 0xFFFFF}}},
  };
  return areas;
}

const Area* AreaOfCommand(std::uint8_t command, bool erase) {
  for (const Area& a : Areas())
    if ((erase ? a.erase : a.chunk) == command) return &a;
  return nullptr;
}

// A span must lie inside a single range: area 0's chunk at 0x13F80 of 256 bytes ends at 0x1407F,
// past 0x13FFF, so it fails although it starts inside.
bool Inside(const Area& a, std::uint32_t first, std::uint32_t last) {
  return std::any_of(a.ranges.begin(), a.ranges.end(),
                     [&](const Range& r) { return first >= r.first && last <= r.last; });
}

// Zero-padded upper-case hex: Hex(0xA0000, 5) gives "A0000" and Hex(7, 2) gives "07".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Replaces a file through a temporary one and a rename, without waiting
// for the disk: the transceiver must be listening again at once, and a
// simulator's flash need not outlive a crash of the machine.
bool Replace(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = target;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (!ec) return true;
  // A failed rename removes the temporary, so no .new file is left beside the target.
  std::filesystem::remove(temporary, ec);
  return false;
}

// Big-endian 24-bit address from three bytes: 0x0A 0x00 0x00 gives 0xA0000.
std::uint32_t Address3(const std::vector<std::uint8_t>& m, std::size_t at) {
  return static_cast<std::uint32_t>(m[at]) << 16 | static_cast<std::uint32_t>(m[at + 1]) << 8 | m[at + 2];
}

}  // namespace

FlashMode::FlashMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings,
                     std::optional<std::filesystem::path> stateDir)
    : ModeBase(transceiver, faults, settings, Step::Flash, "flash", kProgramRate),
      stateDir_(std::move(stateDir)),
      flash_(kFlashBytes, 0xFF) {
  AddCommand(kSetRate, [this](Channel& ch, const Received& r) { return SetRate(ch, r); });
  AddCommand(kReadVersion, [this](Channel& ch, const Received& r) { return ReadVersion(ch, r); });
  AddCommand(kWordA, [this](Channel& ch, const Received& r) { return ReadWord(ch, r); });
  AddCommand(kWordB, [this](Channel& ch, const Received& r) { return ReadWord(ch, r); });
  AddCommand(kChecksum, [this](Channel& ch, const Received& r) { return Checksum(ch, r); });
  AddCommand(kCommitVersion, [this](Channel& ch, const Received& r) { return CommitVersion(ch, r); });
  AddCommand(kCommitData, [this](Channel& ch, const Received& r) { return CommitData(ch, r); });
  // All erase commands share one handler, and so do all chunk commands; each handler finds its
  // area again from the command byte.
  for (const Area& a : Areas()) {
    AddCommand(a.erase, [this](Channel& ch, const Received& r) { return Erase(ch, r); });
    AddCommand(a.chunk, [this](Channel& ch, const Received& r) { return WriteChunk(ch, r); });
  }
}

bool FlashMode::LoadState(std::string& error) {
  // Without a state folder the image lives in memory only, and SaveState does nothing.
  if (!stateDir_) return true;
  const std::filesystem::path bin = *stateDir_ / kFlashName;
  std::error_code ec;
  // A missing flash.bin leaves the image erased; a file of any other size is refused before it is
  // read.
  if (std::filesystem::exists(bin, ec)) {
    const auto size = std::filesystem::file_size(bin, ec);
    if (!ec && size != kFlashBytes) {
      error = bin.string() + " has " + std::to_string(size) + " bytes, not " + std::to_string(kFlashBytes);
      return false;
    }
    std::ifstream in(bin, std::ios::binary);
    if (ec || !in.read(reinterpret_cast<char*>(flash_.data()), kFlashBytes)) {
      error = "cannot read " + bin.string();
      return false;
    }
  }
  // A missing flash.txt reads as empty, so the code stays 0xFF and the data stays marked
  // committed.
  std::ifstream text(*stateDir_ / kFlashTextName);
  std::string line;
  while (std::getline(text, line)) {
    const auto eq = line.find('=');
    // Lines without '=' and unknown keys are skipped; any data value other than "committed" clears
    // the mark.
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "version") {
      int v = -1;
      std::istringstream(value) >> v;
      // A value that does not parse leaves v at -1 and is refused just like one out of range.
      if (v < 0 || v > 255) {
        error = (*stateDir_ / kFlashTextName).string() + ": version '" + value + "' is not 0-255";
        return false;
      }
      version_ = static_cast<std::uint8_t>(v);
    } else if (key == "data") {
      dataCommitted_ = value == "committed";
    }
  }
  return true;
}

void FlashMode::SaveState(Channel& ch) {
  // Nothing is written unless a command changed the image or its marks since the last successful
  // save.
  if (!changed_ || !stateDir_) return;
  std::error_code ec;
  std::filesystem::create_directories(*stateDir_, ec);
  const std::string text = "version=" + std::to_string(version_) + "\ndata=" +
                           (dataCommitted_ ? "committed" : "erased") + "\n";
  const bool a = Replace(*stateDir_ / kFlashName, flash_);
  const bool b = Replace(*stateDir_ / kFlashTextName, std::vector<std::uint8_t>(text.begin(), text.end()));
  // On failure changed_ stays set, so the end of the next session tries the save again.
  if (!a || !b) {
    const std::string why = "cannot save the flash in " + stateDir_->string();
    std::fprintf(stderr, "zrp417e-sim: %s\n", why.c_str());
    ch.Event(why);
    return;
  }
  changed_ = false;
}

SessionEnd FlashMode::Run(Channel& channel) {
  // The save runs after every session, whichever way ModeBase::Run ended it.
  const SessionEnd end = ModeBase::Run(channel);
  SaveState(channel);
  return end;
}

void FlashMode::StartSession() {
  // Each session starts at the program rate and numbers its chunks from 0.
  workRate_ = kProgramRate;
  chunks_ = 0;
}

// 0x0F and a rate code: 1 = 19200, 2 = 57600. No answer; the next command
// comes at the new rate.
FlashMode::Result FlashMode::SetRate(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 1, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  // An unknown code leaves the rate as it was; no answer is sent in either case.
  if (message[1] == 1) workRate_ = kProgramRate;
  else if (message[1] == 2) workRate_ = kFlashFastRate;
  else {
    ch.Event("unknown rate code " + Hex(message[1], 2));
    return std::nullopt;
  }
  ch.Event("commands at " + std::to_string(workRate_));
  return std::nullopt;
}

// 0x0A: the committed firmware (voice language) code, one byte.
FlashMode::Result FlashMode::ReadVersion(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Version, Occurrence(Step::Version));
  // Only a silent fault applies here; nak and junk faults for this step are not acted on.
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  // This is 0xFF after area 1 has been erased and before the next commit.
  ch.Send(version_);
  return std::nullopt;
}

// 0x0D / 0x0E: two bytes, high first.
FlashMode::Result FlashMode::ReadWord(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Word, Occurrence(Step::Word));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  const std::uint16_t value = r.value == kWordA ? kWordAValue : kWordBValue;
  const std::uint8_t reply[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  ch.Send(reply);
  return std::nullopt;
}

// 0x27 / 0x28 / 0x29: erase area 1 / 0 / 2, answered with 0x06. An erased
// area 1 has no firmware code until the next commit, an erased area 0 no
// valid firmware.
FlashMode::Result FlashMode::Erase(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Erase, Occurrence(Step::Erase));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  // Only the erase commands are registered to this handler, so the lookup finds an area.
  const Area& a = *AreaOfCommand(r.value, true);
  // When Answer returns false, the area keeps its contents and marks.
  if (!Answer(ch, f, true)) return std::nullopt;
  // Ranges are inclusive, hence last + 1 as the end iterator.
  for (const Range& range : a.ranges)
    std::fill(flash_.begin() + range.first, flash_.begin() + range.last + 1, std::uint8_t{0xFF});
  if (a.number == 1) version_ = 0xFF;
  if (a.number == 0) dataCommitted_ = false;
  changed_ = true;
  ch.Event("area " + std::to_string(a.number) + " erased");
  return std::nullopt;
}

// 0x5B / 0x5C / 0x5D, address (3 bytes, high first), length, data: one chunk
// of area 1 / 0 / 2. Not answered. Like real flash, writing only clears
// bits: a chunk over bytes that were not erased leaves the AND of both.
FlashMode::Result FlashMode::WriteChunk(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  Io io = ReadRest(ch, message, 4, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  const std::uint32_t address = Address3(message, 1);
  // A length byte of 0 stands for 256 data bytes.
  const int length = message[4] == 0 ? 256 : message[4];
  io = ReadRest(ch, message, length, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);

  // Every complete chunk takes a number, dropped ones included, so chunk:N means the N-th chunk
  // received in the session.
  const int number = chunks_++;
  const StepFaults f = FaultsFor(Step::Chunk, number);
  // Any fault kind loses the chunk in the same way, since a chunk is never answered.
  if (const StepFault* fault = f.silent ? f.silent : f.nak ? f.nak : f.junk) {
    Note(ch, fault);
    ch.Event("chunk " + std::to_string(number) + " lost");
    return std::nullopt;
  }
  const Area& a = *AreaOfCommand(r.value, false);
  const std::uint32_t last = address + static_cast<std::uint32_t>(length) - 1;
  // The range check also keeps every index below kFlashBytes, because no range goes past 0xFFFFF.
  if (!Inside(a, address, last)) {
    ch.Event("chunk at " + Hex(address, 5) + "+" + std::to_string(length) + " outside area " +
             std::to_string(a.number) + " (dropped)");
    return std::nullopt;
  }
  bool overwritten = false;
  for (int i = 0; i < length; ++i) {
    std::uint8_t& cell = flash_[address + static_cast<std::uint32_t>(i)];
    if (cell != 0xFF) overwritten = true;
    // Data starts at index 5, after the command, the three address bytes and the length. Example:
    // a cell holding 0xF0 written with 0x3C ends up as 0x30.
    cell &= message[5 + static_cast<std::size_t>(i)];
  }
  if (overwritten) ch.Event("chunk at " + Hex(address, 5) + " written over bytes that were not erased");
  changed_ = true;
  return std::nullopt;
}

// 0x7C, first and last address (3 bytes each, high first): the 16-bit sum of
// the flash bytes from first to last, high byte first.
FlashMode::Result FlashMode::Checksum(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 6, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  const StepFaults f = FaultsFor(Step::Checksum, Occurrence(Step::Checksum));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  const std::uint32_t first = Address3(message, 1);
  // Only the last address is clamped; a first address above the last sums nothing and answers 0x00
  // 0x00.
  const std::uint32_t last = std::min(Address3(message, 4), kFlashBytes - 1);
  unsigned sum = 0;
  // The reply keeps only the low 16 bits of the sum: 256 bytes of 0xFF sum to 0xFF00, answered as
  // 0xFF 0x00.
  for (std::uint32_t a = first; a <= last; ++a) sum += flash_[a];
  if (f.nak) {
    Note(ch, f.nak);
    ++sum;  // a wrong sum
  }
  // Junk and a wrong sum can come together: junkCount bytes of 0x55 go out before the two-byte
  // reply.
  if (f.junk) {
    Note(ch, f.junk);
    ch.Send(std::vector<std::uint8_t>(static_cast<std::size_t>(f.junk->junkCount), 0x55));
  }
  const std::uint8_t reply[2] = {static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum)};
  ch.Send(reply);
  return std::nullopt;
}

// 'Q' and the firmware (voice language) code of area 1: answered with 0x06.
FlashMode::Result FlashMode::CommitVersion(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 1, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  // Both commit commands look up faults under Step::Commit, so one commit fault can hit either of
  // them.
  const StepFaults f = FaultsFor(Step::Commit, Occurrence(Step::Commit));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  if (!Answer(ch, f, true)) return std::nullopt;
  version_ = message[1];
  changed_ = true;
  ch.Event("version " + Hex(version_, 2) + " committed");
  return std::nullopt;
}

// 'R': area 0 holds a complete firmware; answered with 0x06.
FlashMode::Result FlashMode::CommitData(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Commit, Occurrence(Step::Commit));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  if (!Answer(ch, f, true)) return std::nullopt;
  dataCommitted_ = true;
  changed_ = true;
  ch.Event("data committed");
  return std::nullopt;
}

}  // namespace zrp::sim
