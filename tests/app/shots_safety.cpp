// Pictures of the Write dialog with its safety options in the middle of the
// verify, and of Restore From Backup with three backups.
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <ctime>

#include "app/dialogs/restore_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app/main_frame.h"
#include "app/startup.h"
#include "comm/transfer.h"
#include "core/backups.h"
#include "core/catalogue.h"
#include "core/image.h"
#include "screenshot_registry.h"

// The dialog is held in the middle of a verify without any transfer: the options are shown, the
// phase is the verify phase, and the bar stands at 12 of kBlockCount blocks.
ZRP_SCREENSHOT("70-write-verify") {
  zrp::app::WriteDialog dialog(context.app->Link(), context.frame);
  dialog.ShowOptions();
  dialog.SetPhase(zrp::verify_text::kPhaseVerify);
  dialog.SetRange(zrp::kBlockCount);
  dialog.SetPosition(12);
  return zrp::shots::SaveShot(&dialog, context.folder, "write-verify.png");
}

ZRP_SCREENSHOT("71-restore-from-backup") {
  // The backups live in a temporary folder, removed when it goes out of scope after the picture.
  QTemporaryDir folder;
  const std::filesystem::path backups = folder.path().toStdString();
  zrp::ImageBytes image = zrp::Data().ImageArray();
  struct Backup {
    const char* radio;
    const char* message;
    std::time_t when;
  };
  // Two backups share one radio identity and the third belongs to another; each has its own time.
  const Backup kept[] = {{"41700123:A001", "WORKSHOP 7", 1796800000},
                         {"41700123:A001", "SITE NORTH", 1796900000},
                         {"41700456:A002", "FIRE CREW 2", 1797000000}};
  for (const Backup& b : kept) {
    // The 64-byte message area is blanked before each copy, so a shorter message does not keep the
    // tail of the one before.
    std::fill_n(image.begin() + zrp::BlockBase(zrp::Block::Message), 64, ' ');
    std::copy_n(b.message, std::strlen(b.message), image.begin() + zrp::BlockBase(zrp::Block::Message));
    // SaveBackup returning a true value counts as failure here and ends the shot.
    if (zrp::SaveBackup(zrp::BackupPlace{backups, 200}, image, b.radio, b.when)) return false;
  }
  // The dialog reads the same folder, with the same 200 that was given to BackupPlace.
  zrp::app::RestoreDialog dialog(backups, 200, context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "restore-from-backup.png");
}
