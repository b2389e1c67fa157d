/*
 * Builds the common progress window for exchanges with the transceiver and keeps its progress,
 * stage and busy state. SetRange and SetPosition store the counters, and ShowProgress turns them
 * into the bar and its text in the chosen style; SetStage and SetPhase write the stage line.
 * RunExchange wraps a blocking exchange function: it saves each busy control's enabled state,
 * switches the controls off, runs the exchange with stop signals caught, then puts the saved
 * states back. While busy_ is set, reject and closeEvent refuse to close the window.
 */
#include "app/dialogs/transfer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"
#include "platform/stop_signals.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

// The head and stage lines start hidden. Subclasses fill head_ and extra_ with their own controls
// and show them when they use them.
TransferDialog::TransferDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  head_ = new QWidget(this);
  head_->setObjectName("head");
  head_->hide();
  text_ = new QLabel(this);
  text_->setObjectName("progressText");
  bar_ = new QProgressBar(this);
  bar_->setObjectName("progressBar");
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(320);
  stage_ = new QLabel(this);
  stage_->setObjectName("stageText");
  stage_->hide();
  layout->addWidget(head_);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  layout->addWidget(stage_);
  extra_ = new QWidget(this);
  extra_->setObjectName("options");
  layout->addWidget(extra_);

  buttonRow_ = new QHBoxLayout;
  buttonRow_->addStretch(1);
  action_ = new QPushButton(this);
  action_->setObjectName("actionButton");
  action_->setDefault(true);
  cancel_ = new QPushButton(Tr(10002002), this);
  cancel_->setObjectName("cancelButton");
  help_ = new QPushButton(Tr(10002004), this);
  help_->setObjectName("helpButton");
  // Only the action button serves as the default for Enter. Help does not take that role when it
  // gets the focus.
  help_->setAutoDefault(false);
  buttonRow_->addWidget(action_);
  buttonRow_->addWidget(cancel_);
  buttonRow_->addWidget(help_);
  layout->addLayout(buttonRow_);
  // The three buttons are in the busy list from the start, so every exchange switches them off.
  busyControls_ = {action_, cancel_, help_};
  // Cancel goes through this class's reject, so it does nothing while an exchange runs.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TransferDialog::SetProgressStyle(ProgressStyle style) {
  style_ = style;
  ShowProgress();
}

void TransferDialog::SetRange(int total) {
  // A negative total counts as zero. The position goes back to the start for the new range.
  total_ = std::max(total, 0);
  position_ = 0;
  ShowProgress();
}

void TransferDialog::SetPosition(int position) {
  position_ = position;
  ShowProgress();
}

void TransferDialog::SetStage(FlashStage stage) {
  stageNow_ = stage;
  // FlashStage::None clears the text, but the line is still made visible.
  stage == FlashStage::None ? stage_->clear() : stage_->setText(Q(FlashStageText(stage)).trimmed());
  stage_->setVisible(true);
  stage_->repaint();
}

void TransferDialog::SetPhase(int textId) {
  stage_->setText(Tr(textId));
  stage_->setVisible(true);
  stage_->repaint();
}

void TransferDialog::ShowProgress() {
  if (style_ == ProgressStyle::Percent) {
    // Percent style always runs the bar from 0 to 100, whatever the total.
    const int percent = ProgressPercent(position_, total_);
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    text_->setText(QStringLiteral("%1 %").arg(percent));
  } else {
    // In Blocks style, position 3 of total 30 sets the bar to 3 of 30 and the text to the label
    // followed by "3 / 30". Only the bar value is clamped into 0..total; the text shows the raw
    // position.
    bar_->setRange(0, total_);
    bar_->setValue(std::clamp(position_, 0, total_));
    text_->setText(QStringLiteral("%1 %2 / %3").arg(Tr(10401004)).arg(position_).arg(total_));
  }
  // Paint now: the exchange blocks the message loop until its next step.
  text_->repaint();
  bar_->repaint();
}

QString TransferDialog::ProgressText() const { return text_->text(); }
QString TransferDialog::StageText() const { return stage_->text(); }

void TransferDialog::DisableWhileBusy(QWidget* control) { busyControls_.push_back(control); }

void TransferDialog::SetBusy(bool busy) {
  busy_ = busy;
  // Every listed control is set the same way. Earlier states are not remembered; RunExchange does
  // that around its own call.
  for (QWidget* control : busyControls_) control->setEnabled(!busy);
}

int TransferDialog::RunExchange(const std::function<int()>& exchange) {
  // The enabled state each control had, so that busy does not switch on a
  // control the dialog keeps off (Write without a loaded file).
  std::vector<std::pair<QPointer<QWidget>, bool>> before;
  // QPointer lets the restore skip a control that was deleted during the exchange.
  for (QWidget* control : busyControls_) before.emplace_back(control, control->isEnabled());
  SetBusy(true);
  int result;
  {
    // StopSignals lives only for the exchange's scope.
    StopSignals stop;
    result = exchange();
  }
  // busy_ is cleared directly instead of through SetBusy, which would switch every control on. The
  // loop below puts back each saved state instead.
  busy_ = false;
  for (auto& [control, enabled] : before)
    if (control) control->setEnabled(enabled);
  return result;
}

bool TransferDialog::EndIfStopped(const RadioLink& link) {
  // InterruptReason is nonzero once a stop was requested. The base reject is called here, so this
  // class's busy check is not applied.
  if (InterruptReason() == 0) return false;
  ReportInterrupt(link);
  QDialog::reject();
  return true;
}

void TransferDialog::ShowDone(int textId, int captionId) {
  Message m;
  m.textId = textId;
  m.icon = Icon::Information;
  m.captionId = captionId;
  CurrentPrompt().Ask(m);
}

void TransferDialog::reject() {
  if (!busy_) QDialog::reject();
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace zrp::app
