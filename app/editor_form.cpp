/*
 * Builds a form of controls from an EditorModel, one page per tab, and keeps it in step with the
 * model. Build asks the model for each row's kind and records the control, label, note and grid in
 * rows_. UpdateRow reads a row's value, limits and enabled and shown states back into its control
 * with signals blocked. User actions go through the model's StoreValue, StoreText, StoreChecked,
 * Step or Press calls and then Commit, which refreshes every row and reports real data changes.
 * Typed text is stored only while the field is marked modified. Once closing_ is set, commits are
 * dropped.
 */
#include "app/editor_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::S;
using qt::Tr;
using qt::TrPlain;

namespace {

// Compares value, text id and text of each entry in order. FillList uses it to avoid clearing and
// refilling an unchanged combo box.
bool SameEntries(const ValueList& a, const ValueList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].value != b[i].value || a[i].textId != b[i].textId || a[i].text != b[i].text) return false;
  return true;
}

// Returns -1 for no value or for a value not in the list. setCurrentIndex(-1) then shows the combo
// empty.
int IndexOfValue(const ValueList& entries, std::optional<int> value) {
  if (!value) return -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].value == *value) return static_cast<int>(i);
  return -1;
}

// Matches the shown text exactly. The first match wins, so duplicate shown texts resolve to the
// earlier entry.
int IndexOfText(const ValueList& entries, const std::string& text) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Shown() == text) return static_cast<int>(i);
  return -1;
}

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A validator that rewrites what is typed (letters into capitals) makes the
// line edit forget that the user edited it, and the value would never be
// stored: every edit by the user marks it again.
void KeepEditedMark(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

}  // namespace

EditorForm::EditorForm(std::unique_ptr<EditorModel> model, QWidget* parent)
    : EditorView(parent), model_(std::move(model)) {
  setObjectName("editorForm");
  setWindowTitle(TrPlain(model_->TitleId()));
  Build();
  Refresh();
}

EditorForm::~EditorForm() {
  // closing_ is set first, so any late CommitEdit or Commit returns at once.
  closing_ = true;
  // The controls go after this object's own part: nothing of theirs may
  // call back into it (an edit reports leaving it as it goes).
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Grid callbacks are plain function members, not connections, so the disconnect above does not
  // reach them. Clearing changed stops a grid from committing into this object.
  for (auto& rows : rows_)
    for (RowControls& rc : rows)
      if (rc.grid) rc.grid->changed = nullptr;
}

void EditorForm::Build() {
  auto* outer = new QVBoxLayout(this);
  const int tabCount = model_->TabCount();
  // With one tab, no tab widget is made and the page sits directly in the layout. tabs_ then stays
  // null, which CurrentTab and SwitchPage check.
  if (tabCount > 1) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("pages");
    outer->addWidget(tabs_);
  }
  rows_.resize(static_cast<std::size_t>(tabCount));
  for (int tab = 0; tab < tabCount; ++tab) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(tab));
    auto* layout = new QFormLayout(page);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layouts_.push_back(layout);
    auto& rows = rows_[static_cast<std::size_t>(tab)];
    // The rows are sized before the loop because rc holds a reference into the vector while each
    // control is built, so the vector must not grow meanwhile.
    rows.resize(static_cast<std::size_t>(model_->RowCount(tab)));
    for (int row = 0; row < model_->RowCount(tab); ++row) {
      RowControls& rc = rows[static_cast<std::size_t>(row)];
      rc.kind = model_->Row(tab, row).kind;
      QWidget* control = BuildControl(tab, row, rc);
      control->setObjectName(QStringLiteral("row%1_%2").arg(tab).arg(row));
      rc.control = control;
      // A text without a label spans the row, as a heading does.
      const bool spans = rc.kind == ControlKind::Text && model_->Row(tab, row).labelId == 0;
      // Headings and grids take the full width. Check boxes and buttons carry their own text and
      // sit in the field column without a label. Every other kind gets a label whose buddy is its
      // control, with a note beside it when the model gives one.
      switch (spans ? ControlKind::GroupHeading : rc.kind) {
        case ControlKind::GroupHeading:
        case ControlKind::Grid: layout->addRow(control); break;
        case ControlKind::CheckBox:
        case ControlKind::Button: layout->addRow(static_cast<QWidget*>(nullptr), control); break;
        default: {
          rc.label = new QLabel(Tr(model_->Row(tab, row).labelId), page);
          rc.label->setBuddy(control);
          layout->addRow(rc.label, WithNote(tab, row, rc));
          break;
        }
      }
    }
    if (tabs_) tabs_->addTab(page, Tr(model_->TabLabelId(tab)));
    else outer->addWidget(page);
  }
  outer->addStretch(1);
  if (tabs_) {
    // Shortcuts come before the workspace, which takes Ctrl+Tab for
    // switching windows. Ctrl+Shift+Tab also matches the Backtab key.
    const std::pair<QKeySequence, int> pageKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), +1},
                                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [keys, direction] : pageKeys) {
      auto* shortcut = new QShortcut(keys, this);
      // WidgetWithChildrenShortcut limits the keys to this form and its controls, so other open
      // forms keep their pages.
      shortcut->setContext(Qt::WidgetWithChildrenShortcut);
      // The direction is copied into d because a lambda cannot capture a structured binding before
      // C++20.
      const int d = direction;
      connect(shortcut, &QShortcut::activated, this, [this, d] { SwitchPage(d); });
    }
  }
}

