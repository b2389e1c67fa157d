// The sound device and timers of the alert test on the desktop: WAV images
// played from memory through Qt Multimedia, and one-shot timers for the
// players. Tests put a sound output of their own in place of the device.
#pragma once

#include <QByteArray>
#include <QBuffer>
#include <QTimer>
#include <functional>
#include <memory>

#include "editors/alert_player.h"

class QAudioSink;

namespace zrp::app {

// Plays on the system's default audio output. Where there is none (or it
// refuses the format) Play returns false at once and nothing is heard.
class QtSoundOutput final : public SoundOutput {
 public:
  QtSoundOutput();
  ~QtSoundOutput() override;
  bool Available() const override;
  bool Play(std::vector<std::uint8_t> wav) override;
  void Stop() override;

 private:
  std::unique_ptr<QAudioSink> sink_;
  QByteArray samples_;
  QBuffer buffer_;
};

class QtOneShotTimer final : public OneShotTimer {
 public:
  explicit QtOneShotTimer(std::function<void()> expired);
  void Start(long milliseconds) override;
  void Cancel() override { timer_.stop(); }

 private:
  QTimer timer_;
};

using SoundOutputFactory = std::unique_ptr<SoundOutput> (*)();
// The sound output the alert test uses: the device's, or the replacement.
std::unique_ptr<SoundOutput> MakeSoundOutput();
// Replaces the sound output for the run (tests; nullptr restores).
void SetSoundOutputFactoryForTesting(SoundOutputFactory factory);

}  // namespace zrp::app
