// The Radio Information dialog: reads the identity and the service records
// of the connected transceiver as soon as it opens (the data set is not
// touched) and shows model, band, serial number, firmware version and
// checksum, the option settings and the boot version. A failed read has
// been reported by then and the dialog ends with Cancel.
#pragma once

#include "app/dialogs/transfer_dialog.h"
#include "comm/radio_info.h"

class QLineEdit;
class QTableWidget;

namespace zrp::app {

class RadioInfoDialog final : public TransferDialog {
 public:
  RadioInfoDialog(RadioLink& link, QWidget* parent);

  // Reads the transceiver and shows what came. Runs once by itself when the
  // dialog is first shown.
  void ReadNow();
  // The result of the last read: 0, 1, 2; -1 before the first.
  int Result() const { return result_; }
  // Fills the fields and the grid from the records.
  void ShowInformation(const RadioInformation& info);

  // The field of a label id of radio_info_text (nullptr for another id).
  QLineEdit* Field(int labelId) const;
  QTableWidget* OptionGrid() const { return options_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RadioLink& link_;
  RadioInformation info_;
  int result_ = -1;
  bool started_ = false;
  std::vector<std::pair<int, QLineEdit*>> fields_;
  QTableWidget* options_;
};

}  // namespace zrp::app
