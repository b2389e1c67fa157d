/*
 * Builds the voice-data write dialog on top of TransferDialog: a language list over the voice
 * files found, plus a read-only path field and an add button that are shown only while
 * FileInformation() is on. The chosen language is kept as its code in selected_, so FillList can
 * rebuild the list after a file is added and still land on the same language. Choose is the one
 * place that keeps the combo index, selected_ and the path field in step. Write copies the listed
 * entry, runs the transfer through RunExchange, and then either closes on success or resets the
 * progress for another try.
 */
#include "app/service/announcement_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/help.h"
#include "comm/radio_link.h"
#include "core/datafile.h"
#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

namespace fs = std::filesystem;

constexpr int kCaption = 10506001;
constexpr int kLanguageLabel = 10506002;
constexpr int kAddVoiceFile = 10506003;
constexpr int kHexFiles = 10502002;
constexpr int kNoVoiceFile = 10007060;
constexpr int kFolderUnreadable = 18500025;
constexpr int kWritten = 10402003;
constexpr int kNotVoiceFile = 18220005;

}  // namespace

AnnouncementDialog::AnnouncementDialog(RadioLink& link, FileDialogs& dialogs, const std::vector<fs::path>& folders,
                                       QWidget* parent)
    : TransferDialog(parent), link_(link), dialogs_(dialogs) {
  setObjectName("announcementDialog");
  setWindowTitle(Tr(kCaption));

  head_->show();
  auto* form = new QFormLayout(head_);
  form->setContentsMargins(0, 0, 0, 0);
  list_ = new QComboBox(head_);
  list_->setObjectName("voiceLanguages");
  list_->setMinimumWidth(220);
  form->addRow(Tr(kLanguageLabel), list_);
  // The file of the chosen language and the way to add one: for the
  // service technician only. Hidden, the rows below move up.
  fileRow_ = new QWidget(head_);
  auto* fileRow = new QHBoxLayout(fileRow_);
  fileRow->setContentsMargins(0, 0, 0, 0);
  file_ = new QLineEdit(fileRow_);
  file_->setObjectName("voiceFile");
  file_->setReadOnly(true);
  file_->setMinimumWidth(320);
  add_ = new QPushButton(Tr(kAddVoiceFile), fileRow_);
  add_->setObjectName("addVoiceFile");
  add_->setAutoDefault(false);
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(add_);
  form->addRow(fileRow_);
  fileRow_->setVisible(FileInformation());
  extra_->hide();

  SetProgressStyle(ProgressStyle::Percent);
  SetRange(1);
  SetStage(FlashStage::None);
  action_->setText(Tr(10002006));
  DisableWhileBusy(list_);
  DisableWhileBusy(add_);
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) { Choose(index); });
  connect(add_, &QPushButton::clicked, this, [this] { AddVoiceFile(); });
  connect(action_, &QPushButton::clicked, this, [this] { Write(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });

  // A negative count means a folder could not be read. In that case the error adds that reason
  // below the no-voice-file text; otherwise the extra text is empty.
  const int found = FindVoiceFiles(folders);
  FillList();
  if (!HasVoiceFiles()) {
    list_->setEnabled(false);
    action_->setEnabled(false);
    ShowError(kNoVoiceFile, found < 0 ? Text(kNoVoiceFile) + "\n\n" + Text(kFolderUnreadable) : std::string());
  }
}

bool AnnouncementDialog::HasVoiceFiles() const { return !VoiceFiles().empty(); }

void AnnouncementDialog::FillList() {
  // Signals are blocked so that clearing and refilling does not call Choose for each passing
  // index; Choose runs once at the end instead.
  const QSignalBlocker quiet(list_);
  list_->clear();
  int chosen = -1;
  for (const VoiceFile& v : VoiceFiles()) {
    list_->addItem(Q(Text(VersionTextIdOf(v.code))), v.code);
    // Finds the entry whose code matches the remembered selection, for example after AddVoicePath
    // has set selected_ to the new file's code.
    if (v.code == selected_) chosen = list_->count() - 1;
  }
  // The chosen language, or the first one listed.
  Choose(chosen >= 0 ? chosen : 0);
}

void AnnouncementDialog::Choose(int index) {
  // This also covers an empty list: FillList then passes 0, which is out of range, so only the
  // path field is cleared.
  if (index < 0 || index >= static_cast<int>(VoiceFiles().size())) {
    file_->clear();
    return;
  }
  if (list_->currentIndex() != index) {
    // Blocked so that this change made in code does not re-enter Choose through
    // currentIndexChanged.
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(index);
  }
  const VoiceFile& v = VoiceFiles()[static_cast<std::size_t>(index)];
  selected_ = v.code;
  file_->setText(Q(v.path.string()));
}

void AnnouncementDialog::AddVoiceFile() {
  // No file prompt is opened while a transfer runs.
  if (Busy()) return;
  const auto path = dialogs_.AskOpenPath(Text(kHexFiles), "hex", ProgramFolder());
  if (path) AddVoicePath(*path);
}

bool AnnouncementDialog::AddVoicePath(const fs::path& path) {
  // A file with no voice code found is refused with an error, and the list stays as it was.
  const auto code = ScanVoiceCode(path);
  if (!code) {
    ShowError(10007001, Text(10007001) + "\n\n" + Text(kNotVoiceFile));
    return false;
  }
  PutVoiceFile({path, *code});
  selected_ = *code;
  FillList();
  // Both are enabled again because the constructor disables them when no voice file was found at
  // the start.
  list_->setEnabled(true);
  action_->setEnabled(true);
  return true;
}

void AnnouncementDialog::Write() {
  const int index = list_->currentIndex();
  if (Busy() || index < 0 || index >= static_cast<int>(VoiceFiles().size())) return;
  // The entry is copied before the exchange runs; the lambda below captures it by reference.
  const VoiceFile entry = VoiceFiles()[static_cast<std::size_t>(index)];
  result_ = RunExchange([&] { return WriteVoiceFile(link_, entry, image_, *this); });
  if (EndIfStopped(link_)) return;
  if (result_ == 0) {
    ShowDone(kWritten, kCaption);
    accept();
    return;
  }
  // After a failed write, the range and stage go back to their starting values, so the dialog
  // stays open and Write can be pressed again.
  SetRange(1);
  SetStage(FlashStage::None);
}

}  // namespace zrp::app
