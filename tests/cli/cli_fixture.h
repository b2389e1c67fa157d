// Runs of zrp417e-cli in a temporary folder: exit status and what it wrote
// on standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace zrp::test {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliTest : public ::testing::Test {
 protected:
  // Runs the program in the test's folder with no terminal on standard input.
  CliRun Cli(const std::string& args) {
    const std::string cmd = "cd '" + dir.Path().string() + "' && LC_ALL=C '" ZRP_CLI "' " + args +
                            " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout.txt"), Slurp(dir / "stderr.txt")};
    std::filesystem::remove(dir / "stdout.txt");
    std::filesystem::remove(dir / "stderr.txt");
    return r;
  }
  TempDir dir;
};

}  // namespace zrp::test
