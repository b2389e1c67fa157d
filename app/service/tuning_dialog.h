// The Tuning Data dialog: the transceiver's 80 alignment values, read from
// a transceiver or opened from a tuning file, shown and edited one value at
// a time, saved to a tuning file and written back into a transceiver. The
// values live in the process-wide tuning buffer; the dialog keeps the unit
// record of the transceiver they came from.
#pragma once

#include <filesystem>
#include <functional>

#include "app/dialogs/transfer_dialog.h"
#include "comm/tuning_transfer.h"

class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace zrp {
class FileDialogs;
class TuningFile;
}

namespace zrp::app {

class TuningDialog final : public TransferDialog {
 public:
  TuningDialog(RadioLink& link, FileDialogs& dialogs, QWidget* parent);

  // The buttons.
  void Open();
  // Opens a tuning file as Open does once it is chosen; false when it failed
  // (reported).
  bool OpenFile(const std::filesystem::path& path);
  void Save();
  void SaveAs();
  void Read();
  void Write();

  // The dialog holds tuning data (read or opened).
  bool Loaded() const { return loaded_; }
  // The values differ from those last read, opened or saved.
  bool Changed() const;
  // The result of the last read or write: 0, 1, 2; -1 before the first.
  int Result() const { return result_; }
  const UnitRecord& Unit() const { return unit_; }

  QLineEdit* FileField() const { return file_; }
  QLineEdit* UnitField() const { return unitText_; }
  QTableWidget* Values() const { return values_; }
  QSpinBox* ValueSpin() const { return spin_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* SaveAsButton() const { return saveAs_; }
  QPushButton* WriteButton() const { return write_; }

  void reject() override;

 private:
  // Offers to save changed values first ("Save changes to ...?"); false when
  // the user cancelled or the save did not happen.
  bool SaveChangesFirst();
  // Loaded; otherwise says that there is nothing to save or write yet.
  bool HasData() const;
  void SaveWith(const std::function<int(TuningFile&)>& save);
  // Takes the buffer as the data shown, unchanged.
  void TakeData();
  void Refresh();
  void ShowValue(int row);
  void SelectionChanged();

  RadioLink& link_;
  FileDialogs& dialogs_;
  UnitRecord unit_{};
  TuningBytes kept_{};  // the values as last read, opened or saved
  bool loaded_ = false;
  int result_ = -1;
  QLineEdit* file_;
  QLineEdit* unitText_;
  QTableWidget* values_;
  QSpinBox* spin_;
  QPushButton* open_;
  QPushButton* save_;
  QPushButton* saveAs_;
  QPushButton* write_;
};

}  // namespace zrp::app
