// Service commands over a serial port: tuning data, firmware flash,
// announcement (voice) data, radio information and the message with
// password.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/radio_session.h"
#include "cli/wording.h"
#include "comm/flash.h"
#include "comm/message_password.h"
#include "comm/radio_info.h"
#include "comm/radio_link.h"
#include "comm/tuning_transfer.h"
#include "comm/voice_writer.h"
#include "core/atomic_file.h"
#include "core/datafile.h"
#include "core/file_checks.h"
#include "core/firmware.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/switches.h"
#include "core/tuningfile.h"
#include "platform/posix_serial_line.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

namespace service_text {
// Implements the service commands tuning-read, tuning-write, flash, voice, radio-info,
// message-write and message-password. Each command checks its arguments first. Then TakePort sets
// the port on the Session's link and the ack-wait switch; any value it returns is the exit status
// to stop with. The flash and voice writes draw a TerminalFlashProgress. The message commands take
// passwords from options first and from the terminal after that. The ids below name help and
// message texts passed to Usage, Say and Text.
inline constexpr int kHelpTuningRead = 18500010;
inline constexpr int kHelpTuningWrite = 18500011;
inline constexpr int kHelpFlash = 18500012;
inline constexpr int kHelpVoice = 18500013;
inline constexpr int kHelpRadioInfo = 18500014;
inline constexpr int kHelpMessageWrite = 18500015;
inline constexpr int kHelpMessagePassword = 18500016;
inline constexpr int kVoiceLanguages = 18500020;
inline constexpr int kNoSuchVoice = 18500021;
inline constexpr int kBadMessagePassword = 18500022;
inline constexpr int kMessagePasswordNeeded = 18500023;
inline constexpr int kOldPasswordNeeded = 18500024;
inline constexpr int kVoiceFolderUnreadable = 18500025;
}  // namespace service_text

constexpr int kFirmwareWritten = 10007069;
constexpr int kTuningRead = 10406007;
constexpr int kDataWritten = 10402003;
constexpr int kMessageWritten = 10007028;
constexpr int kPasswordChanged = 10007029;
constexpr int kPasswordLabel = 10303104;
constexpr int kOldPasswordLabel = 10303102;

// The bar with its percentage and stage on standard error while that is a
// terminal; otherwise one line per stage.
class TerminalFlashProgress final : public FlashProgress {
 public:
  TerminalFlashProgress() : shown_(::isatty(STDERR_FILENO)) {}
  ~TerminalFlashProgress() override {
    if (drawn_) std::fputc('\n', stderr);
  }
  void SetRange(int total) override { total_ = total; }
  void SetPosition(int position) override {
    // percent_ starts at -1, so the first position always draws. After that, only a change of the
    // whole percent redraws.
    const int percent = ProgressPercent(position, total_);
    if (percent == percent_) return;
    percent_ = percent;
    Draw();
  }
  void SetStage(FlashStage stage) override {
    // On a terminal a new stage redraws the bar. Otherwise each stage except None is printed once
    // as a line of its own.
    if (stage == stage_) return;
    stage_ = stage;
    if (!shown_) {
      if (stage != FlashStage::None) SayText(Text(FlashStageTextId(stage)));
      return;
    }
    Draw();
  }

 private:
  void Draw() {
    if (!shown_) return;
    constexpr int kWidth = 30;
    // For example, 45 percent fills 13 of the 30 cells (13.5 truncated).
    const int filled = percent_ * kWidth / 100;
    // "%%" prints the percent sign. The stage text is padded to 30 columns so a shorter stage
    // covers a longer earlier one on the same line.
    std::fprintf(stderr, "\r[%s%s] %3d %%%-30s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(), percent_,
                 FlashStageText(stage_).c_str());
    std::fflush(stderr);
    drawn_ = true;
  }

  bool shown_;
  bool drawn_ = false;
  int total_ = 0;
  int percent_ = -1;
  FlashStage stage_ = FlashStage::None;
};

