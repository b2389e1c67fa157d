// Edit history benchmark: 10,000 single-field steps on a data set with 48
// channels (time-out timer and channel frequencies in turn), the memory the
// steps hold, and the time to record, undo and redo them. Prints the
// figures; the goal is under 5 MB for the 10,000 steps.
//
//   undo_bench [--steps N]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/full_data_set.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/settings_by_name.h"
#include "editors/undo_history.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micro(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Small blocks and the large ones malloc maps on their own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// One field changed the way an editor changes it.
bool ChangeOneField(int i) {
  using namespace zrp;
  if (i % 2 == 0) return SetByName("optional-features.tot", i % 4 == 0 ? "30" : "45").kind != SetOutcome::Kind::Refused;
  const int channel = (i / 2) % 16;
  const std::string mhz = std::to_string(141 + (i / 32) % 2) + "." + std::to_string(channel * 125);
  return Channels().SetFrequency(0, channel, kFieldReceive, mhz, false) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zrp;
  int steps = 10000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--steps") == 0) steps = std::max(1, std::atoi(argv[i + 1]));
  if (!bench::FortyEightChannels()) {
    std::fprintf(stderr, "cannot build the data set\n");
    return 1;
  }
  Data().TakeSnapshot();
  History().Reset();

  const std::size_t heapBefore = HeapInUse();
  std::vector<double> record;
  record.reserve(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    if (!ChangeOneField(i)) {
      std::fprintf(stderr, "step %d: the field was not stored\n", i);
      return 1;
    }
    const auto t0 = Clock::now();
    if (!History().Record({10306101, {}})) {
      std::fprintf(stderr, "step %d changed nothing\n", i);
      return 1;
    }
    record.push_back(Micro(t0, Clock::now()));
  }
  const std::size_t heapAfter = HeapInUse();
  const std::size_t held = History().Steps().MemoryBytes();
  const double mb = static_cast<double>(held) / (1024.0 * 1024.0);
  const double heapMb = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / (1024.0 * 1024.0);

  const auto u0 = Clock::now();
  int undone = 0;
  while (History().Undo()) ++undone;
  const auto u1 = Clock::now();
  const bool clean = !Data().IsModified();
  int redone = 0;
  while (History().Redo()) ++redone;
  const auto r1 = Clock::now();

  std::printf("steps recorded:                 %d (single fields)\n", steps);
  std::printf("memory held by the steps:       %.2f MB, %.0f bytes a step (goal < 5 MB: %s)\n", mb,
              static_cast<double>(held) / steps, mb < 5.0 ? "met" : "NOT met");
  std::printf("heap grown while recording:     %.2f MB\n", heapMb);
  std::printf("record a step:                  median %.1f us  worst %.1f us\n", Median(record),
              *std::max_element(record.begin(), record.end()));
  std::printf("undo all %d steps:           %.1f ms (back at the saved data set: %s)\n", undone,
              Micro(u0, u1) / 1000.0, clean ? "yes" : "NO");
  std::printf("redo all %d steps:           %.1f ms\n", redone, Micro(u1, r1) / 1000.0);
  return clean && undone == steps && redone == steps ? 0 : 1;
}
