// What a grid editor offers the grid widget: the shape, headers and row
// labels, the cells with their editors, and the row commands of the
// context menu. Row 0 is the header row and column 0 the row-label column.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editors/editor_model.h"

namespace zrp {

enum class CellEditor {
  None,          // not editable
  List,          // drop-down list
  EditSpin,      // edit with spin buttons
  EditableList,  // list that also takes typed text
  Edit,          // plain edit
};

// The popup the grid's context menu shows.
enum class GridPopup {
  None,
  CopyPasteDelete,  // Copy, Paste, Delete
  WithClip,         // Copy, Paste, Delete, to Clip, to Clip (with title)
  PasteOnly,        // Paste
};

// Command ids of the context menu.
namespace grid_command {
inline constexpr int kDelete = 32740;
inline constexpr int kCopy = 32741;
inline constexpr int kPaste = 32742;
inline constexpr int kToClip = 32797;
inline constexpr int kToClipWithTitle = 32811;
}  // namespace grid_command

// Result of storing a cell: stored (close the editor), refused (keep it
// open so the user can correct the text), or nothing changed.
enum class CellStore { Stored, Refused, Unchanged };

struct GridCell {
  int row;
  int column;
  bool operator==(const GridCell&) const = default;
};

class EditorModel;
struct NamedCell {
  GridModel* grid;
  GridCell cell;
};
// The last part of a column's machine name ("frame-1" of
// "five-tone.encode.frame-1"): a cell is named by its grid row's name, its
// row's name and this part ("five-tone.encode.3.frame-1").
std::string_view ColumnOwnName(std::string_view columnName);
// The grid cell of an editor with a machine name, or nullopt.
std::optional<NamedCell> FindCellByName(EditorModel& model, std::string_view name);

// The cell Enter moves to: the next column, past the last column the first
// non-fixed column of the next row; on the last row past the last column it
// stays where it is.
GridCell CellAfterEnter(GridCell current, int rows, int columns);

class GridModel {
 public:
  virtual ~GridModel() = default;

  // The grid's stable machine name, "editor.grid" in kebab case.
  virtual std::string Name() const { return {}; }

  virtual int RowCount() const = 0;     // including the header row
  virtual int ColumnCount() const = 0;  // including the row-label column
  virtual int HeaderTextId(int column) const = 0;
  virtual int ColumnWidth(int column) const = 0;  // dialog units
  // A column's stable machine name, "editor.column" in kebab case (e.g.
  // "test-frequency.receive"); empty for the row-label column.
  virtual std::string ColumnName(int /*column*/) const { return {}; }
  // A row's machine name: by default its label (the entry number). A cell
  // is addressed as the grid row's name, the row's and the last part of the
  // column's name: "five-tone.encode.3.frame-1" for column
  // "five-tone.encode.frame-1" in grid row "five-tone.encode".
  virtual std::string RowName(int row) const { return RowLabel(row); }
  virtual std::string RowLabel(int row) const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  virtual bool CellEnabled(int /*row*/, int /*column*/) const { return true; }
  virtual bool CellGreyed(int /*row*/, int /*column*/) const { return false; }
  virtual CellEditor EditorOf(int row, int column) const = 0;
  virtual ValueList CellEntries(int /*row*/, int /*column*/) const { return {}; }
  virtual EditLimits CellLimits(int /*row*/, int /*column*/) const { return {}; }

  // ---- Navigation --------------------------------------------------------
  // The cell whose editor opens when editing of `cell` begins (Enter, a
  // typed key, Delete, a double click); the grid moves there first.
  virtual GridCell EditTarget(GridCell cell) const { return cell; }
  // Where the current cell lands when it is moved to `cell` (keys, clicks).
  virtual GridCell MoveTarget(GridCell cell) const { return cell; }
  // Where Enter moves when no editor opens for the current cell.
  virtual GridCell CellAfterEnterWithoutEditor(GridCell cell) const {
    return CellAfterEnter(cell, RowCount(), ColumnCount());
  }
  // Delete or Backspace on a single row: true opens the cell's editor with
  // empty text (the user commits or cancels the clearing); false clears the
  // row through ClearRows at once. A range of rows always goes to ClearRows.
  virtual bool ClearOpensEditor() const { return false; }
  // The same for one cell, where a grid's columns differ.
  virtual bool ClearOpensEditorAt(GridCell /*cell*/) const { return ClearOpensEditor(); }
  // Where Left (direction -1) or Right (+1) moves; the grid keeps the
  // current cell when the answer lies outside the cells.
  virtual GridCell CellLeftRight(GridCell cell, int direction) const { return {cell.row, cell.column + direction}; }

  virtual CellStore StoreText(int /*row*/, int /*column*/, std::string_view /*text*/) { return CellStore::Unchanged; }
  virtual CellStore StoreValue(int /*row*/, int /*column*/, int /*value*/) { return CellStore::Unchanged; }
  virtual bool StepCell(int /*row*/, int /*column*/, int /*direction*/) { return false; }
  // What the user should know about the last store, for the status bar (a
  // value the cell holds otherwise than it was typed); empty for nothing.
  // Taking the note clears it.
  virtual std::string TakeNote() { return {}; }

  // Delete or Backspace on a cell or on the selected rows.
  virtual bool ClearRows(int /*firstRow*/, int /*lastRow*/, int /*column*/) { return false; }
  virtual GridPopup Popup() const { return GridPopup::None; }
  // Whether Paste has anything to paste (the menu item is greyed otherwise).
  virtual bool CanPaste() const { return true; }
  virtual bool CopyRows(int /*firstRow*/, int /*lastRow*/) { return false; }
  // Pastes from firstRow (or over the range when lastRow > firstRow).
  virtual bool PasteRows(int /*firstRow*/, int /*lastRow*/) { return false; }
  virtual bool DeleteRows(int /*firstRow*/, int /*lastRow*/) { return false; }
  virtual std::string RowsAsText(int /*firstRow*/, int /*lastRow*/, bool /*withTitle*/) const { return {}; }
};


}  // namespace zrp
