/*
 * Dialog driving one alignment page of the test mode. A slider and a spin box choose a value,
 * buttons apply it and toggle the transmitter and a sine wave, and a tab bar picks the adjustment
 * point; rows of the automatic kind add start and stop buttons and a measured-voltage bar. Every
 * command to the radio goes through the ExchangeQueue, and each queued task first checks ended_
 * and whether the page is still open, then hands the outcome to AfterExchange, which redraws with
 * ShowPage or ends the dialog. A timer polls the page while it wants polling. Closing queues the
 * page's Close behind the running exchange.
 */
#include "app/service/alignment_page_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "app/service/exchange_queue.h"
#include "app/service/test_mode_widgets.h"
#include "core/language.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

constexpr int kAutomaticIdle = 18225007;
constexpr int kAutomaticFinished = 18225008;
constexpr int kNoReading = 18225009;

constexpr int kCurrentValue = 10408003;
constexpr int kAppliedValue = 10408004;
constexpr int kApply = 10408010;
constexpr int kTransmit = 10408011;
constexpr int kSineWave = 10408012;
constexpr int kStart = 10408013;
constexpr int kStop = 10408014;
constexpr int kAutomaticAdjustment = 10408015;
constexpr int kMeasuredValue = 10408016;
constexpr int kHint = 10408018;
constexpr int kTransmitting = 10408019;
constexpr int kReceiving = 10408020;
constexpr int kAutomaticRunning = 10408021;
constexpr int kValue = 10408022;
constexpr int kClose = 10002003;

// The indicator counts hundredths of a volt.
constexpr int kIndicatorSteps = 500;
// Page Up/Page Down step of the slider, also passed to SliderKeyTarget.
constexpr int kSliderPage = 10;

// Read-only, unfocusable, right-aligned display of a value.
QLineEdit* ValueField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(Qt::AlignRight);
  return field;
}

// A value as the end labels show it: one added, without the padding.
QString EndLabel(int value) { return Q(ShownValue(value)).trimmed(); }

}  // namespace

