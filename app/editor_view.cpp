#include "app/editor_view.h"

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

}  // namespace zrp::app
