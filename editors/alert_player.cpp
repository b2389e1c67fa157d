/*
 * Implements the two alert test outputs and picks which one to start with. WavRepeater plays one
 * rendered WAV image and, on each timer expiry, plays it again for the next cycle. StepPlayer
 * walks the tone through its host's beeper, timer and message queue. Both keep their own copy of
 * the tone, so edits to the data set do not change a tone already playing.
 */
#include "editors/alert_player.h"

#include <algorithm>

namespace zrp {

AlertOutput InitialAlertOutput(bool alertSelect, bool soundDevice) {
  if (alertSelect) return AlertOutput::Beep;
  return soundDevice ? AlertOutput::Wave : AlertOutput::Beep;
}

// Only step 0 is filled, in the tone's units: 1000 Hz for 200 ms becomes {100, 20}. The frequency
// is kept at 1 or more, so the step is never a rest. The other fifteen steps have no length and
// add no samples.
std::vector<std::uint8_t> BeepWav(int hertz, int milliseconds) {
  AlertTone tone;
  tone.steps[0] = {static_cast<std::uint8_t>(std::clamp(hertz / 10, 1, 255)),
                   static_cast<std::uint8_t>(std::clamp(milliseconds / 10, 0, 255))};
  return RenderAlertWav(tone);
}

// ---- WAVE -------------------------------------------------------------------

long WavRepeater::RepeatMilliseconds(const AlertTone& tone, bool anotherCycle) {
  // For a three-cycle tone of 500 ms with a 2 s interval, the timer runs 2515 ms after the first
  // and second starts and 515 ms after the third. The expiry after the third start ends the play.
  return tone.CycleMilliseconds() + 15 + (anotherCycle ? 1000L * tone.interval : 0L);
}

bool WavRepeater::Play(const AlertTone& tone) {
  if (!tone.HasSound()) return false;
  Stop();
  tone_ = tone;
  wav_ = RenderAlertWav(tone);
  output_.Play(wav_);
  played_ = 1;
  playing_ = true;
  timer_.Start(RepeatMilliseconds(tone_, AnotherCycle()));
  return true;
}

void WavRepeater::TimerExpired() {
  if (!playing_) return;
  if (!AnotherCycle()) {
    Stop();
    if (finished) finished();
    return;
  }
  output_.Play(wav_);
  ++played_;
  timer_.Start(RepeatMilliseconds(tone_, AnotherCycle()));
}

void WavRepeater::Stop() {
  timer_.Cancel();
  if (playing_) output_.Stop();
  playing_ = false;
}

// ---- Beep -------------------------------------------------------------------

using namespace alert_message;

void StepPlayer::Start(const AlertTone& tone) {
  tone_ = tone;
  step_ = 1;
  // A continuous tone gets 1 here, but PlayNext never counts it down while cycle is 0.
  remaining_ = tone.cycle == 0 ? 1 : tone.cycle;
  request_ = -1;
  // A tone without a single length would walk its steps without end.
  if (!tone_.HasSound()) host_.PostToSelf(kStop);
}

void StepPlayer::Handle(int code) {
  if (ended_) return;
  switch (code) {
    case kNext: PlayNext(); break;
    case kStop:
    case kClose: Request(code); break;
    case kEnd:
      ended_ = true;
      host_.CancelTimer();
      host_.Silence();
      break;
    default: break;
  }
}

void StepPlayer::Request(int code) {
  // A close asked for after a stop wins; a stop does not undo a close.
  if (request_ == kClose) code = kClose;
  request_ = code;
  host_.CancelTimer();
  host_.Silence();
  // The same report is repeated every kReportRepeat ms through TimerExpired until kEnd arrives.
  host_.Report(request_);
  host_.StartTimer(kReportRepeat);
}

void StepPlayer::TimerExpired() {
  if (ended_) return;
  if (request_ >= 0) {
    host_.Report(request_);
    host_.StartTimer(kReportRepeat);
    return;
  }
  PlayNext();
}

void StepPlayer::PlayNext() {
  // A step posted before a stop or close arrives after it: nothing plays.
  if (request_ >= 0) return;
  if (step_ == 0) {
    // With cycle 3, remaining_ goes 3, 2, 1, 0 over the ends of the three cycles, and the third
    // end posts kStop.
    if (tone_.cycle != 0 && --remaining_ <= 0) {
      host_.PostToSelf(kStop);
      return;
    }
    step_ = 1;
    if (tone_.interval != 0) host_.StartTimer(1000L * tone_.interval);
    else host_.PostToSelf(kNext);
    return;
  }
  const AlertStep s = tone_.steps[static_cast<std::size_t>(step_ - 1)];
  step_ = step_ == alert::kStepCount ? 0 : step_ + 1;
  const int milliseconds = 10 * s.length;
  if (s.length == 0) {
    host_.PostToSelf(kNext);
    return;
  }
  // The beeper returns at once: the step lasts its length either way.
  if (s.frequency != 0) host_.Sound(10 * s.frequency, milliseconds);
  host_.StartTimer(milliseconds);
}

}  // namespace zrp
