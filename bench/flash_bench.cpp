// Flashes a full area-1 image (every chunk of 0x80000-0x9FFFF in use) into
// the virtual transceiver, which paces its line like a real one, and prints
// the elapsed time and its ratio to the wire-time bound: every byte on the
// line costs 11 bit times at the rate it went at, plus the waits the flash
// protocol itself demands.
#include <chrono>
#include <cstdio>
#include <string>

#include "comm/flash.h"
#include "comm/radio_link.h"
#include "core/firmware.h"
#include "core/language.h"
#include "bench/counting_line.h"
#include "support/sim_process.h"

namespace {

using namespace zrp;

using bench::CountingLine;

// 50 ms after opening the port, 50 ms before identifying, and 500 ms on
// each side of both rate switches.
constexpr double kMandatedWaits = 0.100 + 4 * kFlashBaudSettleMs / 1000.0;

}  // namespace

int main() {
  Language::Instance().LoadLanguage("English");
  FirmwareImage image;
  image.Set(kFileKindAddress, 4);
  unsigned x = 12345;
  for (std::uint32_t a = 0x80000; a <= 0x9FFFF; ++a) {
    x = x * 1103515245u + 12345u;
    image.Set(a, static_cast<std::uint8_t>(x >> 16));
  }
  image.Set(kVersionAddress, 0);
  image.SetAreaFlags(AreasOfFileKind(image.FileKind()));
  const std::size_t chunks = AreaChunks(image, 1).size();

  std::printf("Goal: ratio at most 1.05 with pacing.\n");
  test::SimProcess sim(ZRP_SIM, {"--pace"});
  if (sim.Device().empty()) {
    std::printf("the virtual transceiver did not start\n");
    return 1;
  }
  CountingLine line;
  RadioLink link(line);
  link.SetDevicePath(sim.Device());
  NoFlashProgress progress;
  const auto start = std::chrono::steady_clock::now();
  const int result = FlashFirmware(link, image, progress);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double bound = line.WireSeconds() + kMandatedWaits;
  std::printf("paced flash of area 1: result %d  %zu chunks  %ld bytes  elapsed %7.2f s  bound %7.2f s  ratio %.3f\n",
              result, chunks, line.Bytes(), elapsed, bound, elapsed / bound);
  return result == 0 ? 0 : 1;
}
