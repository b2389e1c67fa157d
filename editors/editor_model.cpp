/*
 * Supplies the shared helpers for editor models and the row-by-row behaviour of TableEditor. Value
 * lists turn stored numbers into shown text, and EditLimits filters typed text. The lookups find a
 * row or a grid cell by its machine name. TableEditor answers each EditorModel question from the
 * EditorRow that At returns. Every store passes the row's enabled check before the field is
 * touched, so a disabled row never changes the data set.
 */
#include "editors/editor_model.h"

#include <cctype>

#include "core/language.h"
#include "editors/grid_model.h"
#include "editors/table_editor.h"

namespace zrp {

std::string ValueEntry::Shown() const {
  if (textId == 0) return text;
  std::string shown = zrp::Text(textId);
  if (!text.empty()) shown += " " + text;
  return shown;
}

std::optional<std::string> TextOfValue(const ValueList& list, int value) {
  for (const ValueEntry& e : list)
    if (e.value == value) return e.Shown();
  return std::nullopt;
}

int FirstEntryStartingWith(const ValueList& list, char c) {
  // Both sides are lowered through unsigned char, so letters match in either case and bytes above
  // 127 never reach std::tolower as negative values.
  const int wanted = std::tolower(static_cast<unsigned char>(c));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string shown = list[i].Shown();
    if (!shown.empty() && std::tolower(static_cast<unsigned char>(shown[0])) == wanted) return static_cast<int>(i);
  }
  return -1;
}

std::string EditLimits::Filter(std::string_view typed) const {
  std::string out;
  bool pointSeen = false;
  for (char c : typed) {
    // Upper-casing comes before the accepted check, so with upperCase set the accepted set needs
    // only capitals: a typed 'a' passes when 'A' is accepted.
    if (upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!accepted.empty() && accepted.find(c) == std::string::npos) continue;
    if (oneDecimalPoint && (c == '.' || c == ',')) {
      if (pointSeen) continue;
      pointSeen = true;
    }
    // The length check runs only for characters that survived the filters, so dropped ones do not
    // count; once the limit is reached the rest of the input is cut.
    if (maxLength > 0 && static_cast<int>(out.size()) >= maxLength) break;
    out.push_back(c);
  }
  return out;
}

int NextFocusableRow(const EditorModel& model, int tab, int row) {
  const int count = model.RowCount(tab);
  // Visits the rows after `row` and, last, `row` itself: with 5 rows and row 3 the order is 4, 0,
  // 1, 2, 3. With no rows the loop is skipped and -1 is returned, so the modulo never divides by
  // zero.
  for (int i = 1; i <= count; ++i) {
    const int r = (row + i) % count;
    const ControlKind kind = model.Row(tab, r).kind;
    if (kind == ControlKind::GroupHeading || kind == ControlKind::Text) continue;
    if (model.Shown(tab, r) && model.Enabled(tab, r)) return r;
  }
  return -1;
}

std::optional<RowPlace> FindRowByName(const EditorModel& model, std::string_view name) {
  for (int tab = 0; tab < model.TabCount(); ++tab)
    for (int row = 0; row < model.RowCount(tab); ++row)
      if (model.Row(tab, row).name == name) return RowPlace{tab, row};
  return std::nullopt;
}

std::string_view ColumnOwnName(std::string_view columnName) {
  const auto dot = columnName.rfind('.');
  return dot == std::string_view::npos ? columnName : columnName.substr(dot + 1);
}

std::optional<NamedCell> FindCellByName(EditorModel& model, std::string_view name) {
  for (int tab = 0; tab < model.TabCount(); ++tab) {
    for (int row = 0; row < model.RowCount(tab); ++row) {
      GridModel* grid = model.Grid(tab, row);
      const std::string gridName = model.Row(tab, row).name;
      if (!grid || gridName.empty() || name.substr(0, gridName.size() + 1) != gridName + ".") continue;
      // "grid.row.column": the row's name, then the column's own part.
      const std::string_view rest = name.substr(gridName.size() + 1);
      // The row part ends at the first dot: for "g.5.tone" under grid row "g", the grid row named
      // "5" and column "tone" are sought. A column part holding a dot never matches, because
      // ColumnOwnName keeps only the text after the last dot. Row 0 and column 0 are never
      // matched.
      const auto dot = rest.find('.');
      if (dot == std::string_view::npos) continue;
      const std::string_view column = rest.substr(dot + 1);
      for (int r = 1; r < grid->RowCount(); ++r) {
        if (grid->RowName(r) != rest.substr(0, dot)) continue;
        for (int c = 1; c < grid->ColumnCount(); ++c)
          if (ColumnOwnName(grid->ColumnName(c)) == column) return NamedCell{grid, {r, c}};
      }
    }
  }
  return std::nullopt;
}

// Past the last column the cell moves to column 1 of the next row, skipping column 0. With 4
// columns, cell (2, 3) gives past 0 and so (3, 1).
GridCell CellAfterEnter(GridCell c, int rows, int columns) {
  if (c.column + 1 < columns) return {c.row, c.column + 1};
  if (c.row + 1 >= rows || columns < 2) return c;  // the last cell of the last row
  const int past = c.column + 1 - columns;
  return {c.row + 1 + past / (columns - 1), past % (columns - 1) + 1};
}

// ---- Table editor -------------------------------------------------------

RowSpec TableEditor::Row(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return {r.labelId, r.kind, r.name};
}

std::string TableEditor::Text(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  if (!r.field) return {};
  // A list shows the text of the entry holding the stored value; a missing value, or one not in
  // the list, gives an empty text, never the raw number.
  if (r.kind == ControlKind::List) {
    const auto v = r.field->Value();
    if (!v) return {};
    return TextOfValue(r.field->Entries(), *v).value_or(std::string());
  }
  return r.field->Text();
}

std::optional<int> TableEditor::Value(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return r.field ? r.field->Value() : std::nullopt;
}

ValueList TableEditor::Entries(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return r.field ? r.field->Entries() : ValueList{};
}

EditLimits TableEditor::Limits(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return r.field ? r.field->Limits() : EditLimits{};
}

bool TableEditor::Enabled(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return !r.enabled || r.enabled();
}

bool TableEditor::Shown(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return !r.shown || r.shown();
}

std::optional<std::string> TableEditor::Note(int tab, int row) const {
  const EditorRow& r = At(tab, row);
  return r.note ? std::optional<std::string>(r.note()) : std::nullopt;
}

bool TableEditor::StoreText(int tab, int row, std::string_view text) {
  const EditorRow& r = At(tab, row);
  // The checks short-circuit in order, so the field is never asked to store for a row that is
  // disabled or has no field; the result is then false.
  return r.field && Enabled(tab, row) && r.field->StoreText(text);
}

bool TableEditor::StoreValue(int tab, int row, int value) {
  const EditorRow& r = At(tab, row);
  return r.field && Enabled(tab, row) && r.field->StoreValue(value);
}

bool TableEditor::Step(int tab, int row, int direction) {
  const EditorRow& r = At(tab, row);
  return r.field && Enabled(tab, row) && r.field->Step(direction);
}

bool TableEditor::Press(int tab, int row) {
  const EditorRow& r = At(tab, row);
  return r.press && Enabled(tab, row) && r.press();
}

}  // namespace zrp
