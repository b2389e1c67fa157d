// alert-wav: one special alert tone of a data file written as a WAV file,
// the same samples the desktop program's alert test plays.
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "core/atomic_file.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "editors/alert_tones.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kHelpAlertWav = 18210010;
constexpr int kBadToneNumber = 18210011;
constexpr int kWroteTone = 18210012;
constexpr int kSilentTone = 18210013;

// "1".."8" as the tone's index, or -1.
int ToneIndex(const std::string& text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + alert::kToneCount) return -1;
  return text[0] - '1';
}

int AlertWav(const Args& args) {
  if (args.positional.size() < 2) return Usage(text::kMissingArgument, {"FILE.dat N"});
  if (args.positional.size() > 2) return Usage(text::kTooManyArguments, {args.positional[2]});
  const int tone = ToneIndex(args.positional[1]);
  if (tone < 0) return Usage(kBadToneNumber, {args.positional[1]});
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o FILE.wav"});
  const fs::path path = *out;
  if (!PrepareSave(path)) return kExitFailed;

  // Read into the scratch copy: nothing of the file is checked beyond what
  // reading it needs, and the data set stays as it was.
  const DataFileLoadResult loaded = LoadDataFile(args.positional[0]);
  if (loaded.code != kDataLoaded) {
    ReportLoadFailure(loaded);
    return kExitFailed;
  }
  ReportSizeNotice(loaded);
  const AlertTone t = AlertTone::FromImage(Data().Scratch(), tone);
  const std::vector<std::uint8_t> samples = RenderAlertSamples(t);
  if (const std::error_code error = WriteFileAtomically(path, AlertWavImage(samples))) {
    SayText(CannotSaveText(path, error));
    return kExitFailed;
  }
  const std::string number = std::to_string(tone + 1);
  if (samples.empty()) Say(kSilentTone, {number, path.string()});
  else
    Say(kWroteTone, {number, std::to_string(samples.size()),
                     std::to_string(samples.size() * 1000 / alert::kSampleRate), path.string()});
  return kExitOk;
}

}  // namespace

std::vector<Command> AlertCommands() { return {{"alert-wav", kHelpAlertWav, {{"-o", true}}, AlertWav}}; }

}  // namespace zrp::cli
