// The two lists of the UnitRelay editor as grids: the ten Group IDs, and the
// eight fleet/ID pairs that channels may refer to by entry number. Every
// change to the fleet/ID list has the channel store check its references
// again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editors/grid_model.h"

namespace zrp {

inline constexpr int kGroupIdBase = 0x510;
inline constexpr int kGroupIdEntries = 10;

class GroupIdGrid final : public GridModel {
 public:
  // `enabled` tells whether the list is in use (the Group ID box ticked).
  explicit GroupIdGrid(std::function<bool()> enabled) : enabled_(std::move(enabled)) {}

  int RowCount() const override { return kGroupIdEntries + 1; }
  int ColumnCount() const override { return 2; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string ColumnName(int column) const override { return column == 1 ? "unit-relay.group-id-list.id" : ""; }
  std::string CellText(int row, int column) const override;
  bool CellEnabled(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  CellStore StoreText(int row, int column, std::string_view text) override;
  bool StepCell(int row, int column, int direction) override;
  bool ClearRows(int firstRow, int lastRow, int column) override;

 private:
  std::function<bool()> enabled_;
};

class FleetIdListGrid final : public GridModel {
 public:
  int RowCount() const override;
  int ColumnCount() const override { return 3; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string ColumnName(int column) const override;
  std::string CellText(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  CellStore StoreText(int row, int column, std::string_view text) override;
  bool StepCell(int row, int column, int direction) override;
  // Delete clears the selected entries.
  bool ClearRows(int firstRow, int lastRow, int /*column*/) override { return DeleteRows(firstRow, lastRow); }
  GridPopup Popup() const override { return GridPopup::CopyPasteDelete; }
  bool CanPaste() const override { return !clipboard_.empty(); }
  bool CopyRows(int firstRow, int lastRow) override;
  // Writes the copied entries from firstRow downwards, as far as the list
  // goes.
  bool PasteRows(int firstRow, int lastRow) override;
  bool DeleteRows(int firstRow, int lastRow) override;
  // The whole list erased.
  bool EraseAll();

 private:
  using Entry = std::array<std::uint8_t, 4>;
  std::vector<Entry> clipboard_;
};

}  // namespace zrp
