// Printed documents through Qt's text layout: an HTML document laid out on
// A4 pages, written as PDF. Needs a QGuiApplication (the command line makes
// one on the offscreen platform) but no widgets.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

class QPagedPaintDevice;
class QTextDocument;

namespace zrp::qt {

// A document of the HTML with the margins and font of our printouts.
void SetUpDocument(QTextDocument& document, const std::string& html);

// Lays the HTML out on A4 pages and saves it as PDF; the target is replaced
// atomically, or left as it was when the file cannot be written. `pages`
// receives the page count.
std::error_code WriteHtmlAsPdf(const std::string& html, const std::filesystem::path& out, int* pages = nullptr);

}  // namespace zrp::qt
