// Pictures of the key assignment window with its key image, the scan
// information window and the UnitRelay window (its own-ID page and the
// fleet/ID list).
#include <QMdiSubWindow>

#include "app/commands.h"
#include "app/editor_form.h"
#include "app/grid_widget.h"
#include "app/key_assignment_view.h"
#include "app/key_image_view.h"
#include "app/main_frame.h"
#include "core/image.h"
#include "core/keys.h"
#include "editors/fleet_list.h"
#include "editors/key_assignment_model.h"
#include "editors/unit_relay_model.h"
#include "screenshot_registry.h"

namespace {

namespace cmd = zrp::app::cmd;

// The editor's own window, sized to show all of it.
QWidget* EditorWindow(zrp::shots::ShotContext& context, int command, QSize size) {
  // Every open editor is closed first, so the picture holds only this one. A failed OpenEditor
  // gives nullptr; otherwise the result is the editor's MDI subwindow at the given size.
  zrp::app::MainFrame* frame = context.frame;
  frame->CloseAllEditors();
  if (!frame->OpenEditor(command)) return nullptr;
  QMdiSubWindow* window = frame->EditorWindow(command);
  window->resize(size);
  return window;
}

}  // namespace

ZRP_SCREENSHOT("60-key-assignment") {
  // Keys get functions before the editor opens, so the grid shows filled rows: key 0 has both a
  // press and a hold function, key 1 only a press function, and the emergency key is turned on.
  zrp::StorePressFunction(0, 40);
  zrp::StoreHoldFunction(0, 42);
  zrp::StorePressFunction(1, 83);
  zrp::StoreEmergencyKey(true);
  // Only the lowest bit of the option flags is cleared; the other flags keep their values.
  zrp::Image()[zrp::keys::kOptionFlags] &= 0xFE;  // hold functions in use
  QWidget* window = EditorWindow(context, cmd::kKeyAssignment, QSize(760, 360));
  // The window and the view are fetched first and checked together, so if either is missing the
  // shot fails before any picture is saved.
  auto* view = dynamic_cast<zrp::app::KeyAssignmentView*>(context.frame->Editor(cmd::kKeyAssignment));
  if (!window || !view) return false;
  // Later saves are combined with &=, so one failed save fails the whole shot while the remaining
  // pictures are still attempted.
  bool ok = zrp::shots::SaveShot(window, context.folder, "key-assignment.png");
  // The cell at row 2 of the press column is made current before BeginEdit opens its editor there.
  // CloseEditor(false) afterwards closes it, so the key image picture does not show it.
  view->Keys()->SetCurrent({2, zrp::kKeyPressColumn});
  view->Keys()->BeginEdit({2, zrp::kKeyPressColumn}, std::nullopt, std::nullopt, true);
  ok &= zrp::shots::SaveShot(window, context.folder, "key-assignment-list.png");
  view->Keys()->CloseEditor(false);

  // The key image editor opens beside the key assignment window. A failed cast returns false even
  // though the first two pictures may already be saved.
  auto* image = dynamic_cast<zrp::app::KeyImageView*>(context.frame->OpenEditor(cmd::kKeyImage));
  if (!image) return false;
  // Row 2 is selected, the same row the list picture edited.
  image->SetSelectedRow(2);
  ok &= zrp::shots::SaveShot(context.frame->EditorWindow(cmd::kKeyImage), context.folder, "key-image.png");
  return ok;
}

ZRP_SCREENSHOT("61-scan-information") {
  QWidget* window = EditorWindow(context, cmd::kScanInformation, QSize(520, 420));
  return window && zrp::shots::SaveShot(window, context.folder, "scan-information.png");
}

ZRP_SCREENSHOT("62-unit-relay") {
  // Some entries in the fleet/ID list.
  zrp::StoreFleet(zrp::FleetListEntry(0), "120");
  zrp::StoreId(zrp::FleetListEntry(0), "1500");
  zrp::StoreFleet(zrp::FleetListEntry(1), "0");
  zrp::StoreId(zrp::FleetListEntry(2), "2001");
  QWidget* window = EditorWindow(context, cmd::kUnitRelay, QSize(560, 640));
  auto* form = dynamic_cast<zrp::app::EditorForm*>(context.frame->Editor(cmd::kUnitRelay));
  if (!window || !form) return false;
  bool ok = zrp::shots::SaveShot(window, context.folder, "unit-relay.png");
  const int listTab = static_cast<zrp::UnitRelayModel&>(form->Model()).TabOfPage(4);
  if (listTab >= 0) {
    form->SetCurrentTab(listTab);
    ok &= zrp::shots::SaveShot(window, context.folder, "unit-relay-fleet-id-list.png");
  }
  return ok;
}
