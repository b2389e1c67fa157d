#include "comm/transfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comm/radio_info.h"
#include "core/backups.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/image_places.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/switches.h"

namespace zrp {

namespace {

int BlockLength(int i, int blockSize) {
  const int start = i * blockSize;
  return std::min(blockSize, kImageSize - start);
}

int BlockCountFor(int blockSize) { return (kImageSize + blockSize - 1) / blockSize; }

// The end of a failed identity check: the message, then out of the mode.
int Refuse(RadioLink& link, int messageId) {
  ShowError(messageId);
  link.EndSession();
  return 1;
}

// The configuration memory block by block into `into`: 0, or the result of
// the step that failed (not reported).
int ReadMemory(RadioLink& link, std::uint8_t* into, Progress& progress) {
  const int n = BlockCountFor(link.blockSize);
  progress.SetRange(n);
  progress.SetPosition(0);
  for (int i = 0; i < n; ++i) {
    progress.SetPosition(i + 1);
    const int address = i * link.blockSize;
    if (const int r = link.ReadBlock(into + address, address, BlockLength(i, link.blockSize)); r != 0) return r;
    PumpOneMessage();
  }
  progress.SetPosition(n);
  return 0;
}

// The Read command's exchange into `into`, with the radio's serial number
// text from its unit record: 0, 1 (reported) or 2 (reported; complete).
int ReadRadio(RadioLink& link, Progress& progress, std::uint8_t* into, std::string& serial) {
  if (!link.OpenForCommand()) return 1;
  BusyWait(50);
  if (!link.Step(link.EnterProgramMode())) return 1;
  std::uint8_t model[16];
  if (!link.Step(link.Identify(model))) return 1;
  if (IsForeignIdentity(link.identity.data())) return Refuse(link, 10007021);
  if (!ModelBlockInCatalogue(model)) return Refuse(link, 10007004);
  if (!ModelBlockVariantValid(model)) return Refuse(link, 10007041);

  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!link.Step(link.ReadProductInfo(info))) return 1;
  std::array<std::uint8_t, kUnitRecordSize> unit{};
  if (!link.Step(link.ReadUnitRecord(unit))) return 1;
  serial = UnitSerialText(unit);

  const bool readPassword = (model[model_block::kState] & 0x01) == 0;
  if (readPassword &&
      !link.Step(link.ReadBlock(into + kReadPasswordAddress, kReadPasswordAddress, kReadPasswordLength)))
    return 1;
  if (!link.Step(ReadMemory(link, into, progress))) return 1;
  std::memcpy(into + kModelBase, model, sizeof model);
  // Everything has been read: a failure to leave the mode does not spoil the
  // data, but the radio needs switching off and on (result 2, reported).
  return link.Finish(10401003);
}

}  // namespace

WriteOptions& CurrentWriteOptions() {
  static WriteOptions options;
  return options;
}

int ReadFromTransceiver(RadioLink& link, Progress& progress) {
  if (Switches().demo) {
    Data().ScratchArray() = Data().ImageArray();
    return 0;
  }
  std::string serial;
  const int result = ReadRadio(link, progress, Data().Scratch(), serial);
  if (result != 1) KeepBackup(Data().ScratchArray(), serial, BackupPurpose::AfterRead);
  return result;
}

bool AdoptReadData() { return InstallScratchAsDataSet(DataSource::Transceiver); }

std::vector<WriteSegment> WriteSegments(int blockSize) {
  std::vector<WriteSegment> segments;
  const int n = BlockCountFor(blockSize);
  for (int i = 0; i < n; ++i) {
    const int start = i * blockSize;
    const int end = start + BlockLength(i, blockSize);
    if (end <= kExcludedFirst || start >= kExcludedEnd) {
      segments.push_back({start, end - start});
      continue;
    }
    if (start < kExcludedFirst) segments.push_back({start, kExcludedFirst - start});
    if (end > kExcludedEnd) segments.push_back({kExcludedEnd, end - kExcludedEnd});
  }
  return segments;
}

