// Transceiver commands: read and write over a serial port.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "cli/radio_session.h"
#include "cli/wording.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/atomic_file.h"
#include "core/backups.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/language.h"
#include "core/out_of_band.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/switches.h"
#include "platform/posix_serial_line.h"

namespace zrp::cli {

namespace {

namespace fs = std::filesystem;

// A bar on standard error while it is a terminal; nothing otherwise.
class TerminalProgress final : public Progress {
 public:
  // Implements read and write against a transceiver over a serial port. Each command checks its
  // options, sets the port on a Session's link through UsePort, sets a 256 block size and runs the
  // transfer with a TerminalProgress. That progress object is scoped so its closing newline lands
  // before the result messages. read saves the received data to -o after AdoptReadData. write
  // sends an opened data file with options taken from the switches, and CliWriteDialogs supplies
  // the overwrite password. Both commands report a backup only when LastBackup changed during the
  // command.
  TerminalProgress() : shown_(::isatty(STDERR_FILENO)) {}
  ~TerminalProgress() override {
    if (drawn_) std::fputc('\n', stderr);
  }
  void SetRange(int total) override { total_ = total; }
  // Each phase on a line of its own (also without a terminal: it says what
  // the radio went through).
  void SetPhase(int textId) override {
    // A drawn bar is ended with a newline so the phase text starts on its own line, and the next
    // position draws a fresh bar.
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
    Say(textId);
  }
  void SetPosition(int position) override {
    // Nothing is drawn off a terminal or before SetRange gave a positive total, which also keeps
    // the division below from dividing by zero.
    if (!shown_ || total_ <= 0) return;
    constexpr int kWidth = 30;
    // For example, position 50 of 200 fills 7 of the 30 cells (7.5 truncated). min caps a position
    // past the total at 30.
    const int filled = std::min(kWidth, position * kWidth / total_);
    std::fprintf(stderr, "\r[%s%s] %d / %d", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(), position, total_);
    std::fflush(stderr);
    drawn_ = true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
  int total_ = 0;
};

// The overwrite password: from --password first, then asked on the terminal.
class CliWriteDialogs final : public WriteDialogs {
 public:
  explicit CliWriteDialogs(std::optional<std::string> given) : given_(std::move(given)) {}
  std::optional<std::string> AskOverwritePassword() override {
    // The given password is returned only on the first call. A second call means the radio refused
    // it, which givenRefused_ records for the message below.
    if (given_) {
      auto p = std::move(given_);
      given_.reset();
      givenRefused_ = true;  // asked again: the radio did not take it
      return p;
    }
    Say(10306703);
    // Without a terminal nothing can be typed, so the refusal or the need for a password is
    // reported and nullopt ends the asking.
    if (!::isatty(STDIN_FILENO)) {
      Say(givenRefused_ ? wording::kOverwritePasswordRefused : text::kPasswordNeeded);
      return std::nullopt;
    }
    const auto typed = AskHidden(10306703);
    if (!typed) return std::nullopt;
    // Input longer than six characters is cut to the first six.
    return typed->substr(0, 6);
  }

 private:
  std::optional<std::string> given_;
  bool givenRefused_ = false;
};

bool DigitsOnly(const std::string& s, std::size_t max) {
  // Only 1 to max ASCII digits pass; an empty string fails.
  return !s.empty() && s.size() <= max && s.find_first_not_of("0123456789") == std::string::npos;
}

void ApplyCommonSwitches(const Args& args) { Switches().ackWaitLong = args.Has("--ack-wait-long"); }

constexpr int kVerified = 18260018;
constexpr int kBackupKept = 18260028;

// Says where the backup of this command went, when it kept one.
void SayBackup(const fs::path& before) {
  // Compares with the backup known before the command, so an older backup is not reported as this
  // one.
  if (!LastBackup().empty() && LastBackup() != before) Say(kBackupKept, {SafeText(LastBackup().string())});
}

int ReadCommand(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const auto port = args.Value("--port");
  const auto out = args.Value("-o");
  if (!port) return Usage(text::kMissingArgument, {"--port PORT"});
  if (!out) return Usage(text::kMissingArgument, {"-o FILE"});
  ApplyCommonSwitches(args);
  Session session;
  if (const int status = UsePort(session.link, *port); status != kExitOk) return status;

  // The destination is checked before the radio is touched.
  if (!PrepareSave(*out)) return kExitFailed;

  session.link.blockSize = 256;
  SetBackupPlace(CommandLineBackupPlace());
  // Taken before the transfer so SayBackup can tell a new backup from an earlier one.
  const fs::path lastBackup = LastBackup();
  int result;
  {
    TerminalProgress progress;
    result = ReadFromTransceiver(session.link, progress);
  }
  // Only result 1 stops here. Other non-zero results still save the data and are passed to ExitOf.
  if (result == 1) return kExitFailed;
  SayBackup(lastBackup);
  // Closing the port failed at the very end: the data is complete all the same.
  if (!AdoptReadData()) return kExitFailed;
  Say(10401003);
  if (const int saved = SaveOutput(*out); saved != kExitOk) return saved;
  return ExitOf(result);
}

int WriteCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  const auto port = args.Value("--port");
  if (!port) return Usage(text::kMissingArgument, {"--port PORT"});
  const auto password = args.Value("--password");
  // Checked before the port is used, so a bad value fails with a usage message alone.
  if (password && !DigitsOnly(*password, 6)) return Usage(text::kBadPassword);
  ApplyCommonSwitches(args);
  Session session;
  if (const int status = UsePort(session.link, *port); status != kExitOk) return status;

  // The file is opened and the out-of-band write confirmed before any transfer starts.
  if (OpenDataFile(args.positional.front()) != OpenOutcome::Opened) return kExitFailed;
  if (!ConfirmOutOfBandWrite()) return kExitFailed;
  WriteOptions& options = CurrentWriteOptions();
  options.adjustTime = args.Has("--set-clock");
  // Verification is on unless --no-verify is given.
  options.verify = !args.Has("--no-verify");
  options.backupFirst = args.Has("--backup-first");
  // The command-line backup place is set only for --backup-first; LastBackup is read after it in
  // either case.
  if (options.backupFirst) SetBackupPlace(CommandLineBackupPlace());
  const fs::path lastBackup = LastBackup();
  session.link.blockSize = 256;
  CliWriteDialogs dialogs(password);
  int result;
  {
    TerminalProgress progress;
    result = WriteToTransceiver(session.link, dialogs, progress);
  }
  SayBackup(lastBackup);
  if (result == 0) Say(10402003);
  // The verified note appears only when the write succeeded with verification on.
  if (result == 0 && options.verify) Say(kVerified);
  return ExitOf(result);
}

}  // namespace

std::vector<Command> RadioCommands() {
  return {
      {"read", text::kHelpRead, {{"--port", true}, {"-o", true}, {"--ack-wait-long", false}}, ReadCommand},
      {"write",
       text::kHelpWrite,
       {{"--port", true},
        {"--password", true},
        {"--set-clock", false},
        {"--no-verify", false},
        {"--backup-first", false},
        {"--ack-wait-long", false}},
       WriteCommand},
  };
}

}  // namespace zrp::cli
