/*
 * A grid of cells that edits fields by 1-based row and column, with a label for each row, plus
 * optional row names that override the labels. Each cell has a field and may have a predicate that
 * switches it on or off. Reads, edits and stepping go through the cell's field only while the cell
 * is enabled, so a disabled cell reads as empty and stores nothing. Cells are kept in one
 * row-major vector, and each column's editor kind decides how a cell is shown and edited.
 */
#include "editors/field_grid.h"

namespace zrp {

FieldGrid::FieldGrid(std::vector<Column> columns, std::vector<std::string> rowLabels)
    : columns_(std::move(columns)), labels_(std::move(rowLabels)) {
  // One slot for each row label and for each column after the first: 3 labels and 4 columns give 9
  // slots. With no columns the grid holds no cells.
  cells_.resize(labels_.size() * (columns_.size() > 0 ? columns_.size() - 1 : 0));
}

void FieldGrid::Put(int row, int column, Cell cell) {
  if (row < 1 || row >= RowCount() || column < 1 || column >= ColumnCount()) return;
  // Row 2, column 3 in a 4-column grid goes to slot (2-1)*3 + 3-1 = 5. Positions outside the grid
  // are ignored.
  cells_[static_cast<std::size_t>((row - 1) * (ColumnCount() - 1) + column - 1)] = std::move(cell);
}

const FieldGrid::Cell* FieldGrid::At(int row, int column) const {
  if (row < 1 || row >= RowCount() || column < 1 || column >= ColumnCount()) return nullptr;
  const Cell& cell = cells_[static_cast<std::size_t>((row - 1) * (ColumnCount() - 1) + column - 1)];
  // A slot never filled by Put has no field and reads as no cell.
  return cell.field ? &cell : nullptr;
}

std::string FieldGrid::RowLabel(int row) const {
  return row >= 1 && row < RowCount() ? labels_[static_cast<std::size_t>(row - 1)] : std::string();
}

std::string FieldGrid::RowName(int row) const {
  // Rows past the named ones fall back to their label.
  if (row >= 1 && row <= static_cast<int>(rowNames_.size())) return rowNames_[static_cast<std::size_t>(row - 1)];
  return RowLabel(row);
}

std::string FieldGrid::CellText(int row, int column) const {
  const Cell* cell = At(row, column);
  if (!cell) return {};
  if (columns_[static_cast<std::size_t>(column)].editor == CellEditor::List) {
    const auto value = cell->field->Value();
    // List columns show the entry text for the field's value. A value with no matching entry, or
    // no value at all, shows as empty.
    return value ? TextOfValue(cell->field->Entries(), *value).value_or(std::string()) : std::string();
  }
  return cell->field->Text();
}

bool FieldGrid::CellEnabled(int row, int column) const {
  const Cell* cell = At(row, column);
  // A cell without a predicate is always enabled, and a missing cell is never enabled.
  return cell && (!cell->enabled || cell->enabled());
}

CellEditor FieldGrid::EditorOf(int row, int column) const {
  return CellEnabled(row, column) ? columns_[static_cast<std::size_t>(column)].editor : CellEditor::None;
}

ValueList FieldGrid::CellEntries(int row, int column) const {
  const Cell* cell = At(row, column);
  return cell ? cell->field->Entries() : ValueList{};
}

EditLimits FieldGrid::CellLimits(int row, int column) const {
  const Cell* cell = At(row, column);
  return cell ? cell->field->Limits() : EditLimits{};
}

GridCell FieldGrid::EditTarget(GridCell cell) const {
  // Editing a disabled cell moves to column 1 of the same row. Rows below 1 are left unchanged.
  if (cell.row >= 1 && !CellEnabled(cell.row, cell.column)) return {cell.row, 1};
  return cell;
}

CellStore FieldGrid::StoreText(int row, int column, std::string_view text) {
  if (!CellEnabled(row, column)) return CellStore::Unchanged;
  // At cannot be null here, because CellEnabled is false for a missing cell.
  return At(row, column)->field->StoreText(text) ? CellStore::Stored : CellStore::Unchanged;
}

CellStore FieldGrid::StoreValue(int row, int column, int value) {
  if (!CellEnabled(row, column)) return CellStore::Unchanged;
  return At(row, column)->field->StoreValue(value) ? CellStore::Stored : CellStore::Unchanged;
}

bool FieldGrid::StepCell(int row, int column, int direction) {
  return CellEnabled(row, column) && At(row, column)->field->Step(direction);
}

}  // namespace zrp
