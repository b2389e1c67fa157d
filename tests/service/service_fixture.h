// What the service-command tests share: the virtual transceiver with its
// state folder and byte log, the real serial line on its pseudo-terminal,
// and small Intel HEX files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/flash.h"
#include "comm/radio_link.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/switches.h"
#include "platform/posix_serial_line.h"
#include "support/scripted_prompt.h"
#include "support/hex_files.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace zrp {
namespace fs = std::filesystem;
}

namespace zrp::test {

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEncryptMode(false);
    Switches().demo = false;
  }
  void TearDown() override { SetEncryptMode(false); }

  // Starts the transceiver with extra options; its state lives in the
  // test's folder, its byte log in log.txt.
  void Start(std::vector<std::string> options = {}) {
    std::vector<std::string> args{"--state", (dir / "radio").string(), "--log", (dir / "log.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim.emplace(ZRP_SIM, args);
    ASSERT_FALSE(sim->Device().empty()) << "the virtual transceiver did not start";
    link.SetDevicePath(sim->Device());
  }
  // Stops the transceiver so that its state files are complete.
  void Stop() {
    if (sim) sim->Stop();
  }
  std::vector<std::uint8_t> State(const std::string& name) {
    Stop();
    return ReadBytes(dir / "radio" / name);
  }
  void SetState(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    WriteBytes(dir / "radio" / name, bytes);
  }
  std::string Log() {
    Stop();
    return ReadText(dir / "log.txt");
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
  }

  TempDir dir;
  ScriptedPrompt prompt;
  std::optional<SimProcess> sim;
  PosixSerialLine line;
  RadioLink link{line};
};

// Records the position, range and stages of a flash-mode write.
class RecordingProgress final : public FlashProgress {
 public:
  void SetRange(int t) override { total = t; }
  void SetPosition(int p) override {
    last = p;
    highest = std::max(highest, p);
  }
  void SetStage(FlashStage s) override {
    if (stages.empty() || stages.back() != s) stages.push_back(s);
  }
  int total = -1;
  int last = -1;
  int highest = -1;
  std::vector<FlashStage> stages;
};

}  // namespace zrp::test
