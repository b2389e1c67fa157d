// The ROM Correction dialog: replaces the transceiver's firmware from an
// Intel HEX file. Browsing loads and checks the file (Write stays off until
// one loads); Write runs the flash with its percentage and stage. With the
// File Information option on, the file's type and version are shown too.
#pragma once

#include <filesystem>

#include "app/dialogs/transfer_dialog.h"
#include "core/firmware.h"

class QLabel;
class QLineEdit;

namespace zrp {
class FileDialogs;
}

namespace zrp::app {

class RomCorrectionDialog final : public TransferDialog {
 public:
  RomCorrectionDialog(RadioLink& link, FileDialogs& dialogs, QWidget* parent);

  // The browse button: asks for a file and loads it.
  void Browse();
  // Loads a file as Browse does once it is chosen; true when it can be written.
  bool LoadFile(const std::filesystem::path& path);
  // The Write button.
  void Write();
  // The result of the last write: 0, 1, 2; -1 before the first.
  int Result() const { return result_; }
  const FirmwareImage& Image() const { return image_; }

  QLineEdit* FileField() const { return file_; }
  QPushButton* BrowseButton() const { return browse_; }
  // The File Information labels (hidden while the option is off).
  QLabel* FileTypeLabel() const { return fileType_; }
  QLabel* VersionLabel() const { return version_; }

 private:
  void ShowFileInformation();

  RadioLink& link_;
  FileDialogs& dialogs_;
  FirmwareImage image_;
  bool loaded_ = false;
  int result_ = -1;
  QLineEdit* file_;
  QPushButton* browse_;
  QWidget* information_;
  QLabel* fileType_;
  QLabel* version_;
};

}  // namespace zrp::app