AlignmentPageDialog::AlignmentPageDialog(AlignmentPage& page, ExchangeQueue& queue, QWidget* parent)
    : QDialog(parent), page_(page), queue_(queue) {
  setObjectName("alignmentPage");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const AdjustmentRow& row = page_.Row();
  const ValueRange range = page_.Range();

  points_ = new QTabBar(this);
  points_->setObjectName("points");
  points_->setFocusPolicy(Qt::NoFocus);
  // One tab per point; the bar is hidden when the row has only one point.
  for (int p = 0; p < row.points; ++p) points_->addTab(Q(PointCaption(row, p)));
  points_->setVisible(row.points > 1);

  auto* valueBox = new QGroupBox(Tr(kValue), this);
  auto* grid = new QGridLayout(valueBox);
  slider_ = new QSlider(Qt::Horizontal, valueBox);
  slider_->setObjectName("slider");
  slider_->setRange(range.low, range.high);
  slider_->setPageStep(kSliderPage);
  slider_->setTickPosition(QSlider::TicksBelow);
  // About 16 ticks across the range, at least 1 apart; a range of 0 to 255 gives an interval of
  // 15.
  slider_->setTickInterval(std::max(1, (range.high - range.low) / 16));
  slider_->setMinimumWidth(360);
  slider_->installEventFilter(this);
  low_ = new QLabel(EndLabel(range.low), valueBox);
  low_->setObjectName("lowEnd");
  high_ = new QLabel(EndLabel(range.high), valueBox);
  high_->setObjectName("highEnd");
  spin_ = new TypedSpinBox(valueBox);
  spin_->setObjectName("value");
  // The spin box shows values one higher than the slider, so 0 to 255 appears as 1 to 256; its
  // handler subtracts one again.
  spin_->setRange(range.low + 1, range.high + 1);
  grid->addWidget(low_, 0, 0);
  grid->addWidget(slider_, 0, 1);
  grid->addWidget(high_, 0, 2);
  grid->addWidget(spin_, 0, 3);
  auto* hint = new QLabel(Tr(kHint), valueBox);
  hint->setWordWrap(true);
  grid->addWidget(hint, 1, 0, 1, 4);

  auto* fields = new QFormLayout;
  current_ = ValueField("currentValue", this);
  applied_ = ValueField("appliedValue", this);
  fields->addRow(Tr(kCurrentValue), current_);
  fields->addRow(Tr(kAppliedValue), applied_);

  apply_ = new QPushButton(Tr(kApply), this);
  apply_->setObjectName("applyButton");
  // Not auto-default, so Enter in another control never presses Apply.
  apply_->setAutoDefault(false);
  transmit_ = new QPushButton(Tr(kTransmit), this);
  transmit_->setObjectName("transmitButton");
  transmit_->setCheckable(true);
  // Enter on the focused button toggles the transmitter as a click does
  // (eventFilter); the page has no default button, so Enter elsewhere, in
  // the spin box say, never keys the transmitter.
  transmit_->setAutoDefault(false);
  transmit_->installEventFilter(this);
  transmitState_ = new QLabel(this);
  transmitState_->setObjectName("transmitState");
  sine_ = new QCheckBox(Tr(kSineWave), this);
  sine_->setObjectName("sineWave");
  auto* actions = new QHBoxLayout;
  actions->addWidget(apply_);
  actions->addWidget(transmit_);
  actions->addWidget(transmitState_);
  actions->addStretch(1);
  actions->addWidget(sine_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(points_);
  layout->addWidget(valueBox);
  layout->addLayout(fields);
  layout->addLayout(actions);

  if (row.kind == kKindAutomatic) {
    // The automatic adjustment: a child page of its own below the manual one.
    automatic_ = new QGroupBox(Tr(kAutomaticAdjustment), this);
    automatic_->setObjectName("automatic");
    auto* autoLayout = new QGridLayout(automatic_);
    start_ = new QPushButton(Tr(kStart), automatic_);
    start_->setObjectName("startButton");
    start_->setAutoDefault(false);
    stop_ = new QPushButton(Tr(kStop), automatic_);
    stop_->setObjectName("stopButton");
    stop_->setAutoDefault(false);
    autoStatus_ = new QLabel(automatic_);
    autoStatus_->setObjectName("automaticStatus");
    volts_ = new QProgressBar(automatic_);
    volts_->setObjectName("measuredValue");
    volts_->setRange(0, kIndicatorSteps);
    autoLayout->addWidget(start_, 0, 0);
    autoLayout->addWidget(stop_, 0, 1);
    autoLayout->addWidget(autoStatus_, 0, 2);
    autoLayout->addWidget(new QLabel(Tr(kMeasuredValue), automatic_), 1, 0, 1, 2);
    autoLayout->addWidget(volts_, 1, 2);
    autoLayout->setColumnStretch(2, 1);
    layout->addWidget(automatic_);
    // Start and stop run through the queue like every other command.
    connect(start_, &QPushButton::clicked, this, [this] { Exchange([this] { return page_.StartAutomatic(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] {
      Exchange([this] {
        const TestOutcome r = page_.StopAutomatic();
        lastStatus_ = 0;  // stopped, not finished
        return r;
      });
    });
  }

  close_ = new QPushButton(Tr(kClose), this);
  close_->setObjectName("closeButton");
  close_->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(close_);
  layout->addLayout(bottom);

  connect(points_, &QTabBar::currentChanged, this,
          [this](int point) { Exchange([this, point] { return page_.ChangePoint(point); }); });
  // Slider and spin box both feed Want on the slider's scale.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { Want(value); });
  connect(spin_, &QSpinBox::valueChanged, this, [this](int shown) { Want(shown - 1); });
  connect(apply_, &QPushButton::clicked, this, [this] { Exchange([this] { return page_.Apply(); }); });
  connect(transmit_, &QPushButton::clicked, this, [this] { Exchange([this] { return page_.ToggleTransmit(); }); });
  connect(sine_, &QCheckBox::toggled, this, [this](bool on) { Exchange([this, on] { return page_.SetSine(on); }); });
  connect(close_, &QPushButton::clicked, this, &AlignmentPageDialog::reject);

  poll_ = new QTimer(this);
  poll_->setInterval(static_cast<int>(kPollIntervalMs));
  connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
  poll_->start();

  // Fills the controls from the page's state before any exchange.
  ShowPage();
  slider_->setFocus();
}

AlignmentPageDialog::~AlignmentPageDialog() = default;

void AlignmentPageDialog::ShowPage() {
  setWindowTitle(Q(PageCaption(page_.Row(), page_.Point())));
  {
    // Signals are blocked while the controls are set from the page, so a redraw does not queue
    // ChangePoint, Want, ToggleTransmit or SetSine back to the radio.
    const QSignalBlocker a(points_), c(spin_), d(transmit_), e(sine_);
    points_->setCurrentIndex(page_.Point());
    spin_->setValue(page_.Current() + 1);
    transmit_->setChecked(page_.Transmitting());
    sine_->setChecked(page_.SineWave());
  }
  // The slider stays where the user holds it.
  if (!slider_->isSliderDown()) {
    const QSignalBlocker b(slider_);
    slider_->setValue(page_.Current());
  }
  current_->setText(Q(ShownValue(page_.Current())));
  applied_->setText(Q(ShownValue(page_.Applied())));
  transmitState_->setText(Tr(page_.Transmitting() ? kTransmitting : kReceiving));
  if (!automatic_) return;
  const bool running = page_.AutomaticStatus() == kAutomaticStatusRunning;
  start_->setEnabled(!running);
  stop_->setEnabled(running);
  // lastStatus_ records that a run was seen, so a run that ends on its own reads as finished; a
  // user stop sets it to 0 and reads as idle.
  if (running) lastStatus_ = kAutomaticStatusRunning;
  autoStatus_->setText(Tr(running ? kAutomaticRunning
                                  : lastStatus_ == kAutomaticStatusRunning ? kAutomaticFinished : kAutomaticIdle));
  if (const auto reading = page_.Reading()) {
    const double volts = ReadingVolts(*reading);
    // The bar has 500 steps over 0 to 5 V: 2.37 V gives lround(2.37 × 500 / 5) = 237.
    volts_->setValue(static_cast<int>(std::lround(volts * kIndicatorSteps / 5.0)));
    volts_->setFormat(QString::number(volts, 'f', 2) + QStringLiteral(" V"));
  } else {
    volts_->setValue(0);
    volts_->setFormat(Tr(kNoReading));
  }
}

void AlignmentPageDialog::Exchange(const std::function<TestOutcome()>& command) {
  queue_.Run([this, command] {
    // The task runs later, and this check keeps a command queued before the dialog ended from
    // reaching a closed page.
    if (ended_ || !page_.IsOpen()) return;
    AfterExchange(command());
  });
}

void AlignmentPageDialog::AfterExchange(TestOutcome outcome) {
  if (outcome == TestOutcome::Closed || !page_.IsOpen()) {
    // Cancel after a failure (or a lost line): the page and test mode are
    // closed both.
    EndNow();
    return;
  }
  ShowPage();
}

void AlignmentPageDialog::Want(int value) {
  // Only the latest wanted value is kept: every move queues a task, but the first task to run
  // takes the value and clears it, so the tasks after it return without an exchange.
  wanted_ = value;
  queue_.Run([this] {
    if (ended_ || !page_.IsOpen() || !wanted_) return;
    const int target = *wanted_;
    wanted_.reset();
    // Moves that came meanwhile were joined: one step to the last of them.
    if (target == page_.Current()) {
      ShowPage();
      return;
    }
    AfterExchange(page_.MoveTo(target));
  });
}

void AlignmentPageDialog::Poll() {
  // Nothing is queued once the dialog has ended or while the page needs no polling.
  if (ended_ || !page_.WantsPolling()) return;
  // A tick that comes while a command is on the wire is skipped; the next
  // one comes 550 ms later.
  queue_.RunIfIdle([this] {
    if (ended_ || !page_.IsOpen()) return;
    AfterExchange(page_.Poll());
  });
}

void AlignmentPageDialog::EndNow() {
  // Runs once: the timer stops, and the base reject is called directly rather than this class's
  // override, which would queue again; later tasks see ended_.
  if (ended_) return;
  ended_ = true;
  poll_->stop();
  QDialog::reject();
}

void AlignmentPageDialog::reject() {
  // After the running exchange: transmitter off, point closed, the test
  // mode's channel, signalling and spacing sent again.
  queue_.Run([this] {
    if (ended_) return;
    if (page_.IsOpen()) page_.Close();
    EndNow();
  });
}

bool AlignmentPageDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == transmit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only Return and Enter are taken; other keys reach the button as usual.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    transmit_->click();
    return true;
  }
  if (watched == slider_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass through untouched.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const std::optional<int> target =
        SliderKeyTarget(key->key(), slider_->value(), slider_->minimum(), slider_->maximum(), slider_->pageStep());
    if (!target) return false;
    // Keys that SliderKeyTarget maps move the slider directly, and that fires valueChanged and so
    // Want; unmapped keys fall through to the slider.
    slider_->setValue(*target);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void AlignmentPageDialog::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  // Ctrl+Tab moves to the next point, and Ctrl+Shift+Tab or Backtab to the previous one, through
  // the page and the queue rather than the tab bar.
  if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    Exchange([this, backwards] { return page_.CyclePoint(backwards); });
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zrp::app
