#include "app/dialogs/transfer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "platform/qt/qt_text.h"
#include "platform/stop_signals.h"

namespace zrp::app {

using qt::Tr;

TransferDialog::TransferDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setObjectName("progressText");
  bar_ = new QProgressBar(this);
  bar_->setObjectName("progressBar");
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(320);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  extra_ = new QWidget(this);
  extra_->setObjectName("options");
  layout->addWidget(extra_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  action_ = new QPushButton(this);
  action_->setObjectName("actionButton");
  action_->setDefault(true);
  cancel_ = new QPushButton(Tr(10002002), this);
  cancel_->setObjectName("cancelButton");
  help_ = new QPushButton(Tr(10002004), this);
  help_->setObjectName("helpButton");
  help_->setAutoDefault(false);
  buttons->addWidget(action_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help_);
  layout->addLayout(buttons);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TransferDialog::SetRange(int total) {
  bar_->setRange(0, total);
  SetPosition(0);
}

void TransferDialog::SetPosition(int position) {
  bar_->setValue(std::min(position, bar_->maximum()));
  text_->setText(QStringLiteral("%1 %2 / %3").arg(Tr(10401004)).arg(position).arg(bar_->maximum()));
  // Paint now: the transfer blocks the message loop until its next step.
  text_->repaint();
  bar_->repaint();
}

int TransferDialog::Position() const { return bar_->value(); }
int TransferDialog::Total() const { return bar_->maximum(); }
QString TransferDialog::ProgressText() const { return text_->text(); }

void TransferDialog::SetBusy(bool busy) {
  busy_ = busy;
  action_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  help_->setEnabled(!busy);
}

int TransferDialog::RunExchange(const std::function<int()>& exchange) {
  SetBusy(true);
  int result;
  {
    StopSignals stop;
    result = exchange();
  }
  SetBusy(false);
  return result;
}

bool TransferDialog::EndIfStopped(const RadioLink& link) {
  if (InterruptReason() == 0) return false;
  ReportInterrupt(link);
  QDialog::reject();
  return true;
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
