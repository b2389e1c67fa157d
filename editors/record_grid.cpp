/*
 * Builds a record grid on FieldGrid. The first column holds the labels 1..records, and each
 * further column shows one field of every record: the cell in row r, column c + 1 is column c's
 * field at record r - 1's address. Row operations work on the image's raw bytes. Copy keeps one
 * record in buffer_, Paste writes it over each selected row, and Delete and Clear run the layout's
 * clear function; each reports whether any byte changed.
 */
#include "editors/record_grid.h"

#include <algorithm>

#include "core/image.h"

namespace zrp {

namespace {

std::vector<FieldGrid::Column> Columns(const RecordLayout& layout, const std::vector<RecordColumn>& columns) {
  // The unnamed label column comes first, so field column c lands at grid column c + 1.
  std::vector<FieldGrid::Column> out{{{}, layout.labelHeaderId, layout.labelWidth, CellEditor::None}};
  for (const RecordColumn& c : columns) out.push_back({c.name, c.headerId, c.width, c.editor});
  return out;
}

std::vector<std::string> Numbers(int count) {
  std::vector<std::string> labels;
  for (int n = 1; n <= count; ++n) labels.push_back(std::to_string(n));
  return labels;
}

}  // namespace

RecordGrid::RecordGrid(RecordLayout layout, const std::vector<RecordColumn>& columns)
    : FieldGrid(Columns(layout, columns), Numbers(layout.records)), layout_(std::move(layout)) {
  for (int record = 0; record < layout_.records; ++record) {
    const Address start = layout_.base + layout_.size * record;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      Cell cell{columns[c].field(start), {}};
      // The enabled test captures this record's start address, so one column description serves
      // every record; a column without a test leaves the cell's test empty.
      if (const auto& enabled = columns[c].enabled) cell.enabled = [enabled, start] { return enabled(start); };
      Put(record + 1, static_cast<int>(c) + 1, std::move(cell));
    }
  }
}

// Rows are 1-based: row 3 with base 0x100 and size 16 gives Image() + 0x120. There is no range
// check here; the row methods keep rows within 1..records.
std::uint8_t* RecordGrid::Record(int row) const { return Image() + layout_.base + layout_.size * (row - 1); }

// The column is ignored and whole records are cleared, the same as Delete.
bool RecordGrid::ClearRows(int firstRow, int lastRow, int) { return DeleteRows(firstRow, lastRow); }

// Only the first row is copied; lastRow is ignored.
bool RecordGrid::CopyRows(int firstRow, int) {
  if (firstRow < 1 || firstRow > layout_.records) return false;
  const std::uint8_t* record = Record(firstRow);
  buffer_.emplace(record, record + layout_.size);
  return true;
}

bool RecordGrid::PasteRows(int firstRow, int lastRow) {
  if (!buffer_) return false;
  bool changed = false;
  // Reversed bounds are taken as given: firstRow 5 and lastRow 2 give last 5, so only row 5 is
  // written. Rows past the record count are dropped, and rows below 1 start at 1.
  const int last = std::min(std::max(firstRow, lastRow), layout_.records);
  for (int row = std::max(firstRow, 1); row <= last; ++row) {
    std::uint8_t* record = Record(row);
    // The compare must come before the copy, because afterwards the bytes are always equal.
    changed = changed || !std::equal(buffer_->begin(), buffer_->end(), record);
    std::copy(buffer_->begin(), buffer_->end(), record);
  }
  return changed;
}

bool RecordGrid::DeleteRows(int firstRow, int lastRow) {
  bool changed = false;
  const int last = std::min(std::max(firstRow, lastRow), layout_.records);
  for (int row = std::max(firstRow, 1); row <= last; ++row) {
    std::uint8_t* record = Record(row);
    // A copy taken before clearing, since clear works in place and returns nothing to compare
    // with.
    const std::vector<std::uint8_t> before(record, record + layout_.size);
    layout_.clear(record);
    changed = changed || !std::equal(before.begin(), before.end(), record);
  }
  return changed;
}

}  // namespace zrp
