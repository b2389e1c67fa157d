// Editing an editor model by machine name, as the window or the command
// line would, and checking what lands in the data set: a table of cases,
// each a row or grid cell ("grid.row.column"), what the user does (types a
// text, steps, chooses a list value or ticks a box), the bytes expected at
// an address afterwards and the text shown. Every case also checks that no
// other byte of the data set changed.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/language.h"
#include "editors/editor_model.h"
#include "editors/grid_model.h"

namespace zrp::test {

enum class Do { Type, Step, Choose, Tick };

struct EditCase {
  std::string at;     // row or cell machine name
  Do what;
  std::string text;   // typed text
  int value = 0;      // step direction, chosen value, tick state
  int address = 0;    // where the bytes are checked
  std::vector<std::uint8_t> bytes;
  std::string shown;  // "-" : not checked
  std::vector<std::uint8_t> before = {};  // put at the address first
};

inline EditCase Typed(std::string at, std::string text, int address, std::vector<std::uint8_t> bytes,
                      std::string shown, std::vector<std::uint8_t> before = {}) {
  return {std::move(at), Do::Type, std::move(text), 0, address, std::move(bytes), std::move(shown), std::move(before)};
}
inline EditCase Stepped(std::string at, int direction, int address, std::vector<std::uint8_t> bytes,
                        std::string shown, std::vector<std::uint8_t> before = {}) {
  return {std::move(at), Do::Step, {}, direction, address, std::move(bytes), std::move(shown), std::move(before)};
}
inline EditCase Chosen(std::string at, int value, int address, std::vector<std::uint8_t> bytes,
                       std::string shown, std::vector<std::uint8_t> before = {}) {
  return {std::move(at), Do::Choose, {}, value, address, std::move(bytes), std::move(shown), std::move(before)};
}
inline EditCase Ticked(std::string at, bool tick, int address, std::vector<std::uint8_t> bytes,
                       std::vector<std::uint8_t> before = {}) {
  return {std::move(at), Do::Tick, {}, tick ? 1 : 0, address, std::move(bytes), "-", std::move(before)};
}

// The text a row or cell shows now.
inline std::string ShownAt(EditorModel& model, const std::string& at) {
  if (const auto row = FindRowByName(model, at)) return model.Text(row->tab, row->row);
  if (const auto cell = FindCellByName(model, at)) return cell->grid->CellText(cell->cell.row, cell->cell.column);
  ADD_FAILURE() << "no row or cell named " << at;
  return {};
}

// Whether a row or cell is enabled now.
inline bool EnabledAt(EditorModel& model, const std::string& at) {
  if (const auto row = FindRowByName(model, at)) return model.Enabled(row->tab, row->row);
  if (const auto cell = FindCellByName(model, at)) return cell->grid->CellEnabled(cell->cell.row, cell->cell.column);
  ADD_FAILURE() << "no row or cell named " << at;
  return false;
}

inline void Apply(EditorModel& model, const EditCase& c) {
  if (const auto row = FindRowByName(model, c.at)) {
    switch (c.what) {
      case Do::Type: model.StoreText(row->tab, row->row, c.text); break;
      case Do::Step: model.Step(row->tab, row->row, c.value); break;
      case Do::Choose: model.StoreValue(row->tab, row->row, c.value); break;
      case Do::Tick: model.StoreChecked(row->tab, row->row, c.value != 0); break;
    }
    return;
  }
  const auto cell = FindCellByName(model, c.at);
  ASSERT_TRUE(cell) << "no row or cell named " << c.at;
  const auto [r, col] = cell->cell;
  switch (c.what) {
    case Do::Type: cell->grid->StoreText(r, col, c.text); break;
    case Do::Step: cell->grid->StepCell(r, col, c.value); break;
    case Do::Choose: cell->grid->StoreValue(r, col, c.value); break;
    case Do::Tick: FAIL() << "grid cells have no check boxes"; break;
  }
}

inline void RunCases(EditorModel& model, std::span<const EditCase> cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.at + " <- " + (c.what == Do::Type ? "\"" + c.text + "\"" : std::to_string(c.value)));
    std::copy(c.before.begin(), c.before.end(), Image() + c.address);
    const ImageBytes start = Data().ImageArray();
    Apply(model, c);
    const std::vector<std::uint8_t> got(Image() + c.address, Image() + c.address + c.bytes.size());
    EXPECT_EQ(got, c.bytes);
    for (int a = 0; a < kImageSize; ++a) {
      if (a >= c.address && a < c.address + static_cast<int>(c.bytes.size())) continue;
      ASSERT_EQ(Image()[a], start[a]) << "byte " << a << " changed as well";
    }
    if (c.shown != "-") {
      EXPECT_EQ(ShownAt(model, c.at), c.shown);
    }
  }
}

// Every label, heading, grid header and list entry of an editor has a text
// in the language file.
inline void ExpectLabelled(EditorModel& model) {
  const auto labelled = [](int id) { return id != 0 && !Text(id).empty(); };
  for (int tab = 0; tab < model.TabCount(); ++tab) {
    EXPECT_TRUE(model.TabCount() == 1 || labelled(model.TabLabelId(tab))) << "tab " << tab;
    for (int row = 0; row < model.RowCount(tab); ++row) {
      const RowSpec spec = model.Row(tab, row);
      EXPECT_TRUE(spec.kind == ControlKind::Grid || labelled(spec.labelId)) << spec.name;
      for (const ValueEntry& e : model.Entries(tab, row)) EXPECT_FALSE(e.Shown().empty()) << spec.name;
      GridModel* grid = model.Grid(tab, row);
      if (!grid) continue;
      for (int column = 0; column < grid->ColumnCount(); ++column)
        EXPECT_TRUE(labelled(grid->HeaderTextId(column))) << spec.name << " column " << column;
      for (int r = 1; r < grid->RowCount(); ++r)
        for (int column = 1; column < grid->ColumnCount(); ++column)
          for (const ValueEntry& e : grid->CellEntries(r, column)) EXPECT_FALSE(e.Shown().empty()) << spec.name;
    }
  }
}

}  // namespace zrp::test