QWidget* EditorForm::BuildControl(int tab, int row, RowControls& rc) {
  const int labelId = model_->Row(tab, row).labelId;
  switch (rc.kind) {
    case ControlKind::List: {
      auto* combo = new QComboBox(this);
      // The stored entries, not the combo texts, give the value. An index outside them is ignored.
      connect(combo, &QComboBox::activated, this, [this, tab, row](int index) {
        const ValueList& entries = rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)].entries;
        if (index < 0 || index >= static_cast<int>(entries.size())) return;
        Commit(model_->StoreValue(tab, row, entries[static_cast<std::size_t>(index)].value), RowChange(tab, row));
      });
      combo->installEventFilter(this);
      return combo;
    }
    case ControlKind::EditableList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      // NoInsert keeps typed text out of the list, so the combo's items stay index for index with
      // rc.entries.
      combo->setCompleter(nullptr);
      connect(combo, &QComboBox::activated, this, [this, tab, row](int index) {
        const ValueList& entries = rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)].entries;
        if (index < 0 || index >= static_cast<int>(entries.size())) return;
        Commit(model_->StoreValue(tab, row, entries[static_cast<std::size_t>(index)].value), RowChange(tab, row));
      });
      // Typed text is committed on editingFinished. A choice from the list goes through activated,
      // as in a plain list.
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, tab, row] { CommitEdit(tab, row); });
      KeepEditedMark(combo->lineEdit());
      combo->installEventFilter(this);
      combo->lineEdit()->installEventFilter(this);
      return combo;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      ApplyLimits(edit, model_->Limits(tab, row));
      connect(edit, &QLineEdit::editingFinished, this, [this, tab, row] { CommitEdit(tab, row); });
      KeepEditedMark(edit);
      edit->installEventFilter(this);
      return edit;
    }
    case ControlKind::EditSpin: {
      auto* spin = new StepSpinBox(this);
      spin->SetLimits(model_->Limits(tab, row));
      spin->step = [this, tab, row, spin](int direction) {
        CommitEdit(tab, row);  // a typed value is stored before it is stepped
        Commit(model_->Step(tab, row, direction), RowChange(tab, row));
        // Selecting all afterwards lets typing replace the stepped value.
        spin->selectAll();
      };
      connect(spin, &QAbstractSpinBox::editingFinished, this, [this, tab, row] { CommitEdit(tab, row); });
      KeepEditedMark(spin->Edit());
      spin->installEventFilter(this);
      spin->Edit()->installEventFilter(this);
      return spin;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(Tr(labelId), this);
      connect(box, &QCheckBox::clicked, this, [this, tab, row](bool checked) {
        Commit(model_->StoreChecked(tab, row, checked), RowChange(tab, row));
      });
      box->installEventFilter(this);
      return box;
    }
    case ControlKind::GroupHeading: {
      auto* heading = new QLabel(TrPlain(labelId), this);
      QFont bold = heading->font();
      bold.setBold(true);
      heading->setFont(bold);
      return heading;
    }
    // UpdateRow fills the text.
    case ControlKind::Text: return new QLabel(this);
    case ControlKind::Grid: {
      GridModel* model = model_->Grid(tab, row);
      // A grid row without a grid model gets an empty widget and rc.grid stays null, so later grid
      // calls skip it.
      if (!model) return new QWidget(this);
      auto* grid = new GridWidget(*model, this);
      // Grid edits always count as data changes and are named by the grid's last change, not by
      // the row.
      grid->changed = [this, grid] { Commit(true, grid->LastChange()); };
      rc.grid = grid;
      return grid;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(Tr(labelId), this);
      connect(button, &QPushButton::clicked, this, [this, tab, row] { Commit(model_->Press(tab, row), RowChange(tab, row)); });
      button->installEventFilter(this);
      return button;
    }
  }
  return new QWidget(this);
}

