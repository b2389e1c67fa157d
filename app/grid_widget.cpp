#include "app/grid_widget.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/form_controls.h"
#include "core/prompt.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::S;
using qt::TrPlain;

namespace {

constexpr int kClipboardTries = 3;
constexpr int kClipboardPauseMs = 20;
constexpr int kClipboardFailedText = 10007022;

struct MenuText {
  int command;
  int textId;
};
constexpr MenuText kCopyItem{grid_command::kCopy, 10004001};
constexpr MenuText kPasteItem{grid_command::kPaste, 10004002};
constexpr MenuText kDeleteItem{grid_command::kDelete, 10004003};
constexpr MenuText kToClipItem{grid_command::kToClip, 10004004};
constexpr MenuText kToClipWithTitleItem{grid_command::kToClipWithTitle, 10004005};

std::function<bool(const std::string&)>& ClipboardTry() {
  static std::function<bool(const std::string&)> attempt;
  return attempt;
}

bool PlaceOnce(const std::string& text) {
  if (ClipboardTry()) return ClipboardTry()(text);
  qt::SetClipboardText(text);
  // Another program that holds the clipboard keeps its own text there.
  return qt::ClipboardText() == text;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

bool CopyTextToClipboard(const std::string& text) {
  for (int attempt = 0; attempt < kClipboardTries; ++attempt) {
    if (attempt > 0) QThread::msleep(kClipboardPauseMs);
    if (PlaceOnce(text)) return true;
  }
  return false;
}

void SetClipboardTryForTesting(std::function<bool(const std::string&)> attempt) {
  ClipboardTry() = std::move(attempt);
}

// ---- What the table shows ------------------------------------------------------

// The cells' texts and states as last read from the grid model. Table rows
// and columns are the grid's less the header row and the label column.
class GridItems final : public QAbstractTableModel {
 public:
  GridItems(GridModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

  void Load() {
    beginResetModel();
    rows_ = std::max(0, model_.RowCount() - 1);
    columns_ = std::max(0, model_.ColumnCount() - 1);
    headers_.clear();
    labels_.clear();
    corner_ = model_.ColumnCount() > 0 ? TrPlain(model_.HeaderTextId(0)) : QString();
    for (int c = 1; c <= columns_; ++c) headers_.push_back(TrPlain(model_.HeaderTextId(c)));
    for (int r = 1; r <= rows_; ++r) labels_.push_back(Q(model_.RowLabel(r)));
    cells_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{});
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) At(r, c) = Read(r, c);
    endResetModel();
  }

  void Refresh() {
    int top = rows_, bottom = -1, left = columns_, right = -1;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        Cell fresh = Read(r, c);
        if (fresh == At(r, c)) continue;
        At(r, c) = std::move(fresh);
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    if (bottom >= 0) emit dataChanged(index(top, left), index(bottom, right));
    bool labelsChanged = false;
    for (int r = 0; r < rows_; ++r) {
      QString label = Q(model_.RowLabel(r + 1));
      if (label != labels_[static_cast<std::size_t>(r)]) {
        labels_[static_cast<std::size_t>(r)] = std::move(label);
        labelsChanged = true;
      }
    }
    if (labelsChanged) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  }

  QString Text(int gridRow, int gridColumn) const {
    if (gridRow < 1 || gridRow > rows_ || gridColumn < 1 || gridColumn > columns_) return {};
    return At(gridRow - 1, gridColumn - 1).text;
  }
  const QString& Corner() const { return corner_; }
  void SetGreyBrush(const QBrush& brush) { grey_ = brush; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Cell& cell = At(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole: return cell.text;
      case Qt::BackgroundRole:
        // Disabled and greyed cells in the button-face colour.
        if (!cell.enabled || cell.greyed) return grey_;
        return {};
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::DisplayRole) {
      if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_ ? headers_[static_cast<std::size_t>(section)] : QString();
      return section >= 0 && section < rows_ ? labels_[static_cast<std::size_t>(section)] : QString();
    }
    if (role == Qt::TextAlignmentRole)
      // Column labels wrap onto a second line.
      return orientation == Qt::Horizontal ? int(Qt::AlignCenter) | int(Qt::TextWordWrap) : int(Qt::AlignCenter);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

 private:
  struct Cell {
    QString text;
    bool enabled = true;
    bool greyed = false;
    bool operator==(const Cell&) const = default;
  };
  Cell Read(int r, int c) const {
    return {Q(model_.CellText(r + 1, c + 1)), model_.CellEnabled(r + 1, c + 1), model_.CellGreyed(r + 1, c + 1)};
  }
  Cell& At(int r, int c) { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }
  const Cell& At(int r, int c) const { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }

  GridModel& model_;
  int rows_ = 0;
  int columns_ = 0;
  QString corner_;
  std::vector<QString> headers_;
  std::vector<QString> labels_;
  std::vector<Cell> cells_;
  QBrush grey_;
};

// The current cell shows in its own colours inside the selected rows, with
// the focus frame.
class GridDelegate final : public QStyledItemDelegate {
 public:
  explicit GridDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index == view_->currentIndex()) option->state &= ~QStyle::State_Selected;
  }

