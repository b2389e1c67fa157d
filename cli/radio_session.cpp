#include "cli/radio_session.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "core/language.h"

namespace zrp::cli {

Session::Session() {
  SetPortNamer(&namer);
  SetRadioLink(&link);
}

Session::~Session() {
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

}  // namespace zrp::cli
