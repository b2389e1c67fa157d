// zrp417e-sim: a virtual transceiver on a pseudo-terminal. See README.md.
#include <cstdio>
#include <string>

#include "sim/channel.h"
#include "sim/flash_mode.h"
#include "sim/listener.h"
#include "sim/options.h"
#include "sim/program_mode.h"
#include "sim/pty_line.h"
#include "sim/setup.h"
#include "sim/test_mode.h"
#include "sim/transceiver.h"
#include "sim/wire_log.h"

namespace {

using namespace zrp::sim;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitHangUp = 3;
constexpr int kExitUsage = 64;
// How long the last answer may wait for the PC to read it before the line closes.
constexpr int kDrainMs = 1000;

int Fail(const std::string& text) {
  std::fprintf(stderr, "zrp417e-sim: %s\n", text.c_str());
  return kExitFailure;
}

// Saves what changed; a failure is reported and remembered.
bool SaveChanges(Transceiver& t, const StateFolder* folder) {
  if (!folder || t.changed == 0) return true;
  std::string error;
  if (!folder->Save(t, t.changed, error)) {
    std::fprintf(stderr, "zrp417e-sim: %s\n", error.c_str());
    return false;
  }
  t.changed = 0;
  return true;
}

int Run(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "zrp417e-sim: %s\nTry 'zrp417e-sim --help'.\n", error.c_str());
    return kExitUsage;
  }
  if (options.help) {
    PrintUsage(stdout);
    return kExitOk;
  }

  Transceiver transceiver;
  std::optional<StateFolder> folder;
  unsigned present = 0;
  if (options.stateDir) {
    folder.emplace(*options.stateDir);
    if (!folder->Load(transceiver, present, error)) return Fail(error);
  }
  if (!ApplyOptions(transceiver, options, present, error)) {
    std::fprintf(stderr, "zrp417e-sim: %s\n", error.c_str());
    return kExitUsage;
  }
  if (!folder) transceiver.changed = 0;
  if (!SaveChanges(transceiver, folder ? &*folder : nullptr)) return kExitFailure;

  WireLog log;
  if (options.logFile && !log.Open(*options.logFile, error)) return Fail(error);
  if (!StopSignal::Install(error)) return Fail(error);

  PtyLine line;
  if (!line.Create(error)) return Fail(error);
  if (options.link && !line.Link(*options.link, error)) return Fail(error);
  line.SetPacing(options.pace);

  Channel channel(line, log);
  ModeSettings settings;
  settings.compressReads = !options.noCompress;
  ProgramMode program(transceiver, options.faults, settings);
  TestMode test(transceiver, options.faults, settings);
  if (folder && !test.LoadState(folder->Dir(), error)) return Fail(error);
  FlashMode flash(transceiver, options.faults, settings, options.stateDir);
  if (!flash.LoadState(error)) return Fail(error);
  Listener listener(channel, options.listenBaud, {&program, &test, &flash});
  // The line is announced only once every mode is ready (state loaded): the
  // listener reads the rate of a byte when it takes it, so an entry word
  // sent before it listens would be seen at the PC's next trial rate.
  std::printf("PTY %s\n", line.SlavePath().c_str());
  std::fflush(stdout);
  log.Event("listening for PROGRAM " + LineSettings{options.listenBaud, 8, 'N', 2}.Tag() + " on " +
            line.SlavePath());

  bool saved = true;
  for (;;) {
    const SessionEnd end = listener.ListenOnce();
    saved = SaveChanges(transceiver, folder ? &*folder : nullptr) && saved;
    if (end == SessionEnd::HangUp) {
      line.Drain(kDrainMs);
      line.Close();
      log.Event("exit " + std::to_string(kExitHangUp) + ": cable pulled");
      return kExitHangUp;
    }
    if (end == SessionEnd::Stopped) break;
    if (options.once && end != SessionEnd::NotEntered) break;
  }
  line.Drain(kDrainMs);
  line.Close();
  const int status = saved && test.StateSaved() ? kExitOk : kExitFailure;
  log.Event("exit " + std::to_string(status));
  return status;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
