#include "app/editor_view.h"

#include "app/main_frame.h"

namespace zrp::app {

void EditorView::FocusFirstControl() {
  QWidget* w = nextInFocusChain();
  while (w && w != this) {
    if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
    w = w->nextInFocusChain();
  }
  setFocus(Qt::OtherFocusReason);
}

void EditorView::NotifyOtherViews() {
  if (auto* frame = dynamic_cast<MainFrame*>(window())) frame->RefreshEditors(this);
}

}  // namespace zrp::app
