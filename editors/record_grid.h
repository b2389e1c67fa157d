// A grid over a list of equal records: one row per record, one column per
// field of the record. Rows are copied into a one-row buffer, pasted over
// the selected rows and cleared to the record's cleared state (Delete and
// the context menu's Copy, Paste and Delete).
//
// A column describes its field once, for any record: the same description
// serves a form that shows one record chosen by a cursor (see
// Address::Within).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/field_grid.h"

namespace zrp {

struct RecordColumn {
  std::string name;  // machine name
  int headerId = 0;
  int width = 60;    // dialog units
  CellEditor editor = CellEditor::Edit;
  // The field of a record starting at `record`.
  std::function<std::shared_ptr<Field>(Address record)> field;
  // Whether the field of a record is enabled; none: always.
  std::function<bool(Address record)> enabled;
};

struct RecordLayout {
  int base = 0;     // image address of record 0
  int size = 0;     // bytes per record
  int records = 0;
  int labelHeaderId = 10000001;
  int labelWidth = 30;
  // Puts a record into its cleared state.
  std::function<void(std::uint8_t* record)> clear;
};

class RecordGrid : public FieldGrid {
 public:
  RecordGrid(RecordLayout layout, const std::vector<RecordColumn>& columns);

  bool ClearRows(int firstRow, int lastRow, int column) override;
  GridPopup Popup() const override { return GridPopup::CopyPasteDelete; }
  bool CanPaste() const override { return buffer_.has_value(); }
  bool CopyRows(int firstRow, int lastRow) override;
  bool PasteRows(int firstRow, int lastRow) override;
  bool DeleteRows(int firstRow, int lastRow) override;

 private:
  std::uint8_t* Record(int row) const;

  RecordLayout layout_;
  std::optional<std::vector<std::uint8_t>> buffer_;
};

}  // namespace zrp
