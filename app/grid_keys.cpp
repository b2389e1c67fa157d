/*
 * Handles the grid's keyboard. keyPressEvent moves the current cell, runs clipboard keys and opens
 * editors. TypedKey turns a printable character into an editor that starts with it. ClearKey
 * clears or edits the selection. EditorKey handles Enter, Escape, F1 and Tab inside an open
 * editor.
 */
#include "app/grid_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "app/grid_parts.h"
#include "app/form_controls.h"

namespace zrp::app {

using qt::Q;
using qt::S;

namespace {
constexpr int kEditsElsewhereText = 18140002;
}  // namespace

// ---- Keys ----------------------------------------------------------------------------

void GridWidget::keyPressEvent(QKeyEvent* event) {
  // Keys the open editor left alone (Up in a plain edit) move nothing.
  QWidget* focus = QApplication::focusWidget();
  if (QWidget* editor = EditorWidget(); editor && (editor == focus || editor->isAncestorOf(focus))) return;
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  // Shift or Ctrl keeps Enter from moving to another cell.
  const bool still = mods & (Qt::ShiftModifier | Qt::ControlModifier);
  // One page is the number of visible rows minus one, and at least 1; a 200-pixel viewport with
  // 20-pixel rows gives 9.
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  GridCell to = current_;
  // Clipboard keys are checked before the key switch below.
  if (const auto clipboardKey = ClipboardKeyOf(event)) {
    RunClipboardKey(*clipboardKey);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (BeginEdit(current_)) return;
      // Enter on a cell without an editor moves to the model's next cell.
      if (!still) MoveCurrent(model_.CellAfterEnterWithoutEditor(current_), false);
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: ClearKey(); return;
    case Qt::Key_Up: to.row -= 1; MoveCurrent(to, shift); return;
    case Qt::Key_Down: to.row += 1; MoveCurrent(to, shift); return;
    case Qt::Key_Left: MoveCurrent(model_.CellLeftRight(current_, -1), false); return;
    case Qt::Key_Right: MoveCurrent(model_.CellLeftRight(current_, +1), false); return;
    case Qt::Key_PageUp: to.row -= page; MoveCurrent(to, false); return;
    case Qt::Key_PageDown: to.row += page; MoveCurrent(to, false); return;
    case Qt::Key_Home:
      to.column = 1;
      if (mods & Qt::ControlModifier) to.row = 1;
      MoveCurrent(to, false);
      return;
    case Qt::Key_End:
      to.column = Columns() - 1;
      if (mods & Qt::ControlModifier) to.row = Rows() - 1;
      MoveCurrent(to, false);
      return;
    case Qt::Key_F1:
      if (helpRequested && !mods) helpRequested(current_.column);
      return;
    case Qt::Key_Menu: {
      const QRect cell = visualRect(items_->index(current_.row - 1, current_.column - 1));
      RequestContextMenu(current_.row, viewport()->mapToGlobal(cell.center()));
      return;
    }
    default: break;
  }
  const QString text = event->text();
  // Only a printable first character without Ctrl or Alt counts: codes from 33 up, so controls and
  // space are left out, and not 127.
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() && text.at(0).unicode() >= 33 &&
      text.at(0).unicode() != 127) {
    TypedKey(text.left(1));
    return;
  }
  // Unhandled keys go on to the parent.
  event->ignore();
}

void GridWidget::TypedKey(const QString& text) {
  const GridCell target = model_.EditTarget(current_);
  if (!ValidCell(target) || !model_.CellEnabled(target.row, target.column)) return;
  // Keys meant for a cell whose editing starts elsewhere (a greyed cell, a
  // row without its first value) never become another cell's content.
  if (!(target == current_)) {
    ShowNote(qt::Tr(kEditsElsewhereText));
    return;
  }
  switch (model_.EditorOf(target.row, target.column)) {
    case CellEditor::List: {
      // The first entry that begins with the character, or nothing at all.
      const std::string typed = S(text);
      // The caller passes non-empty text, so typed[0] exists; if no entry starts with it, no
      // editor opens.
      const int entry = FirstEntryStartingWith(model_.CellEntries(target.row, target.column), typed[0]);
      if (entry >= 0) BeginEdit(target, std::nullopt, entry);
      return;
    }
    case CellEditor::EditableList: BeginEdit(target, text); return;
    case CellEditor::Edit:
    case CellEditor::EditSpin: {
      // Characters the cell's limits reject open no editor.
      const std::string accepted = model_.CellLimits(target.row, target.column).Filter(S(text));
      if (!accepted.empty()) BeginEdit(target, Q(accepted));
      return;
    }
    case CellEditor::None: return;
  }
}

void GridWidget::ClearKey() {
  const int first = FirstSelectedRow();
  const int last = LastSelectedRow();
  // Only a single-row selection can open an empty editor in place of clearing.
  if (first == last && model_.ClearOpensEditorAt(current_)) {
    if (!(model_.EditTarget(current_) == current_)) {
      ShowNote(qt::Tr(kEditsElsewhereText));  // nothing of another cell is cleared
      return;
    }
    BeginEdit(current_, QString());
    return;
  }
  // Clears the current column of every selected row; the change is recorded only when the model
  // reports one.
  if (model_.ClearRows(first, last, current_.column)) {
    RefreshCells();
    AfterChange(ColumnChange(current_.column));
  }
}

void GridWidget::EditorKey(QKeyEvent* event, bool& handled) {
  handled = false;
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (IsEnter(key)) {
    handled = true;
    const GridCell edited = editedCell_;
    // The key is consumed even when the commit is refused.
    if (!CloseEditor(true)) return;  // refused: the user corrects the text
    setFocus(Qt::OtherFocusReason);
    if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier)))
      MoveCurrent(CellAfterEnter(edited, Rows(), Columns()), false);
    return;
  }
  if (key == Qt::Key_F1 && helpRequested && !mods) {
    handled = true;
    helpRequested(editedCell_.column);
    return;
  }
  if (key == Qt::Key_Escape) {
    handled = true;
    // Escape discards the editor's content.
    CloseEditor(false);
    setFocus(Qt::OtherFocusReason);
    return;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Ctrl+Tab is left unhandled for others to use.
    if (mods & Qt::ControlModifier) return;
    handled = true;
    if (!CloseEditor(true)) return;
    setFocus(Qt::OtherFocusReason);
    // After the commit, the focus moves from the grid to the next or previous widget in the chain.
    focusNextPrevChild(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
  }
}

}  // namespace zrp::app
