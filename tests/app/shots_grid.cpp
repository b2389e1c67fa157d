// Pictures of the grid work: the Open dialog with its preview, the editor
// windows after Window > Cascade, and the report after importing a damaged
// export file.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTimer>
#include <cstring>
#include <vector>

#include "app/commands.h"
#include "app/dialogs/import_report_dialog.h"
#include "app/main_frame.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/exchange_file.h"
#include "platform/qt/qt_file_dialogs.h"
#include "screenshot_registry.h"

namespace {

// Saves the next modal dialog that comes up, then closes it.
void ShootNextModal(const QString& folder, const char* name, bool& ok) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  int tries = 0;
  QObject::connect(timer, &QTimer::timeout, [timer, folder, name, &ok, tries]() mutable {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog && ++tries < 500) return;
    timer->stop();
    timer->deleteLater();
    if (!dialog) return;
    ok = zrp::shots::SaveShot(dialog, folder, name);
    dialog->reject();
  });
  timer->start();
}

}  // namespace

ZRP_SCREENSHOT("70-grid-open-dialog") {
  bool ok = false;
  zrp::qt::QtFileDialogs dialogs;
  ShootNextModal(context.folder, "open-dialog.png", ok);
  dialogs.AskOpenPath(zrp::Text(10100001), "dat", context.folder.toStdString());
  return ok;
}

ZRP_SCREENSHOT("71-grid-cascade") {
  zrp::app::MainFrame* frame = context.frame;
  for (int command : {zrp::app::cmd::kChannelInformation, zrp::app::cmd::kOptionalFeatures,
                      zrp::app::cmd::kKeyAssignment, zrp::app::cmd::kScanInformation})
    frame->OpenEditor(command);
  frame->RunCommand(zrp::app::cmd::kCascade);
  return zrp::shots::SaveShot(frame, context.folder, "window-cascade.png");
}

ZRP_SCREENSHOT("72-grid-import-report") {
  // A damaged export file read through the real import; the data set is put
  // back afterwards for the pictures that follow.
  const std::vector<std::uint8_t> before(zrp::Image(), zrp::Image() + zrp::kImageSize);
  zrp::ImportReport report;
  report.file = "damaged.itm";
  zrp::ImportText(
      "TORVANE PGM\n[Export Info]=ZRP-417E Version 1.10\n[Radio Type]=CONV\n[Radio Band]=VHF\n[Language]=English\n"
      "\n// Conventional Data\n$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
      "$,,1,1,abc,150.00000,XYZ,88.5\n$,,1,2,999,,d023i,D023N\n$,,9,99,150.00000,150.00000,Off,Off\n"
      "$,,1,3,151.00000,151.00000,88.5,88.5\n$,,1,4,152.0",
      &report);
  std::memcpy(zrp::Image(), before.data(), before.size());
  zrp::app::ImportReportDialog dialog(report, context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "import-report.png");
}
