/*
 * Gives every editor view its default first-control focus, its view-only shortcuts and its report
 * of a change. That report reaches the main frame through the view's top-level window.
 */
#include "app/editor_view.h"

#include <QShortcut>

#include "app/main_frame.h"

namespace zrp::app {

void EditorView::FocusFirstControl() {
  QWidget* w = nextInFocusChain();
  // Walks the focus chain until it wraps back to the view; if no descendant is enabled, visible
  // and Tab-focusable, the view itself takes the focus.
  while (w && w != this) {
    if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
    w = w->nextInFocusChain();
  }
  setFocus(Qt::OtherFocusReason);
}

void EditorView::AddKey(const QKeySequence& keys, std::function<void()> run) {
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, std::move(run));
}

void EditorView::NotifyOtherViews(const StepName& change) {
  auto* frame = dynamic_cast<MainFrame*>(window());
  if (!frame) return;
  // The step is recorded before the other editors refresh; passing this leaves the changed view
  // out of the refresh.
  frame->RecordStep(change);
  frame->RefreshEditors(this);
}

}  // namespace zrp::app
