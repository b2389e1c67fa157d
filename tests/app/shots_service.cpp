// Pictures of the service windows: the Radio Information dialog with the
// records of a radio, and the Support Utility.
#include <QMdiSubWindow>

#include <cstring>

#include "app/commands.h"
#include "app/editor_view.h"
#include "app/main_frame.h"
#include "app/service/radio_info_dialog.h"
#include "comm/radio_link.h"
#include "core/catalogue.h"
#include "core/image.h"
#include "app/startup.h"
#include "core/switches.h"
#include "screenshot_registry.h"

ZRP_SCREENSHOT("90-radio-information") {
  // The records a radio answers with, shown without a transfer.
  zrp::RadioInformation info;
  // The identity of the data set's own model.
  std::memcpy(info.identity.data(), zrp::Image() + zrp::kModelBase, info.identity.size());
  info.identity[zrp::model_block::kVariant] = 0x22;
  std::memcpy(info.unit.data(), "A1234567", 8);
  std::memcpy(info.unit.data() + 12, "0042", 4);
  info.checksum = {0x0A, 0xF3};
  std::memcpy(info.product.data(), "V2.15", 5);
  std::memcpy(info.boot.data(), "BOOT1.02", 8);
  zrp::app::RadioInfoDialog dialog(context.app->Link(), context.frame);
  dialog.ShowInformation(info);
  return zrp::shots::SaveShot(&dialog, context.folder, "radio-information.png");
}

ZRP_SCREENSHOT("91-support-utility") {
  const bool before = zrp::Switches().supportUtility;
  zrp::Switches().supportUtility = true;
  zrp::app::EditorView* view = context.frame->OpenEditor(zrp::app::cmd::kSupportUtility);
  zrp::Switches().supportUtility = before;
  QMdiSubWindow* window = context.frame->EditorWindow(zrp::app::cmd::kSupportUtility);
  if (!view || !window) return false;
  const bool ok = zrp::shots::SaveShot(window, context.folder, "support-utility.png");
  window->close();
  return ok;
}
