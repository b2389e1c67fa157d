// Command line of zrp417e-sim.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "sim/faults.h"

namespace zrp::sim {

struct Options {
  std::optional<std::string> link;
  bool once = false;
  int listenBaud = 9600;
  bool pace = false;
  bool noCompress = false;
  std::optional<std::string> stateDir;
  std::optional<std::string> logFile;

  // Identity and product information; each given option overrides what the
  // state folder holds.
  std::optional<std::string> model;
  std::optional<std::string> band;
  std::optional<int> variant;
  bool optionA = false;
  bool optionB = false;
  std::optional<int> foreign;  // 7320 or 7321
  std::optional<std::string> readPassword;
  std::optional<std::string> overwritePassword;
  bool lacksOptionA = false;
  bool lacksOptionB = false;
  std::optional<std::string> firmware;
  std::optional<int> keySeed;
  bool programmed = false;

  Faults faults;
  bool help = false;
};

// False with a reason on wrong usage.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
void PrintUsage(std::FILE* out);

}  // namespace zrp::sim
