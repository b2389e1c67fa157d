/*
 * Puts text on the clipboard with retries and runs the grid's row commands over the selected rows.
 * The model's popup kind decides which commands are offered, both in the context menu and for the
 * Cut, Copy and Paste keys. Every command first commits an open cell editor. A refused commit
 * cancels the command. Notes from commands go to the main frame's status bar.
 */
#include "app/grid_widget.h"

#include <QKeyEvent>
#include <QMenu>
#include <QThread>
#include <memory>

#include "app/grid_parts.h"
#include "app/main_frame.h"
#include "core/prompt.h"
#include "platform/qt/clipboard.h"

namespace zrp::app {

using qt::Q;
using qt::S;

namespace {

constexpr int kClipboardTries = 3;
constexpr int kClipboardPauseMs = 20;
constexpr int kClipboardFailedText = 10007022;
constexpr int kNoteMs = 10000;

struct MenuText {
  int command;
  int textId;
};
constexpr MenuText kCopyItem{grid_command::kCopy, 10004001};
constexpr MenuText kPasteItem{grid_command::kPaste, 10004002};
constexpr MenuText kDeleteItem{grid_command::kDelete, 10004003};
constexpr MenuText kToClipItem{grid_command::kToClip, 10004004};
constexpr MenuText kToClipWithTitleItem{grid_command::kToClipWithTitle, 10004005};

// A test hook: when set, it replaces the real clipboard write and check.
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

}  // namespace

// Tries up to three times, pausing 20 ms before the second and third tries, so it waits at most 40
// ms.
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

// ---- Row commands ------------------------------------------------------------------

void GridWidget::RunCommand(int command) {
  // A refused commit leaves the editor open and runs nothing.
  if (editorKind_ != CellEditor::None && !CloseEditor(true)) return;
  const int first = FirstSelectedRow();
  const int last = LastSelectedRow();
  switch (command) {
    case grid_command::kCopy: model_.CopyRows(first, last); return;
    case grid_command::kPaste:
      // A paste that ran out of room has still written the rows before.
      model_.PasteRows(first, last);
      RefreshCells();
      // The change is recorded even when the paste stopped early, because earlier rows may already
      // be written.
      AfterChange({undo_text::kPaste, {}});
      return;
    case grid_command::kDelete:
      // Refresh and history step happen only when the model reports that rows were deleted.
      if (model_.DeleteRows(first, last)) {
        RefreshCells();
        AfterChange({undo_text::kDeleteRows, {}});
      }
      return;
    case grid_command::kToClip:
    case grid_command::kToClipWithTitle:
      // The third argument adds the title line for the with-title command.
      if (!CopyTextToClipboard(model_.RowsAsText(first, last, command == grid_command::kToClipWithTitle)))
        ShowError(kClipboardFailedText);
      return;
    default: return;
  }
}

bool GridWidget::Offers(int command) const {
  const GridPopup popup = model_.Popup();
  switch (command) {
    // PasteOnly offers paste alone; Copy and Delete need CopyPasteDelete or WithClip, and the text
    // commands need WithClip.
    case grid_command::kPaste: return popup != GridPopup::None && model_.CanPaste();
    case grid_command::kCopy:
    case grid_command::kDelete: return popup == GridPopup::CopyPasteDelete || popup == GridPopup::WithClip;
    case grid_command::kToClip:
    case grid_command::kToClipWithTitle: return popup == GridPopup::WithClip;
    default: return false;
  }
}

std::optional<GridWidget::ClipboardKey> GridWidget::ClipboardKeyOf(const QKeyEvent* key) {
  if (key->matches(QKeySequence::Cut)) return ClipboardKey::Cut;
  if (key->matches(QKeySequence::Copy)) return ClipboardKey::Copy;
  if (key->matches(QKeySequence::Paste)) return ClipboardKey::Paste;
  return std::nullopt;
}

bool GridWidget::RunClipboardKey(ClipboardKey key) {
  switch (key) {
    case ClipboardKey::Copy:
      if (!Offers(grid_command::kCopy)) return false;
      RunCommand(grid_command::kCopy);
      return true;
    case ClipboardKey::Cut:
      // Cut is a copy followed by a delete, so both commands must be offered.
      if (!Offers(grid_command::kCopy) || !Offers(grid_command::kDelete)) return false;
      RunCommand(grid_command::kCopy);
      RunCommand(grid_command::kDelete);
      return true;
    case ClipboardKey::Paste:
      if (!Offers(grid_command::kPaste)) return false;
      RunCommand(grid_command::kPaste);
      return true;
  }
  return false;
}

void GridWidget::ShowNote(const QString& note) {
  if (note.isEmpty()) return;
  // The note is kept even when the window is not the main frame.
  lastNote_ = note;
  if (auto* frame = dynamic_cast<MainFrame*>(window())) frame->ShowStatusMessage(note, kNoteMs);
}

QMenu* GridWidget::CreateContextMenu(QWidget* parent) {
  const GridPopup popup = model_.Popup();
  // The caller owns the returned menu; a None popup gives no menu.
  if (popup == GridPopup::None) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName("gridMenu");
  auto add = [&](const MenuText& item) {
    QAction* a = menu->addAction(qt::Tr(item.textId));
    a->setData(item.command);
    a->setObjectName(QStringLiteral("gridCommand%1").arg(item.command));
    const int command = item.command;
    connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // Only Paste can be disabled, since its offer depends on the model's CanPaste; the other items
    // are always enabled.
    if (command == grid_command::kPaste) a->setEnabled(Offers(command));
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
  // A data row must lie within the selection; row 0 or below needs every row selected.
  const bool allowed = row >= 1 ? row >= FirstSelectedRow() && row <= LastSelectedRow() : AllRowsSelected();
  if (!allowed) return false;
  // The menu is deleted when exec returns.
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  if (!menu) return false;
  menu->exec(globalPos);
  return true;
}

}  // namespace zrp::app
