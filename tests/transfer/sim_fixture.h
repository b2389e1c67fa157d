// One virtual transceiver on a pseudo-terminal for a test: its state and its
// byte log in the test's folder, and the program's link to it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/radio_link.h"
#include "platform/posix_serial_line.h"
#include "support/scripted_prompt.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace zrp::test {

class SimFixture : public ::testing::Test {
 protected:
  // Starts the transceiver with extra options; its state lives in the test's
  // folder ("radio"), its byte log in log.txt.
  void Start(std::vector<std::string> options) {
    std::vector<std::string> args{"--state", (dir / "radio").string(), "--log", (dir / "log.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim.emplace(ZRP_SIM, args);
    ASSERT_FALSE(sim->Device().empty()) << "the virtual transceiver did not start";
    link.SetDevicePath(sim->Device());
    link.blockSize = 256;
  }

  // The transceiver's memory once it has stopped.
  std::vector<std::uint8_t> Memory() {
    sim->Stop();
    return ReadBytes(dir / "radio" / "memory.bin");
  }

  std::string Log() {
    std::ifstream in(dir / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir dir;
  ScriptedPrompt prompt;
  std::optional<SimProcess> sim;
  PosixSerialLine line;
  RadioLink link{line};
};

}  // namespace zrp::test
