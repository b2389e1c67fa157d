// Printing from the desktop program: a document on a printer the user
// chooses, with the printer's refusal reported, and what a dialog prints
// of its own content (its form rows as label and value, its tables).
#pragma once

#include <QString>

#include <string>

#include "editors/settings_listing.h"

class QPrinter;
class QTextDocument;
class QWidget;

namespace zrp::app {

// Prints the document and tells the user when the printer refused it.
void PrintDocument(QTextDocument& document, QPrinter& printer);
// Asks for a printer (the system print dialog), then prints the HTML.
void PrintHtml(QWidget* parent, const std::string& html, const QString& documentName);

// A dialog's content as a listing section: every row of its form layouts
// (the label and what the control shows), and every table.
ListedSection SectionOfDialog(const QWidget& dialog, const QString& title);

}  // namespace zrp::app
