// An adjustment page inside test mode: the item's value at each of its
// points is stepped live in the radio with the slider or its spin box
// (values shown with one added), watched, and applied. Point tabs (also
// Ctrl+Tab and Ctrl+Shift+Tab), the transmitter, the sine wave, and for the
// items with an automatic adjustment the Start and Stop buttons with the
// measured value on a 0-5 V indicator. A timer reads the watched values
// every 550 ms, one short exchange a tick. Closing switches the transmitter
// off and gives test mode its channel, signalling and spacing back.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "comm/alignment.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabBar;
class QTimer;

namespace zrp::app {

class ExchangeQueue;

class AlignmentPageDialog final : public QDialog {
 public:
  // `page` is open.
  AlignmentPageDialog(AlignmentPage& page, ExchangeQueue& queue, QWidget* parent);
  ~AlignmentPageDialog() override;

  // Shows the page's state in the controls.
  void ShowPage();
  // Ends the dialog without a word to the radio (test mode has closed).
  void EndNow();

  AlignmentPage& Page() { return page_; }
  QTabBar* PointTabs() const { return points_; }
  QSlider* Slider() const { return slider_; }
  QSpinBox* ValueBox() const { return spin_; }
  QLineEdit* CurrentField() const { return current_; }
  QLineEdit* AppliedField() const { return applied_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* TransmitButton() const { return transmit_; }
  QCheckBox* SineWaveBox() const { return sine_; }
  QGroupBox* AutomaticGroup() const { return automatic_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QLabel* AutomaticStatus() const { return autoStatus_; }
  QProgressBar* VoltIndicator() const { return volts_; }
  QTimer* PollTimer() const { return poll_; }
  QPushButton* CloseButton() const { return close_; }

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Exchange(const std::function<TestOutcome()>& command);
  void AfterExchange(TestOutcome outcome);
  // The slider or the spin box asked for `value`: the radio follows (moves
  // that came during an exchange are joined into one step).
  void Want(int value);
  void Poll();

  AlignmentPage& page_;
  ExchangeQueue& queue_;
  std::optional<int> wanted_;
  bool ended_ = false;
  std::uint8_t lastStatus_ = 0;

  QTabBar* points_;
  QSlider* slider_;
  QLabel* low_;
  QLabel* high_;
  QSpinBox* spin_;
  QLineEdit* current_;
  QLineEdit* applied_;
  QPushButton* apply_;
  QPushButton* transmit_;
  QLabel* transmitState_;
  QCheckBox* sine_;
  QGroupBox* automatic_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLabel* autoStatus_ = nullptr;
  QProgressBar* volts_ = nullptr;
  QPushButton* close_;
  QTimer* poll_;
};

}  // namespace zrp::app