// The message password: from --password first, then typed on the terminal.
class CliMessageDialogs final : public MessagePasswordDialogs {
 public:
  explicit CliMessageDialogs(std::optional<std::string> given) : given_(std::move(given)) {}
  std::optional<std::string> AskMessagePassword() override {
    // As with the overwrite password, the given value is returned once, and a later call means the
    // radio refused it.
    if (given_) {
      auto p = std::move(given_);
      given_.reset();
      givenRefused_ = true;  // asked again: the radio did not take it
      return p;
    }
    // Unlike the overwrite dialog, no prompt text precedes this check. Without a terminal the
    // refusal or the need is reported and nullopt is returned.
    if (!::isatty(STDIN_FILENO)) {
      Say(givenRefused_ ? wording::kMessagePasswordRefused : service_text::kMessagePasswordNeeded);
      return std::nullopt;
    }
    auto typed = AskHidden(kPasswordLabel);
    // Typed input is cut to kMessagePasswordMaxLength characters; a cancelled prompt passes
    // through as nullopt.
    if (typed) *typed = typed->substr(0, kMessagePasswordMaxLength);
    return typed;
  }

 private:
  std::optional<std::string> given_;
  bool givenRefused_ = false;
};

// Common start of a transceiver command: --port given and valid.
std::optional<int> TakePort(const Args& args, Session& session) {
  // A returned value is the exit status to stop with. nullopt means the port was taken and the
  // command goes on.
  const auto port = args.Value("--port");
  if (!port) return Usage(text::kMissingArgument, {"--port PORT"});
  if (const int status = UsePort(session.link, *port); status != kExitOk) return status;
  // The switch is set only after the port was taken.
  Switches().ackWaitLong = args.Has("--ack-wait-long");
  return std::nullopt;
}

// ---- tuning-read / tuning-write ---------------------------------------------

int TuningReadCommand(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o FILE.tun"});
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;
  fs::path path = *out;
  // Any other extension gets ".tun" added: "out" becomes "out.tun" and "out.txt" becomes
  // "out.txt.tun".
  if (path.extension() != ".tun") path += ".tun";
  // The destination is checked before the radio is touched.
  if (!PrepareSave(path)) return kExitFailed;

  TuningFile& file = TuningFile::Instance();
  NoProgress progress;
  const int result = ReadTuningData(session.link, file.TuningBuffer(), file.InformationBlock(), progress);
  // Only result 1 stops here. Other non-zero results still write the file and reach ExitOf.
  if (result == 1) return kExitFailed;
  // A failure to leave the mode at the end leaves the data complete.
  if (const std::error_code ec = file.WritePath(path)) {
    SayText(CannotSaveText(path, ec));
    return kExitFailed;
  }
  if (result == 0) Say(kTuningRead);
  // The unit record from the information block is printed even when the read ended with a non-zero
  // result.
  SayText(Text(10406002) + ": " + UnitRecordText(file.InformationBlock()));
  Say(text::kSaved, {path.string()});
  return ExitOf(result);
}

int TuningWriteCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.tun"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;

  TuningFile& file = TuningFile::Instance();
  const int loaded = file.LoadPath(args.positional.front());
  if (loaded != kTuningLoaded) {
    // A name without ".tun" is not taken for a tuning file.
    if (loaded == kTuningCancelled) ShowError(10007014);
    else file.ReportLoadFailure(loaded);
    return kExitFailed;
  }
  NoProgress progress;
  const int result = WriteTuningData(session.link, file.TuningBuffer(), file.InformationBlock(), progress);
  // The written note appears only for result 0. Other results decide the exit status through
  // ExitOf.
  if (result == 0) Say(kDataWritten);
  return ExitOf(result);
}

// ---- flash ----------------------------------------------------------------------

int FlashCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.hex"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  // The file is checked before the port is looked for.
  if (const auto usage = PortUsageError(args.Value("--port"))) return *usage;
  FirmwareImage image;
  const HexLoadResult loaded = LoadHexFile(args.positional.front(), image);
  if (!loaded) {
    // The same messages as hex-info, with the general one raised through ShowError.
    ShowError(10007001);
    if (loaded.error == HexError::CannotOpen) SayText(CannotOpenText(args.positional.front(), loaded.system));
    else Say(text::kHexRejected, {HexReasonText(loaded)});
    return kExitFailed;
  }
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;
  int result;
  {
    // Scoped so the bar's closing newline comes before the result message.
    TerminalFlashProgress progress;
    result = FlashFirmware(session.link, image, progress);
  }
  if (result == 0) Say(kFirmwareWritten);
  return ExitOf(result);
}

// ---- voice -------------------------------------------------------------------------

std::string Lower(std::string s) {
  // The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The table entry a --language value names: its code or its language text.
const VoiceFile* FindVoice(const std::string& wanted) {
  // A value matches an entry by its code as decimal text or by its language text ignoring case;
  // the first match in table order wins.
  for (const VoiceFile& v : VoiceFiles()) {
    if (wanted == std::to_string(v.code)) return &v;
    if (Lower(wanted) == Lower(Text(VersionTextIdOf(v.code)))) return &v;
  }
  return nullptr;
}

int VoiceCommand(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  std::vector<fs::path> folders;
  // The --folder value is searched before the program folder.
  if (const auto folder = args.Value("--folder")) folders.push_back(*folder);
  folders.push_back(ProgramFolder());
  const int found = FindVoiceFiles(folders);
  // Finding nothing and an unreadable folder both fail. A negative count adds the
  // unreadable-folder note first.
  if (found <= 0) {
    if (found < 0) Say(service_text::kVoiceFolderUnreadable);
    ShowError(10007060);
    return kExitFailed;
  }
  const auto language = args.Value("--language");
  // Without --language the found files are listed with code, language and path, and no port is
  // needed.
  if (!language) {
    std::printf("%s\n", Text(service_text::kVoiceLanguages).c_str());
    for (const VoiceFile& v : VoiceFiles())
      std::printf("  %3u  %-14s %s\n", static_cast<unsigned>(v.code), Text(VersionTextIdOf(v.code)).c_str(),
                  SafeText(v.path.string()).c_str());
    return kExitOk;
  }
  const VoiceFile* entry = FindVoice(*language);
  if (!entry) return Usage(service_text::kNoSuchVoice, {*language});

  Session session;
  // The port is taken only once the language is known.
  if (const auto usage = TakePort(args, session)) return *usage;
  FirmwareImage image;
  int result;
  {
    TerminalFlashProgress progress;
    result = WriteVoiceFile(session.link, *entry, image, progress);
  }
  if (result == 0) Say(kDataWritten);
  return ExitOf(result);
}

// ---- radio-info -----------------------------------------------------------------------

int RadioInfoCommand(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;
  RadioInformation info;
  const int result = ReadRadioInformation(session.link, info);
  // Only result 1 stops here. For other results the rows still print and the result decides the
  // exit status.
  if (result == 1) return kExitFailed;
  auto row = [](int labelId, const std::string& value) {
    std::printf("%-24s %s\n", (Text(labelId) + ":").c_str(), value.c_str());
  };
  row(radio_info_text::kModelType, ModelTypeText(info));
  row(radio_info_text::kFrequency, FrequencyText(info));
  row(radio_info_text::kSerialNumber, SerialNumberText(info));
  row(radio_info_text::kFirmwareVersion, FirmwareVersionText(info));
  row(radio_info_text::kChecksum, ChecksumText(info));
  row(radio_info_text::kBootVersion, BootVersionText(info));
  const auto options = OptionSettings(info);
  // The option heading appears only when there are options to list.
  if (!options.empty()) {
    std::printf("%s:\n", Text(radio_info_text::kOptionSettings).c_str());
    for (const OptionSetting& o : options)
      std::printf("  %-22s %s\n", (Text(o.labelId) + ":").c_str(), o.value.c_str());
  }
  return ExitOf(result);
}

// ---- message-write / message-password ----------------------------------------------------

int MessageWriteCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  const auto password = args.Value("--password");
  // The password is checked before the port is taken; without one, CliMessageDialogs asks on the
  // terminal.
  if (password && !ValidMessagePassword(*password)) return Usage(service_text::kBadMessagePassword);
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;
  if (OpenDataFile(args.positional.front()) != OpenOutcome::Opened) return kExitFailed;
  CliMessageDialogs dialogs(password);
  const int result = WriteMessageWithPassword(session.link, dialogs);
  if (result == 0) Say(kMessageWritten);
  return ExitOf(result);
}

