/*
 * Maps a grid onto records of kFrequencyRecordSize bytes starting at layout_.base, with row r
 * showing record r - 1 below the header. Each record holds the receive frequency at offset 0, the
 * transmit frequency at offset 4 and a step byte at offset 9. FrequencyPairGrid does the shared
 * cell work, writes through the layout's set accessor and calls the Changed hook after each store.
 * TestFrequencyGrid adds copy, paste and delete of whole records and overrides Changed to restore
 * the default test frequencies. TuningPointGrid only supplies its layout.
 */
#include "editors/frequency_pairs.h"

#include <algorithm>
#include <cstring>

#include "core/convert.h"
#include "core/image.h"
#include "core/prompt.h"

namespace zrp {

namespace {

constexpr int kReceiveColumn = 1;
constexpr int kTransmitColumn = 2;
// These are byte offsets within a record: the transmit frequency starts at 4, and the transmit
// step byte is at 9.
constexpr int kTransmitSide = 4;
constexpr int kTransmitStep = 9;
constexpr int kReceiveOutOfBand = 10007015;
constexpr int kTransmitOutOfBand = 10007016;

Direction DirectionOf(int column) { return column == kTransmitColumn ? Direction::Transmit : Direction::Receive; }

// Empty text, or text of spaces only, counts as blank and clears the cell.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

EditorRow GridRow(GridModel* grid) {
  // The row holds the grid by raw pointer; the grid itself is owned elsewhere (TestFrequencyModel
  // keeps it in grid_).
  EditorRow row = FieldRow("test-frequency.table", 0, ControlKind::Grid);
  row.grid = grid;
  return row;
}

}  // namespace

// ---- Frequency pairs --------------------------------------------------------

int FrequencyPairGrid::HeaderTextId(int column) const {
  static constexpr int kHeaders[] = {0, 10301002, 10301003};
  // The clamp keeps any column inside the three-entry table: a negative column gets entry 0, and a
  // column past 2 gets the transmit header.
  return column == 0 ? layout_.labelHeaderId : kHeaders[std::clamp(column, 0, 2)];
}

int FrequencyPairGrid::ColumnWidth(int column) const { return column == 0 ? layout_.labelWidth : 100; }

std::string FrequencyPairGrid::ColumnName(int column) const {
  if (column == kReceiveColumn) return layout_.name + ".receive";
  if (column == kTransmitColumn) return layout_.name + ".transmit";
  return {};
}

std::uint8_t* FrequencyPairGrid::Record(int record) const {
  // There is no bounds check here; every caller keeps record within layout_.count first.
  return Image() + layout_.base + kFrequencyRecordSize * record;
}

bool FrequencyPairGrid::IsSet(int record, Direction dir) const {
  if (record < 0 || record >= layout_.count) return false;
  // Records outside the table read as not set instead of reading past the records.
  return !FrequencyIsEmpty(Record(record) + (dir == Direction::Transmit ? kTransmitSide : 0));
}

void FrequencyPairGrid::ClearTransmit(int record) const {
  std::uint8_t* rec = Record(record);
  std::fill_n(rec + kTransmitSide, kFrequencyBytes, kErased);
  // The step byte belongs to the transmit side, so it is reset together with the transmit
  // frequency.
  rec[kTransmitStep] = kNoStep;
}

std::string FrequencyPairGrid::CellText(int row, int column) const {
  if (row < 1 || row > layout_.count || column < 1 || column > 2) return {};
  return FormatFrequency(Record(row - 1) + (column == kTransmitColumn ? kTransmitSide : 0));
}

CellEditor FrequencyPairGrid::EditorOf(int row, int column) const {
  return row >= 1 && row <= layout_.count && (column == kReceiveColumn || column == kTransmitColumn) ? CellEditor::Edit
                                                                                                   : CellEditor::None;
}

EditLimits FrequencyPairGrid::CellLimits(int, int) const {
  EditLimits limits;
  limits.maxLength = 10;
  limits.accepted = std::string("0123456789.,");
  limits.oneDecimalPoint = true;
  return limits;
}

GridCell FrequencyPairGrid::EditTarget(GridCell cell) const {
  // Redirects to the same row's receive cell, so a transmit frequency cannot be typed before a
  // receive frequency exists.
  if (cell.column == kTransmitColumn && !IsSet(cell.row - 1, Direction::Receive)) return {cell.row, kReceiveColumn};
  return cell;
}

CellStore FrequencyPairGrid::StoreText(int row, int column, std::string_view text) {
  if (EditorOf(row, column) == CellEditor::None) return CellStore::Unchanged;
  const int record = row - 1;
  const Direction dir = DirectionOf(column);
  // EditTarget normally redirects such edits already; this check keeps a direct store from writing
  // a transmit frequency without a receive frequency.
  if (dir == Direction::Transmit && !IsSet(record, Direction::Receive)) return CellStore::Unchanged;
  FrequencyRecord before{};
  // Snapshots the whole record so the result can tell a real change from a store that wrote the
  // same bytes.
  std::memcpy(before.data(), Record(record), before.size());
  if (Blank(text) && dir == Direction::Transmit) {
    ClearTransmit(record);  // the receive frequency stays
  } else if (Blank(text)) {
    layout_.set(record, dir, {});  // empties the record
  } else {
    std::string checked(text);
    if (!CheckFrequencyRange(checked)) {
      // Returning Refused keeps the cell editor open so the text can be corrected.
      ShowError(dir == Direction::Receive ? kReceiveOutOfBand : kTransmitOutOfBand);
      return CellStore::Refused;
    }
    // A text that gives no frequency (zero) would empty the record.
    std::uint8_t field[kFrequencyBytes];
    // The text is encoded into a scratch field only to check it; layout_.set writes the record. A
    // refusal here shows no message.
    if (EncodeFrequency(checked, CurrentFrequencyRange().isUhf != 0, field) < 0) return CellStore::Refused;
    layout_.set(record, dir, checked);
  }
  // Changed is called for blank and typed stores alike, even when the bytes end up the same.
  Changed();
  return std::memcmp(before.data(), Record(record), before.size()) == 0 ? CellStore::Unchanged : CellStore::Stored;
}

// ---- Test frequencies ---------------------------------------------------------

TestFrequencyGrid::TestFrequencyGrid()
    : FrequencyPairGrid({kTestFreqBase, kTestFrequencyCount, &SetTestFrequency, "test-frequency", 10301001, 60}) {}

void TestFrequencyGrid::Changed() {
  // If any receive frequency is left, the table stays as it is; only a table with none gets
  // WriteDefaultTestFrequencies.
  for (int record = 0; record < kTestFrequencyCount; ++record)
    if (IsSet(record, Direction::Receive)) return;
  WriteDefaultTestFrequencies(Image());
}

bool TestFrequencyGrid::CopyRows(int firstRow, int lastRow) {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, kTestFrequencyCount);
  if (firstRow > lastRow) return false;
  // A new copy replaces the clipboard instead of adding to it. Whole records are kept, step byte
  // included.
  clipboard_.clear();
  for (int row = firstRow; row <= lastRow; ++row) {
    FrequencyRecord rec{};
    std::memcpy(rec.data(), Record(row - 1), rec.size());
    clipboard_.push_back(rec);
  }
  return true;
}

