// Special alert tones: the time to render the longest tone (16 steps of
// 2500 ms) into its WAV image, and the time from Play in the Alert Test
// dialog to the first samples handed to the sound output, for WAVE (the
// whole tone rendered first) and Beep (the first step through the step
// player's queue). Goals: under 5 ms and under 30 ms. Figures are printed,
// never asserted.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/alert_sound.h"
#include "app/alert_test_dialog.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/alert_tones.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A sound output that notes when the first image arrives.
struct Stamp {
  bool available = true;
  std::optional<Clock::time_point> first;
};
Stamp& Stamped() {
  static Stamp s;
  return s;
}
class StampingSound final : public zrp::SoundOutput {
 public:
  bool Available() const override { return Stamped().available; }
  bool Play(std::vector<std::uint8_t>) override {
    if (!Stamped().first) Stamped().first = Clock::now();
    return true;
  }
  void Stop() override {}
};
std::unique_ptr<zrp::SoundOutput> MakeStamping() { return std::make_unique<StampingSound>(); }

zrp::AlertTone Longest() {
  zrp::AlertTone tone;
  for (zrp::AlertStep& s : tone.steps) s = {zrp::alert::kMaxFrequency, zrp::alert::kMaxLength};
  return tone;
}

double PlayToFirstSample(bool wave) {
  Stamped() = {wave, std::nullopt};
  zrp::app::AlertTestDialog dialog(0, nullptr);
  const Clock::time_point start = Clock::now();
  dialog.Play();
  while (!Stamped().first && Clock::now() - start < std::chrono::seconds(5))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  const double ms = Stamped().first ? Ms(*Stamped().first - start) : -1.0;
  dialog.Stop();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  zrp::Language::Instance().LoadLanguage("English");

  const zrp::AlertTone tone = Longest();
  double best = 1e9;
  std::size_t bytes = 0;
  for (int run = 0; run < 10; ++run) {
    const Clock::time_point start = Clock::now();
    bytes = zrp::RenderAlertWav(tone).size();
    best = std::min(best, Ms(Clock::now() - start));
  }
  std::printf("render longest tone (%zu bytes, 16 x 2500 ms): %.2f ms best of 10 (goal < 5 ms)\n", bytes, best);

  // The longest tone as tone 1 of the data set.
  std::uint8_t* r = zrp::Image() + zrp::alert::RecordBase(0);
  r[zrp::alert::kCycle] = 1;
  r[zrp::alert::kInterval] = 0;
  r[zrp::alert::kInterval + 1] = 0;
  for (int k = 0; k < zrp::alert::kStepCount; ++k) {
    r[zrp::alert::kSteps + 2 * k] = zrp::alert::kMaxFrequency;
    r[zrp::alert::kSteps + 2 * k + 1] = zrp::alert::kMaxLength;
  }
  zrp::app::SetSoundOutputFactoryForTesting(&MakeStamping);
  std::printf("Play to first samples queued, WAVE: %.2f ms (goal < 30 ms)\n", PlayToFirstSample(true));
  std::printf("Play to first samples queued, Beep: %.2f ms (goal < 30 ms)\n", PlayToFirstSample(false));
  zrp::app::SetSoundOutputFactoryForTesting(nullptr);

  // The real device (where there is one): Play to the sink started.
  zrp::app::QtSoundOutput device;
  const Clock::time_point start = Clock::now();
  const bool played = device.Play(zrp::RenderAlertWav(tone));
  std::printf("Play on the system's sound device: %.2f ms (%s)\n", Ms(Clock::now() - start),
              played ? "playing" : device.Available() ? "the device refused" : "no sound device");
  device.Stop();
  return 0;
}