 private:
  QTableView* view_;
};

// A drop-down list editor that knows whether the user just chose from its
// open list (a choice there commits at once).
class GridCombo final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // True once after the open list closed (a choice there is reported right
  // after the list closes); false for keys on the closed list.
  bool TakePopupChoice() {
    const bool choice = closedPopup_;
    closedPopup_ = false;
    return choice;
  }
  void showPopup() override {
    closedPopup_ = false;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    if (view()->isVisible()) closedPopup_ = true;
    QComboBox::hidePopup();
    // A list closed without a choice reports nothing: forget it once the
    // events of the closing are done.
    QTimer::singleShot(0, this, [this] { closedPopup_ = false; });
  }

 private:
  bool closedPopup_ = false;
};

// ---- The grid ----------------------------------------------------------------------

GridWidget::GridWidget(GridModel& model, QWidget* parent)
    : QTableView(parent), model_(model), items_(new GridItems(model, this)) {
  setObjectName("grid");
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
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->viewport()->installEventFilter(this);
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->installEventFilter(this);
    connect(corner, &QAbstractButton::clicked, this, [this] { SelectAllRows(); });
  }

  // The in-place editors, one of each kind, shown over the current cell.
  edit_ = new QLineEdit(viewport());
  edit_->setObjectName("gridEdit");
  spin_ = new StepSpinBox(viewport());
  spin_->setObjectName("gridSpin");
  spin_->step = [this](int direction) {
    if (editorKind_ != CellEditor::EditSpin) return;
    if (model_.StepCell(editedCell_.row, editedCell_.column, direction)) {
      RefreshCells();
      originalText_ = Q(model_.CellText(editedCell_.row, editedCell_.column));
      spin_->SetText(originalText_);
      spin_->selectAll();
      AfterChange();
    }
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
      if (CloseEditor(true)) setFocus(Qt::OtherFocusReason);
    });
  }
  for (QWidget* w : std::initializer_list<QWidget*>{edit_, spin_, list_, editableList_}) {
    w->hide();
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
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{edit_, spin_, list_, editableList_}) w->removeEventFilter(this);
  verticalHeader()->viewport()->removeEventFilter(this);
  horizontalHeader()->viewport()->removeEventFilter(this);
}

void GridWidget::WatchEditor(QWidget* editor) {
  editor->installEventFilter(this);
  for (QWidget* child : editor->findChildren<QWidget*>()) child->installEventFilter(this);
}

int GridWidget::Rows() const { return model_.RowCount(); }
int GridWidget::Columns() const { return model_.ColumnCount(); }

bool GridWidget::ValidCell(GridCell cell) const {
  return cell.row >= 1 && cell.row < Rows() && cell.column >= 1 && cell.column < Columns();
}

QString GridWidget::ShownText(int row, int column) const { return items_->Text(row, column); }

void GridWidget::Reload() {
  items_->Load();
  ApplySizes();
  if (editorKind_ != CellEditor::None && !ValidCell(editedCell_)) CloseEditor(false);
  const int lastRow = std::max(1, Rows() - 1);
  const int lastColumn = std::max(1, Columns() - 1);
  current_ = {std::clamp(current_.row, 1, lastRow), std::clamp(current_.column, 1, lastColumn)};
  anchorRow_ = std::clamp(anchorRow_, 1, lastRow);
  ShowSelection();
  PlaceEditor();
}

