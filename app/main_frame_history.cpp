// The history of changes in the main window: every change an editor or a
// command commits becomes one step (editors/undo_history.h), Edit > Undo and
// Redo with their keys take steps back and make them again, and the title's
// modified mark follows.
//
// Keys: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo. A line edit that holds
// typing not stored yet keeps these keys for its own text while it can undo
// or redo there; a grid's open cell editor takes back its typing on Ctrl+Z.
// Otherwise the keys are the data set's, wherever the focus is.
#include "app/main_frame.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

#include "app/commands.h"
#include "app/grid_widget.h"
#include "core/image.h"
#include "core/language.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

constexpr int kStatusMs = 5000;

enum class HistoryKey { None, Undo, Redo };

HistoryKey HistoryKeyOf(const QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier) return HistoryKey::Undo;
  if (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return HistoryKey::Redo;
  if (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) return HistoryKey::Redo;
  return HistoryKey::None;
}

// The line edit the user types into when `focus` has the focus: the edit
// itself, or the one of a spin box or of an editable list.
QLineEdit* TypingEdit(QWidget* focus) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(focus);
  if (auto* combo = qobject_cast<QComboBox*>(focus)) edit = combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(focus)) edit = focus->findChild<QLineEdit*>();
  return edit && !edit->isReadOnly() ? edit : nullptr;
}

// The grid whose open cell editor holds the focus, or nullptr.
GridWidget* EditingGrid(QWidget* focus) {
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* grid = dynamic_cast<GridWidget*>(w)) {
      QWidget* editor = grid->EditorWidget();
      return editor && (editor == focus || editor->isAncestorOf(focus)) ? grid : nullptr;
    }
  }
  return nullptr;
}

// Routes the history keys while a line edit has the focus: a line edit
// would take them for its own text even when it has nothing to undo.
class HistoryKeys final : public QObject {
 public:
  explicit HistoryKeys(MainFrame* frame) : QObject(frame), frame_(frame) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus || !focus || focus->window() != frame_) return false;
    const HistoryKey which = HistoryKeyOf(static_cast<QKeyEvent*>(event));
    if (which == HistoryKey::None) return false;
    QLineEdit* edit = TypingEdit(focus);
    if (!edit) return false;  // the window's shortcut runs
    // Typing not stored yet: the line edit's own undo and redo first.
    const bool own = which == HistoryKey::Undo ? edit->isUndoAvailable() : edit->isRedoAvailable();
    if (edit->isModified() && own) return false;
    GridWidget* grid = EditingGrid(focus);
    const bool cancelTyping = which == HistoryKey::Undo && grid && grid->EditorHoldsTyping();
    if (type == QEvent::ShortcutOverride) {
      // Taken as a key press, which comes here next.
      event->accept();
      return true;
    }
    if (cancelTyping) grid->CloseEditor(false);
    else if (which == HistoryKey::Undo) frame_->Undo();
    else frame_->Redo();
    return true;
  }

 private:
  MainFrame* frame_;
};

}  // namespace

void MainFrame::SetUpHistory() {
  History().Reset();
  QAction* undo = Action(cmd::kUndo);
  QAction* redo = Action(cmd::kRedo);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* a : {undo, redo}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);  // the keys work while the menu bar is hidden too
  }
  qApp->installEventFilter(new HistoryKeys(this));
}

void MainFrame::RecordStep(const StepName& change) {
  History().Record(change.Empty() ? commandStep_ : change);
  UpdateHistoryActions();
  UpdateTitle();
}

void MainFrame::UpdateHistoryActions() {
  const UndoHistory& steps = History().Steps();
  auto show = [](QAction* action, const StepName* step, int plainId, int namedId) {
    if (!action) return;
    action->setEnabled(step != nullptr);
    if (!step) {
      action->setText(Tr(plainId));
      return;
    }
    // The name is plain text: an '&' in it is no mnemonic.
    const QString name = Q(ShownStepName(*step)).replace(u'&', QStringLiteral("&&"));
    action->setText(Tr(namedId).replace(QStringLiteral("%s"), name));
  };
  show(Action(cmd::kUndo), steps.UndoName(), undo_text::kUndo, undo_text::kUndoNamed);
  show(Action(cmd::kRedo), steps.RedoName(), undo_text::kRedo, undo_text::kRedoNamed);
}

void MainFrame::Undo() { StepHistory(true); }
void MainFrame::Redo() { StepHistory(false); }

void MainFrame::DropUncommittedTyping() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != this) return;
  if (GridWidget* grid = EditingGrid(focus)) {
    grid->CloseEditor(false);
    return;
  }
  // An edit that is no longer marked as typed shows the stored value again
  // when the editors refresh.
  if (QLineEdit* edit = TypingEdit(focus)) edit->setModified(false);
}

void MainFrame::StepHistory(bool undo) {
  DropUncommittedTyping();
  // A change that reached the data set unrecorded is a step of its own.
  History().Record(commandStep_);
  const UndoHistory& steps = History().Steps();
  const StepName* next = undo ? steps.UndoName() : steps.RedoName();
  if (!next) {
    UpdateHistoryActions();
    return;
  }
  const StepName name = *next;
  constexpr int kModelEnd = kModelBase + BlockSize(Block::Model);
  const bool model = undo ? steps.UndoTouches(kModelBase, kModelEnd) : steps.RedoTouches(kModelBase, kModelEnd);
  // A step across a model change: the editors, menus and limits of the
  // model it leads to, as after the model change itself.
  if (model) CloseAllEditors();
  if (undo) History().Undo();
  else History().Redo();
  if (model) {
    ApplyFrequencyLimits();
    DataSetReplaced();
  } else {
    RefreshEditors();
  }
  UpdateTitle();
  UpdateStatusPanes();
  UpdateHistoryActions();
  ShowStatusMessage(Q(FormatText(Text(undo ? undo_text::kUndone : undo_text::kRedone), {ShownStepName(name)})),
                    kStatusMs);
}

}  // namespace zrp::app
