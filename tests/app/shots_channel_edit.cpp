// Pictures of the channel edit editor: on a channel with a decode tone, and
// for the 5-tone model type with the MultiZone switch (zone rows, system
// reference and primary address shown, the rows that type lacks closed up).
#include <QMdiSubWindow>
#include <cstring>
#include <vector>

#include "app/channel_edit_view.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "core/catalogue.h"
#include "core/image.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "screenshot_registry.h"

namespace {

bool ShootChannelEdit(zrp::shots::ShotContext& context, const char* name) {
  using zrp::app::cmd::kChannelEdit;
  auto* view = dynamic_cast<zrp::app::ChannelEditView*>(context.frame->OpenEditor(kChannelEdit));
  QMdiSubWindow* window = context.frame->EditorWindow(kChannelEdit);
  if (!view || !window) return false;
  view->ShowChannel(0, 1);
  window->adjustSize();
  const bool ok = zrp::shots::SaveShot(window, context.folder, name);
  window->close();
  return ok;
}

}  // namespace

ZRP_SCREENSHOT("53-channel-edit") {
  // Channel 2 of the main picture's channels, with a decode tone.
  if (!zrp::Channels().ChannelExists(0, 1)) zrp::Channels().SetFrequency(0, 1, zrp::kFieldReceive, "145.025", false);
  zrp::Channels().SetTone(0, 1, zrp::kFieldDecode, "88.5", true);
  return ShootChannelEdit(context, "channel-edit.png");
}

ZRP_SCREENSHOT("54-channel-edit-5-tone-multi-zone") {
  // The data set is put back afterwards for the pictures that follow.
  const std::vector<std::uint8_t> before(zrp::Image(), zrp::Image() + zrp::kImageSize);
  std::uint8_t& variant = zrp::Image()[zrp::kModelBase + zrp::model_block::kVariant];
  variant = static_cast<std::uint8_t>((variant & 0xF0) | zrp::kVariant2);
  zrp::Channels().SetListValue(0, 1, zrp::kFieldSystemReference, 2);
  zrp::Switches().multiZone = true;
  const bool ok = ShootChannelEdit(context, "channel-edit-5-tone-multi-zone.png");
  zrp::Switches().multiZone = false;
  std::memcpy(zrp::Image(), before.data(), before.size());
  return ok;
}
