// The base of every dialog that runs an exchange with the transceiver (Read,
// Write, Radio Information, Tuning Data, ROM Correction, Announcement Data):
// a progress bar with its text ("Block 3 / 30" or "42 %") and an optional
// stage line, repainted at once on every step; the dialog's own controls
// switched off while the exchange runs; a window that cannot be closed
// meanwhile; a stop request (a signal, the main window told to close) that
// ends the exchange the way its own failures do; and the success message
// the exchange ends with.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "comm/flash.h"

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zrp {
class RadioLink;
}

namespace zrp::app {

class TransferDialog : public QDialog, public FlashProgress {
 public:
  explicit TransferDialog(QWidget* parent);

  // How the progress text reads.
  enum class ProgressStyle { Blocks, Percent };

  // FlashProgress
  void SetRange(int total) override;
  void SetPosition(int position) override;
  void SetStage(FlashStage stage) override;
  // The phase of a transfer with several (backup read, write, verify), on
  // the stage line.
  void SetPhase(int textId) override;

  bool Busy() const { return busy_; }
  int Position() const { return position_; }
  int Total() const { return total_; }
  QString ProgressText() const;
  QString StageText() const;
  FlashStage Stage() const { return stageNow_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* ActionButton() const { return action_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void SetProgressStyle(ProgressStyle style);
  // A control of the dialog that is off while an exchange runs (the three
  // buttons always are).
  void DisableWhileBusy(QWidget* control);
  // Marks the exchange running: the controls and the window's Close are off.
  void SetBusy(bool busy);
  // Runs the exchange with the dialog busy. Meanwhile SIGINT, SIGTERM and
  // SIGHUP stop it the way its own failures do (a second one ends the
  // program at once).
  int RunExchange(const std::function<int()>& exchange);
  // After RunExchange: a stop was requested (a signal, or the main window
  // told to close). The dialog then reports the state the radio was left in
  // and ends with Cancel; true in that case.
  bool EndIfStopped(const RadioLink& link);
  // The message of an exchange that succeeded: information icon, the
  // dialog's caption id.
  static void ShowDone(int textId, int captionId);

  QLabel* text_;
  QProgressBar* bar_;
  QLabel* stage_;
  QPushButton* action_;
  QPushButton* cancel_;
  QPushButton* help_;
  QWidget* head_;   // room for dialog-specific controls above the progress (hidden until used)
  QWidget* extra_;  // room for dialog-specific controls below the progress
  QHBoxLayout* buttonRow_;

 private:
  void ShowProgress();

  bool busy_ = false;
  ProgressStyle style_ = ProgressStyle::Blocks;
  int total_ = 0;
  int position_ = 0;
  FlashStage stageNow_ = FlashStage::None;
  std::vector<QWidget*> busyControls_;
};

}  // namespace zrp::app