// A row with a note shows it beside its control.
QWidget* EditorForm::WithNote(int tab, int row, RowControls& rc) {
  // Without a note, the bare control is returned. With one, the control and note share a box, and
  // the control takes the spare width. UpdateRow sets the note text.
  if (!model_->Note(tab, row)) return rc.control;
  auto* box = new QWidget(this);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(rc.control, 1);
  rc.note = new QLabel(box);
  rc.note->setObjectName(QStringLiteral("note%1_%2").arg(tab).arg(row));
  line->addWidget(rc.note);
  return box;
}

// ---- Reading rows ---------------------------------------------------------------

void EditorForm::FillList(RowControls& rc, const ValueList& entries) {
  // The combo is cleared only when the entries differ. rc.entries is the list the combo's indexes
  // refer to from then on.
  if (SameEntries(rc.entries, entries)) return;
  auto* combo = static_cast<QComboBox*>(rc.control);
  QStringList texts;
  for (const ValueEntry& e : entries) texts.push_back(Q(e.Shown()));
  combo->clear();
  combo->addItems(texts);
  rc.entries = entries;
}

void EditorForm::UpdateRow(int tab, int row) {
  RowControls& rc = rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)];
  QWidget* control = rc.control;
  // The control's signals stay quiet while it is set from the model, so nothing is stored back.
  const QSignalBlocker block(control);
  switch (rc.kind) {
    case ControlKind::List: {
      FillList(rc, model_->Entries(tab, row));
      // A stored value that is not in the list shows empty.
      static_cast<QComboBox*>(control)->setCurrentIndex(IndexOfValue(rc.entries, model_->Value(tab, row)));
      break;
    }
    case ControlKind::EditableList: {
      auto* combo = static_cast<QComboBox*>(control);
      // The line edit is a separate object, so its signals are blocked as well.
      const QSignalBlocker blockEdit(combo->lineEdit());
      if (combo->lineEdit()->hasFocus() && combo->lineEdit()->isModified()) break;  // the user is typing
      FillList(rc, model_->Entries(tab, row));
      const std::string text = model_->Text(tab, row);
      const int index = IndexOfText(rc.entries, text);
      combo->setCurrentIndex(index);
      // A text not in the list is shown as free text, with no current entry.
      if (index < 0) combo->setEditText(Q(text));
      // The modified mark is cleared so that leaving the field does not store the shown text back.
      combo->lineEdit()->setModified(false);
      break;
    }
    case ControlKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(control);
      if (edit->hasFocus() && edit->isModified()) break;  // the user is typing
      ApplyLimits(edit, model_->Limits(tab, row));
      const QString text = Q(model_->Text(tab, row));
      // A shown text may be longer than what can be typed (an off text).
      if (text.size() > edit->maxLength()) edit->setMaxLength(static_cast<int>(text.size()));
      edit->setText(text);
      // The edit is marked unmodified for the same reason: only user typing is stored.
      edit->setModified(false);
      break;
    }
    case ControlKind::EditSpin: {
      auto* spin = static_cast<StepSpinBox*>(control);
      // The rule is the same as for an edit: typed text in the focused spin box is left alone.
      if (spin->hasFocus() && spin->Edit()->isModified()) break;
      spin->SetLimits(model_->Limits(tab, row));
      spin->SetText(Q(model_->Text(tab, row)));
      break;
    }
    case ControlKind::CheckBox:
      // Only a stored value of 1 checks the box. No value counts as 0.
      static_cast<QCheckBox*>(control)->setChecked(model_->Value(tab, row).value_or(0) == 1);
      break;
    case ControlKind::Grid:
      if (rc.grid) rc.grid->RefreshCells();
      break;
    case ControlKind::Text: static_cast<QLabel*>(control)->setText(Q(model_->Text(tab, row))); break;
    case ControlKind::GroupHeading:
    case ControlKind::Button: break;
  }
  // The label and note follow the control's enabled state. setRowVisible hides or shows the whole
  // form row.
  const bool enabled = model_->Enabled(tab, row);
  control->setEnabled(enabled);
  if (rc.label) rc.label->setEnabled(enabled);
  if (rc.note) {
    rc.note->setText(Q(model_->Note(tab, row).value_or(std::string())));
    rc.note->setEnabled(enabled);
  }
  layouts_[static_cast<std::size_t>(tab)]->setRowVisible(row, model_->Shown(tab, row));
}

