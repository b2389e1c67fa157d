// The grid of the editors: a table over a GridModel with a header row and a
// row-label column, a current cell and a selected range of rows, in-place
// editors (list, editable list, edit, edit with spin buttons) over the
// current cell, the keyboard rules, the context menu with the row commands,
// and copying rows as text to the system clipboard.
//
// The grid keeps the texts and states it shows; it reads them from the model
// when it is (re)loaded and after every change made through it, and never
// reads data back from them.
//
// Where the parts live: grid_widget.cpp builds the grid and holds the
// current cell, the selection and the mouse; grid_keys.cpp the keyboard
// rules; grid_editor.cpp the in-place editor; grid_commands.cpp the row
// commands, the context menu and the clipboard; grid_parts.h what the table
// shows and how the current cell is painted.
#pragma once

#include <QTableView>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/grid_model.h"
#include "editors/undo_history.h"

class QComboBox;
class QLineEdit;
class QMenu;

namespace zrp::app {

class GridItems;
class GridCombo;
class StepSpinBox;

// Places text on the system clipboard. Another program may hold the
// clipboard for a moment: placing is tried up to three times. False when
// every try failed.
bool CopyTextToClipboard(const std::string& text);
// Replaces one try of placing text on the clipboard (tests); empty restores
// the system clipboard.
void SetClipboardTryForTesting(std::function<bool(const std::string&)> attempt);

class GridWidget : public QTableView {
 public:
  explicit GridWidget(GridModel& model, QWidget* parent = nullptr);
  ~GridWidget() override;

  GridModel& Model() const { return model_; }

  // Reads the shape, the headers and every cell again (a new shape or
  // another view's change). The current cell and the selection stay where
  // they still exist.
  void Reload();
  // Reads every cell's text and state again.
  void RefreshCells();

  // ---- Current cell and selection (grid rows and columns: row 0 is the
  // header row, column 0 the row labels) ----
  GridCell Current() const { return current_; }
  // Makes a cell current; the selection becomes its row.
  void SetCurrent(GridCell cell);
  int FirstSelectedRow() const { return std::min(anchorRow_, current_.row); }
  int LastSelectedRow() const { return std::max(anchorRow_, current_.row); }
  void SelectAllRows();
  bool AllRowsSelected() const;
  // The text the grid shows in a cell.
  QString ShownText(int row, int column) const;

  // ---- In-place editor ----
  // Begins editing a cell: the model's edit target becomes current and its
  // editor opens. `text` replaces the cell text in an edit; `listIndex`
  // selects a list entry; `popup` drops the list down. False when the target
  // has no editor.
  bool BeginEdit(GridCell cell, std::optional<QString> text = std::nullopt,
                 std::optional<int> listIndex = std::nullopt, bool popup = false);
  // Closes the open editor; with `commit` the model stores its value first.
  // False when the model refused the value: the editor stays open.
  bool CloseEditor(bool commit);
  CellEditor OpenEditorKind() const { return editorKind_; }
  // Whether the open editor holds text or a choice that differs from the
  // cell's (typing not stored yet).
  bool EditorHoldsTyping() const;
  GridCell EditedCell() const { return editedCell_; }
  // The open editor's widget, or nullptr.
  QWidget* EditorWidget() const;

  // ---- Row commands (grid_command ids) ----
  // Runs a context-menu command on the selected rows.
  void RunCommand(int command);
  // Whether the model's context menu offers a command (Paste only while
  // there is something to paste).
  bool Offers(int command) const;
  // Cut, Copy and Paste of the keys and the Edit menu: what the context
  // menu's Copy, Paste and Delete do on the selected rows (Cut is Copy,
  // then Delete). False when the grid does not offer it.
  enum class ClipboardKey { Cut, Copy, Paste };
  bool RunClipboardKey(ClipboardKey key);

  // The last note shown in the status bar (a value stored otherwise than
  // typed, a key the current cell cannot take).
  QString LastNote() const { return lastNote_; }
  // The context menu of the model's popup with its commands (nullptr for
  // none); the caller owns it.
  QMenu* CreateContextMenu(QWidget* parent);
  // A context-menu request on a grid row (0: the header row): the menu
  // opens only on a selected row, or on the header row while every row is
  // selected. False when it stays closed.
  bool RequestContextMenu(int row, const QPoint& globalPos);

  // Called after the data set changed through the grid; LastChange names
  // the change (the column's label, a paste, a delete of rows).
  std::function<void()> changed;
  const StepName& LastChange() const { return lastChange_; }
  // Called when the current cell moved.
  std::function<void(GridCell)> currentChanged;
  // F1 on the grid or in its editor: help for a column. While set, F1 is
  // the grid's, not the window's.
  std::function<void(int column)> helpRequested;

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void focusInEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool ValidCell(GridCell cell) const;
  int Rows() const;     // grid rows including the header row
  int Columns() const;  // grid columns including the label column
  void MoveCurrent(GridCell cell, bool extend);
  void ShowSelection();
  void ApplySizes();
  void PlaceEditor();
  void EditorKey(QKeyEvent* event, bool& handled);
  void EditorFocusLost();
  void TypedKey(const QString& text);
  void ClearKey();
  CellStore StoreEditor();
  void AfterChange(StepName name);
  // A change of a column's cells is named by its label.
  StepName ColumnChange(int column) const { return {model_.HeaderTextId(column), {}}; }
  void WatchEditor(QWidget* editor);
  int RowAtViewport(int y) const;
  bool IsColumnHelp(const QKeyEvent* key) const;
  bool PressRowLabel(QMouseEvent* event);
  void ShowNote(const QString& note);
  // The clipboard key of a key event, if it is one.
  static std::optional<ClipboardKey> ClipboardKeyOf(const QKeyEvent* key);

  GridModel& model_;
  GridItems* items_;
  GridCell current_{1, 1};
  int anchorRow_ = 1;
  bool dragging_ = false;
  QString lastNote_;
  StepName lastChange_;

  // The in-place editor.
  CellEditor editorKind_ = CellEditor::None;
  GridCell editedCell_{0, 0};
  QString originalText_;
  ValueList entries_;
  bool committing_ = false;
  QLineEdit* edit_ = nullptr;
  StepSpinBox* spin_ = nullptr;
  GridCombo* list_ = nullptr;
  GridCombo* editableList_ = nullptr;
};

}  // namespace zrp::app
