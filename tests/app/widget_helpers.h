// Driving widgets with real key events on the offscreen platform: a shown
// and active window, keys sent to whatever holds the focus, and catching
// the next popup menu.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace zrp::test {

// Shows a top-level widget and makes it the active window, so that it can
// hold the focus.
inline void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

inline QWidget* Focused() { return QApplication::focusWidget(); }

// One key to the widget with the focus, as the keyboard would send it.
inline void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  ASSERT_NE(Focused(), nullptr);
  QTest::keyClick(Focused(), key, mods);
}

// Typed characters, each to the widget that has the focus at that moment
// (the first key may open an editor that takes the rest).
inline void Type(const QString& text) {
  for (QChar c : text) {
    ASSERT_NE(Focused(), nullptr);
    QTest::keyClick(Focused(), c.toLatin1());
  }
}

// Runs `action` on the next popup menu that opens while it lives (then
// closes the menu). Menus run their own event loop: create the catcher, then
// do what opens the menu.
class MenuCatcher {
 public:
  explicit MenuCatcher(std::function<void(QMenu*)> action) : timer_(new QTimer) {
    timer_->setInterval(5);
    QTimer* timer = timer_;
    QObject::connect(timer, &QTimer::timeout, [timer, action, this] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      seen_ = true;
      action(menu);
      if (menu->isVisible()) menu->close();
    });
    timer_->start();
  }
  ~MenuCatcher() { delete timer_; }
  MenuCatcher(const MenuCatcher&) = delete;
  MenuCatcher& operator=(const MenuCatcher&) = delete;
  bool Seen() const { return seen_; }

 private:
  QTimer* timer_;
  bool seen_ = false;
};

// After a popup menu the window takes the focus back (the offscreen
// platform does it later than a desktop would).
inline void Reactivate(QWidget& window, QWidget* focus) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  if (focus) focus->setFocus(Qt::PopupFocusReason);
}

// The command ids of a menu's items (0 for separators) and which are enabled.
struct MenuShape {
  std::vector<int> commands;
  std::vector<bool> enabled;
};
inline MenuShape ShapeOf(const QMenu* menu) {
  MenuShape shape;
  for (QAction* a : menu->actions()) {
    shape.commands.push_back(a->isSeparator() ? 0 : a->data().toInt());
    shape.enabled.push_back(a->isEnabled());
  }
  return shape;
}

// Triggers the item of a menu that carries a command id.
inline bool TriggerCommand(QMenu* menu, int command) {
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->data().toInt() == command && a->isEnabled()) {
      menu->close();
      a->trigger();
      return true;
    }
  }
  return false;
}

}  // namespace zrp::test
