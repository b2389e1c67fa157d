/*
 * Sets up the Write dialog on top of TransferDialog and runs one write to the transceiver. The
 * constructor fixes the link's block size and the block range, and puts verify and backup in the
 * head area and the clock and continuous options in the hidden extra area. Each box is bound to
 * CurrentWriteOptions, so a toggle is stored at once. Write runs WriteToTransceiver inside
 * RunExchange with the dialog as both progress sink and WriteDialogs provider. It then shows the
 * outcome and either stays open, accepts or rejects.
 */
#include "app/dialogs/write_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/password_dialog.h"
#include "app/help.h"
#include "comm/radio_link.h"
#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;

namespace {
constexpr int kVerifyOption = 18260050;
constexpr int kBackupFirstOption = 18260051;
constexpr int kVerified = 18260018;
}  // namespace

WriteDialog::WriteDialog(RadioLink& link, QWidget* parent) : TransferDialog(parent), link_(link) {
  setObjectName("writeDialog");
  setWindowTitle(Tr(10402001));
  action_->setText(Tr(10002006));
  // The block size is set on the link before any exchange. SetRange then gives the bar kBlockCount
  // steps in the default Blocks style.
  link_.blockSize = 256;
  SetRange(kBlockCount);

  auto* safety = new QVBoxLayout(head_);
  safety->setContentsMargins(0, 0, 0, 0);
  verify_ = new QCheckBox(Tr(kVerifyOption), head_);
  verify_->setObjectName("verify");
  backupFirst_ = new QCheckBox(Tr(kBackupFirstOption), head_);
  backupFirst_->setObjectName("backupFirst");
  safety->addWidget(verify_);
  safety->addWidget(backupFirst_);
  // The boxes start from CurrentWriteOptions, and every toggle writes back there, so the choice is
  // kept outside this dialog.
  verify_->setChecked(CurrentWriteOptions().verify);
  backupFirst_->setChecked(CurrentWriteOptions().backupFirst);
  connect(verify_, &QCheckBox::toggled, this, [](bool on) { CurrentWriteOptions().verify = on; });
  connect(backupFirst_, &QCheckBox::toggled, this, [](bool on) { CurrentWriteOptions().backupFirst = on; });
  // Verify and backup join the busy list, so RunExchange switches them off. The two hidden options
  // are switched by hand in Write instead.
  DisableWhileBusy(verify_);
  DisableWhileBusy(backupFirst_);
  head_->show();

  auto* options = new QVBoxLayout(extra_);
  options->setContentsMargins(0, 0, 0, 0);
  adjustTime_ = new QCheckBox(Tr(10402004), extra_);
  adjustTime_->setObjectName("adjustTime");
  continuous_ = new QCheckBox(Tr(10402006), extra_);
  continuous_->setObjectName("continuous");
  options->addWidget(adjustTime_);
  options->addWidget(continuous_);
  adjustTime_->setChecked(CurrentWriteOptions().adjustTime);
  continuous_->setChecked(CurrentWriteOptions().continuous);
  connect(adjustTime_, &QCheckBox::toggled, this, [](bool on) { CurrentWriteOptions().adjustTime = on; });
  connect(continuous_, &QCheckBox::toggled, this, [](bool on) { CurrentWriteOptions().continuous = on; });
  // The extra options stay hidden until ShowOptions. Their stored values still apply meanwhile.
  extra_->hide();

  // The way to the hidden options: a key and the context menu.
  auto* show = new QAction(Tr(18600008), this);
  show->setObjectName("showOptions");
  show->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  connect(show, &QAction::triggered, this, [this] { ShowOptions(); });
  addAction(show);
  // With ActionsContextMenu, the right-click menu lists the dialog's actions, so the show-options
  // entry appears there.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(action_, &QPushButton::clicked, this, [this] { Write(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Write); });
}

void WriteDialog::ShowOptions() {
  extra_->show();
  // adjustSize grows the window to make room for the area just shown.
  adjustSize();
}

bool WriteDialog::OptionsShown() const { return !extra_->isHidden(); }

std::optional<std::string> WriteDialog::AskOverwritePassword() { return PasswordDialog::Ask(10306703, this); }

void WriteDialog::Write() {
  // Guards against starting a second write while one runs.
  if (Busy()) return;
  // The two extra options are not in the busy list, so they are switched off and on here around
  // the exchange. The title changes for the duration.
  adjustTime_->setEnabled(false);
  continuous_->setEnabled(false);
  setWindowTitle(Tr(10402002));
  stage_->clear();
  // Passing the dialog as WriteDialogs lets the write ask for an overwrite password through
  // AskOverwritePassword.
  result_ = RunExchange([this] { return WriteToTransceiver(link_, *this, *this); });
  adjustTime_->setEnabled(true);
  continuous_->setEnabled(true);
  setWindowTitle(Tr(10402001));
  // A stop request takes precedence over the result: the dialog reports it and cancels.
  if (EndIfStopped(link_)) return;
  if (result_ == 0) {
    Message m;
    m.textId = 10402003;
    // m.text is filled besides textId. With verify on, the verified line is added after a newline.
    m.text = Text(10402003) + (CurrentWriteOptions().verify ? "\n" + Text(kVerified) : std::string());
    m.icon = Icon::Information;
    m.captionId = 10402005;
    CurrentPrompt().Ask(m);
    // Continuous writing keeps the dialog open with the bar and stage reset. Otherwise success
    // ends with accept.
    if (CurrentWriteOptions().continuous) {
      // Ready for the next transceiver.
      SetPosition(0);
      stage_->clear();
      action_->setFocus();
      return;
    }
    accept();
    return;
  }
  // Any nonzero result ends the dialog with reject.
  reject();
}

}  // namespace zrp::app
