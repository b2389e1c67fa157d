/*
 * Sets up the shared transfer dialog for a read: hides the extra control, labels the action
 * button, and sets the link's block size and a progress range of kBlockCount. Read runs the
 * exchange through RunExchange with a different title while it runs, then ends the dialog with OK
 * or Cancel according to the result.
 */
#include "app/dialogs/read_dialog.h"

#include <QPushButton>

#include "app/help.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;

ReadDialog::ReadDialog(RadioLink& link, QWidget* parent) : TransferDialog(parent), link_(link) {
  setObjectName("readDialog");
  setWindowTitle(Tr(10401001));
  extra_->hide();
  action_->setText(Tr(10002005));
  // Set on the shared link itself, so it stays set after the dialog ends.
  link_.blockSize = 256;
  SetRange(kBlockCount);
  connect(action_, &QPushButton::clicked, this, [this] { Read(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Read); });
}

void ReadDialog::Read() {
  // A click while an exchange is running does nothing.
  if (Busy()) return;
  setWindowTitle(Tr(10401002));
  result_ = RunExchange([this] { return ReadFromTransceiver(link_, *this); });
  setWindowTitle(Tr(10401001));
  // A stop handled by EndIfStopped ends the call before the result is looked at.
  if (EndIfStopped(link_)) return;
  // 2: everything was read but the end went wrong (reported): the data is
  // complete all the same.
  if (result_ == 0 || result_ == 2) {
    if (result_ == 0) ShowDone(10401003, 10401005);
    accept();
    return;
  }
  // Any other result, such as 1, closes the dialog with Cancel.
  reject();
}

}  // namespace zrp::app
