// The Alert Test dialog of the special alert tone editor: a list of the
// eight tones (kept on the editor's current page), Play and Stop, and an
// output choice where the "AlertSelect" switch asks for one.
//
// WAVE plays the rendered tone on the sound device, repeated for its
// cycles; Beep runs the step player, which sounds each step on its own.
// The step player runs from Play until the dialog ends it: Stop and Close
// are sent to it, and the dialog ends it (and returns to the stopped
// state, or closes) when the player reports them back. Closing the dialog
// always stops the sound.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "editors/alert_player.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zrp::app {

class StepWorker;

class AlertTestDialog final : public QDialog {
 public:
  AlertTestDialog(int tone, QWidget* parent);
  ~AlertTestDialog() override;

  // The tone the list shows (the editor changed its page).
  void ShowTone(int tone);
  int Tone() const;
  AlertOutput Output() const;
  void SetOutput(AlertOutput output);
  // Called when the user picks a tone in the list.
  std::function<void(int tone)> toneChosen;

  void Play();
  void Stop();
  bool Playing() const;
  QPushButton* PlayButton() const { return play_; }
  QPushButton* StopButton() const { return stop_; }
  QLabel* Status() const { return status_; }

  // Close, Escape and the window's close box: with the step player
  // running the dialog closes when the player has confirmed.
  void done(int result) override;

 private:
  void Reported(StepWorker* worker, int code);
  void SetPlaying(bool playing);
  void EndWorker();
  void ShowNotice();

  std::unique_ptr<SoundOutput> output_;
  std::unique_ptr<OneShotTimer> repeatTimer_;
  std::unique_ptr<WavRepeater> wav_;
  StepWorker* worker_ = nullptr;
  bool closeAsked_ = false;
  bool closing_ = false;
  QComboBox* tones_;
  QComboBox* outputs_ = nullptr;
  QPushButton* play_;
  QPushButton* stop_;
  QLabel* status_;
};

}  // namespace zrp::app