void GridWidget::RefreshCells() { items_->Refresh(); }

void GridWidget::ApplySizes() {
  const QFontMetrics metrics = fontMetrics();
  for (int c = 1; c < Columns(); ++c) setColumnWidth(c - 1, DialogUnitsToPixels(model_.ColumnWidth(c), metrics));
  if (Columns() > 0) verticalHeader()->setFixedWidth(DialogUnitsToPixels(model_.ColumnWidth(0), metrics));
  // Rows high enough for the list editors.
  const int rowHeight = std::max(metrics.height() + 8, list_->sizeHint().height());
  verticalHeader()->setDefaultSectionSize(rowHeight);
  verticalHeader()->setMinimumSectionSize(rowHeight);
  horizontalHeader()->setMinimumHeight(2 * metrics.height() + 8);  // two lines of a wrapped label
}

QSize GridWidget::sizeHint() const {
  int width = verticalHeader()->width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < items_->columnCount({}); ++c) width += columnWidth(c);
  int height = horizontalHeader()->minimumHeight() + 2 * frameWidth();
  for (int r = 0; r < items_->rowCount({}); ++r) height += rowHeight(r);
  return {width, height};
}

// ---- Current cell and selection -------------------------------------------------------

void GridWidget::SetCurrent(GridCell cell) { MoveCurrent(cell, false); }

void GridWidget::MoveCurrent(GridCell cell, bool extend) {
  if (Rows() < 2 || Columns() < 2) return;
  cell.row = std::clamp(cell.row, 1, Rows() - 1);
  cell.column = std::clamp(cell.column, 1, Columns() - 1);
  const bool moved = !(cell == current_);
  current_ = cell;
  if (!extend) anchorRow_ = cell.row;
  ShowSelection();
  scrollTo(items_->index(cell.row - 1, cell.column - 1));
  if (moved && currentChanged) currentChanged(current_);
}

void GridWidget::SelectAllRows() {
  if (Rows() < 2) return;
  anchorRow_ = Rows() - 1;
  MoveCurrent({1, current_.column}, true);
}

bool GridWidget::AllRowsSelected() const { return FirstSelectedRow() == 1 && LastSelectedRow() == Rows() - 1; }

void GridWidget::ShowSelection() {
  if (Rows() < 2 || Columns() < 2) return;
  const QItemSelection rows(items_->index(FirstSelectedRow() - 1, 0), items_->index(LastSelectedRow() - 1, Columns() - 2));
  selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  selectionModel()->setCurrentIndex(items_->index(current_.row - 1, current_.column - 1), QItemSelectionModel::NoUpdate);
  viewport()->update();
}

int GridWidget::RowAtViewport(int y) const {
  const int r = rowAt(y);
  return r < 0 ? -1 : r + 1;
}

// ---- Keys ----------------------------------------------------------------------------

void GridWidget::keyPressEvent(QKeyEvent* event) {
  // Keys the open editor left alone (Up in a plain edit) move nothing.
  QWidget* focus = QApplication::focusWidget();
  if (QWidget* editor = EditorWidget(); editor && (editor == focus || editor->isAncestorOf(focus))) return;
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  const bool still = mods & (Qt::ShiftModifier | Qt::ControlModifier);
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  GridCell to = current_;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (BeginEdit(current_)) return;
      if (!still) MoveCurrent(model_.CellAfterEnterWithoutEditor(current_), false);
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: ClearKey(); return;
    case Qt::Key_Up: to.row -= 1; MoveCurrent(to, shift); return;
    case Qt::Key_Down: to.row += 1; MoveCurrent(to, shift); return;
    case Qt::Key_Left: to.column -= 1; MoveCurrent(to, false); return;
    case Qt::Key_Right: to.column += 1; MoveCurrent(to, false); return;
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
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() && text.at(0).unicode() >= 33 &&
      text.at(0).unicode() != 127) {
    TypedKey(text.left(1));
    return;
  }
  event->ignore();
}

