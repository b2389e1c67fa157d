/*
 * Alert Test dialog that plays the chosen tone as a WAV through WavRepeater or as steps through a
 * StepPlayer hosted by StepWorker. StepWorker drives the player only through queued invocations on
 * the message loop, and its reports come back queued to Reported. A non-null worker_ means the
 * step player is running. While it runs, Stop and done only send it messages, and the dialog
 * changes state when the player reports back. closeAsked_ marks a close waiting for that
 * confirmation, and closing_ lets the confirmed close go through done.
 */
#include "app/alert_test_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/alert_sound.h"
#include "app/help.h"
#include "core/image.h"
#include "core/language.h"
#include "core/switches.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;
using namespace alert_message;

namespace {
constexpr int kTitle = 10304501;
constexpr int kFirstToneName = 10304001;
constexpr int kPlay = 10304502;
constexpr int kStopText = 10304503;
constexpr int kOutputLabel = 10304029;
constexpr int kBeepText = 18210002;
constexpr int kWaveText = 18210003;
constexpr int kNoDevice = 18210004;
constexpr int kNothingToPlay = 18210005;
constexpr int kPlaying = 18210006;
constexpr int kCloseText = 10002003;
constexpr int kHelpText = 10002004;
}  // namespace

// The step player on the desktop's message loop: its messages and reports
// are queued events, its timer a Qt timer, its beeper the sound device.
class StepWorker final : public QObject, public StepPlayerHost {
 public:
  // report is given the worker itself so the dialog can ignore reports from a worker it has
  // already let go.
  StepWorker(SoundOutput& sound, std::function<void(StepWorker*, int)> report, QObject* parent)
      : QObject(parent), sound_(sound), report_(std::move(report)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { player_.TimerExpired(); });
  }
  // Message 0 with its tone, then message 1, as Play sends them.
  void Start(const AlertTone& tone) {
    // Both calls are queued, so the player starts the tone before it handles kNext, in posting
    // order.
    QMetaObject::invokeMethod(this, [this, tone] { player_.Start(tone); }, Qt::QueuedConnection);
    Send(kNext);
  }
  void Send(int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
          player_.Handle(code);
          // The worker deletes itself once its player has ended; the dialog only drops its
          // pointer.
          if (player_.Ended()) deleteLater();
        },
        Qt::QueuedConnection);
  }

  // The result of Play is discarded: a device that refuses the image stays silent.
  void Sound(int hertz, int milliseconds) override { sound_.Play(BeepWav(hertz, milliseconds)); }
  void Silence() override { sound_.Stop(); }
  // QTimer takes an int, so longer delays are capped at INT_MAX.
  void StartTimer(long milliseconds) override { timer_.start(static_cast<int>(std::min<long>(milliseconds, INT_MAX))); }
  void CancelTimer() override { timer_.stop(); }
  void PostToSelf(int code) override { Send(code); }
  void Report(int code) override {
    // Reports are queued as well, so the dialog's handler runs after the player has finished its
    // current message.
    QMetaObject::invokeMethod(this, [this, code] { report_(this, code); }, Qt::QueuedConnection);
  }

 private:
  SoundOutput& sound_;
  std::function<void(StepWorker*, int)> report_;
  StepPlayer player_{*this};
  QTimer timer_;
};

AlertTestDialog::AlertTestDialog(int tone, QWidget* parent)
    : QDialog(parent), output_(MakeSoundOutput()) {
  setObjectName("alertTest");
  setWindowTitle(qt::TrPlain(kTitle));
  // repeatTimer_ is created first because WavRepeater is handed a reference to it.
  repeatTimer_ = std::make_unique<QtOneShotTimer>([this] { wav_->TimerExpired(); });
  wav_ = std::make_unique<WavRepeater>(*output_, *repeatTimer_);
  // When the repeats end, the dialog returns to the stopped state.
  wav_->finished = [this] { SetPlaying(false); };

  tones_ = new QComboBox(this);
  tones_->setObjectName("tones");
  // Each item's data is its tone index.
  for (int t = 0; t < alert::kToneCount; ++t) tones_->addItem(Tr(kFirstToneName + t), t);
  ShowTone(tone);
  // activated fires only on a user choice, so ShowTone's setCurrentIndex does not call back into
  // the editor.
  connect(tones_, &QComboBox::activated, this, [this](int index) {
    if (toneChosen) toneChosen(index);
  });

  auto* form = new QFormLayout;
  form->addRow(tones_);
  // Computed even without the switch; SetOutput does nothing while outputs_ is null.
  const AlertOutput initial = InitialAlertOutput(Switches().alertSelect, output_->Available());
  if (Switches().alertSelect) {
    outputs_ = new QComboBox(this);
    outputs_->setObjectName("output");
    outputs_->addItem(Tr(kBeepText), static_cast<int>(AlertOutput::Beep));
    outputs_->addItem(Tr(kWaveText), static_cast<int>(AlertOutput::Wave));
    form->addRow(Tr(kOutputLabel), outputs_);
  }
  SetOutput(initial);

  play_ = new QPushButton(Tr(kPlay), this);
  play_->setObjectName("play");
  stop_ = new QPushButton(Tr(kStopText), this);
  stop_->setObjectName("stop");
  connect(play_, &QPushButton::clicked, this, &AlertTestDialog::Play);
  connect(stop_, &QPushButton::clicked, this, &AlertTestDialog::Stop);
  auto* controls = new QHBoxLayout;
  controls->addWidget(play_);
  controls->addWidget(stop_);
  controls->addStretch(1);

  status_ = new QLabel(this);
  status_->setObjectName("status");
  status_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr(kCloseText), QDialogButtonBox::RejectRole)->setObjectName("close");
  buttons->addButton(Tr(kHelpText), QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenHelpAt("alert-test"); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(controls);
  layout->addWidget(status_);
  layout->addWidget(buttons);
  SetPlaying(false);
}

