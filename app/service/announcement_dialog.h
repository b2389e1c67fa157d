// The Write Announcement Data dialog: lists the voice languages whose voice
// data file was found, and writes the chosen one into the transceiver's
// voice area. Without any voice file it says so and is not shown. With the
// File Information option on, the chosen file's path is shown and another
// voice file can be added for this run.
#pragma once

#include <filesystem>
#include <vector>

#include "app/dialogs/transfer_dialog.h"
#include "comm/voice_writer.h"

class QComboBox;
class QLineEdit;

namespace zrp {
class FileDialogs;
}

namespace zrp::app {

class AnnouncementDialog final : public TransferDialog {
 public:
  // Searches `folders` for voice files; reports when there is none.
  AnnouncementDialog(RadioLink& link, FileDialogs& dialogs, const std::vector<std::filesystem::path>& folders,
                     QWidget* parent);

  bool HasVoiceFiles() const;
  // The code of the chosen voice language.
  std::uint8_t SelectedCode() const { return selected_; }
  // The add-voice-file button: asks for a HEX file and lists it when it is
  // a voice file (replacing the file listed for its language).
  void AddVoiceFile();
  bool AddVoicePath(const std::filesystem::path& path);
  // The Write button.
  void Write();
  int Result() const { return result_; }

  QComboBox* LanguageList() const { return list_; }
  QLineEdit* FileField() const { return file_; }
  QPushButton* AddButton() const { return add_; }

 private:
  void FillList();
  void Choose(int index);

  RadioLink& link_;
  FileDialogs& dialogs_;
  FirmwareImage image_;
  std::uint8_t selected_ = 0;
  int result_ = -1;
  QComboBox* list_;
  QWidget* fileRow_;
  QLineEdit* file_;
  QPushButton* add_;
};

}  // namespace zrp::app