void EditorForm::Refresh() {
  int focusTab = -1;
  int focusRow = -1;
  // The focused row is found before the update because UpdateRow may disable or hide its control.
  FindRow(QApplication::focusWidget(), focusTab, focusRow);
  for (int tab = 0; tab < static_cast<int>(rows_.size()); ++tab)
    for (int row = 0; row < static_cast<int>(rows_[static_cast<std::size_t>(tab)].size()); ++row) UpdateRow(tab, row);
  // The control with the focus became unusable: on to the next usable row.
  if (focusRow >= 0 && (!model_->Enabled(focusTab, focusRow) || !model_->Shown(focusTab, focusRow))) {
    // The search starts after the old row. When it gives -1, the focus stays where it is.
    const int next = NextFocusableRow(*model_, focusTab, focusRow);
    if (next >= 0) FocusRow(focusTab, next);
  }
}

// ---- Commits ------------------------------------------------------------------------

void EditorForm::CommitEdit(int tab, int row) {
  if (closing_) return;
  RowControls& rc = rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)];
  QLineEdit* edit = nullptr;
  // Only the text-entry kinds have an edit. Any other kind returns below.
  if (rc.kind == ControlKind::Edit) edit = static_cast<QLineEdit*>(rc.control);
  else if (rc.kind == ControlKind::EditSpin) edit = static_cast<StepSpinBox*>(rc.control)->Edit();
  else if (rc.kind == ControlKind::EditableList) edit = static_cast<QComboBox*>(rc.control)->lineEdit();
  // Only what the user typed is stored: leaving an untouched field changes
  // nothing, whatever it shows.
  if (!edit || !edit->isModified()) return;
  // The mark is cleared before storing, so a second editingFinished for the same text stores
  // nothing more.
  edit->setModified(false);
  const std::string text = S(edit->text());
  bool stored = false;
  if (rc.kind == ControlKind::EditableList) {
    // Text matching an entry's shown text stores that entry's value. Anything else goes to the
    // model as text.
    const int index = IndexOfText(rc.entries, text);
    stored = index >= 0 ? model_->StoreValue(tab, row, rc.entries[static_cast<std::size_t>(index)].value)
                        : model_->StoreText(tab, row, text);
  } else {
    stored = model_->StoreText(tab, row, text);
  }
  if (stored) {
    Commit(true, RowChange(tab, row));
  } else {
    // On refusal, only this row is redrawn, and no change is reported.
    UpdateRow(tab, row);  // shows what is stored (a clamped or refused value)
  }
}

StepName EditorForm::RowChange(int tab, int row) const { return {model_->Row(tab, row).labelId, {}}; }

void EditorForm::Commit(bool changedData, const StepName& change) {
  if (closing_) return;
  // Refresh runs even when no data changed, so a refused step or press still redraws. Other views
  // and changed hear only of real changes.
  Refresh();
  if (!changedData) return;
  NotifyOtherViews(change);
  if (changed) changed();
}

// ---- Focus and keys ----------------------------------------------------------------

bool EditorForm::FindRow(const QWidget* widget, int& tab, int& row) const {
  // Finds the row whose control is the widget or contains it, such as a spin box's or combo's
  // inner edit. tab and row stay -1 on a miss or a null widget.
  tab = row = -1;
  if (!widget) return false;
  for (std::size_t t = 0; t < rows_.size(); ++t) {
    for (std::size_t r = 0; r < rows_[t].size(); ++r) {
      const QWidget* c = rows_[t][r].control;
      if (c == widget || c->isAncestorOf(widget)) {
        tab = static_cast<int>(t);
        row = static_cast<int>(r);
        return true;
      }
    }
  }
  return false;
}

