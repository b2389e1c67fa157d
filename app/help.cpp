/*
 * Finds the program's HTML help file and opens it, at a page anchor, in the system's browser,
 * falling back to a viewer window of its own. HelpFileFor looks first in the program folder and
 * then in the installed data folders, each under help. OpenHelp turns a HelpPage into an anchor.
 * OpenHelpAt reports a missing file as an error and opens nothing. ShowHelpViewer keeps one viewer
 * window and reuses it across calls.
 */
#include "app/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QUrl>

#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHelpName = "zrp417e-help.html";
constexpr int kHelpTitle = 18140050;

const char* AnchorOf(HelpPage page) {
  switch (page) {
    // Contents has no anchor, so the file opens at its top.
    case HelpPage::Contents: return "";
    case HelpPage::Advanced: return "advanced";
    case HelpPage::Read: return "read";
    case HelpPage::Write: return "write";
    case HelpPage::CommunicationPort: return "port";
  }
  return "";
}
}  // namespace

fs::path HelpFileFor(const fs::path& programFolder) {
  std::vector<fs::path> folders{programFolder};
  for (fs::path& folder : InstalledDataFolders(programFolder)) folders.push_back(std::move(folder));
  std::error_code ec;
  for (const fs::path& folder : folders) {
    const fs::path file = folder / "help" / kHelpName;
    // The first folder that holds the file wins. Filesystem errors go into ec, so an unreadable
    // folder counts as not found instead of throwing.
    if (fs::is_regular_file(file, ec)) return file;
  }
  return {};
}

fs::path HelpFile() { return HelpFileFor(QCoreApplication::applicationDirPath().toStdString()); }

bool OpenHelp(HelpPage page) { return OpenHelpAt(AnchorOf(page)); }

bool OpenHelpAt(const std::string& anchor) {
  const fs::path file = HelpFile();
  if (file.empty()) {
    // The error names the file that was searched for.
    ShowError(18600006, FormatText(Text(18600006), {kHelpName}));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
  // Without a web browser the page shows in the program's own viewer.
  if (!QDesktopServices::openUrl(url)) ShowHelpViewer(url);
  // True also when the page opened in the fallback viewer.
  return true;
}

QWidget* ShowHelpViewer(const QUrl& url) {
  // QPointer becomes null once the window closes and WA_DeleteOnClose deletes it, so the next call
  // builds a new one.
  static QPointer<QWidget> viewer;
  if (!viewer) {
    viewer = new QWidget(QApplication::activeWindow(), Qt::Window);
    viewer->setObjectName("helpViewer");
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QStringLiteral("%1 - %2").arg(qt::TrPlain(kHelpTitle), QString::fromUtf8(kProductName)));
    auto* layout = new QVBoxLayout(viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(viewer);
    browser->setObjectName("helpBrowser");
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser);
    const QFontMetrics metrics(browser->font());
    // Sized to about 90 average characters wide and 40 lines high in the browser's font.
    viewer->resize(metrics.horizontalAdvance(QString(90, u'x')), metrics.lineSpacing() * 40);
  }
  auto* browser = viewer->findChild<QTextBrowser*>("helpBrowser");
  browser->setSource(url);
  if (!url.fragment().isEmpty()) browser->scrollToAnchor(url.fragment());
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

}  // namespace zrp::app