int MessagePasswordCommand(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const auto newPassword = args.Value("--new");
  if (!newPassword) return Usage(text::kMissingArgument, {"--new PASSWORD"});
  std::optional<std::string> old = args.Value("--old");
  // Both passwords are checked before the port is taken; --old may be absent.
  if (!ValidMessagePassword(*newPassword) || (old && !ValidMessagePassword(*old)))
    return Usage(service_text::kBadMessagePassword);
  Session session;
  if (const auto usage = TakePort(args, session)) return *usage;

  Say(10007031);
  MessagePasswordChange change(session.link);
  // A failed probe ends the command before anything is written.
  if (change.ProbeTransceiver() == MessagePasswordChange::Probe::Failed) return kExitFailed;
  while (true) {
    // The old password is asked only when the radio has it enabled and none was given. Without a
    // terminal this fails instead.
    if (change.OldPasswordEnabled() && !old) {
      if (!::isatty(STDIN_FILENO)) {
        Say(service_text::kOldPasswordNeeded);
        return kExitFailed;
      }
      old = AskHidden(kOldPasswordLabel);
      if (!old) return kExitFailed;
    }
    // A refusal is detected by the refusal count rising during Write.
    const int refusalsBefore = change.Refusals();
    // An absent old password is sent as an empty string, and the new one is passed in both
    // new-password places.
    const int result = change.Write(old.value_or(std::string()), *newPassword, *newPassword);
    if (result == 0) Say(kPasswordChanged);
    const bool refused = change.Refusals() > refusalsBefore;
    // A refused password given on the command line is not tried again.
    if (!refused || change.Closed() || !::isatty(STDIN_FILENO)) return ExitOf(result);
    // Clearing old makes the next round ask for it again.
    old.reset();
  }
}

}  // namespace

std::vector<Command> ServiceCommands() {
  // The port and ack-wait options are shared by every entry below.
  const OptionSpec port{"--port", true};
  const OptionSpec ackWaitLong{"--ack-wait-long", false};
  return {
      {"tuning-read", service_text::kHelpTuningRead, {port, {"-o", true}, ackWaitLong}, TuningReadCommand},
      {"tuning-write", service_text::kHelpTuningWrite, {port, ackWaitLong}, TuningWriteCommand},
      {"flash", service_text::kHelpFlash, {port, ackWaitLong}, FlashCommand},
      {"voice", service_text::kHelpVoice, {port, {"--folder", true}, {"--language", true}, ackWaitLong}, VoiceCommand},
      {"radio-info", service_text::kHelpRadioInfo, {port, ackWaitLong}, RadioInfoCommand},
      {"message-write", service_text::kHelpMessageWrite, {port, {"--password", true}, ackWaitLong},
       MessageWriteCommand},
      {"message-password", service_text::kHelpMessagePassword,
       {port, {"--old", true, true}, {"--new", true, true}, ackWaitLong}, MessagePasswordCommand},
  };
}

}  // namespace zrp::cli
