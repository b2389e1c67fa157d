// The editor windows in the workspace: opening (at most one per editor),
// closing one or all of them, refreshing, the docking bars and the tiling.
#include "app/main_frame.h"

#include <map>
#include <utility>

#include <QEvent>
#include <QDockWidget>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "app/editor_view.h"
#include "app/view_catalogue.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

namespace {

int& WindowSerial() {
  static int serial = 0;
  return serial;
}

// The serial number of the window each frame last opened for a command.
std::map<std::pair<const void*, int>, int>& WindowSerials() {
  static std::map<std::pair<const void*, int>, int> serials;
  return serials;
}

}  // namespace


using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

// Tells the editor that its window closes, and whether the whole data set
// is being replaced.
class CloseWatcher final : public QObject {
 public:
  CloseWatcher(EditorView* view, const bool& closingAll, QObject* parent)
      : QObject(parent), view_(view), closingAll_(closingAll) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && view_) view_->Closing(closingAll_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<EditorView> view_;
  const bool& closingAll_;
};

// The windows of a tiling, laid out in strips: one above the other
// (horizontal) or side by side (vertical).
void Tile(QMdiArea* mdi, bool horizontal) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
  if (windows.isEmpty()) return;
  const QRect area = mdi->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    QRect r;
    if (horizontal) {
      const int h = area.height() / n;
      r = QRect(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
    } else {
      const int wd = area.width() / n;
      r = QRect(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
    }
    w->setGeometry(r);
  }
}

}  // namespace

void MainFrame::TileHorizontally() { Tile(mdi_, true); }
void MainFrame::TileVertically() { Tile(mdi_, false); }

void MainFrame::Cascade() {
  mdi_->cascadeSubWindows();
  // A window wider or taller than the room left behind its place shrinks
  // to fit, so that nothing of it (its buttons) lies outside the workspace.
  const QRect area = mdi_->viewport()->rect();
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (!w->isVisible() || w->isMinimized() || w->isMaximized()) continue;
    const QRect g = w->geometry();
    const int width = std::max(w->minimumWidth(), std::min(g.width(), area.right() + 1 - g.x()));
    const int height = std::max(w->minimumHeight(), std::min(g.height(), area.bottom() + 1 - g.y()));
    if (width != g.width() || height != g.height()) w->resize(width, height);
  }
}

void MainFrame::ArrangeIcons() {
  // Minimised windows in a row along the bottom of the workspace.
  const QRect area = mdi_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    w->move(x, area.bottom() - size.height() + 1);
    x += size.width();
  }
}

// ---- Editors -----------------------------------------------------------------

EditorView* MainFrame::Editor(int command) const {
  QMdiSubWindow* w = EditorWindow(command);
  return w ? static_cast<EditorView*>(w->widget()) : nullptr;
}

QMdiSubWindow* MainFrame::EditorWindow(int command) const {
  const auto it = editors_.find(command);
  if (it == editors_.end() || !it->second) return nullptr;
  // A window the user has closed waits for its deletion hidden.
  return it->second->isHidden() ? nullptr : it->second.data();
}

int MainFrame::EditorCount() const {
  int n = 0;
  for (const auto& [command, window] : editors_)
    if (EditorWindow(command)) ++n;
  return n;
}

