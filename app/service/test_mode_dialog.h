// The Test Mode command's windows. A small wait dialog opens test mode (the
// radio's identity, test channels and test frequencies must match the data
// set; a mismatch ends the command there), then the test-mode dialog puts
// the radio under the bench's control: test channel, signalling, channel
// spacing, MSK rate, squelch, transmit power, beat shift, compander and the
// transmitter, and the adjustment items that open their pages. Closing
// always switches the transmitter off and leaves test mode; a command the
// radio does not answer offers Retry and Cancel, and Cancel closes test
// mode.
#pragma once

#include <QDialog>
#include <QPointer>

#include "app/dialogs/transfer_dialog.h"
#include "app/service/alignment_page_dialog.h"
#include "app/service/exchange_queue.h"
#include "comm/test_mode.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace zrp::app {

// Opens test mode with a busy bar while the opening exchange runs. Accepted
// when test mode runs; otherwise the reason was shown (or, after a stop
// request, the state the radio was left in).
class TestModeOpeningDialog final : public TransferDialog {
 public:
  TestModeOpeningDialog(TestModeSession& session, RadioLink& link, QWidget* parent);
  int Result() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenNow();
  TestModeSession& session_;
  RadioLink& link_;
  int result_ = -1;
  bool started_ = false;
};

class TestModeDialog final : public QDialog {
 public:
  // `session` runs (it was opened).
  TestModeDialog(TestModeSession& session, RadioLink& link, QWidget* parent);
  ~TestModeDialog() override;

  // Shows the session's state in the controls.
  void ShowState();
  // Opens the page of a listed adjustment row (an index into
  // kAdjustmentRows) and runs it until it closes.
  void OpenPage(int row);
  // The page that is open (nullptr when none).
  AlignmentPageDialog* Page() const { return page_; }
  bool ExchangeRunning() const { return queue_.Busy(); }
  TestModeSession& Session() { return session_; }

  QSpinBox* ChannelBox() const { return channel_; }
  QSpinBox* SignallingBox() const { return signalling_; }
  QSpinBox* SquelchBox() const { return squelch_; }
  QComboBox* SpacingList() const { return spacing_; }
  QComboBox* MskList() const { return msk_; }
  QComboBox* PowerList() const { return power_; }
  QCheckBox* BeatShiftBox() const { return beatShift_; }
  QCheckBox* CompanderBox() const { return compander_; }
  QListWidget* ItemList() const { return items_; }
  QPushButton* TransmitButton() const { return transmit_; }
  QPushButton* CloseButton() const { return close_; }
  QLabel* StatusLine() const { return status_; }

  void reject() override;

 private:
  // Runs a control's command as one exchange (after the one that runs).
  void Exchange(const std::function<TestOutcome()>& command);
  // After every exchange: a closed session ends the dialog.
  void AfterExchange();
  // Ends the dialog once the session has closed (Cancel, a lost line, a
  // stop request); reports a stop request with the state of the radio.
  void EndClosed();
  // A stop requested while no exchange runs: the session is closed at once.
  void WatchForStop();
  void OpenSelectedItem();
  void Refused(const QString& text);

  TestModeSession& session_;
  RadioLink& link_;
  ExchangeQueue queue_;
  QPointer<AlignmentPageDialog> page_;
  bool ended_ = false;

  QSpinBox* channel_;
  QLineEdit* receive_;
  QLineEdit* transmitFrequency_;
  QSpinBox* signalling_;
  QLineEdit* signallingName_;
  QComboBox* spacing_;
  QComboBox* msk_;
  QSpinBox* squelch_;
  QComboBox* power_;
  QCheckBox* beatShift_;
  QCheckBox* compander_;
  QListWidget* items_;
  QPushButton* openItem_;
  QPushButton* transmit_;
  QPushButton* close_;
  QPushButton* help_;
  QPushButton* print_;
  QLabel* status_;
  QTimer* stopWatch_;
};

}  // namespace zrp::app
