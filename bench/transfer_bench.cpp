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
#include "platform/posix_serial_line.h"
#include "support/sim_process.h"

namespace {

using namespace zrp;

// Counts what crosses the line and what that costs on a real wire.
class CountingLine final : public SerialLine {
 public:
  OpenResult Open(const std::string& device) override { return line_.Open(device); }
  bool Close() override { return line_.Close(); }
  bool IsOpen() const override { return line_.IsOpen(); }
  bool SetQueueSizes(int in, int out) override { return line_.SetQueueSizes(in, out); }
  bool Apply(const LineParameters& p) override {
    baud_ = p.baud;
    return line_.Apply(p);
  }
  bool DropRts() override { return line_.DropRts(); }
  bool PurgeReceive() override { return line_.PurgeReceive(); }
  LineStatus Write(const std::uint8_t* data, std::size_t length) override {
    Count(length);
    return line_.Write(data, length);
  }
  LineStatus Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs, std::size_t& received) override {
    const LineStatus s = line_.Read(data, length, timeoutMs, received);
    Count(received);
    return s;
  }
  bool IsRs232() override { return line_.IsRs232(); }
  bool LineErrorFree() override { return line_.LineErrorFree(); }

  double WireSeconds() const { return wireSeconds_; }
  long Bytes() const { return bytes_; }
  void Reset() {
    wireSeconds_ = 0;
    bytes_ = 0;
  }

 private:
  void Count(std::size_t n) {
    bytes_ += static_cast<long>(n);
    wireSeconds_ += static_cast<double>(n) * 11.0 / baud_;
  }
  PosixSerialLine line_;
  int baud_ = 9600;
  double wireSeconds_ = 0;
  long bytes_ = 0;
};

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

  for (const char* what : {"read", "write"}) {
    line.Reset();
    const auto start = std::chrono::steady_clock::now();
    const int result = std::string(what) == "read" ? ReadFromTransceiver(link, progress)
                                                   : WriteToTransceiver(link, dialogs, progress);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double bound = line.WireSeconds() + kMandatedWaits;
    std::printf("%-10s %-6s result %d  %6ld bytes  elapsed %7.1f ms  bound %7.1f ms  ratio %.2f  beyond %6.1f ms\n",
                name, what, result, line.Bytes(), elapsed * 1000, bound * 1000, elapsed / bound,
                (elapsed - kMandatedWaits) * 1000 - (pace ? line.WireSeconds() * 1000 : 0));
  }
}

}  // namespace

int main() {
  Language::Instance().LoadLanguage("English");
  Data().ClearImage();
  WriteModelIdentity(Image() + kModelBase, 0, 0);
  NewDataSet();
  std::printf("Goals: ratio at most 1.10 with pacing; without pacing, a full read under 100 ms beyond the mandated waits.\n");
  Measure("paced", true);
  Measure("unpaced", false);
  return 0;
}
