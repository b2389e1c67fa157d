// What the Read and Write dialogs share: a progress bar with its text
// ("Block 3 / 30"), repainted at once on every step, and a window that
// cannot be closed while a transfer runs.
#pragma once

#include <QDialog>

#include <functional>

#include "comm/timing.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zrp {
class RadioLink;
}

namespace zrp::app {

class TransferDialog : public QDialog, public Progress {
 public:
  explicit TransferDialog(QWidget* parent);

  // Progress
  void SetRange(int total) override;
  void SetPosition(int position) override;

  bool Busy() const { return busy_; }
  int Position() const;
  int Total() const;
  QString ProgressText() const;
  QPushButton* ActionButton() const { return action_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Marks the transfer running: the buttons and the window's Close are off.
  void SetBusy(bool busy);
  // Runs the exchange with the dialog busy. Meanwhile SIGINT, SIGTERM and
  // SIGHUP stop it the way its own failures do (a second one ends the
  // program at once).
  int RunExchange(const std::function<int()>& exchange);
  // After RunExchange: a stop was requested (a signal, or the main window
  // told to close). The dialog then reports the state the radio was left in
  // and ends with Cancel; true in that case.
  bool EndIfStopped(const RadioLink& link);

  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* action_;
  QPushButton* cancel_;
  QPushButton* help_;
  QWidget* extra_;  // room for dialog-specific controls above the buttons

 private:
  bool busy_ = false;
};

}  // namespace zrp::app
