// Pictures of the optional features, emergency and channel edit editors,
// every page, and of the data password dialog.
#include <QMdiSubWindow>
#include <QTabWidget>

#include "app/commands.h"
#include "app/dialogs/data_password_dialog.h"
#include "app/editor_form.h"
#include "app/main_frame.h"
#include "screenshot_registry.h"

namespace {

// Opens an editor and saves each of its pages as NAME-1.png, NAME-2.png...
bool SavePages(zrp::shots::ShotContext& context, int command, const char* name) {
  auto* form = dynamic_cast<zrp::app::EditorForm*>(context.frame->OpenEditor(command));
  QMdiSubWindow* window = context.frame->EditorWindow(command);
  if (!form || !window) return false;
  bool ok = true;
  const int pages = form->Model().TabCount();
  for (int page = 0; page < pages; ++page) {
    form->SetCurrentTab(page);
    window->adjustSize();
    const std::string file = pages > 1 ? std::string(name) + "-" + std::to_string(page + 1) + ".png"
                                       : std::string(name) + ".png";
    ok &= zrp::shots::SaveShot(window, context.folder, file.c_str());
  }
  window->close();
  return ok;
}

}  // namespace

ZRP_SCREENSHOT("50-optional-features") { return SavePages(context, zrp::app::cmd::kOptionalFeatures, "optional-features"); }

ZRP_SCREENSHOT("51-data-password-dialog") {
  zrp::app::DataPasswordDialog dialog(context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "data-password-dialog.png");
}

ZRP_SCREENSHOT("52-emergency") { return SavePages(context, zrp::app::cmd::kEmergency, "emergency"); }
