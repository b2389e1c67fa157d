/*
 * Builds the grid view over a GridModel and handles its selection, mouse and header events. The
 * constructor wires up the GridItems table, the delegate, the header event filters and the four
 * in-place editors, which stay hidden until needed. The current cell and an anchor row mark out
 * the selected range of rows. MoveCurrent clamps each target and passes it through the model, and
 * ShowSelection then copies the range into Qt's selection model. Grid coordinates are one more
 * than table coordinates in both directions, because grid row 0 and grid column 0 are the headers.
 */
#include "app/grid_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>

#include "app/grid_parts.h"
#include "app/form_controls.h"

namespace zrp::app {

using qt::Q;
using qt::S;

// ---- The grid ----------------------------------------------------------------------

GridWidget::GridWidget(GridModel& model, QWidget* parent)
    : QTableView(parent), model_(model), items_(new GridItems(model, this)) {
  setObjectName("grid");
  // QTableView makes no selection of its own on clicks; ShowSelection sets the row range through
  // the selection model directly.
  setSelectionMode(QAbstractItemView::NoSelection);  // the grid selects rows itself
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setFocusPolicy(Qt::StrongFocus);
  setItemDelegate(new GridDelegate(this));
  items_->SetGreyBrush(palette().brush(QPalette::Button));
  setModel(items_);

  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  // The header viewports are filtered so that eventFilter can replace their mouse handling: row
  // labels select rows, and column headers ignore the mouse.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->viewport()->installEventFilter(this);
  // The corner button is the view's direct QAbstractButton child. It is filtered so the corner can
  // paint the label column's header text, and clicking it selects every row.
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->installEventFilter(this);
    connect(corner, &QAbstractButton::clicked, this, [this] { SelectAllRows(); });
  }

  // The in-place editors, one of each kind, shown over the current cell.
  edit_ = new QLineEdit(viewport());
  edit_->setObjectName("gridEdit");
  spin_ = new StepSpinBox(viewport());
  spin_->setObjectName("gridSpin");
  // Runs a spin-button step, but only while the spin editor is the open one.
  spin_->step = [this](int direction) {
    if (editorKind_ != CellEditor::EditSpin) return;
    const GridCell c = editedCell_;
    bool changed = false;
    // A typed value is stored before it is stepped.
    if (spin_->text() != originalText_) {
      const CellStore typed = model_.StoreText(c.row, c.column, S(spin_->text()));
      // A refused typed value leaves the editor as it is, and no step happens.
      if (typed == CellStore::Refused) return;
      changed = typed == CellStore::Stored;
    }
    changed |= model_.StepCell(c.row, c.column, direction);
    RefreshCells();
    // originalText_ takes the stored text, so the next step does not store it again as typed.
    originalText_ = Q(model_.CellText(c.row, c.column));
    spin_->SetText(originalText_);
    spin_->selectAll();
    // A change is reported if the typed store or the step changed the cell, and it is named by the
    // column's label.
    if (changed) AfterChange(ColumnChange(c.column));
  };
  list_ = new GridCombo(viewport());
  list_->setObjectName("gridList");
  editableList_ = new GridCombo(viewport());
  editableList_->setObjectName("gridEditableList");
  editableList_->setEditable(true);
  editableList_->setInsertPolicy(QComboBox::NoInsert);
  editableList_->setCompleter(nullptr);  // the typed text is what the editor gets
  for (GridCombo* combo : {list_, editableList_}) {
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
      // A choice from the open list commits; arrow keys on the closed list
      // only select.
      if (!combo->TakePopupChoice() || EditorWidget() != combo) return;
      // Focus goes back to the grid only after a successful commit; a refused value keeps the
      // editor open.
      if (CloseEditor(true)) setFocus(Qt::OtherFocusReason);
    });
  }
  for (QWidget* w : std::initializer_list<QWidget*>{edit_, spin_, list_, editableList_}) {
    w->hide();
    // Each editor and its current child widgets are filtered, so keys typed into a spin box's or
    // editable list's inner line edit also reach EditorKey.
    WatchEditor(w);
  }

  Reload();
}

