#include "cli/radio_session.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "comm/interrupt.h"
#include "core/language.h"

namespace zrp::cli {

Session::Session() {
  SetPortNamer(&namer);
  SetRadioLink(&link);
}

Session::~Session() {
  if (InterruptReason() != 0) ReportInterrupt(link);
  SetRadioLink(nullptr);
  SetPortNamer(nullptr);
}

bool UsePort(RadioLink& link, const std::string& port) {
  const bool number = !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
  if (!number) {
    link.SetDevicePath(port);
    return true;
  }
  const int n = std::stoi(port.substr(0, 3));
  if (n < kFirstPort || n > kLastPort) return false;
  link.SetDevicePath("");
  link.SetPortNumber(n);
  return true;
}

int ExitOf(int result) { return result == 0 ? kExitOk : result == 2 ? kExitAtEnd : kExitFailed; }

std::optional<std::string> AskHidden(int labelId) {
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs((Text(labelId) + ": ").c_str(), stderr);
  std::fflush(stderr);
  termios old{};
  const bool echoOff = ::tcgetattr(STDIN_FILENO, &old) == 0;
  if (echoOff) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (echoOff) ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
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
    if (ended) {
      if (pending.empty()) return Input::End;
      line = std::move(pending);
      pending.clear();
      return Input::Line;
    }
    if (InterruptPending()) return Input::Stopped;
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {StopWakeFd(), POLLIN, 0}};
    const int r = ::poll(p, p[1].fd >= 0 ? 2 : 1, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Input::End;
    }
    if (p[1].fd >= 0 && p[1].revents) DrainStopWake();
    if (!p[0].revents) continue;
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) ended = true;
    else pending.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace zrp::cli
