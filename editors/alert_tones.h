// The eight special alert tones of the data set and their rendering into
// sound: a tone is up to 16 steps (a frequency or a rest, each with a
// length) repeated in cycles with an interval between them. The rendering
// is the exact 8-bit, 22050 Hz sample list the alert test plays, and the
// in-memory WAV image around it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zrp {

namespace alert {
inline constexpr int kBase = 0x200;        // tone 0
inline constexpr int kRecordSize = 37;
inline constexpr int kToneCount = 8;
inline constexpr int kStepCount = 16;
inline constexpr int kCycle = 1;           // u8: 1..255 cycles, 0 continuous
inline constexpr int kInterval = 2;        // u16 s, 0..255
inline constexpr int kSteps = 4;           // step k: frequency at 4 + 2k, length at 5 + 2k
inline constexpr int kMinFrequency = 40;   // × 10 Hz
inline constexpr int kMaxFrequency = 250;
inline constexpr int kMaxLength = 250;     // × 10 ms
inline constexpr int kSampleRate = 22050;
inline constexpr std::uint8_t kSilence = 128;
inline constexpr int kWavHeaderSize = 44;

constexpr int RecordBase(int tone) { return kBase + kRecordSize * tone; }
}  // namespace alert

struct AlertStep {
  std::uint8_t frequency = 0;  // × 10 Hz; 0 is a rest
  std::uint8_t length = 0;     // × 10 ms; 0 skips the step
};

// One tone record as the players use it: copied out of the data set, so
// that playing never reads the data set while the user edits it.
struct AlertTone {
  std::uint8_t cycle = 1;      // 0: continuous
  std::uint16_t interval = 0;  // s between cycles
  std::array<AlertStep, alert::kStepCount> steps{};

  // Tone `index` (0..7) of a 7632-byte image.
  static AlertTone FromImage(const std::uint8_t* image, int index);
  // Whether any step has a length: a tone without one plays nothing.
  bool HasSound() const;
  // The sum of the step lengths, in milliseconds.
  long CycleMilliseconds() const;
};

// The samples of a step `length` bytes long: trunc(length × 0.01 × 22050)
// with 0.01 in single precision, so 10 (100 ms) gives 2204.
int StepSampleCount(int length);

// Every step in order, each a sine of its frequency with a 50-sample
// attack and a 100-sample decay (a third of the step each for steps under
// 150 samples), cut back to the last crossing of the centre line so that
// the step ends without a click; rests are silence (128).
std::vector<std::uint8_t> RenderAlertSamples(const AlertTone& tone);

// A RIFF/WAVE image of 8-bit mono PCM samples at 22050 Hz.
std::vector<std::uint8_t> AlertWavImage(std::span<const std::uint8_t> samples);

// The WAV image of a tone.
inline std::vector<std::uint8_t> RenderAlertWav(const AlertTone& tone) { return AlertWavImage(RenderAlertSamples(tone)); }

}  // namespace zrp
