// The Read dialog: reads the whole configuration memory of the transceiver
// into the scratch copy. It ends with OK when the read succeeded; the caller
// then makes the read data the data set.
#pragma once

#include "app/dialogs/transfer_dialog.h"

namespace zrp {
class RadioLink;
}

namespace zrp::app {

class ReadDialog final : public TransferDialog {
 public:
  ReadDialog(RadioLink& link, QWidget* parent);
  // The Read button.
  void Read();
  // The result of the last read: 0, 1, 2; -1 before the first.
  int Result() const { return result_; }

 private:
  RadioLink& link_;
  int result_ = -1;
};

}  // namespace zrp::app