void GridWidget::TypedKey(const QString& text) {
  const GridCell target = model_.EditTarget(current_);
  if (!ValidCell(target) || !model_.CellEnabled(target.row, target.column)) return;
  switch (model_.EditorOf(target.row, target.column)) {
    case CellEditor::List: {
      // The first entry that begins with the character, or nothing at all.
      const std::string typed = S(text);
      const int entry = FirstEntryStartingWith(model_.CellEntries(target.row, target.column), typed[0]);
      if (entry >= 0) BeginEdit(target, std::nullopt, entry);
      return;
    }
    case CellEditor::EditableList: BeginEdit(target, text); return;
    case CellEditor::Edit:
    case CellEditor::EditSpin: {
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
  if (first == last && model_.ClearOpensEditor()) {
    BeginEdit(current_, QString());
    return;
  }
  if (model_.ClearRows(first, last, current_.column)) {
    RefreshCells();
    AfterChange();
  }
}

void GridWidget::EditorKey(QKeyEvent* event, bool& handled) {
  handled = false;
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (IsEnter(key)) {
    handled = true;
    const GridCell edited = editedCell_;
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
    CloseEditor(false);
    setFocus(Qt::OtherFocusReason);
    return;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if (mods & Qt::ControlModifier) return;
    handled = true;
    if (!CloseEditor(true)) return;
    setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
  }
}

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
  const GridCell target = model_.EditTarget(cell);
  if (!ValidCell(target) || !model_.CellEnabled(target.row, target.column)) return false;
  const CellEditor kind = model_.EditorOf(target.row, target.column);
  if (kind == CellEditor::None) return false;
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return false;

  MoveCurrent(target, false);
  editedCell_ = target;
  originalText_ = Q(model_.CellText(target.row, target.column));
  entries_.clear();
  const QString shown = text.value_or(originalText_);
  QWidget* widget = nullptr;
  switch (kind) {
    case CellEditor::Edit:
      ApplyLimits(edit_, model_.CellLimits(target.row, target.column));
      edit_->setText(shown);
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
      const QSignalBlocker block(combo);
      combo->clear();
      combo->addItems(texts);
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
  editorKind_ = kind;
  PlaceEditor();
  widget->show();
  widget->raise();
  widget->setFocus(Qt::OtherFocusReason);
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
      if (index < 0 || index >= static_cast<int>(entries_.size())) return CellStore::Unchanged;
      const ValueEntry& e = entries_[static_cast<std::size_t>(index)];
      if (Q(e.Shown()) == originalText_) return CellStore::Unchanged;
      return model_.StoreValue(c.row, c.column, e.value);
    }
    case CellEditor::EditableList: {
      const QString text = editableList_->currentText();
      if (text == originalText_) return CellStore::Unchanged;
      for (const ValueEntry& e : entries_)
        if (Q(e.Shown()) == text) return model_.StoreValue(c.row, c.column, e.value);
      return model_.StoreText(c.row, c.column, S(text));
    }
    case CellEditor::None: break;
  }
  return CellStore::Unchanged;
}

bool GridWidget::CloseEditor(bool commit) {
  if (editorKind_ == CellEditor::None || committing_) return editorKind_ == CellEditor::None;
  QWidget* widget = EditorWidget();
  CellStore result = CellStore::Unchanged;
  if (commit) {
    committing_ = true;
    result = StoreEditor();
    committing_ = false;
    if (result == CellStore::Refused) return false;
  }
  const bool hadFocus = widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget());
  editorKind_ = CellEditor::None;
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible()) combo->hidePopup();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  widget->hide();
  if (result == CellStore::Stored) {
    RefreshCells();
    AfterChange();
  }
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
  const QRect cell = visualRect(items_->index(editedCell_.row - 1, editedCell_.column - 1));
  widget->setGeometry(cell.adjusted(0, 0, 1, 1));
}

void GridWidget::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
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
  return helpRequested && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

bool GridWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsColumnHelp(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QTableView::event(event);
}

void GridWidget::AfterChange() {
  if (changed) changed();
}