GridWidget::~GridWidget() {
  // No commits from focus changes while the widgets go, and nothing of
  // theirs calls back into this object's part.
  editorKind_ = CellEditor::None;
  changed = nullptr;
  currentChanged = nullptr;
  helpRequested = nullptr;
  spin_->step = nullptr;
  // Cuts every connection from a child to this object, so a combo's activated signal cannot run
  // the lambda during teardown.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{edit_, spin_, list_, editableList_}) w->removeEventFilter(this);
  verticalHeader()->viewport()->removeEventFilter(this);
  horizontalHeader()->viewport()->removeEventFilter(this);
}

void GridWidget::WatchEditor(QWidget* editor) {
  editor->installEventFilter(this);
  // Only children that exist at this call are filtered; child widgets created later are not
  // watched.
  for (QWidget* child : editor->findChildren<QWidget*>()) child->installEventFilter(this);
}

int GridWidget::Rows() const { return model_.RowCount(); }
int GridWidget::Columns() const { return model_.ColumnCount(); }

// Data cells start at 1 in both directions. For example, a model with 5 rows has valid rows 1 to
// 4.
bool GridWidget::ValidCell(GridCell cell) const {
  return cell.row >= 1 && cell.row < Rows() && cell.column >= 1 && cell.column < Columns();
}

// Text takes grid coordinates and gives an empty string for the header row, the label column, or
// anything out of range.
QString GridWidget::ShownText(int row, int column) const { return items_->Text(row, column); }

void GridWidget::Reload() {
  // Items are loaded first, because ApplySizes and the clamping below use the new shape.
  items_->Load();
  ApplySizes();
  // An editor whose cell no longer exists is closed without storing its value.
  if (editorKind_ != CellEditor::None && !ValidCell(editedCell_)) CloseEditor(false);
  const int lastRow = std::max(1, Rows() - 1);
  const int lastColumn = std::max(1, Columns() - 1);
  // For example, if the grid shrinks to 4 rows while the current row is 8, the current row becomes
  // 3. With no data rows it stays at 1.
  current_ = {std::clamp(current_.row, 1, lastRow), std::clamp(current_.column, 1, lastColumn)};
  anchorRow_ = std::clamp(anchorRow_, 1, lastRow);
  ShowSelection();
  PlaceEditor();
}

void GridWidget::RefreshCells() { items_->Refresh(); }

void GridWidget::ApplySizes() {
  const QFontMetrics metrics = fontMetrics();
  // Grid column c is table column c-1. Widths are in dialog units, converted with the current
  // font's metrics.
  for (int c = 1; c < Columns(); ++c) setColumnWidth(c - 1, DialogUnitsToPixels(model_.ColumnWidth(c), metrics));
  // The model's column 0 is the label column, and its width goes to the vertical header.
  if (Columns() > 0) verticalHeader()->setFixedWidth(DialogUnitsToPixels(model_.ColumnWidth(0), metrics));
  // Rows high enough for the list editors.
  const int rowHeight = std::max(metrics.height() + 8, list_->sizeHint().height());
  verticalHeader()->setDefaultSectionSize(rowHeight);
  verticalHeader()->setMinimumSectionSize(rowHeight);
  horizontalHeader()->setMinimumHeight(2 * metrics.height() + 8);  // two lines of a wrapped label
}

QSize GridWidget::sizeHint() const {
  // Room for the vertical scroll bar is always counted, whether or not it shows.
  int width = verticalHeader()->width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < items_->columnCount({}); ++c) width += columnWidth(c);
  int height = horizontalHeader()->minimumHeight() + 2 * frameWidth();
  for (int r = 0; r < items_->rowCount({}); ++r) height += rowHeight(r);
  return {width, height};
}

// ---- Current cell and selection -------------------------------------------------------

void GridWidget::SetCurrent(GridCell cell) { MoveCurrent(cell, false); }

