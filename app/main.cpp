// zrp417e: the desktop programming software.
#include <string_view>

#include "app/startup.h"

int main(int argc, char** argv) {
  // --help and --version answer without a window, so without a display too.
  if (argc == 2) {
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h" || option == "--version") return zrp::app::PrintWithoutDisplay(option);
  }
  return zrp::app::Main(argc, argv);
}
