/*
 * Turns language-table texts into QStrings and strips menu marks from them for use in labels and
 * titles.
 */
#include "platform/qt/qt_text.h"

#include "core/language.h"

namespace zrp::qt {

QString Tr(int id) { return QString::fromStdString(Text(id)); }

QString WithoutMnemonic(QString text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A lone '&' is dropped, and '&&' keeps one '&' and skips the second: 'Save && &Exit' becomes
    // 'Save & Exit', and a trailing '&' is dropped.
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

QString TrPlain(int id) { return WithoutMnemonic(Tr(id)); }

QString TrTitle(int id) {
  QString title = TrPlain(id).trimmed();
  for (const QString& dots : {QStringLiteral("..."), QStringLiteral("\u2026")})
    if (title.endsWith(dots)) title.chop(dots.size());
  return title.trimmed();
}

}  // namespace zrp::qt
