// The data set listing on paper, on screen and as PDF, and the comparison
// with another data file. None of these changes the data set.
#include <QDateTime>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

#include "app/dialogs/compare_dialog.h"
#include "app/dialogs/listing_sections_dialog.h"
#include "app/main_frame.h"
#include "app/print_output.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "editors/data_set_compare.h"
#include "editors/listing_document.h"
#include "platform/qt/document_output.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::S;

namespace {

// Text ids for the PDF file-type description in the save dialog and for the status message after
// saving.
constexpr int kPdfDescription = 18250005;
constexpr int kPdfSaved = 18250006;

// The listing head combines the current file name with the local time formatted as "yyyy-MM-dd
// HH:mm". The body holds only the sections whose names were chosen.
std::string ListingOf(const std::vector<std::string>& chosen) {
  const std::string date = S(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  return ListingHtml(CurrentListingHead(CurrentFile().name, date), ListSections(chosen));
}

}  // namespace

void MainFrame::FilePrint() { PrintListing(false); }
void MainFrame::FilePrintPreview() { PrintListing(true); }

// The sections dialog returns one of three results. kSavePdf writes a PDF in both print and
// preview mode, kList prints or previews, and any other result (a cancel) does nothing.
void MainFrame::PrintListing(bool preview) {
  ListingSectionsDialog choice(preview, this);
  const int result = choice.exec();
  if (result == ListingSectionsDialog::kSavePdf) {
    SaveListingAsPdf(ListingOf(choice.Chosen()));
    return;
  }
  if (result != ListingSectionsDialog::kList) return;
  const std::string html = ListingOf(choice.Chosen());

  if (preview) {
    // The preview uses a high-resolution printer with 15 mm margins. The document is a child of
    // the preview dialog, so it is deleted with it. paintRequested renders the same document again
    // each time the preview repaints, for example after a page setup change.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(CurrentFile().name));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPrintPreviewDialog view(&printer, this);
    view.setObjectName(QStringLiteral("ListingPreview"));
    auto* document = new QTextDocument(&view);
    document->setObjectName(QStringLiteral("listing"));
    qt::SetUpDocument(*document, html);
    connect(&view, &QPrintPreviewDialog::paintRequested, document,
            [document](QPrinter* target) { PrintDocument(*document, *target); });
    view.exec();
    return;
  }
  PrintHtml(this, html, Q(CurrentFile().name));
}

void MainFrame::SaveListingAsPdf(const std::string& html) {
  // The suggested name is the current file name with its extension replaced, so "radio.dat"
  // becomes "radio.pdf".
  const std::filesystem::path name = std::filesystem::path(CurrentFile().name).replace_extension(".pdf");
  const auto path = Dialogs().AskSavePath(Text(kPdfDescription), "pdf", CurrentFile().folder, name.string());
  if (!path) return;
  if (const std::error_code error = qt::WriteHtmlAsPdf(html, *path)) {
    ShowError(0, CannotSaveText(*path, error));
    return;
  }
  // The saved path stays in the status bar for 8000 ms.
  ShowStatusMessage(Q(FormatText(Text(kPdfSaved), {path->string()})), 8000);
}

void MainFrame::CompareWith() {
  const auto path = Dialogs().AskOpenPath(Text(10100001), "dat", CurrentFile().folder);
  if (!path) return;
  // The file goes to the scratch copy; the data set stays as it is.
  const DataFileLoadResult loaded = LoadDataFile(*path);
  if (loaded.code != kDataLoaded) {
    ReportLoadFailure(loaded);
    return;
  }
  ReportSizeNotice(loaded);
  ImageBytes other;
  // kImageSize bytes of the scratch copy become the other image and are compared with the data
  // set's own image.
  std::copy_n(Data().Scratch(), kImageSize, other.begin());
  const ImageBytes ours = Data().ImageArray();
  CompareDialog dialog(CompareImages(ours, other), path->filename().string(), this);
  dialog.exec();
}

}  // namespace zrp::app
