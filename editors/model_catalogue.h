// Every editor of the data set as a model, without its window: the desktop
// program opens them in views; the listing, the comparison of two data sets
// and the command line walk them by the same rows. The channel information
// grid and the per-channel channel edit form are not in this table: the
// channels are listed from the channel store, zone by zone.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "editors/editor_model.h"

namespace zrp {

struct ModelEntry {
  // The first part of every machine name of the editor ("optional-features").
  std::string_view name;
  int titleId;
  std::unique_ptr<EditorModel> (*make)();
};

// In menu order.
std::span<const ModelEntry> EditorModels();
// The entry of a machine name or of its first part, or nullptr.
const ModelEntry* FindEditorModel(std::string_view name);

}  // namespace zrp
