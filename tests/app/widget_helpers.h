// Driving widgets with real key events on the offscreen platform: a shown
// and active window, keys sent to whatever holds the focus, and catching
// the next popup menu.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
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

// Runs `action` on the next popup menu that opens (then closes it).
inline void WhenMenu(std::function<void(QMenu*)> action, int ms = 5000) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<QDeadlineTimer>(ms);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      timer->stop();
      timer->deleteLater();
      action(menu);
      if (menu->isVisible()) menu->close();
    } else if (deadline->hasExpired()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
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
