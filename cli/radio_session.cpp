/*
 * Connects the command line to the serial link. Session's constructor installs its port namer and
 * link as the program-wide ones, and its destructor first reports any interrupt and then
 * uninstalls them in reverse order. UsePort checks a --port value through PortUsageError and turns
 * a number into the n-th listed serial device. ReadInputLine keeps its own buffer of standard
 * input in static state and polls it together with the stop-wake descriptor, so a stop request
 * ends the wait.
 */
#include "cli/radio_session.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <iostream>
#include <vector>

#include "cli/cli.h"
#include "comm/interrupt.h"
#include "cli/wording.h"
#include "core/language.h"

namespace zrp::cli {

// Members are built before this body runs, so the pointers handed out refer to live objects for
// the whole session.
Session::Session() {
  SetPortNamer(&namer);
  SetRadioLink(&link);
}

// The interrupt is reported while the link is still installed. Only then are both uninstalled.
Session::~Session() {
  if (InterruptReason() != 0) ReportInterrupt(link);
  SetRadioLink(nullptr);
  SetPortNamer(nullptr);
}

namespace {

// Only ASCII digits count, so "+3", "-1" or " 3" are treated as device paths.
bool IsNumber(const std::string& port) {
  return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::optional<int> PortUsageError(const std::optional<std::string>& port) {
  if (!port) return Usage(text::kMissingArgument, {"--port PORT"});
  if (port->empty()) return Usage(text::kBadPort, {*port});
  if (!IsNumber(*port)) return std::nullopt;
  // More than two digits skips stoi and gives 0, which is out of range. For example, "007" is
  // refused and "07" means 7. A very long digit string never reaches stoi.
  const int n = port->size() > 2 ? 0 : std::stoi(*port);
  if (n < kFirstPort || n > kLastPort) return Usage(text::kBadPort, {*port});
  return std::nullopt;
}

int UsePort(RadioLink& link, const std::string& port) {
  if (const auto usage = PortUsageError(port)) return *usage;
  if (!IsNumber(port)) {
    link.SetDevicePath(port);
    return kExitOk;
  }
  const int n = std::stoi(port);
  // Port n is the n-th serial device; every message names the device itself.
  const std::vector<std::string> devices = ListSerialDevices();
  // Example: with port "3" and two devices, the message lists "1 = first, 2 = second", using each
  // device's path.
  if (n > static_cast<int>(devices.size())) {
    std::string found;
    for (std::size_t i = 0; i < devices.size(); ++i)
      found += (i ? ", " : "") + std::to_string(i + 1) + " = " + devices[i];
    if (devices.empty()) Say(wording::kNoSerialDevices, {port});
    else Say(wording::kNoSuchPort, {port, found});
    return kExitFailed;
  }
  link.SetPortNumber(n);
  link.SetDevicePath(devices[static_cast<std::size_t>(n - 1)]);
  return kExitOk;
}

// 0 gives kExitOk and 2 gives kExitAtEnd. Every other value, 1 or negative included, gives
// kExitFailed.
int ExitOf(int result) { return result == 0 ? kExitOk : result == 2 ? kExitAtEnd : kExitFailed; }

std::optional<std::string> AskHidden(int labelId) {
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs((Text(labelId) + ": ").c_str(), stderr);
  std::fflush(stderr);
  termios old{};
  // Echo is switched off, and later restored, only when the terminal settings could be read.
  const bool echoOff = ::tcgetattr(STDIN_FILENO, &old) == 0;
  if (echoOff) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (echoOff) ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
  // The typed Enter was not echoed, so the line end is written here.
  std::fputc('\n', stderr);
  if (!got) return std::nullopt;
  return line;
}

Input ReadInputLine(std::string& line) {
  // Standard input is read here without a stream buffer in between, so that
  // the wait can watch for a stop as well.
  static std::string pending;
  static bool ended = false;
  while (true) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return Input::Line;
    }
    // Once input has ended, a last chunk without '\n' is returned once as a line. After that,
    // every call returns End.
    if (ended) {
      if (pending.empty()) return Input::End;
      line = std::move(pending);
      pending.clear();
      return Input::Line;
    }
    // Checked before each wait, so a stop requested between calls is not missed.
    if (InterruptPending()) return Input::Stopped;
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {StopWakeFd(), POLLIN, 0}};
    // Without a stop-wake descriptor, only standard input is watched. The timeout of -1 waits
    // without limit.
    const int r = ::poll(p, p[1].fd >= 0 ? 2 : 1, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Any poll error other than EINTR is treated as the end of input.
      return Input::End;
    }
    // The wake is drained so the next poll does not return at once. The stop itself is seen at the
    // top of the loop.
    if (p[1].fd >= 0 && p[1].revents) DrainStopWake();
    if (!p[0].revents) continue;
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Both end of file and a read error that is not retried mark the end. Bytes still in pending
    // are delivered first.
    if (n <= 0) ended = true;
    else pending.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace zrp::cli
