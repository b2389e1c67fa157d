// Grids of receive/transmit frequency pairs kept in 10-byte records: the
// test frequency editor's sixteen test channels (with copy, paste and
// delete of whole entries, and the defaults written again when no receive
// frequency is left) and the advanced settings' five tuning points.
//
// A typed frequency outside the model's band is refused with a message and
// the editor stays open; an empty receive text empties the record; an empty
// transmit text empties only the transmit side. The transmit cell of a
// record without a receive frequency is edited through its receive cell.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dataset.h"
#include "editors/grid_model.h"
#include "editors/table_editor.h"

namespace zrp {

inline constexpr int kFrequencyRecordSize = 10;
using FrequencyRecord = std::array<std::uint8_t, kFrequencyRecordSize>;

class FrequencyPairGrid : public GridModel {
 public:
  struct Layout {
    int base;        // image address of record 0
    int count;       // records
    void (*set)(int record, Direction dir, std::string_view text);  // the data set's accessor
    std::string name;  // machine name prefix, e.g. "test-frequency"
    int labelHeaderId;
    int labelWidth;
  };
  explicit FrequencyPairGrid(Layout layout) : layout_(std::move(layout)) {}

  int RowCount() const override { return layout_.count + 1; }
  int ColumnCount() const override { return 3; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string ColumnName(int column) const override;
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string CellText(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  GridCell EditTarget(GridCell cell) const override;
  CellStore StoreText(int row, int column, std::string_view text) override;

  bool IsSet(int record, Direction dir) const;

 protected:
  std::uint8_t* Record(int record) const;
  // Empties the transmit side of a record.
  void ClearTransmit(int record) const;
  // After every change made through the grid.
  virtual void Changed() {}

 private:
  Layout layout_;
};

class TestFrequencyGrid final : public FrequencyPairGrid {
 public:
  TestFrequencyGrid();

  // Delete on the transmit cell of one entry empties that frequency; on
  // anything else it empties whole entries.
  bool ClearRows(int firstRow, int lastRow, int column) override;
  GridPopup Popup() const override { return GridPopup::CopyPasteDelete; }
  bool CanPaste() const override { return !clipboard_.empty(); }
  bool CopyRows(int firstRow, int lastRow) override;
  bool PasteRows(int firstRow, int lastRow) override;
  bool DeleteRows(int firstRow, int lastRow) override;

 protected:
  // No receive frequency left: the default test frequencies come back.
  void Changed() override;

 private:
  std::vector<FrequencyRecord> clipboard_;
};

class TuningPointGrid final : public FrequencyPairGrid {
 public:
  TuningPointGrid();
};

// The test frequency editor: its grid alone.
class TestFrequencyModel final : public TableEditor {
 public:
  TestFrequencyModel();
  TestFrequencyGrid& Grid() { return *grid_; }

 private:
  explicit TestFrequencyModel(std::unique_ptr<TestFrequencyGrid> grid);
  std::unique_ptr<TestFrequencyGrid> grid_;
};

}  // namespace zrp
