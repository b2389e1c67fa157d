// Pictures of the listing's section choice and its print preview, the
// comparison with another data file, the memory map and the computer
// information.
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <cstring>

#include "app/commands.h"
#include "app/dialogs/compare_dialog.h"
#include "app/dialogs/computer_info_dialog.h"
#include "app/dialogs/listing_sections_dialog.h"
#include "app/editor_view.h"
#include "app/main_frame.h"
#include "core/image.h"
#include "editors/data_set_compare.h"
#include "editors/listing_document.h"
#include "platform/qt/document_output.h"
#include "screenshot_registry.h"

ZRP_SCREENSHOT("60-listing-sections") {
  zrp::app::ListingSectionsDialog dialog(true, context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "listing-sections.png");
}

ZRP_SCREENSHOT("61-compare-with") {
  // Another data set: the current one with a changed message and a byte no
  // editor shows.
  zrp::ImageBytes ours = zrp::Data().ImageArray();
  zrp::ImageBytes theirs = ours;
  std::memcpy(theirs.data() + zrp::BlockBase(zrp::Block::Message), "WORKSHOP 7", 10);
  theirs[static_cast<std::size_t>(zrp::BlockBase(zrp::Block::Spare368)) + 2] ^= 0x5A;
  zrp::app::CompareDialog dialog(zrp::CompareImages(ours, theirs), "site-7.dat", context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "compare-with.png");
}

ZRP_SCREENSHOT("62-memory-map") {
  // One changed byte shows highlighted.
  const std::uint8_t kept = zrp::Image()[zrp::BlockBase(zrp::Block::Message)];
  zrp::Image()[zrp::BlockBase(zrp::Block::Message)] = 'W';
  zrp::app::EditorView* view = context.frame->OpenEditor(zrp::app::cmd::kMemoryMap);
  QMdiSubWindow* window = context.frame->EditorWindow(zrp::app::cmd::kMemoryMap);
  bool ok = false;
  if (view && window) {
    view->Refresh();
    ok = zrp::shots::SaveShot(window, context.folder, "memory-map.png");
    window->close();
  }
  zrp::Image()[zrp::BlockBase(zrp::Block::Message)] = kept;
  return ok;
}

ZRP_SCREENSHOT("63-print-preview") {
  // The preview of the listing's first sections, as Print Preview shows it.
  const std::string html = zrp::ListingHtml(zrp::CurrentListingHead("workshop.dat", "2026-12-13 10:00"),
                                            zrp::ListSections({"model", "optional-features", "channels"}));
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPrintPreviewDialog dialog(&printer, context.frame);
  QTextDocument document;
  zrp::qt::SetUpDocument(document, html);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &document,
                   [&document](QPrinter* target) { document.print(target); });
  dialog.resize(900, 700);
  return zrp::shots::SaveShot(&dialog, context.folder, "print-preview.png");
}

ZRP_SCREENSHOT("64-computer-information") {
  zrp::app::ComputerInfoDialog dialog(QStringLiteral("/home/tech/.config/ZRP/zrp417e.conf"), context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "computer-information.png");
}
