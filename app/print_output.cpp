/*
 * Prints HTML through the system print dialog and reports a printer error. It also turns a
 * dialog's visible form rows into a ListedSection: SectionOfDialog walks every QFormLayout in the
 * dialog and takes each row's label and either a table, through TableOf, or the text that Shown
 * derives from the field widget.
 */
#include "app/print_output.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTextDocument>

#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/document_output.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::S;

namespace {

constexpr int kPrinterFailed = 18250007;
constexpr int kOnText = 10300002;
constexpr int kOffText = 10300003;

// What a control shows, as text; a container shows its controls' texts.
QString Shown(const QWidget* w) {
  // The first matching control type decides; any other widget counts as a container, and the texts
  // of its visible direct children are joined with two spaces, recursively.
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
  // A check box prints as the on or off text, not as its own caption.
  if (auto* b = qobject_cast<const QCheckBox*>(w)) return qt::Tr(b->isChecked() ? kOnText : kOffText);
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  QStringList parts;
  for (const QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden())
      if (const QString t = Shown(child); !t.isEmpty()) parts << t;
  return parts.join(QStringLiteral("  "));
}

ListedTable TableOf(const QTableWidget& t) {
  ListedTable table;
  // An empty leading header and column name make room for the row-number cell that starts each
  // row, so headers line up with cells.
  table.headers.emplace_back();
  table.columnNames.emplace_back();
  for (int c = 0; c < t.columnCount(); ++c) {
    const QTableWidgetItem* h = t.horizontalHeaderItem(c);
    table.headers.push_back(h ? S(h->text()) : std::string());
    table.columnNames.emplace_back();
  }
  for (int r = 0; r < t.rowCount(); ++r) {
    // Rows are numbered from 1, both as row names and as the first cell.
    table.rowNames.push_back(std::to_string(r + 1));
    std::vector<std::string> cells{std::to_string(r + 1)};
    for (int c = 0; c < t.columnCount(); ++c) cells.push_back(t.item(r, c) ? S(t.item(r, c)->text()) : std::string());
    table.cells.push_back(std::move(cells));
  }
  return table;
}

}  // namespace

void PrintDocument(QTextDocument& document, QPrinter& printer) {
  document.print(&printer);
  // Only the Error state is reported; the message names the output file when printing to a file,
  // and the printer otherwise.
  if (printer.printerState() != QPrinter::Error) return;
  const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  ShowError(kPrinterFailed, FormatText(Text(kPrinterFailed), {S(where)}));
}

void PrintHtml(QWidget* parent, const std::string& html, const QString& documentName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(documentName);
  // 15 mm margins on every side.
  printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPrintDialog ask(&printer, parent);
  // Cancelling the dialog prints nothing.
  if (ask.exec() != QDialog::Accepted) return;
  QTextDocument document;
  qt::SetUpDocument(document, html);
  PrintDocument(document, printer);
}

ListedSection SectionOfDialog(const QWidget& dialog, const QString& title) {
  ListedSection section;
  section.title = S(title);
  for (const QFormLayout* form : dialog.findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      const QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
      const QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
      const QWidget* field = fieldItem ? fieldItem->widget() : nullptr;
      // Rows with no field widget, or with a hidden field, are skipped; a row whose label is not a
      // QLabel gets an empty label.
      if (!field || field->isHidden()) continue;
      const auto* label = labelItem ? qobject_cast<const QLabel*>(labelItem->widget()) : nullptr;
      ListedItem item;
      // The label without its shortcut marker.
      item.label = label ? S(QString(label->text()).remove(QLatin1Char('&'))) : std::string();
      if (auto* table = qobject_cast<const QTableWidget*>(field)) {
        item.kind = ListedItem::Kind::Table;
        item.table = TableOf(*table);
      } else {
        item.value = S(Shown(field));
      }
      section.items.push_back(std::move(item));
    }
  }
  return section;
}

}  // namespace zrp::app
