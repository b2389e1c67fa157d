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
#include "editors/settings_listing.h"

namespace zrp {

struct ModelEntry {
  // The first part of every machine name of the editor ("optional-features").
  std::string_view name;
  int titleId;
  std::unique_ptr<EditorModel> (*make)();
  // An editor that shows one record of several at a time, picked by a
  // selector row of its own (the decode configuration's decode number): the
  // number of records, how to show one (0-based), and the selector's name.
  // By name its settings are "<editor>.<record>.<setting>", 1-based.
  int pages = 0;
  void (*showPage)(EditorModel& model, int page) = nullptr;
  std::string_view selector;
};

// The listing of a paged editor: every record in turn, under a heading of
// its number, with the record's number in every name; the selector row is
// left out. Other editors are listed as they are.
ListedSection ListCatalogueEditor(const ModelEntry& entry);

// In menu order.
std::span<const ModelEntry> EditorModels();
// The entry of a machine name or of its first part, or nullptr.
const ModelEntry* FindEditorModel(std::string_view name);

}  // namespace zrp
