// Reads and writes a full data set against the virtual transceiver and
// prints, for each, the elapsed time and its ratio to the wire-time bound:
// every byte on the line costs 11 bit times at the rate it went at, plus the
// waits the protocol itself demands. Run once with the transceiver pacing
// its bytes like a real line, once without.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "bench/counting_line.h"
#include "support/sim_process.h"

namespace {

using namespace zrp;

using bench::CountingLine;

// The waits the commands themselves make: 50 ms after opening the port and
// 50 ms before identifying.
constexpr double kMandatedWaits = 0.100;

class QuietWrite final : public WriteDialogs {
 public:
  std::optional<std::string> AskOverwritePassword() override { return std::nullopt; }
};

void Measure(const char* name, bool pace) {
  // Every block answered in full: the most bytes a read can put on the line.
  std::vector<std::string> args{"--model", "XR-4160:K", "--programmed", "--no-compress"};
  if (pace) args.push_back("--pace");
  test::SimProcess sim(ZRP_SIM, args);
  if (sim.Device().empty()) {
    std::printf("%-10s the virtual transceiver did not start\n", name);
    return;
  }
  CountingLine line;
  RadioLink link(line);
  link.SetDevicePath(sim.Device());
  NoProgress progress;
  QuietWrite dialogs;

  // The write alone, then the write with its verify against the bound of a
  // write plus a read.
  struct Run {
    const char* what;
    bool write;
    bool verify;
  };
  double readBound = 0, writeBound = 0;
  for (const Run& run : {Run{"read", false, false}, Run{"write", true, false}, Run{"write+verify", true, true}}) {
    CurrentWriteOptions().verify = run.verify;
    line.Reset();
    const auto start = std::chrono::steady_clock::now();
    const int result = run.write ? WriteToTransceiver(link, dialogs, progress) : ReadFromTransceiver(link, progress);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double bound = line.WireSeconds() + kMandatedWaits;
    if (!run.write) readBound = bound;
    else if (!run.verify) writeBound = bound;
    else bound = writeBound + readBound;
    const double waits = kMandatedWaits * (run.verify ? 2 : 1);
    std::printf("%-10s %-12s result %d  %6ld bytes  elapsed %7.1f ms  bound %7.1f ms  ratio %.3f  beyond %6.1f ms\n",
                name, run.what, result, line.Bytes(), elapsed * 1000, bound * 1000, elapsed / bound,
                (elapsed - waits) * 1000 - (pace ? line.WireSeconds() * 1000 : 0));
  }
  CurrentWriteOptions() = {};
}

}  // namespace

int main() {
  Language::Instance().LoadLanguage("English");
  Data().ClearImage();
  WriteModelIdentity(Image() + kModelBase, 0, 0);
  NewDataSet();
  std::printf(
      "Goals: ratio at most 1.10 with pacing; without pacing, a full read under 100 ms beyond the mandated waits;\n"
      "a write with its verify (paced) under 1.05 of the bound of a write plus a read.\n");
  Measure("paced", true);
  Measure("unpaced", false);
  return 0;
}
