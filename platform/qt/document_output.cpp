/*
 * Renders HTML into a PDF held in memory, then writes its bytes to the target in one atomic
 * replace. SetUpDocument gives each printout the same font and a zero document margin.
 * WriteHtmlAsPdf lays the document out on the writer's A4 paint area before printing.
 */
#include "platform/qt/document_output.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <span>

#include "core/atomic_file.h"

namespace zrp::qt {

void SetUpDocument(QTextDocument& document, const std::string& html) {
  QFont font("DejaVu Sans");
  font.setPointSizeF(9);
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setHtml(QString::fromStdString(html));
}

std::error_code WriteHtmlAsPdf(const std::string& html, const std::filesystem::path& out, int* pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle("ZRP-417E");
    writer.setCreator("ZRP-417E");
    QTextDocument document;
    SetUpDocument(document, html);
    // Laid out for the writer's page: print() then takes the document as it
    // is, and the page count is the printed one.
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    document.print(&writer);
    // pages may be null, and then the count is not reported.
    if (pages) *pages = document.pageCount();
  }
  const QByteArray& bytes = buffer.data();
  // The QByteArray's chars are viewed as bytes without a copy; the span stays valid because buffer
  // lives until the function returns.
  return WriteFileAtomically(out, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size())));
}

}  // namespace zrp::qt
