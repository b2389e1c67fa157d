/*
 * Passes plain text to and from the system clipboard through QGuiApplication, converting between
 * std::string and QString.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zrp::qt {

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace zrp::qt
