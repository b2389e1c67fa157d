#include "platform/qt/qt_message_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace zrp::qt {

// Installed on the application for the length of one pump: drops quit
// requests and system keys (Alt with a key, F10), lets everything else pass.
class PumpFilter final : public QObject {
 public:
  explicit PumpFilter(QtMessagePump& pump) : pump_(pump) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Quit:
        ++pump_.droppedQuits_;
        return true;
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_F10 || key->key() == Qt::Key_Alt)
          return true;
        break;
      }
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QtMessagePump& pump_;
};

void QtMessagePump::PumpOne() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  PumpFilter filter(*this);
  app->installEventFilter(&filter);
  // One pass of the event dispatcher: Qt offers no finer unit. It hands out
  // the pending events and returns without waiting for more.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 0);
  app->removeEventFilter(&filter);
}

}  // namespace zrp::qt
