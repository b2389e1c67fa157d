/*
 * Runs the grid's in-place cell editor. BeginEdit opens one of four shared widgets over the
 * model's edit target. StoreEditor writes its content back. CloseEditor commits or discards it and
 * hides it, and EditorFocusLost commits when focus leaves. editorKind_, editedCell_, originalText_
 * and entries_ describe the open editor; committing_ blocks re-entry while a store runs.
 */
#include "app/grid_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>

#include "app/grid_parts.h"
#include "app/form_controls.h"

namespace zrp::app {

using qt::Q;
using qt::S;

// ---- In-place editor --------------------------------------------------------------

QWidget* GridWidget::EditorWidget() const {
  switch (editorKind_) {
    case CellEditor::Edit: return edit_;
    case CellEditor::EditSpin: return spin_;
    case CellEditor::List: return list_;
    case CellEditor::EditableList: return editableList_;
    case CellEditor::None: break;
  }
  return nullptr;
}

bool GridWidget::BeginEdit(GridCell cell, std::optional<QString> text, std::optional<int> listIndex, bool popup) {
  if (!ValidCell(cell)) return false;
  // The model may redirect editing to another cell; that target must be valid and enabled.
  const GridCell target = model_.EditTarget(cell);
  if (!ValidCell(target) || !model_.CellEnabled(target.row, target.column)) return false;
  const CellEditor kind = model_.EditorOf(target.row, target.column);
  if (kind == CellEditor::None) return false;
  // Any open editor is committed first; if that commit is refused, no new editor opens.
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return false;

  MoveCurrent(target, false);
  editedCell_ = target;
  // Kept so that an untouched editor stores nothing.
  originalText_ = Q(model_.CellText(target.row, target.column));
  entries_.clear();
  // A given text is what the user started typing; otherwise the editor shows the cell's current
  // text.
  const QString shown = text.value_or(originalText_);
  QWidget* widget = nullptr;
  switch (kind) {
    case CellEditor::Edit:
      ApplyLimits(edit_, model_.CellLimits(target.row, target.column));
      edit_->setText(shown);
      // Typed text keeps the cursor at its end so typing continues; the cell's own text is
      // selected so typing replaces it.
      if (text) edit_->end(false);
      else edit_->selectAll();
      widget = edit_;
      break;
    case CellEditor::EditSpin:
      spin_->SetLimits(model_.CellLimits(target.row, target.column));
      spin_->SetText(shown);
      if (text) spin_->Edit()->end(false);
      else spin_->selectAll();
      widget = spin_;
      break;
    case CellEditor::List:
    case CellEditor::EditableList: {
      GridCombo* combo = kind == CellEditor::List ? list_ : editableList_;
      entries_ = model_.CellEntries(target.row, target.column);
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(entries_.size()));
      for (const ValueEntry& e : entries_) texts.push_back(Q(e.Shown()));
      // Blocks the combo's change signals while its items are refilled.
      const QSignalBlocker block(combo);
      combo->clear();
      combo->addItems(texts);
      // An explicit entry index wins; otherwise the entry whose shown text matches, or -1 when
      // none does.
      int index = listIndex ? *listIndex : static_cast<int>(texts.indexOf(shown));
      if (kind == CellEditor::EditableList && text) index = -1;  // typed text stays as typed
      combo->setCurrentIndex(index);
      if (kind == CellEditor::EditableList) {
        // The cell's text in the edit field when the list has no such entry.
        if (index < 0) combo->setEditText(shown);
        if (text) combo->lineEdit()->end(false);
        else combo->lineEdit()->selectAll();
      }
      widget = combo;
      break;
    }
    case CellEditor::None: return false;
  }
  // Set before PlaceEditor, which finds the widget through editorKind_.
  editorKind_ = kind;
  PlaceEditor();
  widget->show();
  widget->raise();
  widget->setFocus(Qt::OtherFocusReason);
  // Only list editors can open their drop-down at once.
  if (popup && (kind == CellEditor::List || kind == CellEditor::EditableList)) static_cast<QComboBox*>(widget)->showPopup();
  return true;
}

