// An editor read as text, the way its window shows it: headings, settings
// (label and shown value) and grids as tables, rows the window hides left
// out. The printed listing, the comparison of two data sets and the command
// line read the editors through this, so that nothing is described twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/editor_model.h"

namespace zrp {

struct ListedTable {
  std::string name;                              // the grid's machine name
  std::vector<std::string> headers;              // column 0: the row labels' header
  std::vector<std::string> columnNames;          // machine names; column 0 empty
  std::vector<std::string> rowNames;             // machine name part of each row
  std::vector<std::vector<std::string>> cells;   // [row][column]; column 0 the row label
};

struct ListedItem {
  enum class Kind { Heading, Setting, Table };
  Kind kind = Kind::Setting;
  std::string name;   // machine name (settings), empty for headings
  std::string label;  // heading text or label
  std::string value;  // the shown value (settings)
  std::string note;   // a value worked out from it, shown beside (settings)
  bool enabled = true;
  ListedTable table;  // tables
};

struct ListedSection {
  std::string name;   // the editor's machine name
  std::string title;  // its window title
  std::vector<ListedItem> items;
};

// The value a row's control shows: a list's entry text, a check box's
// "On" or "Off", an edit's text.
std::string ShownValue(const EditorModel& model, int tab, int row);

// Every tab (a heading when there are several), heading, setting and grid
// of the editor, in the window's order. Buttons are left out; so are the
// rows the window hides.
ListedSection ListEditor(EditorModel& model, std::string_view name);
ListedTable ListGrid(const GridModel& grid);

// Every setting and grid cell as (machine name, label, shown value); a grid
// cell is named as FindCellByName finds it ("five-tone.encode.3.frame-1").
struct NamedValue {
  std::string name;
  std::string label;
  std::string value;
};
std::vector<NamedValue> NamedValues(const ListedSection& section);

}  // namespace zrp
