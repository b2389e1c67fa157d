// Pictures of the special alert tone editor (a page with a tone filled in)
// and of its Alert Test dialog, with the output choice the "AlertSelect"
// switch adds.
#include <QMdiSubWindow>
#include <algorithm>

#include "app/alert_test_dialog.h"
#include "app/alert_tone_view.h"
#include "app/commands.h"
#include "app/editor_form.h"
#include "app/main_frame.h"
#include "core/image.h"
#include "core/switches.h"
#include "editors/alert_tones.h"
#include "screenshot_registry.h"

namespace {

// A two-tone chime with a rest, three cycles a second apart.
void PutChime(int tone) {
  std::uint8_t* r = zrp::Image() + zrp::alert::RecordBase(tone);
  std::fill(r, r + zrp::alert::kRecordSize, 0);
  r[zrp::alert::kCycle] = 3;
  r[zrp::alert::kInterval] = 1;
  const std::uint8_t steps[] = {88, 15, 0, 5, 66, 15, 0, 5, 132, 30};
  std::copy(std::begin(steps), std::end(steps), r + zrp::alert::kSteps);
}

}  // namespace

ZRP_SCREENSHOT("45-special-alert-tone") {
  PutChime(1);
  auto* view = dynamic_cast<zrp::app::AlertToneView*>(context.frame->OpenEditor(zrp::app::cmd::kSpecialAlertTone));
  QMdiSubWindow* window = context.frame->EditorWindow(zrp::app::cmd::kSpecialAlertTone);
  if (!view || !window) return false;
  view->Form()->SetCurrentTab(1);
  window->resize(window->sizeHint().expandedTo(QSize(420, 640)));
  bool ok = zrp::shots::SaveShot(window, context.folder, "special-alert-tone.png");

  zrp::app::AlertTestDialog* dialog = view->OpenTest();
  ok &= zrp::shots::SaveShot(dialog, context.folder, "alert-test.png");
  delete dialog;
  const bool before = zrp::Switches().alertSelect;
  zrp::Switches().alertSelect = true;
  dialog = view->OpenTest();
  ok &= zrp::shots::SaveShot(dialog, context.folder, "alert-test-output-choice.png");
  zrp::Switches().alertSelect = before;
  window->close();
  return ok;
}