namespace {

// The warning shown before writing a data set that carries passwords; true
// to go on.
bool ConfirmPasswords() {
  const std::uint8_t state = Image()[kModelBase + model_block::kState];
  const bool readPassword = (state & 0x01) == 0;
  const bool overwritePassword = (state & 0x02) == 0;
  if (!readPassword && !overwritePassword) return true;
  std::string text = Text(10007055);
  if (readPassword) text += "\n\"" + Text(10306702) + "\"";
  if (overwritePassword) text += "\n\"" + Text(10306703) + "\"\n\n" + Text(10007056);
  text += "\n\n" + Text(10007057);
  Message m;
  m.textId = 10007055;
  m.text = text;
  m.buttons = Buttons::OkCancel;
  m.icon = Icon::Exclamation;
  m.captionId = kCaptionWarning;
  return CurrentPrompt().Ask(m) == Answer::Ok;
}

// The identity checks of a write: 0 accepted, 1 refused (reported).
int CheckWriteIdentity(RadioLink& link, const std::uint8_t* model) {
  if (IsForeignIdentity(link.identity.data())) return 0;
  if (!ModelBlockInCatalogue(model)) return Refuse(link, 10007004);
  if (std::equal(model, model + 12, Image() + kModelBase)) return 0;
  Message m;
  m.textId = 10007007;
  m.buttons = Buttons::OkCancel;
  m.icon = Icon::Exclamation;
  m.captionId = kCaptionWarning;
  if (CurrentPrompt().Ask(m) == Answer::Ok) return 0;
  link.EndSession();
  return 1;
}

// Options the data set uses that the transceiver lacks: 0, or 1 (reported).
int CheckOptions(RadioLink& link, const std::array<std::uint8_t, kProductInfoSize>& info) {
  const ModelView model;
  std::string missing;
  if (model.OptionA() && (info[8] & 0x10)) missing += "\n\"" + Text(10200007) + "\"";
  if (model.OptionB() && (info[8] & 0x20)) missing += "\n\"" + Text(10200008) + "\"";
  if (missing.empty()) return 0;
  ShowError(10007071, Text(10007071) + missing);
  link.EndSession();
  return 1;
}

// The overwrite-password exchange: 0 accepted, 1 ended (reported or
// cancelled).
int OverwritePassword(RadioLink& link, WriteDialogs& dialogs) {
  int refusals = 0;
  while (true) {
    const auto entry = dialogs.AskOverwritePassword();
    if (!entry) {
      link.EndSession();
      return 1;
    }
    const int r = link.SendOverwritePassword(*entry);
    if (r == 0) return 0;
    if (r == 1) {
      link.Step(r);
      return 1;
    }
    ShowError(10007009);
    if (++refusals == 3) {
      link.EndSession();
      return 1;
    }
  }
}

// A block that failed: the mode is aborted and the port closed. Once a block
// has landed the radio holds a partly written configuration, and the user
// is told so with what to do.
int BlockFailed(RadioLink& link, int number, int count) {
  const bool lost = link.LineLost();
  if (!lost) link.AbortProgramMode();
  link.ClosePort();
  if (link.Interrupted()) return 1;
  const std::string cause = lost ? Text(link_text::kConnectionLost) : Text(10007003);
  if (link.WhatIsUnfinished() == Unfinished::None) {
    ShowError(lost ? link_text::kConnectionLost : 10007003);
    return 1;
  }
  const std::string stopped =
      FormatText(Text(ending_text::kBlockFailed), {std::to_string(number), std::to_string(count)});
  ShowError(ending_text::kBlockFailed, stopped + "\n" + cause + "\n\n" + link.StateText());
  return 1;
}

// The clock step after a complete write failed: the data is in the radio,
// only its clock was not set. Leaves the mode; 1 (reported), or 2.
int ClockNotSet(RadioLink& link) {
  if (link.Interrupted()) {
    link.EndSession();
    return 1;
  }
  ShowWarning(ending_text::kClockNotSet);
  const int end = link.Finish(10402003);
  return end == 0 ? 1 : end;
}

void StampHeader() {
  std::uint8_t* h = Image() + kHeaderBase;
  std::memcpy(h + header_block::kTag, kProductTag.data(), kProductTag.size());
  std::memcpy(h + header_block::kVersion, kFormatVersion.data(), kFormatVersion.size());
  std::memcpy(h + header_block::kRevision, kDataRevision.data(), kDataRevision.size());
}

// The blocks of the Write command; `sent` receives the image as it went out.
int WriteBlocks(RadioLink& link, WriteDialogs& dialogs, Progress& progress, ImageBytes& sent) {
  const int n = BlockCountFor(link.blockSize);
  if (!link.OpenForCommand()) return 1;
  BusyWait(50);
  if (!link.Step(link.EnterProgramMode())) return 1;
  std::uint8_t model[16];
  if (!link.Step(link.Identify(model))) return 1;
  if (CheckWriteIdentity(link, model) != 0) return 1;

  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!link.Step(link.ReadProductInfo(info))) return 1;
  if (CheckOptions(link, info) != 0) return 1;
  const bool overwritePassword = (model[model_block::kState] & 0x02) == 0;
  if (overwritePassword && OverwritePassword(link, dialogs) != 0) return 1;

