// Registration of extra screenshots for zrp417e-screenshots. A file
// tests/app/shots_NAME.cpp adds pictures with
//
//   ZRP_SCREENSHOT("50-optional-features") {
//     ... open a window from context.frame ...
//     return zrp::shots::SaveShot(widget, context.folder, "optional-features.png");
//   }
//
// The key orders the pictures; the function returns false when a picture
// could not be saved.
#pragma once

#include <QString>

class QWidget;

namespace zrp::app {
class Application;
class MainFrame;
}  // namespace zrp::app

namespace zrp::shots {

struct ShotContext {
  zrp::app::Application* app;
  zrp::app::MainFrame* frame;
  QString folder;
};

using ShotFunction = bool (*)(ShotContext& context);

struct Registrar {
  Registrar(const char* key, ShotFunction f);
};

// Shows the widget, lets it paint and saves it as folder/name.
bool SaveShot(QWidget* w, const QString& folder, const char* name);

}  // namespace zrp::shots

#define ZRP_SHOT_CONCAT2(a, b) a##b
#define ZRP_SHOT_CONCAT(a, b) ZRP_SHOT_CONCAT2(a, b)
#define ZRP_SCREENSHOT(key)                                                                              \
  static bool ZRP_SHOT_CONCAT(ZrpShot_, __LINE__)(zrp::shots::ShotContext & context);                    \
  static const zrp::shots::Registrar ZRP_SHOT_CONCAT(zrpShotRegistrar_, __LINE__)(                        \
      key, &ZRP_SHOT_CONCAT(ZrpShot_, __LINE__));                                                          \
  static bool ZRP_SHOT_CONCAT(ZrpShot_, __LINE__)([[maybe_unused]] zrp::shots::ShotContext & context)