AlertTestDialog::~AlertTestDialog() {
  // The worker is deleted at once instead of being sent kEnd, so none of its queued calls reach a
  // dialog being destroyed.
  delete worker_;
  worker_ = nullptr;
  wav_->Stop();
  output_->Stop();
}

void AlertTestDialog::ShowTone(int tone) {
  // An out-of-range tone is ignored and the list keeps its choice.
  if (tone >= 0 && tone < alert::kToneCount) tones_->setCurrentIndex(tone);
}

int AlertTestDialog::Tone() const { return tones_->currentIndex(); }

AlertOutput AlertTestDialog::Output() const {
  // Without the output list, the choice is the one InitialAlertOutput gives with the switch off.
  return outputs_ ? static_cast<AlertOutput>(outputs_->currentData().toInt()) : InitialAlertOutput(false, output_->Available());
}

void AlertTestDialog::SetOutput(AlertOutput output) {
  if (outputs_) outputs_->setCurrentIndex(outputs_->findData(static_cast<int>(output)));
}

bool AlertTestDialog::Playing() const { return worker_ != nullptr || wav_->Playing(); }

void AlertTestDialog::Play() {
  // Playing cannot start while a close is waiting for the step player's confirmation.
  if (Playing() || closeAsked_) return;
  const AlertTone tone = AlertTone::FromImage(Image(), Tone());
  if (!tone.HasSound()) {
    status_->setText(Tr(kNothingToPlay));
    return;
  }
  if (Output() == AlertOutput::Wave) {
    wav_->Play(tone);
  } else {
    // The worker is a child of the dialog; the lambda passes the sender through so Reported can
    // recognise stale reports.
    worker_ = new StepWorker(*output_, [this](StepWorker* w, int code) { Reported(w, code); }, this);
    worker_->Start(tone);
  }
  SetPlaying(true);
}

void AlertTestDialog::Stop() {
  if (worker_) {
    // With the step player running, Stop is only a request; the dialog becomes stopped when the
    // player reports back.
    worker_->Send(kStop);
    return;
  }
  wav_->Stop();
  SetPlaying(false);
}

void AlertTestDialog::Reported(StepWorker* worker, int code) {
  // A report of a player already told to end.
  if (worker != worker_) return;
  EndWorker();
  // kClose confirms the close that done asked for; closing_ lets the second done go through.
  if (code == kClose) {
    closing_ = true;
    done(Rejected);
    return;
  }
  SetPlaying(false);
}

void AlertTestDialog::EndWorker() {
  if (!worker_) return;
  // The worker deletes itself after kEnd; dropping the pointer now makes any later reports from it
  // stale.
  worker_->Send(kEnd);
  worker_ = nullptr;
}

void AlertTestDialog::done(int result) {
  // The first close while the step player runs is deferred until the player confirms it.
  if (!closing_ && worker_) {
    closeAsked_ = true;
    play_->setEnabled(false);
    worker_->Send(kClose);
    return;
  }
  wav_->Stop();
  output_->Stop();
  // Both flags are reset so a later show of the dialog starts clean.
  closing_ = false;
  closeAsked_ = false;
  SetPlaying(false);
  QDialog::done(result);
}

void AlertTestDialog::SetPlaying(bool playing) {
  // Play stays disabled while a close is pending.
  play_->setEnabled(!playing && !closeAsked_);
  stop_->setEnabled(playing);
  // The status text is filled with the name of the tone the list shows.
  if (playing) status_->setText(qt::Q(FormatText(Text(kPlaying), {qt::S(tones_->currentText())})));
  else ShowNotice();
}

// An empty notice is shown when a device exists.
void AlertTestDialog::ShowNotice() { status_->setText(output_->Available() ? QString() : Tr(kNoDevice)); }

}  // namespace zrp::app
