// The Edit menu after a receive frequency was typed into the channel grid:
// its first item names the change it takes back. The change is undone
// afterwards for the pictures that follow.
#include <QMenu>
#include <QMenuBar>

#include "app/channel_info_view.h"
#include "app/commands.h"
#include "app/grid_widget.h"
#include "app/main_frame.h"
#include "editors/channel_store.h"
#include "screenshot_registry.h"

ZRP_SCREENSHOT("65-undo-edit-menu") {
  using namespace zrp::app;
  MainFrame* frame = context.frame;
  auto* view = dynamic_cast<ChannelInfoView*>(frame->OpenEditor(cmd::kChannelInformation));
  if (!view) return false;
  GridWidget* grid = view->Grid();
  const int column = view->Model().ColumnOfField(zrp::kFieldReceive);
  if (!grid->BeginEdit({1, column}, QStringLiteral("146.5")) || !grid->CloseEditor(true)) return false;

  // The menu as the menu bar holds it now (rebuilt menus go later).
  QMenu* edit = nullptr;
  for (QAction* a : frame->menuBar()->actions())
    if (a->menu() && a->menu()->objectName() == QStringLiteral("menu10003003")) edit = a->menu();
  if (!edit) return false;
  edit->popup(frame->mapToGlobal(QPoint(60, frame->menuBar()->height())));
  const bool ok = zrp::shots::SaveShot(edit, context.folder, "undo-edit-menu.png");
  edit->close();
  frame->Undo();
  return ok;
}
