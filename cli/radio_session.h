// What every transceiver command of the command line shares: the link over
// the POSIX serial line, the port it names, and the exit status of a result.
#pragma once

#include <optional>
#include <string>

#include "comm/radio_link.h"
#include "platform/posix_serial_line.h"
#include "platform/stop_signals.h"

namespace zrp::cli {

// The link over the serial line, installed for the program while it lives.
// Ctrl-C, SIGTERM and SIGHUP stop the exchange the way its own failures do;
// when the session ends after such a stop it says what state the radio was
// left in, and the program ends with 128 + the signal.
struct Session {
  StopSignals stop;
  PosixSerialLine line;
  PosixPortNamer namer;
  RadioLink link{line};

  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Port: a number 1-20 (the n-th serial device of the system) or a device
// path. kExitOk, or the exit status after saying what is wrong: usage for
// an empty port or a number out of range, failure for a number that has no
// device on this system.
int UsePort(RadioLink& link, const std::string& port);
// The usage checks of UsePort alone, and a missing --port: the exit status
// after saying what is wrong, nullopt when the value may be used.
std::optional<int> PortUsageError(const std::optional<std::string>& port);

// The exit status of a command result 0, 1 or 2.
int ExitOf(int result);

// A password typed on the terminal without echo; nullopt without a terminal
// or at the end of input.
std::optional<std::string> AskHidden(int labelId);

// One line of standard input, without its line end. Waits for the line or a
// stop request, whichever comes first.
enum class Input { Line, End, Stopped };
Input ReadInputLine(std::string& line);

}  // namespace zrp::cli