CellStore GridWidget::StoreEditor() {
  const GridCell c = editedCell_;
  switch (editorKind_) {
    case CellEditor::Edit:
    case CellEditor::EditSpin: {
      const QString text = editorKind_ == CellEditor::Edit ? edit_->text() : spin_->text();
      if (text == originalText_) return CellStore::Unchanged;
      return model_.StoreText(c.row, c.column, S(text));
    }
    case CellEditor::List: {
      const int index = list_->currentIndex();
      // No selected entry stores nothing.
      if (index < 0 || index >= static_cast<int>(entries_.size())) return CellStore::Unchanged;
      const ValueEntry& e = entries_[static_cast<std::size_t>(index)];
      if (Q(e.Shown()) == originalText_) return CellStore::Unchanged;
      return model_.StoreValue(c.row, c.column, e.value);
    }
    case CellEditor::EditableList: {
      const QString text = editableList_->currentText();
      if (text == originalText_) return CellStore::Unchanged;
      // Text equal to an entry's shown text is stored as that entry's value; any other text is
      // stored as typed.
      for (const ValueEntry& e : entries_)
        if (Q(e.Shown()) == text) return model_.StoreValue(c.row, c.column, e.value);
      return model_.StoreText(c.row, c.column, S(text));
    }
    case CellEditor::None: break;
  }
  return CellStore::Unchanged;
}

bool GridWidget::EditorHoldsTyping() const {
  switch (editorKind_) {
    case CellEditor::Edit: return edit_->text() != originalText_;
    case CellEditor::EditSpin: return spin_->text() != originalText_;
    case CellEditor::List: return list_->currentText() != originalText_;
    case CellEditor::EditableList: return editableList_->currentText() != originalText_;
    case CellEditor::None: break;
  }
  return false;
}

bool GridWidget::CloseEditor(bool commit) {
  // No editor counts as closed; a call during a commit returns false and does nothing.
  if (editorKind_ == CellEditor::None || committing_) return editorKind_ == CellEditor::None;
  QWidget* widget = EditorWidget();
  const GridCell edited = editedCell_;
  CellStore result = CellStore::Unchanged;
  if (commit) {
    committing_ = true;
    result = StoreEditor();
    committing_ = false;
    // A refused store leaves the editor open for the user to correct.
    if (result == CellStore::Refused) return false;
  }
  const bool hadFocus = widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget());
  // Cleared before the focus moves, so the focus-lost handler sees no editor and does not commit a
  // second time.
  editorKind_ = CellEditor::None;
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible()) combo->hidePopup();
  // The grid takes the focus before the editor hides, so the focus does not leave the grid.
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  widget->hide();
  if (result == CellStore::Stored) {
    RefreshCells();
    // The history step is named after the edited cell's column.
    AfterChange(ColumnChange(edited.column));
  }
  if (commit) ShowNote(Q(model_.TakeNote()));
  return true;
}

void GridWidget::EditorFocusLost() {
  // Leaving the editor commits it; focus that stays inside it (the edit
  // field of a list) does not count.
  if (editorKind_ == CellEditor::None || committing_) return;
  QWidget* widget = EditorWidget();
  QWidget* now = QApplication::focusWidget();
  if (now && (now == widget || widget->isAncestorOf(now))) return;
  // The list of a drop-down editor is part of it.
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && now && combo->view()->window()->isAncestorOf(now))
    return;
  CloseEditor(true);
}

void GridWidget::PlaceEditor() {
  QWidget* widget = EditorWidget();
  if (!widget) return;
  // Cells are numbered from 1, while item indexes start at 0.
  const QRect cell = visualRect(items_->index(editedCell_.row - 1, editedCell_.column - 1));
  // Grows the cell's rectangle by one pixel to the right and down.
  widget->setGeometry(cell.adjusted(0, 0, 1, 1));
}

}  // namespace zrp::app
