/*
 * Gathers a plain-text support report and shows it read-only in a fixed-width font. The report
 * lists the program, the operating system from uname, the runtime and build Qt versions and the
 * language and settings file paths, then one line per serial device, with any access advice after
 * the list. Copy puts the shown text on the clipboard; Close, the default button, rejects the
 * dialog.
 */
#include "app/dialogs/computer_info_dialog.h"

#include <sys/utsname.h>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/language.h"
#include "platform/qt/qt_text.h"
#include "platform/serial_devices.h"

namespace zrp::app {

namespace {

using qt::Q;
using qt::Tr;

constexpr int kTitle = 18240060;
constexpr int kProgram = 18240061;
constexpr int kSystem = 18240062;
constexpr int kQt = 18240063;
constexpr int kLanguageFile = 18240064;
constexpr int kSettingsFile = 18240065;
constexpr int kDevices = 18240066;
constexpr int kNoDevices = 18240021;
constexpr int kCopy = 10004001;
constexpr int kClose = 10002003;
constexpr int kYes = 18800034;
constexpr int kNo = 18800035;

// Joins the system name, release and machine from uname; a failing uname yields "?".
QString SystemText() {
  utsname u{};
  if (::uname(&u) != 0) return QStringLiteral("?");
  return QStringLiteral("%1 %2 %3").arg(QString::fromLocal8Bit(u.sysname), QString::fromLocal8Bit(u.release),
                                        QString::fromLocal8Bit(u.machine));
}

QString Report(const QString& settingsFile) {
  QStringList lines;
  // Each entry is a translated label, a colon and a space, then the value.
  auto line = [&](int label, const QString& value) { lines << Tr(label) + QStringLiteral(": ") + value; };
  line(kProgram, Tr(10001001) + QStringLiteral(" ") + Tr(10001003));
  line(kSystem, SystemText());
  // The first version is the one running, the second the one the program was compiled against.
  line(kQt, QStringLiteral("%1 (built with %2)").arg(qVersion(), QT_VERSION_STR));
  line(kLanguageFile, Q(Language::Instance().FilePath().string()));
  line(kSettingsFile, settingsFile);
  lines << QString() << Tr(kDevices);
  const std::vector<SerialDeviceInfo> devices = DescribeSerialDevices();
  // With no devices, a single translated line under the heading says so.
  if (devices.empty()) lines << Tr(kNoDevices);
  QStringList advice;
  for (const SerialDeviceInfo& d : devices) {
    // Columns: port number, device, driver, group and whether access is allowed; an empty driver
    // or group prints as "-".
    lines << QStringLiteral("  COM%1  %2  %3  %4  %5")
                 .arg(d.port)
                 .arg(Q(d.device), Q(d.driver.empty() ? "-" : d.driver), Q(d.group.empty() ? "-" : d.group),
                      Tr(d.access == DeviceAccess::Allowed ? kYes : kNo));
    // Only devices with non-empty advice contribute, and all advice follows the device list after
    // one blank line, in device order.
    if (const std::string a = AccessAdvice(d); !a.empty()) advice << Q(a);
  }
  if (!advice.isEmpty()) lines << QString() << advice;
  return lines.join('\n');
}

}  // namespace

ComputerInfoDialog::ComputerInfoDialog(const QString& settingsFile, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ComputerInformation"));
  setWindowTitle(Tr(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setPlainText(Report(settingsFile));
  text_->setMinimumSize(620, 280);
  layout->addWidget(text_, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* copy = buttons->addButton(Tr(kCopy), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("copy"));
  // Close has the reject role and is the default button, so Enter also closes the dialog through
  // rejected().
  QPushButton* close = buttons->addButton(Tr(kClose), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(Text()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Returns the text as shown, which is also what Copy places on the clipboard.
QString ComputerInfoDialog::Text() const { return text_->toPlainText(); }

}  // namespace zrp::app
