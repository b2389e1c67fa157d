/*
 * Moves the transceiver's tuning area as one block in program mode. ReadTuningData and
 * WriteTuningData both begin with StartTuningSession (port, program mode, identity check, product
 * information, unit record), then transfer the block and return Finish's result. The write goes on
 * only after the user answers Ok to a message that shows the stored and connected unit records as
 * text.
 */
#include "comm/tuning_transfer.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/language.h"
#include "core/prompt.h"

namespace zrp {

namespace {

constexpr int kSourceLabel = 10406005;
constexpr int kTargetLabel = 10406006;
constexpr int kTuningRead = 10406007;
constexpr int kTuningWritten = 10402003;

// Port, mode entry, identity check, product information and unit record:
// the start both directions share. False when it failed (reported).
bool StartTuningSession(RadioLink& link, UnitRecord& unit) {
  if (!link.OpenForCommand()) return false;
  BusyWait(50);
  if (!link.Step(link.EnterProgramMode())) return false;
  if (!link.Step(link.Identify())) return false;
  // A refused identity is reported and the session ended before anything is read.
  if (!TuningIdentityAccepted(link.identity.data())) {
    ShowError(10007004);
    link.EndSession();
    return false;
  }
  // The product information is read but not kept; only the step's success counts.
  std::array<std::uint8_t, kProductInfoSize> info{};
  if (!link.Step(link.ReadProductInfo(info))) return false;
  return link.Step(link.ReadUnitRecord(unit));
}


bool Printable(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

}  // namespace

bool TuningIdentityAccepted(const std::uint8_t* identity) {
  // Foreign identities match on their first 8 bytes only; any other identity must pass the
  // catalogue check.
  for (const auto& foreign : kForeignIdentities)
    if (std::equal(foreign.begin(), foreign.begin() + 8, identity)) return true;
  return ModelBlockInCatalogue(identity);
}

// Example: the bytes "  AB12 ", two zeros, " X" give runs trimmed to "AB12" and "X", so the text
// is "AB12/X"; a run of blanks alone is dropped.
std::string UnitRecordText(const UnitRecord& unit) {
  std::string text;
  std::size_t i = 0;
  while (i < unit.size()) {
    if (!Printable(unit[i])) {
      ++i;
      continue;
    }
    std::string part;
    while (i < unit.size() && Printable(unit[i])) part.push_back(static_cast<char>(unit[i++]));
    const auto first = part.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    part = part.substr(first, part.find_last_not_of(' ') - first + 1);
    if (!text.empty()) text += "/";
    text += part;
  }
  return text;
}

int ReadTuningData(RadioLink& link, TuningBytes& tuning, UnitRecord& unit, Progress& progress) {
  // Zeroed first, so a failure leaves zeros rather than an earlier transceiver's data.
  unit.fill(0);
  tuning.fill(0);
  progress.SetRange(1);
  progress.SetPosition(0);
  if (!StartTuningSession(link, unit)) return 1;
  progress.SetPosition(1);
  if (!link.Step(link.ReadBlock(tuning.data(), kTuningAddress, kTuningBufferSize))) return 1;
  return link.Finish(kTuningRead);
}

int WriteTuningData(RadioLink& link, const TuningBytes& tuning, const UnitRecord& storedUnit, Progress& progress) {
  progress.SetRange(1);
  progress.SetPosition(0);
  UnitRecord connected{};
  if (!StartTuningSession(link, connected)) return 1;

  Message m;
  m.textId = 10007045;
  m.text = FormatText("%s\n\n    %s: %s \n    %s: %s \n\n%s \n\n",
                      {Text(10007045), Text(kSourceLabel), UnitRecordText(storedUnit), Text(kTargetLabel),
                       UnitRecordText(connected), Text(10007044)});
  m.buttons = Buttons::OkCancel;
  m.icon = Icon::Exclamation;
  m.captionId = kCaptionWarning;
  m.defaultButton = 1;
  // Any answer but Ok ends the session with result 1 and nothing written.
  if (CurrentPrompt().Ask(m) != Answer::Ok) {
    link.EndSession();
    return 1;
  }

  progress.SetPosition(1);
  if (!link.Step(link.WriteBlock(tuning.data(), kTuningAddress, kTuningBufferSize))) return 1;
  return link.Finish(kTuningWritten);
}

}  // namespace zrp
