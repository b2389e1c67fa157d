// Data sets worked over the way a user would, through the editors' own
// operations: every value one an editor can store, many of them changed.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/catalogue.h"
#include "editors/channel_edit_model.h"
#include "editors/grid_model.h"
#include "editors/model_catalogue.h"
#include "editors/settings_by_name.h"

namespace zrp::test {

// Changes every control of a model the way a user might: another list
// entry, the check box flipped, a spin stepped up, digits typed. Only the
// model's own operations are used, so every value is one the editor stores.
inline void Workout(EditorModel& model, std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int tab = 0; tab < model.TabCount(); ++tab)
    for (int row = 0; row < model.RowCount(tab); ++row) {
      if (!model.Shown(tab, row) || !model.Enabled(tab, row)) continue;
      switch (model.Row(tab, row).kind) {
        case ControlKind::List:
        case ControlKind::EditableList: {
          const ValueList entries = model.Entries(tab, row);
          if (!entries.empty()) model.StoreValue(tab, row, entries[static_cast<std::size_t>(pick(static_cast<int>(entries.size())))].value);
          break;
        }
        case ControlKind::CheckBox:
          if (pick(2)) model.StoreChecked(tab, row, !model.Value(tab, row).value_or(0));
          break;
        case ControlKind::EditSpin:
          for (int n = pick(4); n > 0; --n) model.Step(tab, row, +1);
          break;
        case ControlKind::Edit:
          model.StoreText(tab, row, model.Limits(tab, row).Filter(std::to_string(random() % 100000) + "AB"));
          break;
        case ControlKind::Grid:
          if (GridModel* grid = model.Grid(tab, row)) {
            for (int r = 1; r < grid->RowCount(); ++r)
              for (int c = 1; c < grid->ColumnCount(); ++c) {
                if (!grid->CellEnabled(r, c) || pick(3) == 0) continue;
                switch (grid->EditorOf(r, c)) {
                  case CellEditor::List:
                  case CellEditor::EditableList: {
                    const ValueList entries = grid->CellEntries(r, c);
                    if (!entries.empty())
                      grid->StoreValue(r, c, entries[static_cast<std::size_t>(pick(static_cast<int>(entries.size())))].value);
                    break;
                  }
                  case CellEditor::EditSpin: grid->StepCell(r, c, +1); break;
                  case CellEditor::Edit:
                    grid->StoreText(r, c, grid->CellLimits(r, c).Filter(std::to_string(random() % 1000)));
                    break;
                  case CellEditor::None: break;
                }
                (void)grid->TakeNote();
              }
          }
          break;
        default: break;
      }
    }
}

// Channels in every zone, each worked out like the editors.
inline void WorkoutChannels(std::mt19937& random) {
  const FrequencyLimits limits = ModelView().Limits();
  for (int zone = 0; zone < 3; ++zone)
    for (int ch = 0; ch < 16; ch += 1 + static_cast<int>(random() % 3)) {
      const double mhz = limits.low + 1 + zone + ch * 0.0125;
      ASSERT_NE(SetByName("channels." + std::to_string(zone + 1) + "." + std::to_string(ch + 1) + ".rx-frequency",
                          std::to_string(mhz))
                    .kind,
                SetOutcome::Kind::Refused);
      ChannelEditModel model;
      model.Show(zone, ch);
      Workout(model, random);
    }
}

// Every editor of the catalogue, then channels in every zone (multi-zone
// mode on, as the channel names address every zone).
inline void WorkoutDataSet(std::mt19937& random) {
  for (const ModelEntry& e : EditorModels()) {
    const auto model = e.make();
    Workout(*model, random);
  }
  WorkoutChannels(random);
}

}  // namespace zrp::test