void GridWidget::MoveCurrent(GridCell cell, bool extend) {
  // Needs at least one data row and one data column.
  if (Rows() < 2 || Columns() < 2) return;
  cell.row = std::clamp(cell.row, 1, Rows() - 1);
  cell.column = std::clamp(cell.column, 1, Columns() - 1);
  // The model may redirect the target to another cell.
  cell = model_.MoveTarget(cell);
  const bool moved = !(cell == current_);
  current_ = cell;
  // Without extend, the anchor follows the current row and the selection shrinks to that one row.
  // With extend, the anchor stays, and the range runs from the anchor to the new row.
  if (!extend) anchorRow_ = cell.row;
  ShowSelection();
  scrollTo(items_->index(cell.row - 1, cell.column - 1));
  // currentChanged is called only when the cell really changed.
  if (moved && currentChanged) currentChanged(current_);
}

void GridWidget::SelectAllRows() {
  if (Rows() < 2) return;
  // The anchor goes to the last data row and the current row to row 1, so the range covers rows 1
  // to Rows()-1 and the column stays the same.
  anchorRow_ = Rows() - 1;
  MoveCurrent({1, current_.column}, true);
}

bool GridWidget::AllRowsSelected() const { return FirstSelectedRow() == 1 && LastSelectedRow() == Rows() - 1; }

void GridWidget::ShowSelection() {
  if (Rows() < 2 || Columns() < 2) return;
  // Whole table rows are selected: table columns 0 to Columns()-2 are grid columns 1 to
  // Columns()-1.
  const QItemSelection rows(items_->index(FirstSelectedRow() - 1, 0), items_->index(LastSelectedRow() - 1, Columns() - 2));
  selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves Qt's current index without changing the row selection just set.
  selectionModel()->setCurrentIndex(items_->index(current_.row - 1, current_.column - 1), QItemSelectionModel::NoUpdate);
  viewport()->update();
}

int GridWidget::RowAtViewport(int y) const {
  // rowAt gives -1 below the last row. Otherwise the table row plus one gives the grid row.
  const int r = rowAt(y);
  return r < 0 ? -1 : r + 1;
}

void GridWidget::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The editors are children of the viewport and placed by hand, so they must follow scrolling and
  // geometry changes.
  PlaceEditor();
}

void GridWidget::updateGeometries() {
  QTableView::updateGeometries();
  PlaceEditor();
}

void GridWidget::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

bool GridWidget::IsColumnHelp(const QKeyEvent* key) const {
  // F1 counts as column help only while a helpRequested handler is set.
  return helpRequested && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

bool GridWidget::event(QEvent* event) {
  // F1 and the clipboard keys are the grid's, not the window's.
  if (event->type() == QEvent::ShortcutOverride &&
      (IsColumnHelp(static_cast<QKeyEvent*>(event)) || ClipboardKeyOf(static_cast<QKeyEvent*>(event)))) {
    // Accepting ShortcutOverride stops a window shortcut from taking the key, so it arrives at the
    // grid as a KeyPress.
    event->accept();
    return true;
  }
  return QTableView::event(event);
}

void GridWidget::AfterChange(StepName name) {
  lastChange_ = std::move(name);
  if (changed) changed();
}
// ---- Mouse -----------------------------------------------------------------------

void GridWidget::mousePressEvent(QMouseEvent* event) {
  // An open editor must commit before the click acts.
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) {
    EditorWidget()->setFocus(Qt::OtherFocusReason);  // refused: back to the correction
    return;
  }
  const QPoint pos = event->position().toPoint();
  const int row = RowAtViewport(pos.y());
  const int column = columnAt(pos.x());
  // The click is outside any data cell, such as below the last row or right of the last column;
  // the grid only takes focus.
  if (row < 1 || column < 0) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    // Shift extends from the anchor row; table column + 1 is the grid column.
    MoveCurrent({row, column + 1}, (event->modifiers() & Qt::ShiftModifier) != 0);
    dragging_ = true;
  }
  setFocus(Qt::MouseFocusReason);
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const int row = RowAtViewport(event->position().toPoint().y());
  // A drag changes only the row, keeping the column of the press.
  if (row >= 1 && row != current_.row) MoveCurrent({row, current_.column}, true);
}

void GridWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = RowAtViewport(pos.y());
  const int column = columnAt(pos.x());
  if (event->button() != Qt::LeftButton || row < 1 || column < 0) return;
  // The popup flag is true, so a list editor opens already dropped down.
  BeginEdit({row, column + 1}, std::nullopt, std::nullopt, true);
}

bool GridWidget::PressRowLabel(QMouseEvent* event) {
  const int section = verticalHeader()->logicalIndexAt(event->position().toPoint());
  // Returns true on every path, so the header's own press handling never runs.
  if (section < 0) return true;
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return true;
  MoveCurrent({section + 1, current_.column}, (event->modifiers() & Qt::ShiftModifier) != 0);
  dragging_ = true;
  setFocus(Qt::MouseFocusReason);
  return true;
}

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // A menu opened from the keyboard appears at the centre of the current cell. A mouse request
    // uses the row under the pointer and is ignored below the last row.
    const QRect cell = visualRect(items_->index(current_.row - 1, current_.column - 1));
    RequestContextMenu(current_.row, viewport()->mapToGlobal(cell.center()));
  } else {
    const int row = RowAtViewport(event->pos().y());
    if (row >= 1) RequestContextMenu(row, event->globalPos());
  }
  event->accept();
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
  if (!editableList_) return QTableView::eventFilter(watched, event);  // still being built
  QWidget* editor = EditorWidget();
  auto* w = qobject_cast<QWidget*>(watched);
  // Covers all four editors and their children, whether or not they are the open one.
  const bool inEditor = w && (w == edit_ || w == spin_ || w == list_ || w == editableList_ || edit_->isAncestorOf(w) ||
                              spin_->isAncestorOf(w) || list_->isAncestorOf(w) || editableList_->isAncestorOf(w));
  if (inEditor) {
    // Events for a hidden editor, one that is not the open one, pass through untouched.
    if (!editor || !(w == editor || editor->isAncestorOf(w))) return false;
    if (event->type() == QEvent::KeyPress) {
      bool handled = false;
      // Keys that EditorKey leaves unhandled go on to the editor widget.
      EditorKey(static_cast<QKeyEvent*>(event), handled);
      return handled;
    }
    if (event->type() == QEvent::ShortcutOverride) {
      // Enter and Escape belong to the editor, not to window shortcuts; F1
      // to the grid's column help.
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnter(key->key()) || key->key() == Qt::Key_Escape || IsColumnHelp(key)) {
        event->accept();
        return true;
      }
    }
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // A list dropping down or another window in front: still editing.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) EditorFocusLost();
    }
    // Other editor events always reach the editor.
    return false;
  }

  if (watched == verticalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) return PressRowLabel(mouse);
        // Presses of other buttons on row labels are swallowed.
        return true;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragging_ && (mouse->buttons() & Qt::LeftButton)) {
          const int section = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
          if (section >= 0 && section + 1 != current_.row) MoveCurrent({section + 1, current_.column}, true);
        }
        return true;
      }
      case QEvent::MouseButtonRelease: dragging_ = false; return true;
      case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        const int section = verticalHeader()->logicalIndexAt(menu->pos());
        // The row label's section plus one is the grid row; RequestContextMenu decides whether the
        // menu opens.
        if (section >= 0) RequestContextMenu(section + 1, menu->globalPos());
        return true;
      }
      default: return false;
    }
  }
  if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: return true;  // the header row is fixed
      case QEvent::ContextMenu:
        // Row 0 is the header row; the menu there opens only while every row is selected.
        RequestContextMenu(0, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default: return false;
    }
  }
  if (event->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(watched) && watched->parent() == this) {
    // The corner cell carries the label column's header text.
    auto* corner = static_cast<QAbstractButton*>(watched);
    QStylePainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.state |= QStyle::State_Raised;
    option.rect = corner->rect();
    option.text = items_->Corner();
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    // Returning true replaces the corner button's own painting with this header-style drawing.
    painter.drawControl(QStyle::CE_Header, option);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace zrp::app
