// The remembered folders and file name of the channel export and import
// file (.itm). The file itself is written and read by the channel store's
// exchange module; the names live here so that a new data set or a model
// change can reset them with the other file names.
#pragma once

#include <filesystem>
#include <string>

#include "core/datafile.h"

namespace zrp {

inline constexpr const char* kDefaultExportFileName = "zrp417e.itm";

struct ExchangeFileNames {
  std::filesystem::path exportFolder;  // empty: the data-file folder
  std::string exportName = kDefaultExportFileName;
  std::filesystem::path importFolder;  // empty: the data-file folder

  std::filesystem::path ExportFolder() const { return exportFolder.empty() ? CurrentFile().folder : exportFolder; }
  std::filesystem::path ImportFolder() const { return importFolder.empty() ? CurrentFile().folder : importFolder; }
};

inline ExchangeFileNames& ExchangeFiles() {
  static ExchangeFileNames names;
  return names;
}

}  // namespace zrp
