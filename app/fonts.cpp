#include "app/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <string>

#include "core/language.h"

namespace zrp::app {

namespace {

AppFonts& Mutable() {
  static AppFonts fonts;
  return fonts;
}

bool Installed(const QString& face) {
  static const QStringList families = QFontDatabase::families();
  return families.contains(face, Qt::CaseInsensitive);
}

// The first candidate whose face is installed; an empty face is the
// system's default face. Sizes of slot 0 are points, the others pixel
// heights.
QFont FromSlot(int slot) {
  // The fixed-pitch slots fall back on the system's fixed-pitch face.
  const QFont base =
      slot == 1 || slot == 2 ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
  for (const FontCandidate& c : kFontSlots[static_cast<std::size_t>(slot)]) {
    QString face = QString::fromUtf8(c.face.data(), static_cast<qsizetype>(c.face.size()));
    if (c.face == kFontLineFace) {
      const Language& language = Language::Instance();
      face = QString::fromStdString(language.FontName(language.CurrentColumn()));
      if (face.isEmpty()) continue;
    }
    if (!face.isEmpty() && !Installed(face)) continue;
    QFont font = face.isEmpty() ? base : QFont(face);
    if (slot == 0) font.setPointSizeF(c.size);
    else font.setPixelSize(static_cast<int>(c.size));
    return font;
  }
  return base;
}

}  // namespace

const AppFonts& Fonts() { return Mutable(); }

void ApplyLanguageFont() { Mutable().language = FromSlot(3); }

void CreateFonts() {
  AppFonts& f = Mutable();
  f.dialog = FromSlot(0);
  f.fixed = FromSlot(1);
  f.display = FromSlot(2);
  QApplication::setFont(f.dialog);
}

}  // namespace zrp::app
