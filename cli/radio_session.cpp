#include "cli/radio_session.h"

#include "cli/cli.h"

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

}  // namespace zrp::cli
