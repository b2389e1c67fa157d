/*
 * Builds the firmware-write dialog on top of TransferDialog: a read-only file field with a browse
 * button, optional type and version labels, and a warning below them. Browse picks a starting
 * folder and passes the chosen path to LoadFile. LoadFile reads the HEX file into image_ and sets
 * loaded_, and that flag drives the Write button, the progress range and the information labels.
 * Write runs FlashFirmware on image_ only while loaded_ holds, then either closes on success or
 * resets the progress.
 */
#include "app/service/rom_correction_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/help.h"
#include "comm/flash.h"
#include "comm/radio_link.h"
#include "core/datafile.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

namespace fs = std::filesystem;

constexpr int kCaption = 10502000;
constexpr int kFileLabel = 10502001;
constexpr int kHexFiles = 10502002;
constexpr int kFileTypeLabel = 10502003;
constexpr int kDoNotDisconnect = 10502006;
constexpr int kChooseFile = 10502007;
constexpr int kVersionLabel = 10506002;
constexpr int kFirmwareWritten = 10007069;
constexpr int kFileTypeText = 18220003;  // "%s (flash areas %s)"
constexpr int kNoVersion = 18220004;

// The file chosen last, for the next browse (for the run of the program).
fs::path& LastHexFile() {
  static fs::path path;
  return path;
}

QString FileTypeText(const FirmwareImage& image) {
  std::string areas;
  // Lists the numbers of the areas present in the image, comma separated in table order. For
  // example, an image holding areas numbered 1 and 3 gives "1, 3".
  for (const FlashArea& a : kFlashAreas)
    if (image.HasArea(a.number)) areas += (areas.empty() ? "" : ", ") + std::to_string(a.number);
  return Q(FormatText(Text(kFileTypeText), {std::to_string(image.FileKind()), areas}));
}

}  // namespace

RomCorrectionDialog::RomCorrectionDialog(RadioLink& link, FileDialogs& dialogs, QWidget* parent)
    : TransferDialog(parent), link_(link), dialogs_(dialogs) {
  setObjectName("romCorrectionDialog");
  setWindowTitle(Tr(kCaption));

  head_->show();
  auto* head = new QVBoxLayout(head_);
  head->setContentsMargins(0, 0, 0, 0);
  head->addWidget(new QLabel(Tr(kFileLabel), head_));
  auto* fileRow = new QHBoxLayout;
  file_ = new QLineEdit(head_);
  file_->setObjectName("fileName");
  file_->setReadOnly(true);
  file_->setPlaceholderText(Tr(kChooseFile));
  file_->setMinimumWidth(360);
  browse_ = new QPushButton(Tr(10002011), head_);
  browse_->setObjectName("browseButton");
  browse_->setAutoDefault(false);
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  head->addLayout(fileRow);

  // More about the file, for the service technician.
  information_ = new QWidget(head_);
  auto* info = new QFormLayout(information_);
  info->setContentsMargins(0, 0, 0, 0);
  fileType_ = new QLabel(information_);
  fileType_->setObjectName("fileType");
  version_ = new QLabel(information_);
  version_->setObjectName("fileVersion");
  info->addRow(Tr(kFileTypeLabel), fileType_);
  info->addRow(Tr(kVersionLabel), version_);
  information_->setVisible(FileInformation());
  head->addWidget(information_);

  auto* warning = new QLabel(Tr(kDoNotDisconnect), this);
  warning->setWordWrap(true);
  auto* below = new QVBoxLayout(extra_);
  below->setContentsMargins(0, 0, 0, 0);
  below->addWidget(warning);

  SetProgressStyle(ProgressStyle::Percent);
  SetRange(1);
  SetStage(FlashStage::None);
  action_->setText(Tr(10002006));
  // Nothing can be written until a file has loaded.
  action_->setEnabled(false);
  DisableWhileBusy(browse_);
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(action_, &QPushButton::clicked, this, [this] { Write(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });
  ShowFileInformation();
}

void RomCorrectionDialog::Browse() {
  if (Busy()) return;
  // Opens in the folder of the last file that loaded this run, or in the current data file's
  // folder before any file has loaded.
  const fs::path folder = LastHexFile().empty() ? CurrentFile().folder : LastHexFile().parent_path();
  const auto path = dialogs_.AskOpenPath(Text(kHexFiles), "hex", folder);
  if (!path) return;
  LoadFile(*path);
}

bool RomCorrectionDialog::LoadFile(const fs::path& path) {
  // The path is shown even when the load then fails, so the error message matches the file in the
  // field.
  file_->setText(Q(path.string()));
  const HexLoadResult loaded = LoadHexFile(path, image_);
  loaded_ = loaded.Ok();
  action_->setEnabled(loaded_);
  // A loaded image sets the range to its progress total; otherwise the range falls back to 1.
  SetRange(loaded_ ? ProgressTotal(image_) : 1);
  SetStage(FlashStage::None);
  ShowFileInformation();
  if (!loaded_) {
    // What is wrong with the file, so that the right one can be found.
    std::string reason =
        loaded.error == HexError::CannotOpen ? CannotOpenText(path, loaded.system) : HexReasonText(loaded);
    ShowError(10007001, Text(10007001) + "\n\n" + reason);
    return false;
  }
  // The path is remembered only on success, so a bad file does not change the folder the next
  // browse opens in.
  LastHexFile() = path;
  action_->setFocus();
  return true;
}

void RomCorrectionDialog::ShowFileInformation() {
  fileType_->setText(loaded_ ? FileTypeText(image_) : QString());
  // The version text is read from the image only when it has area 1. A loaded image without area 1
  // shows the no-version text, and with nothing loaded both labels are empty.
  const bool voice = loaded_ && image_.HasArea(1);
  version_->setText(!loaded_ ? QString() : voice ? Q(image_.VersionText()) : Tr(kNoVersion));
}

void RomCorrectionDialog::Write() {
  if (Busy() || !loaded_) return;
  result_ = RunExchange([this] { return FlashFirmware(link_, image_, *this); });
  if (EndIfStopped(link_)) return;
  if (result_ == 0) {
    ShowDone(kFirmwareWritten, kCaption);
    accept();
    return;
  }
  // The write can be run again.
  SetRange(ProgressTotal(image_));
  SetStage(FlashStage::None);
}

}  // namespace zrp::app
