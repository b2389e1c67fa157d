// The key assignment editor: the three programmable keys as a grid of press
// function, hold function and hold time, the function lists each cell
// offers under the model's rules, and the two check boxes (hold functions
// in use, AUX key reserved as the emergency key).
//
// Grid rows show the key records in the order AUX (record 2), Side 1
// (record 0), Side 2 (record 1). Machine names follow the records: p1 is
// record 0, p2 record 1, p3 record 2 (the AUX key), so that a cell reads
// "key-assignment.keys.p1.press".
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "editors/grid_model.h"
#include "editors/table_rows.h"

namespace zrp {

namespace key_text {
inline constexpr int kTitle = 10307000;
inline constexpr int kImageTitle = 10307801;
inline constexpr int kHoldBox = 10307107;
inline constexpr int kEmergencyBox = 10307108;
inline constexpr int kImmediate = 10300008;
}  // namespace key_text

// One entry of the key function list: the name shown and the code stored.
struct KeyFunction {
  int nameId;
  std::uint8_t code;
};
// The 33 functions in the order the editor offers them.
std::span<const KeyFunction> KeyFunctions();

// Grid columns (column 0 holds the row labels).
enum KeyColumn { kKeyLabelColumn = 0, kKeyPressColumn = 1, kKeyHoldColumn = 2, kKeyTimeColumn = 3 };

// ---- Rules and stores on the key records of the current data set ----------
// Whether a function may be chosen for a key record's press
// (kKeyPressColumn) or hold (kKeyHoldColumn) function, from the variant and
// market codes, the "MultiZone" switch, the default zone type, the option
// flags and the key's press function.
bool KeyFunctionAllowed(int record, int column, std::uint8_t code);
// The functions a cell offers, in list order.
ValueList KeyFunctionEntries(int record, int column);
// Whether the user may change a cell of a key record.
bool KeyCellEditable(int record, int column);
// The text of a cell: a function's name, the hold time in seconds ("%.1f"),
// the immediate text for 0xFFFF; empty for anything the list does not know.
// Printing shows the same texts.
std::string KeyCellText(int record, int column);
// Each store keeps the record's invariants (where the press function lives,
// the hold time that goes with a paired function). True when bytes changed.
bool StorePressFunction(int record, std::uint8_t code);
bool StoreHoldFunction(int record, std::uint8_t code);
// A typed hold time in seconds: clamped to 0.1-5.0 and cut down to tenths;
// 0 with the emergency hold function is "immediate" (0xFFFF).
bool StoreHoldTime(int record, std::string_view text);
// One spin step: 100 ms within 100-5000, wrapping; the emergency hold
// function adds "immediate" between 5000 and 100.
bool StepHoldTime(int record, int direction);
// The AUX key reserved as the emergency key (ticked) or freed: the flag,
// then key record 2 rewritten.
bool StoreEmergencyKey(bool ticked);

class KeyGridModel final : public GridModel {
 public:
  // The key record shown in a grid row (1..3), or -1.
  static int RecordOfRow(int row);

  int RowCount() const override { return 4; }
  int ColumnCount() const override { return 4; }
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override;
  std::string RowName(int row) const override;
  std::string ColumnName(int column) const override;
  std::string CellText(int row, int column) const override;
  bool CellEnabled(int row, int column) const override;
  bool CellGreyed(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  ValueList CellEntries(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  // While the AUX key is the emergency key its row offers only the time.
  GridCell EditTarget(GridCell cell) const override;
  // Left and Right go to the previous or next editable cell, row after row.
  GridCell CellLeftRight(GridCell cell, int direction) const override;
  // Delete on the time cell opens its edit empty; on a function cell it
  // stores "none" at once.
  bool ClearOpensEditorAt(GridCell cell) const override { return cell.column == kKeyTimeColumn; }
  CellStore StoreText(int row, int column, std::string_view text) override;
  CellStore StoreValue(int row, int column, int value) override;
  bool StepCell(int row, int column, int direction) override;
  bool ClearRows(int firstRow, int lastRow, int column) override;

  // Whether the cell takes part in Left/Right movement.
  bool Editable(int row, int column) const;
};

class KeyAssignmentModel final : public TableEditor {
 public:
  KeyAssignmentModel();

  KeyGridModel& Keys() { return grid_; }
  // Called by the Key Image button (the window opens the key image view).
  std::function<void()> showKeyImage;

  // Rows of the form.
  static constexpr int kHoldRow = 0;
  static constexpr int kEmergencyRow = 1;
  static constexpr int kGridRow = 2;
  static constexpr int kImageRow = 3;

 private:
  KeyGridModel grid_;
};

}  // namespace zrp
