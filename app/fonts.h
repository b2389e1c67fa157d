// The application's fonts, each the first installed face of its slot's
// candidates: slot 0 the dialog and view font, slot 1 a fixed-pitch font,
// slot 2 the display-segment font (with fixed-pitch fall-backs), slot 3 the
// language file's font.
#pragma once

#include <QFont>

namespace zrp::app {

struct AppFonts {
  QFont dialog;    // slot 0
  QFont fixed;     // slot 1
  QFont display;   // slot 2
  QFont language;  // slot 3
};

const AppFonts& Fonts();
// Slot 3, from the font line of the current language column.
void ApplyLanguageFont();
// Slots 0-2; slot 0 becomes the application's font.
void CreateFonts();

}  // namespace zrp::app