EditorView* MainFrame::OpenEditor(int command) {
  if (QMdiSubWindow* existing = EditorWindow(command)) {
    if (existing->isMinimized()) existing->showNormal();
    mdi_->setActiveSubWindow(existing);
    auto* view = static_cast<EditorView*>(existing->widget());
    view->FocusFirstControl();
    return view;
  }
  const ViewEntry* entry = FindView(command);
  const EditorFactory factory = FactoryOf(command);
  if (!entry || !factory) return nullptr;
  EditorView* view = factory(nullptr);
  if (!view) return nullptr;
  if (view->windowTitle().isEmpty()) view->setWindowTitle(TrPlain(entry->titleId));

  auto* window = new QMdiSubWindow;
  window->setObjectName(QString::fromLatin1(entry->viewClass.data(), static_cast<qsizetype>(entry->viewClass.size())));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWidget(view);
  window->installEventFilter(new CloseWatcher(view, closingAll_, window));
  switch (entry->frame) {
    case FrameKind::Special:
      // A form of fixed size: no maximise, no resizing.
      window->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
      window->layout()->setSizeConstraint(QLayout::SetFixedSize);
      break;
    case FrameKind::ZoneInfo: {
      // Most of the workspace, more where the view wants it, but never past
      // the workspace (the view scrolls instead).
      const QSize area = mdi_->viewport()->size();
      window->resize(std::max(std::min(view->sizeHint().width(), area.width()), area.width() * 9 / 10),
                     std::max(std::min(view->sizeHint().height(), area.height()), area.height() * 9 / 10));
      break;
    }
    case FrameKind::Child: break;
  }
  mdi_->addSubWindow(window);
  editors_[command] = window;
  // The window is told apart from a later one of the same command by a
  // serial number: while it is being destroyed it is no longer a sub-window
  // and must not be looked at as one.
  const int serial = ++WindowSerial();
  WindowSerials()[{this, command}] = serial;
  connect(window, &QObject::destroyed, this, [this, command, serial] {
    const auto it = editors_.find(command);
    if (it != editors_.end() && (it->second.isNull() || WindowSerials()[{this, command}] == serial)) editors_.erase(it);
  });
  window->show();
  mdi_->setActiveSubWindow(window);
  view->FocusFirstControl();
  RebuildMenus();
  return view;
}

bool MainFrame::CloseEditorWindow(QMdiSubWindow* window) {
  const bool closed = window->close();
  if (!closed) return false;
  // Closed windows leave the workspace at once, not when they are deleted.
  if (mdi_->subWindowList().contains(window)) mdi_->removeSubWindow(window);
  for (auto it = editors_.begin(); it != editors_.end(); ++it) {
    if (it->second == window) {
      editors_.erase(it);
      break;
    }
  }
  return true;
}

void MainFrame::CloseAllEditors() {
  closingAll_ = true;
  // Close the active window again and again until none is left. A window
  // that refuses is removed all the same: the data it shows is going away.
  while (!editors_.empty()) {
    QMdiSubWindow* window = mdi_->activeSubWindow();
    if (!window || !std::any_of(editors_.begin(), editors_.end(), [window](const auto& e) { return e.second == window; }))
      window = editors_.begin()->second.data();
    if (!window) {
      editors_.erase(editors_.begin());
      continue;
    }
    if (!CloseEditorWindow(window)) {
      window->hide();
      if (mdi_->subWindowList().contains(window)) mdi_->removeSubWindow(window);
      window->deleteLater();
      for (auto it = editors_.begin(); it != editors_.end(); ++it)
        if (it->second == window) {
          editors_.erase(it);
          break;
        }
    }
  }
  // Windows not opened through the catalogue go too.
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    w->close();
    if (mdi_->subWindowList().contains(w)) mdi_->removeSubWindow(w);
    w->deleteLater();
  }
  for (QDockWidget* dock : editorDocks_)
    if (dock) dock->hide();
  closingAll_ = false;
}

QDockWidget* MainFrame::EditorDock(int which) {
  const int i = which == 0 ? 0 : 1;
  if (!editorDocks_[i]) {
    editorDocks_[i] = new QDockWidget(this);
    editorDocks_[i]->setObjectName(QStringLiteral("editorDock%1").arg(i + 1));
    addDockWidget(i == 0 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, editorDocks_[i]);
    editorDocks_[i]->hide();
  }
  return editorDocks_[i];
}

void MainFrame::RefreshEditors(EditorView* except) {
  for (const auto& [command, window] : editors_) {
    if (!window) continue;
    auto* view = static_cast<EditorView*>(window->widget());
    if (view && view != except) view->Refresh();
  }
}

}  // namespace zrp::app