// ---- Mouse -----------------------------------------------------------------------

void GridWidget::mousePressEvent(QMouseEvent* event) {
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) {
    EditorWidget()->setFocus(Qt::OtherFocusReason);  // refused: back to the correction
    return;
  }
  const QPoint pos = event->position().toPoint();
  const int row = RowAtViewport(pos.y());
  const int column = columnAt(pos.x());
  if (row < 1 || column < 0) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    MoveCurrent({row, column + 1}, (event->modifiers() & Qt::ShiftModifier) != 0);
    dragging_ = true;
  }
  setFocus(Qt::MouseFocusReason);
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const int row = RowAtViewport(event->position().toPoint().y());
  if (row >= 1 && row != current_.row) MoveCurrent({row, current_.column}, true);
}

void GridWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = RowAtViewport(pos.y());
  const int column = columnAt(pos.x());
  if (event->button() != Qt::LeftButton || row < 1 || column < 0) return;
  BeginEdit({row, column + 1}, std::nullopt, std::nullopt, true);
}

bool GridWidget::PressRowLabel(QMouseEvent* event) {
  const int section = verticalHeader()->logicalIndexAt(event->position().toPoint());
  if (section < 0) return true;
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return true;
  MoveCurrent({section + 1, current_.column}, (event->modifiers() & Qt::ShiftModifier) != 0);
  dragging_ = true;
  setFocus(Qt::MouseFocusReason);
  return true;
}

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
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
  const bool inEditor = w && (w == edit_ || w == spin_ || w == list_ || w == editableList_ || edit_->isAncestorOf(w) ||
                              spin_->isAncestorOf(w) || list_->isAncestorOf(w) || editableList_->isAncestorOf(w));
  if (inEditor) {
    if (!editor || !(w == editor || editor->isAncestorOf(w))) return false;
    if (event->type() == QEvent::KeyPress) {
      bool handled = false;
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
    return false;
  }

  if (watched == verticalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) return PressRowLabel(mouse);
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
    painter.drawControl(QStyle::CE_Header, option);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

// ---- Row commands ------------------------------------------------------------------

void GridWidget::RunCommand(int command) {
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return;
  const int first = FirstSelectedRow();
  const int last = LastSelectedRow();
  switch (command) {
    case grid_command::kCopy: model_.CopyRows(first, last); return;
    case grid_command::kPaste:
      // A paste that ran out of room has still written the rows before.
      model_.PasteRows(first, last);
      RefreshCells();
      AfterChange();
      return;
    case grid_command::kDelete:
      if (model_.DeleteRows(first, last)) {
        RefreshCells();
        AfterChange();
      }
      return;
    case grid_command::kToClip:
    case grid_command::kToClipWithTitle:
      if (!CopyTextToClipboard(model_.RowsAsText(first, last, command == grid_command::kToClipWithTitle)))
        ShowError(kClipboardFailedText);
      return;
    default: return;
  }
}

QMenu* GridWidget::CreateContextMenu(QWidget* parent) {
  const GridPopup popup = model_.Popup();
  if (popup == GridPopup::None) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName("gridMenu");
  auto add = [&](const MenuText& item) {
    QAction* a = menu->addAction(qt::Tr(item.textId));
    a->setData(item.command);
    a->setObjectName(QStringLiteral("gridCommand%1").arg(item.command));
    const int command = item.command;
    connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    if (command == grid_command::kPaste) a->setEnabled(model_.CanPaste());
  };
  if (popup == GridPopup::PasteOnly) {
    add(kPasteItem);
    return menu;
  }
  add(kCopyItem);
  add(kPasteItem);
  add(kDeleteItem);
  if (popup == GridPopup::WithClip) {
    menu->addSeparator();
    add(kToClipItem);
    add(kToClipWithTitleItem);
  }
  return menu;
}

bool GridWidget::RequestContextMenu(int row, const QPoint& globalPos) {
  const bool allowed = row >= 1 ? row >= FirstSelectedRow() && row <= LastSelectedRow() : AllRowsSelected();
  if (!allowed) return false;
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  if (!menu) return false;
  menu->exec(globalPos);
  return true;
}

}  // namespace zrp::app
