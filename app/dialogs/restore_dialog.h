// File > Restore From Backup: the backups every read keeps, newest first
// (date, model, band, radio, embedded message); Open makes the chosen one
// the data set, ready to be written back. The count of backups kept is set
// here as well.
#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/backups.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zrp::app {

class RestoreDialog final : public QDialog {
 public:
  RestoreDialog(const std::filesystem::path& folder, int kept, QWidget* parent);

  // The backup chosen with Open (or a double click); none before.
  std::optional<std::filesystem::path> Chosen() const;
  int Kept() const;

  QTableWidget* Table() const { return table_; }
  QPushButton* OpenButton() const { return open_; }
  QSpinBox* KeptBox() const { return kept_; }
  const std::vector<BackupEntry>& Entries() const { return entries_; }

 private:
  std::vector<BackupEntry> entries_;
  QTableWidget* table_;
  QSpinBox* kept_;
  QPushButton* open_;
};

}  // namespace zrp::app
