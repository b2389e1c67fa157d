// A grid whose cells are fields: per column its machine name, header, width
// and in-place editor; per cell the field it shows and edits and the rule
// that enables it. Lists show the entry of the stored value (empty when it
// is not offered); edits show the field's text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/fields.h"
#include "editors/grid_model.h"

namespace zrp {

class FieldGrid : public GridModel {
 public:
  struct Column {
    std::string name;  // empty for the row-label column
    int headerId = 0;
    int width = 0;
    CellEditor editor = CellEditor::None;
  };
  struct Cell {
    std::shared_ptr<Field> field;
    std::function<bool()> enabled;  // none: always
  };

  // `columns` starts with the row-label column; one label per data row.
  FieldGrid(std::vector<Column> columns, std::vector<std::string> rowLabels);

  // Sets the cell of a data row (1..) and column (1..).
  void Put(int row, int column, Cell cell);
  // Machine names of the data rows (instead of their labels).
  void SetRowNames(std::vector<std::string> names) { rowNames_ = std::move(names); }
  std::string RowName(int row) const override;

  int RowCount() const override { return static_cast<int>(labels_.size()) + 1; }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  int HeaderTextId(int column) const override { return columns_[static_cast<std::size_t>(column)].headerId; }
  int ColumnWidth(int column) const override { return columns_[static_cast<std::size_t>(column)].width; }
  std::string ColumnName(int column) const override { return columns_[static_cast<std::size_t>(column)].name; }
  std::string RowLabel(int row) const override;
  std::string CellText(int row, int column) const override;
  bool CellEnabled(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  ValueList CellEntries(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  // A disabled cell is passed over for the first column of its row, when
  // moving there and when editing starts.
  GridCell EditTarget(GridCell cell) const override;
  GridCell MoveTarget(GridCell cell) const override { return EditTarget(cell); }
  CellStore StoreText(int row, int column, std::string_view text) override;
  CellStore StoreValue(int row, int column, int value) override;
  bool StepCell(int row, int column, int direction) override;

 private:
  const Cell* At(int row, int column) const;

  std::vector<Column> columns_;
  std::vector<std::string> labels_;
  std::vector<Cell> cells_;  // row-major, data rows and columns only
  std::vector<std::string> rowNames_;
};

}  // namespace zrp
