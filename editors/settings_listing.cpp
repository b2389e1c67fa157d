/*
 * Turns an editor model into the text its window would show, then flattens that text into named
 * values. ListEditor walks each tab's rows in order, using ShownValue for setting rows and
 * ListGrid for grid rows. NamedValues then turns the resulting section into one (name, label,
 * value) triple per setting and one per grid cell, so the same reading serves both the listing and
 * lookups by name.
 */
#include "editors/settings_listing.h"

#include "core/language.h"
#include "editors/grid_model.h"

namespace zrp {

namespace {

constexpr int kOnText = 10300002;
constexpr int kOffText = 10300003;

ListedItem Heading(std::string label) {
  ListedItem item;
  item.kind = ListedItem::Kind::Heading;
  item.label = std::move(label);
  return item;
}

}  // namespace

std::string ShownValue(const EditorModel& model, int tab, int row) {
  switch (model.Row(tab, row).kind) {
    case ControlKind::List: {
      const auto value = model.Value(tab, row);
      // A list with no value, or with a value that none of its entries carries, reads as empty
      // text.
      if (!value) return {};
      return TextOfValue(model.Entries(tab, row), *value).value_or(std::string());
    }
    // Only a stored 1 reads as on; 0, any other number and no value at all read as off.
    case ControlKind::CheckBox: return Text(model.Value(tab, row).value_or(0) == 1 ? kOnText : kOffText);
    case ControlKind::Edit:
    case ControlKind::EditSpin:
    case ControlKind::EditableList:
    case ControlKind::Text: return model.Text(tab, row);
    case ControlKind::GroupHeading:
    case ControlKind::Grid:
    case ControlKind::Button: return {};
  }
  return {};
}

ListedTable ListGrid(const GridModel& grid) {
  ListedTable table;
  table.name = grid.Name();
  const int columns = grid.ColumnCount();
  for (int c = 0; c < columns; ++c) {
    table.headers.push_back(Text(grid.HeaderTextId(c)));
    // Column 0 holds the row labels rather than cells, so it gets no machine name, and NamedValues
    // skips it.
    table.columnNames.push_back(c == 0 ? std::string() : grid.ColumnName(c));
  }
  // Grid row 0 is not listed. Each later row opens with its row label, followed by the cell texts
  // of columns 1 onward.
  for (int r = 1; r < grid.RowCount(); ++r) {
    table.rowNames.push_back(grid.RowName(r));
    std::vector<std::string> cells{grid.RowLabel(r)};
    for (int c = 1; c < columns; ++c) cells.push_back(grid.CellText(r, c));
    table.cells.push_back(std::move(cells));
  }
  return table;
}

ListedSection ListEditor(EditorModel& model, std::string_view name) {
  ListedSection section;
  section.name = std::string(name);
  section.title = Text(model.TitleId());
  for (int tab = 0; tab < model.TabCount(); ++tab) {
    // A single-tab editor gets no tab heading, so its items start directly with its rows.
    if (model.TabCount() > 1) section.items.push_back(Heading(Text(model.TabLabelId(tab))));
    for (int row = 0; row < model.RowCount(tab); ++row) {
      if (!model.Shown(tab, row)) continue;
      const RowSpec spec = model.Row(tab, row);
      const std::string label = spec.labelId ? Text(spec.labelId) : std::string();
      switch (spec.kind) {
        case ControlKind::Button: continue;
        case ControlKind::GroupHeading: section.items.push_back(Heading(label)); continue;
        case ControlKind::Grid: {
          GridModel* grid = model.Grid(tab, row);
          if (!grid) continue;
          ListedItem item;
          item.kind = ListedItem::Kind::Table;
          item.name = spec.name;
          item.label = label;
          item.enabled = model.Enabled(tab, row);
          item.table = ListGrid(*grid);
          // A grid without a name of its own takes the row's machine name.
          if (item.table.name.empty()) item.table.name = spec.name;
          section.items.push_back(std::move(item));
          continue;
        }
        default: break;
      }
      ListedItem item;
      item.name = spec.name;
      item.label = label;
      item.value = ShownValue(model, tab, row);
      item.note = model.Note(tab, row).value_or(std::string());
      item.enabled = model.Enabled(tab, row);
      section.items.push_back(std::move(item));
    }
  }
  return section;
}

std::vector<NamedValue> NamedValues(const ListedSection& section) {
  std::vector<NamedValue> out;
  for (const ListedItem& item : section.items) {
    if (item.kind == ListedItem::Kind::Setting) {
      out.push_back({item.name, item.label, item.value});
      continue;
    }
    if (item.kind != ListedItem::Kind::Table) continue;
    const ListedTable& t = item.table;
    // Cell names start from the row's machine name (item.name), not from item.table.name, which
    // can differ from it.
    const std::string& grid = item.name;
    for (std::size_t r = 0; r < t.cells.size(); ++r) {
      for (std::size_t c = 1; c < t.cells[r].size(); ++c) {
        const std::string_view own = ColumnOwnName(t.columnNames[c]);
        // The label joins the column header and the row label with one space.
        std::string label = t.headers[c] + " " + t.cells[r][0];
        out.push_back({grid + "." + t.rowNames[r] + "." + std::string(own), std::move(label), t.cells[r][c]});
      }
    }
  }
  return out;
}

}  // namespace zrp