bool TestFrequencyGrid::PasteRows(int firstRow, int /*lastRow*/) {
  // lastRow is ignored, so a paste always starts at firstRow.
  if (clipboard_.empty() || firstRow < 1 || firstRow > kTestFrequencyCount) return false;
  // From the first selected entry downwards, as far as the table goes.
  const int count = std::min(static_cast<int>(clipboard_.size()), kTestFrequencyCount - firstRow + 1);
  for (int i = 0; i < count; ++i)
    std::memcpy(Record(firstRow - 1 + i), clipboard_[static_cast<std::size_t>(i)].data(), kFrequencyRecordSize);
  Changed();
  return true;
}

bool TestFrequencyGrid::DeleteRows(int firstRow, int lastRow) {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, kTestFrequencyCount);
  if (firstRow > lastRow) return false;
  // If this erases every receive frequency, Changed writes the defaults back.
  for (int row = firstRow; row <= lastRow; ++row) std::fill_n(Record(row - 1), kFrequencyRecordSize, kErased);
  Changed();
  return true;
}

bool TestFrequencyGrid::ClearRows(int firstRow, int lastRow, int column) {
  if (firstRow == lastRow && column == kTransmitColumn && firstRow >= 1 && firstRow <= kTestFrequencyCount) {
    // Returns false when there is nothing to clear. Changed is not needed here because no receive
    // side changes.
    if (!IsSet(firstRow - 1, Direction::Transmit)) return false;
    ClearTransmit(firstRow - 1);
    return true;
  }
  // A range of rows, the receive cell or any other column erases whole records instead.
  return DeleteRows(firstRow, lastRow);
}

// ---- Tuning points ------------------------------------------------------------

TuningPointGrid::TuningPointGrid()
    : FrequencyPairGrid(
          {kTuningBase, kTuningPointCount, &SetTuningPoint, "advanced-settings.tuning-point", 10313110, 60}) {}

// Delegating builds the grid first, so its raw pointer can go into TableEditor's row while the
// base is built. grid_ takes ownership afterwards, since members are initialized after the base.
TestFrequencyModel::TestFrequencyModel() : TestFrequencyModel(std::make_unique<TestFrequencyGrid>()) {}

TestFrequencyModel::TestFrequencyModel(std::unique_ptr<TestFrequencyGrid> grid)
    : TableEditor(10301000, {EditorTab{0, {GridRow(grid.get())}}}), grid_(std::move(grid)) {}

}  // namespace zrp
