#include "app/dialogs/read_dialog.h"

#include <QPushButton>

#include "app/help.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;

ReadDialog::ReadDialog(RadioLink& link, QWidget* parent) : TransferDialog(parent), link_(link) {
  setObjectName("readDialog");
  setWindowTitle(Tr(10401001));
  extra_->hide();
  action_->setText(Tr(10002005));
  link_.blockSize = 256;
  SetRange(kBlockCount);
  connect(action_, &QPushButton::clicked, this, [this] { Read(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Read); });
}

void ReadDialog::Read() {
  if (Busy()) return;
  SetBusy(true);
  setWindowTitle(Tr(10401002));
  result_ = ReadFromTransceiver(link_, *this);
  SetBusy(false);
  if (result_ == 0) {
    Message m;
    m.textId = 10401003;
    m.icon = Icon::Information;
    m.captionId = 10401005;
    CurrentPrompt().Ask(m);
    accept();
    return;
  }
  setWindowTitle(Tr(10401001));
  reject();
}

}  // namespace zrp::app
