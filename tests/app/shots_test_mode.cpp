// Pictures of the test-mode windows: the test-mode dialog and an adjustment
// page with its points and the automatic adjustment, both on a session in
// demonstration mode (no radio needed).
#include "app/main_frame.h"
#include "app/service/alignment_page_dialog.h"
#include "app/service/exchange_queue.h"
#include "app/service/test_mode_dialog.h"
#include "app/startup.h"
#include "comm/alignment.h"
#include "core/catalogue.h"
#include "core/switches.h"
#include "screenshot_registry.h"

namespace {

// Test mode without a radio for the length of one picture.
struct DemoSession {
  DemoSession() : session(zrp::Link()) {
    zrp::Switches().demo = true;
    session.Open();
  }
  ~DemoSession() {
    session.Close();
    zrp::Switches().demo = demoBefore;
  }
  bool demoBefore = zrp::Switches().demo;
  zrp::TestModeSession session;
};

}  // namespace

ZRP_SCREENSHOT("92-test-mode") {
  DemoSession demo;
  zrp::app::TestModeDialog dialog(demo.session, context.app->Link(), context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "test-mode.png");
}

ZRP_SCREENSHOT("93-adjustment-page") {
  DemoSession demo;
  // The receive band-pass filter: six points and the automatic adjustment.
  const int row = zrp::ListedRowOfItem(27, zrp::ModelView());
  if (row < 0) return false;
  zrp::AlignmentPage page(demo.session, row);
  if (page.Open() != zrp::TestOutcome::Done) return false;
  page.ChangePoint(2);
  page.MoveTo(page.Current() + 12);
  zrp::app::ExchangeQueue queue;
  zrp::app::AlignmentPageDialog dialog(page, queue, context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "adjustment-page.png");
}
