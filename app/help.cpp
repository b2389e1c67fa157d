#include "app/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "core/language.h"
#include "core/prompt.h"

namespace zrp::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHelpName = "zrp417e-help.html";

const char* AnchorOf(HelpPage page) {
  switch (page) {
    case HelpPage::Contents: return "";
    case HelpPage::Advanced: return "advanced";
    case HelpPage::Read: return "read";
    case HelpPage::Write: return "write";
    case HelpPage::CommunicationPort: return "port";
  }
  return "";
}
}  // namespace

fs::path HelpFile() {
  std::error_code ec;
  const fs::path program = QCoreApplication::applicationDirPath().toStdString();
  for (const fs::path& folder : {program / "help", fs::path(ZRP_DATA_DIR) / "help"}) {
    const fs::path file = folder / kHelpName;
    if (fs::is_regular_file(file, ec)) return file;
  }
  return {};
}

bool OpenHelp(HelpPage page) { return OpenHelpAt(AnchorOf(page)); }

bool OpenHelpAt(const std::string& anchor) {
  const fs::path file = HelpFile();
  if (file.empty()) {
    ShowError(18600006, FormatText(Text(18600006), {kHelpName}));
    return false;
  }
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
  if (!QDesktopServices::openUrl(url)) {
    ShowError(18600007, FormatText(Text(18600007), {file.string()}));
    return false;
  }
  return true;
}

}  // namespace zrp::app
