// Pictures of the MDC-1200, 2-tone, test frequency and advanced settings
// editors, each in its window, with the pages that hold grids.
#include <QMdiSubWindow>

#include "app/commands.h"
#include "app/editor_form.h"
#include "app/grid_widget.h"
#include "app/main_frame.h"
#include "screenshot_registry.h"

namespace {

using zrp::app::EditorForm;

// Opens an editor, shows each of the given pages in turn and saves its
// window as NAME-PAGE.png (NAME.png for a single page), then closes it.
bool ShootEditor(zrp::shots::ShotContext& context, int command, const char* name, std::initializer_list<int> pages,
                 int gridPage = -1) {
  auto* form = dynamic_cast<EditorForm*>(context.frame->OpenEditor(command));
  QMdiSubWindow* window = context.frame->EditorWindow(command);
  if (!form || !window) return false;
  window->resize(window->sizeHint().expandedTo(QSize(460, 360)));
  bool ok = true;
  for (int page : pages) {
    form->SetCurrentTab(page);
    // A grid page shows its list editor open over the first cell.
    zrp::app::GridWidget* grid = page == gridPage ? form->Grid(page, 0) : nullptr;
    if (grid) grid->BeginEdit({1, 1});
    const std::string file =
        pages.size() > 1 ? std::string(name) + "-" + std::to_string(page + 1) + ".png" : std::string(name) + ".png";
    ok &= zrp::shots::SaveShot(window, context.folder, file.c_str());
    if (grid) grid->CloseEditor(false);
  }
  window->close();
  return ok;
}

}  // namespace

ZRP_SCREENSHOT("70-mdc-1200") { return ShootEditor(context, zrp::app::cmd::kMdc1200, "mdc-1200", {0}); }

ZRP_SCREENSHOT("71-two-tone") {
  return ShootEditor(context, zrp::app::cmd::kTwoTone, "two-tone", {0, 1}, 1);
}

ZRP_SCREENSHOT("72-test-frequency") {
  return ShootEditor(context, zrp::app::cmd::kTestFrequency, "test-frequency", {0});
}

ZRP_SCREENSHOT("73-advanced-settings") {
  return ShootEditor(context, zrp::app::cmd::kAdvancedSettings, "advanced-settings", {0, 1, 2});
}
