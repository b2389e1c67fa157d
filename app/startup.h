// The application object: the start-up in its fixed order, the command-line
// switches, the values kept between runs and what is written back at the
// end of the program.
#pragma once

#include <string_view>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"

namespace zrp {
class Prompt;
class FileDialogs;
class RadioLink;
}  // namespace zrp

namespace zrp::app {

class MainFrame;

// What the command line gives besides the switch flags.
struct StartupOptions {
  // "--port X" or "--port=X": a port number 1-20 or a device path, for this
  // run only (the stored port stays as it is).
  std::string port;
  // A data file to open once the program has started (a file manager or the
  // desktop entry passes it): the first argument that is neither a switch
  // nor an option; after "--" any argument.
  std::string file;
};

// Sets the start-up switch flags from the arguments after the program name.
// "SupportUtility", "DEVELOPER" and "AlertSelect" match exactly; "demo",
// "AckWaitLong", "MultiZone" and "memmap" in any case (a switch in another
// case is ignored); "_db" is the language file's. Other arguments starting
// with "-" are ignored, apart from the port option above; the first other
// one names the data file to open.
StartupOptions ParseSwitches(const std::vector<std::string>& args);

// The port the program uses: a number, or a device path in its place.
struct PortSelection {
  int number = 1;
  std::string device;  // empty: the number
};

// What a test or tool puts in place of the program's own services.
struct Services {
  Prompt* prompt = nullptr;            // default: message boxes
  FileDialogs* fileDialogs = nullptr;  // default: the Qt file dialogs
  // Called once the first editor command after start-up has been handled.
  std::function<void(MainFrame&)> onStarted;
};

class Application {
 public:
  // `args`: the arguments after the program name. A QApplication must exist.
  explicit Application(std::vector<std::string> args, Services services = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the start-up. False when the program must end: the language file
  // could not be loaded (reported) or the start-up password check failed.
  bool Start();
  // Writes the values of the program end (only after a successful start).
  void Finish();

  MainFrame* Frame() const;
  Settings& Store();
  RadioLink& Link();
  FileDialogs& Dialogs();
  SecuritySettings& Security() { return security_; }
  // The port chosen by the user (what the end of the program stores).
  PortSelection& ChosenPort() { return chosenPort_; }
  // Puts a port selection into the link.
  void UsePort(const PortSelection& port);
  const StartupOptions& Options() const { return options_; }

 private:
  struct Parts;
  std::vector<std::string> args_;
  Services services_;
  StartupOptions options_;
  std::unique_ptr<Parts> parts_;
  SecuritySettings security_;
  PortSelection chosenPort_;
  bool started_ = false;
};

// The program: QApplication, start-up, message loop, program end.
// Prints the desktop program's usage (--help, -h) or version (--version)
// on standard output without starting Qt; the exit status.
int PrintWithoutDisplay(std::string_view option);
int Main(int argc, char** argv, std::function<void(MainFrame&)> onStarted = {});

}  // namespace zrp::app
