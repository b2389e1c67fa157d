#include "editors/alert_tones.h"

#include <algorithm>
#include <cmath>

#include "core/image.h"

namespace zrp {

using namespace alert;

AlertTone AlertTone::FromImage(const std::uint8_t* image, int index) {
  const std::uint8_t* record = image + RecordBase(index);
  AlertTone tone;
  tone.cycle = record[kCycle];
  tone.interval = GetU16(record + kInterval);
  for (int k = 0; k < kStepCount; ++k)
    tone.steps[static_cast<std::size_t>(k)] = {record[kSteps + 2 * k], record[kSteps + 2 * k + 1]};
  return tone;
}

bool AlertTone::HasSound() const {
  for (const AlertStep& s : steps)
    if (s.length != 0) return true;
  return false;
}

long AlertTone::CycleMilliseconds() const {
  long total = 0;
  for (const AlertStep& s : steps) total += 10L * s.length;
  return total;
}

namespace {

// The constants are taken in single precision and the arithmetic is done in
// double precision: the samples of a tone depend on both.
constexpr double kHundredth = static_cast<double>(0.01f);
constexpr double kTwoPi = static_cast<double>(6.283184f);
constexpr int kRamp = 50;
constexpr int kDecay = 100;
constexpr int kShortStep = 150;  // samples; shorter steps ramp over a third each

int Amplitude(int i, int n) {
  const int ramp = n < kShortStep ? n / 3 : kRamp;
  if (i < ramp) return kRamp - (ramp - i);
  if (n >= kShortStep) return i > n - kDecay ? (n - i) / 2 : kRamp;
  return i > n - ramp ? kRamp - (i - (n - ramp)) : kRamp;
}

// One sample as the tone generator works it out.
std::uint8_t Sample(int i, int n, double period) {
  const double x = static_cast<double>(i) / period * kTwoPi;
  return static_cast<std::uint8_t>(std::trunc(128.0 + Amplitude(i, n) * std::sin(x)));
}

void RenderStep(std::uint8_t* out, int n, int hertz) {
  const double period = static_cast<double>(static_cast<float>(kSampleRate) / static_cast<float>(hertz));
  // A sine per sample is slow for long tones: the angle of each block's
  // first sample is turned on by whole sample steps instead. That differs
  // from the direct sine by far less than kMargin, so only a sample lying
  // that close to the next whole number could come out otherwise, and such
  // a sample is worked out directly: the samples are exactly the direct
  // formula's.
  constexpr int kBlock = 64;
  constexpr double kMargin = 1e-7;
  const double step = kTwoPi / period;
  std::array<double, kBlock> sinStep{}, cosStep{};
  for (int j = 0; j < kBlock; ++j) {
    sinStep[static_cast<std::size_t>(j)] = std::sin(j * step);
    cosStep[static_cast<std::size_t>(j)] = std::cos(j * step);
  }
  for (int first = 0; first < n; first += kBlock) {
    const double x = static_cast<double>(first) / period * kTwoPi;
    const double s0 = std::sin(x);
    const double c0 = std::cos(x);
    const int end = std::min(n, first + kBlock);
    for (int i = first; i < end; ++i) {
      const auto j = static_cast<std::size_t>(i - first);
      const double v = 128.0 + Amplitude(i, n) * (s0 * cosStep[j] + c0 * sinStep[j]);
      const int whole = static_cast<int>(v);  // v lies between 77 and 179
      const double fraction = v - whole;
      out[i] = fraction < kMargin || fraction > 1.0 - kMargin ? Sample(i, n, period)
                                                              : static_cast<std::uint8_t>(whole);
    }
  }
  // Back to the last crossing of the centre line: the part after it would
  // end the step on a partial half wave. The search stays inside the step.
  int j = n - 1;
  if (out[j] < 129) {
    while (j > 0 && out[j] < 128) --j;
  } else {
    while (j > 0 && out[j] >= 128) --j;
  }
  for (; j < n; ++j) out[j] = kSilence;
}

}  // namespace

int StepSampleCount(int length) {
  return static_cast<int>(std::trunc(static_cast<double>(length) * kHundredth * kSampleRate));
}

std::vector<std::uint8_t> RenderAlertSamples(const AlertTone& tone) {
  std::size_t total = 0;
  for (const AlertStep& s : tone.steps) total += static_cast<std::size_t>(StepSampleCount(s.length));
  std::vector<std::uint8_t> samples(total, kSilence);
  std::size_t at = 0;
  for (const AlertStep& s : tone.steps) {
    const int n = StepSampleCount(s.length);
    if (n > 0 && s.frequency != 0) RenderStep(samples.data() + at, n, 10 * s.frequency);
    at += static_cast<std::size_t>(n);
  }
  return samples;
}

std::vector<std::uint8_t> AlertWavImage(std::span<const std::uint8_t> samples) {
  const auto length = static_cast<std::uint32_t>(samples.size());
  std::vector<std::uint8_t> wav(kWavHeaderSize + samples.size());
  std::uint8_t* p = wav.data();
  auto tag = [&p](const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(text[i]);
  };
  auto u32 = [&p](std::uint32_t v) {
    PutU32(p, v);
    p += 4;
  };
  auto u16 = [&p](std::uint16_t v) {
    PutU16(p, v);
    p += 2;
  };
  tag("RIFF");
  u32(length + 36);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);            // PCM
  u16(1);            // mono
  u32(kSampleRate);  // samples per second
  u32(kSampleRate);  // bytes per second
  u16(1);            // block align
  u16(8);            // bits per sample
  tag("data");
  u32(length);
  std::copy(samples.begin(), samples.end(), p);
  return wav;
}

}  // namespace zrp