  StampHeader();
  sent = Data().ImageArray();
  progress.SetRange(n);
  progress.SetPosition(0);
  int number = 0;
  const std::vector<WriteSegment> segments = WriteSegments(link.blockSize);
  for (const WriteSegment& s : segments) {
    progress.SetPosition(++number);
    PumpOneMessage();
    if (link.WriteBlock(sent.data() + s.address, s.address, s.length) != 0)
      return BlockFailed(link, number, static_cast<int>(segments.size()));
    link.NoteUnfinished(Unfinished::Configuration);
  }
  link.NoteUnfinished(Unfinished::None);
  if (CurrentWriteOptions().adjustTime && link.SetTransceiverClock() != 0) return ClockNotSet(link);
  progress.SetPosition(n);
  return link.Finish(10402003);
}

// The verify could not read the memory back: the cause, and that the
// write itself completed. Leaves the mode; 1.
int NotVerified(RadioLink& link) {
  const bool lost = link.LineLost();
  if (!link.Interrupted()) {
    const int cause = lost ? link_text::kConnectionLost : 10007003;
    ShowError(cause, Text(cause) + "\n\n" + Text(verify_text::kNotVerified));
  }
  link.EndSession();
  return 1;
}

// Reads the memory back after a complete write and compares it with what
// was sent: 0, 1 (reported) or 2 (leaving the mode failed; reported).
int VerifyWritten(RadioLink& link, const ImageBytes& sent, Progress& progress) {
  progress.SetPhase(verify_text::kPhaseVerify);
  if (!link.OpenForCommand()) {
    ShowError(verify_text::kNotVerified);
    return 1;
  }
  BusyWait(50);
  if (link.EnterProgramMode() != 0 || link.Identify() != 0) return NotVerified(link);
  ImageBytes back;
  back.fill(kErased);
  if (ReadMemory(link, back.data(), progress) != 0) return NotVerified(link);
  const int end = link.Finish(10402003);
  const std::vector<Difference> differences = CompareWritten(sent.data(), back.data());
  if (differences.empty()) return end;
  ShowError(verify_text::kDiffers, DifferencesText(differences));
  return 1;
}

// Reads the transceiver and keeps its memory as a backup before a write:
// 0, or 1 (reported; nothing was written).
int BackUpBeforeWrite(RadioLink& link, Progress& progress) {
  progress.SetPhase(verify_text::kPhaseBackup);
  ImageBytes before;
  before.fill(kErased);
  std::string serial;
  const int read = ReadRadio(link, progress, before.data(), serial);
  if (read == 1) return 1;
  const bool kept = KeepBackup(before, serial, BackupPurpose::BeforeWrite);
  // A radio that did not confirm leaving its mode needs switching off and on
  // first (reported): nothing is written to it now.
  return kept && read == 0 ? 0 : 1;
}

}  // namespace

int WriteToTransceiver(RadioLink& link, WriteDialogs& dialogs, Progress& progress) {
  const WriteOptions options = CurrentWriteOptions();
  const int n = BlockCountFor(link.blockSize);
  progress.SetRange(n);
  progress.SetPosition(0);
  if (!ConfirmPasswords()) return 1;
  if (Switches().demo) return 0;
  if (options.backupFirst && BackUpBeforeWrite(link, progress) != 0) return 1;
  if (options.backupFirst || options.verify) progress.SetPhase(verify_text::kPhaseWrite);
  ImageBytes sent;
  const int written = WriteBlocks(link, dialogs, progress, sent);
  if (written != 0 || !options.verify) return written;
  return VerifyWritten(link, sent, progress);
}

std::vector<Difference> CompareWritten(const std::uint8_t* sent, const std::uint8_t* read) {
  std::vector<Difference> differences;
  for (int a = 0; a < kImageSize; ++a) {
    if (a >= kExcludedFirst && a < kExcludedEnd) continue;
    if (sent[a] != read[a]) differences.push_back({a, sent[a], read[a]});
  }
  return differences;
}

std::string DifferencesText(const std::vector<Difference>& differences) {
  constexpr std::size_t kShown = 5;
  std::string text = FormatText(Text(verify_text::kDiffers), {std::to_string(differences.size())});
  for (std::size_t i = 0; i < differences.size() && i < kShown; ++i) {
    const Difference& d = differences[i];
    char sent[4], read[4];
    std::snprintf(sent, sizeof sent, "%02X", d.sent);
    std::snprintf(read, sizeof read, "%02X", d.read);
    text += "\n" + FormatText(Text(verify_text::kDifferenceLine),
                              {AddressText(d.address), std::string(BlockAt(d.address).name), sent, read});
  }
  if (differences.size() > kShown) text += "\n" + Text(verify_text::kMoreDifferences);
  return text + "\n\n" + Text(verify_text::kDiffersAdvice);
}

}  // namespace zrp
