// The open and save dialogs of the file commands. The open dialog for data
// files carries a preview pane: the embedded message of the selected file
// always, its model, band and format version while File Information is on.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "core/datafile.h"

class QLabel;
class QGroupBox;

namespace zrp::qt {

class DataFilePreview final : public QWidget {
 public:
  explicit DataFilePreview(QWidget* parent = nullptr);
  // Shows what the file offers; an unusable file or another kind of file
  // shows nothing.
  void ShowFile(const QString& path);
  QString ModelText() const;
  QString BandText() const;
  QString VersionText() const;
  QString MessageLine(int line) const;
  bool InformationShown() const;

 private:
  QGroupBox* info_;
  QLabel* model_;
  QLabel* band_;
  QLabel* version_;
  QLabel* lines_[2];
};

class QtFileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> AskOpenPath(const std::string& description, const std::string& extension,
                                                   const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskSavePath(const std::string& description, const std::string& extension,
                                                   const std::filesystem::path& folder,
                                                   const std::string& proposedName) override;
  std::optional<std::filesystem::path> AskOpenPathOf(const std::vector<Kind>& kinds,
                                                     const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskSavePathOf(const std::vector<Kind>& kinds, const std::filesystem::path& folder,
                                                     const std::string& proposedName) override;
};

}  // namespace zrp::qt
