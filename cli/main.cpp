// zrp417e-cli: the command-line program for operators and scripts.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/dataset.h"
#include "core/language.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 64;

void PrintHelp(std::FILE* out) {
  std::fputs(
      "Usage: zrp417e-cli COMMAND [OPTIONS]\n"
      "\n"
      "Programming software for the XR-4160 (VHF) and XR-4470 (UHF) transceivers,\n"
      "for use from the shell.\n"
      "\n"
      "Commands:\n"
      "  models     list the catalogue entries and their bands\n"
      "\n"
      "Options:\n"
      "  --help     show this help and exit\n"
      "\n"
      "Exit status: 0 success, 1 failure (reported), 2 failure at the very end,\n"
      "64 wrong usage.\n",
      out);
}

int ListModels() {
  for (int i = 0; i < zrp::kModelCount; ++i) {
    const zrp::ModelInfo& m = zrp::kModels[i];
    for (int b = m.bandFirst; b < m.bandEnd; ++b)
      std::printf("%-20s %s\n", zrp::ModelCaption(i).c_str(), std::string(zrp::BandText(b)).c_str());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return kExitUsage;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp(stdout);
    return kExitOk;
  }
  if (command == "models") return ListModels();
  std::fprintf(stderr, "zrp417e-cli: unknown command '%s' (try --help)\n", argv[1]);
  return kExitUsage;
}