int EditorForm::FocusedRow() const {
  int tab = -1, row = -1;
  FindRow(QApplication::focusWidget(), tab, row);
  return row;
}

void EditorForm::FocusRow(int tab, int row) {
  if (tab < 0 || tab >= static_cast<int>(rows_.size())) return;
  if (row < 0 || row >= static_cast<int>(rows_[static_cast<std::size_t>(tab)].size())) return;
  // The row's page is shown first so that its control can take the focus.
  if (tabs_ && tabs_->currentIndex() != tab) tabs_->setCurrentIndex(tab);
  rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)].control->setFocus(Qt::TabFocusReason);
}

void EditorForm::FocusFirstControl() {
  const int tab = CurrentTab();
  const int count = model_->RowCount(tab);
  // An empty page has nothing to focus, and the base view is not asked either.
  if (count == 0) return;
  // Starting after the last row wraps round to the first focusable row. With 5 rows, the search
  // starts after row 4. When none is found, the base view picks the focus.
  const int first = NextFocusableRow(*model_, tab, count - 1);
  if (first >= 0) FocusRow(tab, first);
  else EditorView::FocusFirstControl();
}

int EditorForm::CurrentTab() const { return tabs_ ? tabs_->currentIndex() : 0; }

void EditorForm::SetCurrentTab(int tab) {
  if (tabs_) tabs_->setCurrentIndex(tab);
}

void EditorForm::SwitchPage(int direction) {
  if (!tabs_ || tabs_->count() < 2) return;
  const int n = tabs_->count();
  // Adding n keeps the index non-negative. On the first of 3 pages, -1 gives (0 - 1 + 3) % 3 = 2,
  // the last page.
  tabs_->setCurrentIndex((tabs_->currentIndex() + direction + n) % n);
  FocusFirstControl();
}

bool EditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return EditorView::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys other than Enter pass through to the control.
  if (!IsEnter(key)) return false;
  int tab = -1, row = -1;
  // The watched object may be a control or its inner edit. FindRow maps either to its row.
  if (!FindRow(static_cast<QWidget*>(watched), tab, row)) return false;
  RowControls& rc = rows_[static_cast<std::size_t>(tab)][static_cast<std::size_t>(row)];
  // An open combo popup handles Enter itself to pick the entry.
  if (auto* combo = qobject_cast<QComboBox*>(rc.control); combo && combo->view()->isVisible()) return false;
  // Enter on a button presses it. On any other row, Enter stores what was typed and moves to the
  // next focusable row, and the key is consumed.
  if (rc.kind == ControlKind::Button) {
    static_cast<QPushButton*>(rc.control)->click();
    return true;
  }
  CommitEdit(tab, row);
  const int next = NextFocusableRow(*model_, tab, row);
  if (next >= 0) FocusRow(tab, next);
  return true;
}

void EditorForm::Closing(bool replacingDataSet) {
  // Closing by the user commits what is being typed; a data set being
  // replaced takes no more values.
  if (!replacingDataSet) {
    int tab = -1, row = -1;
    if (FindRow(QApplication::focusWidget(), tab, row)) CommitEdit(tab, row);
  }
  for (auto& rows : rows_)
    for (RowControls& rc : rows)
      if (rc.grid) rc.grid->CloseEditor(!replacingDataSet);
  // closing_ is set last so that the commit above still runs. After it, no edit reaches the model.
  closing_ = true;
}

// ---- Access -------------------------------------------------------------------------

QWidget* EditorForm::Control(int tab, int row) const {
  // .at throws std::out_of_range for a bad tab or row, unlike the unchecked indexing used
  // elsewhere.
  return rows_.at(static_cast<std::size_t>(tab)).at(static_cast<std::size_t>(row)).control;
}

QLabel* EditorForm::Label(int tab, int row) const {
  return rows_.at(static_cast<std::size_t>(tab)).at(static_cast<std::size_t>(row)).label;
}

QLabel* EditorForm::Note(int tab, int row) const {
  return rows_.at(static_cast<std::size_t>(tab)).at(static_cast<std::size_t>(row)).note;
}

GridWidget* EditorForm::Grid(int tab, int row) const {
  return rows_.at(static_cast<std::size_t>(tab)).at(static_cast<std::size_t>(row)).grid;
}

}  // namespace zrp::app
