/*
 * Builds the port chooser: one radio button per port number in a grid, plus a radio button with an
 * editable combo box for a device path, all in one button group whose ids are the port numbers and
 * zero for the path. Before any button is checked, the constructor probes each port through the
 * given RadioLink and disables those whose device fails to open as RS-232. It then checks the path
 * button if a device path is stored, otherwise the stored number's button. Selection() turns the
 * checked id back into a PortSelection, and accept() refuses an empty path.
 */
#include "app/dialogs/comm_port_dialog.h"
#include "app/dialogs/ok_cancel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "comm/radio_link.h"
#include "comm/serial_port.h"
#include "comm/timing.h"
#include "core/prompt.h"
#include "platform/posix_serial_line.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {
constexpr int kColumns = 4;
// Button-group id of the path button, which Selection() and accept() compare with checkedId().
constexpr int kPathId = 0;
constexpr int kAccessNote = 18290001;
}  // namespace

CommPortDialog::CommPortDialog(RadioLink& link, const PortSelection& current, QWidget* parent) : QDialog(parent) {
  setObjectName("commPortDialog");
  setWindowTitle(TrPlain(10601001));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(Tr(10601002), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* box = new QGroupBox(this);
  auto* grid = new QGridLayout(box);
  group_ = new QButtonGroup(this);
  const std::vector<std::string> devices = ListSerialDevices();
  for (int n = kFirstPort; n <= kLastPort; ++n) {
    QString label = QStringLiteral("COM%1").arg(n);
    // Port n is labelled with the file name of the nth listed device when that many exist: with
    // three devices, ports 1 to 3 get a name in parentheses and the rest show the number alone.
    if (n <= static_cast<int>(devices.size()))
      label += QStringLiteral(" (%1)").arg(Q(std::filesystem::path(devices[static_cast<std::size_t>(n - 1)]).filename().string()));
    auto* button = new QRadioButton(label, box);
    button->setObjectName(QStringLiteral("port%1").arg(n));
    group_->addButton(button, n);
    // With four columns, port 6 sits at row (6-1)/4 = 1 and column (6-1)%4 = 1.
    grid->addWidget(button, (n - 1) / kColumns, (n - 1) % kColumns);
    ports_.push_back(button);
  }
  layout->addWidget(box);

  auto* pathRow = new QHBoxLayout;
  pathButton_ = new QRadioButton(Tr(18600001), this);
  pathButton_->setObjectName("pathButton");
  group_->addButton(pathButton_, kPathId);
  path_ = new QComboBox(this);
  path_->setObjectName("path");
  path_->setEditable(true);
  path_->setInsertPolicy(QComboBox::NoInsert);
  path_->setMinimumWidth(260);
  for (const std::string& d : devices) path_->addItem(Q(d));
  path_->lineEdit()->setPlaceholderText(Tr(18600002));
  path_->setEditText(Q(current.device));
  pathRow->addWidget(pathButton_);
  pathRow->addWidget(path_, 1);
  layout->addLayout(pathRow);
  // Typing a path chooses it.
  connect(path_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Any non-empty text checks the path button; clearing the text leaves whichever button was
    // checked.
    if (!text.isEmpty()) pathButton_->setChecked(true);
  });

  // Who may open a serial device, and how to change it.
  auto* access = new QLabel(Tr(kAccessNote), this);
  access->setObjectName("accessNote");
  access->setWordWrap(true);
  access->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(access);

  auto* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);

  currentNumber_ = current.number;
  ProbePorts(link);
  {
    // The blocker keeps this second setting of the text from checking the path button through the
    // handler above, so the stored selection alone decides below.
    const QSignalBlocker block(path_);
    path_->setEditText(Q(current.device));
  }
  if (!current.device.empty()) pathButton_->setChecked(true);
  else if (QRadioButton* b = PortButton(current.number)) b->setChecked(true);
}

void CommPortDialog::ProbePorts(RadioLink& link) {
  // The wait cursor covers the probe, which opens and closes every port in turn.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string savedPath = link.DevicePath();
  const int savedNumber = link.PortNumber();
  // Closes the link and clears its device path so each open below goes through the port number;
  // the number and the path are put back at the end.
  link.SetOpen(false);
  link.SetDevicePath("");
  for (int n = kFirstPort; n <= kLastPort; ++n) {
    link.SetPortNumber(n);
    // Only a device that exists needs the settling time before the open.
    std::error_code ec;
    if (std::filesystem::exists(CurrentPortNamer().DeviceForPort(n), ec)) BusyWait(50);
    // A port counts as usable only if it opens and reports RS-232; it is closed again at once so
    // no device stays held.
    const bool usable = link.SetOpen(true) && link.IsRs232();
    link.SetOpen(false);
    ports_[static_cast<std::size_t>(n - kFirstPort)]->setEnabled(usable);
  }
  link.SetPortNumber(savedNumber);
  link.SetDevicePath(savedPath);
  QApplication::restoreOverrideCursor();
}

QRadioButton* CommPortDialog::PortButton(int number) const {
  // Returns null outside the port range, so callers must check the pointer.
  if (number < kFirstPort || number > kLastPort) return nullptr;
  return ports_[static_cast<std::size_t>(number - kFirstPort)];
}

PortSelection CommPortDialog::Selection() const {
  PortSelection s;
  // checkedId() is -1 when no button is checked; then neither branch runs and the
  // default-constructed selection comes back.
  const int id = group_->checkedId();
  if (id == kPathId) {
    s.device = path_->currentText().trimmed().toStdString();
    // A path selection also carries the number the dialog opened with.
    s.number = currentNumber_;  // kept for the store
  } else if (id >= kFirstPort) {
    s.number = id;
  }
  return s;
}

void CommPortDialog::accept() {
  // A path that is empty after trimming, with the path button checked, shows an error, focuses the
  // field and keeps the dialog open.
  if (group_->checkedId() == kPathId && path_->currentText().trimmed().isEmpty()) {
    ShowError(18600009);
    path_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace zrp::app
