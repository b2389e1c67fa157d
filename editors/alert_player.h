// Playing an alert tone on the computer, as the alert test dialog does:
//
// - WAVE: the whole tone is rendered into a WAV image and played on the
//   sound device; a repeat timer plays it again for every further cycle.
// - Beep: the step player walks the tone step by step, sounding each step
//   on the beeper and timing rests and intervals itself. It talks to the
//   dialog by five message codes (start, next step, stop, close, end).
//
// Both are state machines over small host interfaces (sound, timer, message
// queue), so that the desktop drives them with its timers and tests drive
// them with a fake clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editors/alert_tones.h"

namespace zrp {

// The sound device: plays a WAV image held in memory, without waiting.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Whether there is a device to play on.
  virtual bool Available() const = 0;
  // Stops whatever plays and starts the image; false when nothing plays
  // (no device, or the device refused).
  virtual bool Play(std::vector<std::uint8_t> wav) = 0;
  virtual void Stop() = 0;
};

// A one-shot timer: a new start replaces a running one.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
  virtual void Start(long milliseconds) = 0;
  virtual void Cancel() = 0;
};

enum class AlertOutput { Beep = 0, Wave = 1 };

// The output the test starts with: WAVE where there is a sound device,
// else Beep; with the "AlertSelect" switch the user chooses, from Beep.
AlertOutput InitialAlertOutput(bool alertSelect, bool soundDevice);

// The beeper of a computer that has none: one step rendered as a tone and
// played on the sound device.
std::vector<std::uint8_t> BeepWav(int hertz, int milliseconds);

// ---- WAVE -------------------------------------------------------------------

class WavRepeater {
 public:
  WavRepeater(SoundOutput& output, OneShotTimer& timer) : output_(output), timer_(timer) {}

  // Stops any sound and plays the tone's first cycle. false (and nothing
  // plays) when no step has a length.
  bool Play(const AlertTone& tone);
  // The repeat timer expired: the next cycle, or the end.
  void TimerExpired();
  void Stop();
  bool Playing() const { return playing_; }
  int CyclesPlayed() const { return played_; }
  // Called when the last cycle has ended by itself.
  std::function<void()> finished;

  // The time from one start of the image to the next: the steps, 15 ms,
  // and the interval when another cycle follows.
  static long RepeatMilliseconds(const AlertTone& tone, bool anotherCycle);

 private:
  bool AnotherCycle() const { return tone_.cycle == 0 || played_ < tone_.cycle; }
  SoundOutput& output_;
  OneShotTimer& timer_;
  AlertTone tone_;
  std::vector<std::uint8_t> wav_;
  int played_ = 0;
  bool playing_ = false;
};

// ---- Beep -------------------------------------------------------------------

namespace alert_message {
inline constexpr int kStart = 0;  // dialog: start a tone
inline constexpr int kNext = 1;   // play the next step
inline constexpr int kStop = 2;   // dialog's Stop, or all cycles done; reported back
inline constexpr int kClose = 3;  // dialog's Close; reported back
inline constexpr int kEnd = 4;    // dialog: the player ends
inline constexpr long kReportRepeat = 500;  // ms between repeated reports
}  // namespace alert_message

class StepPlayerHost {
 public:
  virtual ~StepPlayerHost() = default;
  // The beeper: starts a sound of the given length and returns at once.
  virtual void Sound(int hertz, int milliseconds) = 0;
  virtual void Silence() = 0;
  // The player's one-shot timer; its expiry calls StepPlayer::TimerExpired.
  virtual void StartTimer(long milliseconds) = 0;
  virtual void CancelTimer() = 0;
  // A message to the player itself, delivered later through Handle.
  virtual void PostToSelf(int code) = 0;
  // A message to the dialog, delivered later.
  virtual void Report(int code) = 0;
};

class StepPlayer {
 public:
  explicit StepPlayer(StepPlayerHost& host) : host_(host) {}

  // Message 0: the tone to play (a copy) from its first step; the dialog
  // then sends message 1.
  void Start(const AlertTone& tone);
  // Messages 1 to 4.
  void Handle(int code);
  void TimerExpired();

  bool Ended() const { return ended_; }
  // The step to play next (1..16), 0 at the end of a cycle.
  int NextStep() const { return step_; }

 private:
  void PlayNext();
  void Request(int code);

  StepPlayerHost& host_;
  AlertTone tone_;
  int step_ = 1;
  int remaining_ = 1;
  int request_ = -1;  // kStop or kClose once asked
  bool ended_ = false;
};

}  // namespace zrp
