// A bench for the test-mode tests: a data set, the virtual transceiver
// holding that data set's memory, the real serial line to it, and the
// commands the transceiver took from the PC, read back from its byte log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/radio_link.h"
#include "comm/test_mode.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/switches.h"
#include "platform/posix_serial_line.h"
#include "support/scripted_prompt.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace zrp::test {

// Catalogue entries used here: model index and band index.
struct Entry {
  int model;
  int band;
  const char* simModel;
};
inline constexpr Entry kVhfK{0, 0, "XR-4160:K"};
inline constexpr Entry kUhfE{5, 6, "XR-4470:E"};
inline constexpr Entry kUhfX{6, 7, "XR-4470:X"};

class BenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEncryptMode(false);
    Switches().demo = false;
    UseDataSet(kUhfE);
  }
  void TearDown() override { Switches().demo = false; }

  // A new data set of the entry (with its default test channels and
  // frequencies).
  void UseDataSet(const Entry& e) {
    Data().ClearImage();
    WriteModelIdentity(Image() + kModelBase, e.model, e.band);
    NewDataSet();
  }

  // Starts the transceiver with `memory` (the data set's by default) and
  // extra options.
  void Start(const Entry& e, std::vector<std::string> options = {},
             std::optional<ImageBytes> memory = std::nullopt) {
    std::filesystem::create_directories(dir / "radio");
    const ImageBytes m = memory ? *memory : Data().ImageArray();
    WriteBytes(dir / "radio" / "memory.bin", std::vector<std::uint8_t>(m.begin(), m.end()));
    std::vector<std::string> args{"--model",          e.simModel, "--state", (dir / "radio").string(),
                                  "--log",            (dir / "log.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim.emplace(ZRP_SIM, args);
    ASSERT_FALSE(sim->Device().empty()) << "the virtual transceiver did not start";
    link.SetDevicePath(sim->Device());
  }

  std::string Log() const {
    std::ifstream in(dir / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The commands the transceiver took, in order, without the PC's 0x06
  // acknowledgements and without the rate suffix: "10 03", "63 1A 05".
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("PC> ", 0) != 0) continue;
      std::string bytes = line.substr(4, line.rfind(" @") - 4);
      if (bytes != "06") out.push_back(bytes);
    }
    return out;
  }
  // The commands taken since `mark` (a Commands().size() taken before).
  std::vector<std::string> CommandsSince(std::size_t mark) const {
    const std::vector<std::string> all = Commands();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }
  bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

  TempDir dir;
  ScriptedPrompt prompt;
  std::optional<SimProcess> sim;
  PosixSerialLine line;
  RadioLink link{line};
};

using Lines = std::vector<std::string>;

}  // namespace zrp::test
