// The Write dialog: sends the data set into the transceiver. Its two safety
// options (verify after writing, back up the radio first) are always shown;
// the other two (set the transceiver's clock, continuous writing) are hidden
// when it opens, and Ctrl+Shift+O or the dialog's context menu shows them.
#pragma once

#include <optional>
#include <string>

#include "app/dialogs/transfer_dialog.h"
#include "comm/transfer.h"

class QCheckBox;

namespace zrp {
class RadioLink;
}

namespace zrp::app {

class WriteDialog final : public TransferDialog, public WriteDialogs {
 public:
  WriteDialog(RadioLink& link, QWidget* parent);
  // The Write button.
  void Write();
  int Result() const { return result_; }
  void ShowOptions();
  bool OptionsShown() const;
  QCheckBox* AdjustTimeBox() const { return adjustTime_; }
  QCheckBox* ContinuousBox() const { return continuous_; }
  QCheckBox* VerifyBox() const { return verify_; }
  QCheckBox* BackupFirstBox() const { return backupFirst_; }

  // WriteDialogs
  std::optional<std::string> AskOverwritePassword() override;

 private:
  RadioLink& link_;
  QCheckBox* adjustTime_;
  QCheckBox* continuous_;
  QCheckBox* verify_;
  QCheckBox* backupFirst_;
  int result_ = -1;
};

}  // namespace zrp::app
