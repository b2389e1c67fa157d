/*
 * Plays in-memory WAV images through the default Qt audio output, and wraps a QTimer as a one-shot
 * timer. Play skips the WAV header and copies the samples into samples_. It exposes them to a
 * QAudioSink through buffer_, so both members must outlive the sink. Stop destroys the sink before
 * it closes the buffer. MakeSoundOutput returns the product of a factory installed by
 * SetSoundOutputFactoryForTesting, or a QtSoundOutput when none is set.
 */
#include "app/alert_sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <limits>

namespace zrp::app {

namespace {

SoundOutputFactory& Replacement() {
  // Function-local static holding the replacement factory; nullptr means the Qt device is used.
  static SoundOutputFactory factory = nullptr;
  return factory;
}

QAudioFormat FormatOf(QAudioFormat::SampleFormat sampleFormat) {
  QAudioFormat format;
  // Every format is mono at alert::kSampleRate; only the sample format differs.
  format.setSampleRate(alert::kSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(sampleFormat);
  return format;
}

}  // namespace

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() { Stop(); }

bool QtSoundOutput::Available() const { return !QMediaDevices::audioOutputs().isEmpty(); }

bool QtSoundOutput::Play(std::vector<std::uint8_t> wav) {
  // Stopping first closes the buffer before setData gives it new bytes, and a new image replaces
  // one still playing.
  Stop();
  // An image no longer than its header has no samples to play.
  if (wav.size() <= static_cast<std::size_t>(alert::kWavHeaderSize)) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  // The images are 8-bit; a device without 8-bit output gets 16-bit.
  const auto begin = wav.begin() + alert::kWavHeaderSize;
  QAudioFormat format = FormatOf(QAudioFormat::UInt8);
  if (device.isFormatSupported(format)) {
    samples_ = QByteArray(reinterpret_cast<const char*>(&*begin), static_cast<qsizetype>(wav.end() - begin));
  } else {
    format = FormatOf(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    // Two bytes for every 8-bit sample.
    samples_.resize(static_cast<qsizetype>(2 * (wav.end() - begin)));
    auto* out = reinterpret_cast<std::int16_t*>(samples_.data());
    // Unsigned 8-bit samples centred on 128 become signed 16-bit: 0 gives -32768, 128 gives 0, 255
    // gives 32512.
    for (auto it = begin; it != wav.end(); ++it) *out++ = static_cast<std::int16_t>((*it - 128) * 256);
  }
  buffer_.setData(samples_);
  if (!buffer_.open(QIODevice::ReadOnly)) return false;
  sink_ = std::make_unique<QAudioSink>(device, format);
  sink_->start(&buffer_);
  // After a failed start, Stop tears everything down so the next Play starts fresh.
  if (sink_->error() != QAudio::NoError) {
    Stop();
    return false;
  }
  return true;
}

void QtSoundOutput::Stop() {
  if (sink_) {
    sink_->stop();
    sink_.reset();
  }
  if (buffer_.isOpen()) buffer_.close();
}

QtOneShotTimer::QtOneShotTimer(std::function<void()> expired) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [expired = std::move(expired)] { expired(); });
}

void QtOneShotTimer::Start(long milliseconds) {
  // A negative delay fires at once as 0; anything above the int range is capped at int's maximum.
  timer_.start(static_cast<int>(std::clamp<long>(milliseconds, 0, std::numeric_limits<int>::max())));
}

std::unique_ptr<SoundOutput> MakeSoundOutput() {
  if (Replacement()) return Replacement()();
  return std::make_unique<QtSoundOutput>();
}

void SetSoundOutputFactoryForTesting(SoundOutputFactory factory) { Replacement() = factory; }

}  // namespace zrp::app
