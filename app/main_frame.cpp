// The frame itself: construction, the title and status panes, the close-all
// rule's entry points from the data set, the window placement and closing.
// The bars and menus, the command routing and the editor windows live in
// main_frame_bars.cpp, main_frame_commands.cpp and main_frame_windows.cpp.
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "app/commands.h"
#include "app/startup.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/image.h"
#include "core/prompt.h"
#include "core/switches.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

MainFrame::MainFrame(Application& app) : app_(app) {
  setObjectName("mainFrame");
  setAttribute(Qt::WA_DeleteOnClose, false);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("workspace");
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  CreateActions();
  SetUpHistory();
  CreateToolBar();
  CreateStatusBar();
  CreateTreeBar();
  RebuildMenus();
  UpdateTitle();
  UpdateStatusPanes();
  resize(1024, 720);
}

MainFrame::~MainFrame() {
  if (&CurrentHost() == this) SetHost(nullptr);
  // The children go after this object's members: nothing of theirs may call
  // back into it any more.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

// ---- Title and status panes ---------------------------------------------------

void MainFrame::UpdateTitle() {
  const int model = ModelView().Index();
  // The file name is marked while the data set differs from the one last
  // opened, read or saved.
  const QString file = Q(CurrentFile().name) + (Data().IsModified() ? QStringLiteral("*") : QString());
  QString title = QStringLiteral("%1  [ %2 ] [ %3 : %4 ]")
                      .arg(QString::fromLatin1(kProductName), file, Tr(10100002),
                           model >= 0 ? Q(ModelShortCaption(model)) : QString());
  if (Switches().demo) title += QString(10, u' ') + Tr(18900001);
  setWindowTitle(title);
}

QString MainFrame::PortPaneText() const {
  const RadioLink& link = app_.Link();
  if (!link.DevicePath().empty()) return Q(link.DevicePath());
  return QStringLiteral("COM%1").arg(link.PortNumber());
}

void MainFrame::UpdateStatusPanes() {
  portPane_->setText(PortPaneText());
  if (developerPanes_[0]) {
    developerPanes_[0]->setText(Tr(10001013));
    developerPanes_[1]->setText(Q(FormatModelBlock(Image() + kModelBase)));
  }
}

void MainFrame::ShowStatusMessage(const QString& text, int ms) {
  // In the message pane, so that the port pane stays in view.
  messagePane_->setText(text);
  messageTimer_->start(ms);
}

QString MainFrame::StatusMessage() const { return messagePane_->text(); }

void MainFrame::NotAvailable() { ShowStatusMessage(Tr(18600004), 5000); }

FileDialogs& MainFrame::Dialogs() { return app_.Dialogs(); }

// ---- Data set replaced --------------------------------------------------------

void MainFrame::DataSetReplaced() {
  // A change of the data set as a whole (an import, a model change) is a
  // step; after a replacement (New, Open, Read) the history starts over.
  RecordStep();
  RebuildMenus();
  UpdateTitle();
  UpdateStatusPanes();
  PostCommand(cmd::kChannelInformation);
}

void MainFrame::ResetFileNames() { UpdateTitle(); }

// ---- Placement and closing -------------------------------------------------

WindowPlacement MainFrame::Placement() const {
  WindowPlacement p;
  QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
  if (!r.isValid()) r = geometry();
  p.left = r.x();
  p.top = r.y();
  p.right = r.x() + r.width();
  p.bottom = r.y() + r.height();
  if (isMinimized()) {
    p.showCommand = maximizedBeforeMinimize_ ? WindowPlacement::kShowMaximized : WindowPlacement::kShowNormal;
    p.flags = maximizedBeforeMinimize_ ? WindowPlacement::kRestoreToMaximized : 0;
  } else {
    p.showCommand = isMaximized() ? WindowPlacement::kShowMaximized : WindowPlacement::kShowNormal;
  }
  return p;
}

void MainFrame::RestorePlacement(const std::optional<WindowPlacement>& placement) {
  bool usable = false;
  QRect rect;
  if (placement) {
    rect = QRect(placement->left, placement->top, placement->right - placement->left,
                 placement->bottom - placement->top);
    // A rectangle that is too small or lies on no screen (a monitor that is
    // gone) would leave the window out of reach.
    if (rect.width() >= 200 && rect.height() >= 150) {
      for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) usable = true;
    }
  }
  if (!usable) {
    showMaximized();
    return;
  }
  setGeometry(rect);
  if (placement->showCommand == WindowPlacement::kShowMaximized) showMaximized();
  else showNormal();
}

void MainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    maximizedBeforeMinimize_ = (change->oldState() & Qt::WindowMaximized) != 0;
  }
  QMainWindow::changeEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (transferRunning_) {
    // Told to quit during an exchange: the exchange stops the way its own
    // failures do, and the program ends after it (EndAfterStop).
    RequestInterrupt(kInterruptByClose);
    event->ignore();
    return;
  }
  if (endingAfterStop_) {
    CloseAllEditors();
    event->accept();
    return;
  }
  Message question;
  question.textId = 10104001;
  question.buttons = Buttons::OkCancel;
  question.icon = Icon::Question;
  question.captionId = 10104002;
  if (CurrentPrompt().Ask(question) != Answer::Ok || !AskSaveIfModified(Dialogs())) {
    event->ignore();
    return;
  }
  app_.Store().WriteWindowPlacement(Placement());
  app_.Store().Sync();
  CloseAllEditors();
  event->accept();
}

bool MainFrame::EndAfterStop() {
  const int reason = InterruptReason();
  if (reason == 0) return false;
  // The exchange has said what state the radio is in; edits are not thrown
  // away unasked.
  AskSaveIfModified(Dialogs());
  app_.Store().WriteWindowPlacement(Placement());
  app_.Store().Sync();
  endingAfterStop_ = true;
  stopExitStatus_ = InterruptExitStatus(reason);
  // The last window closing ends the message loop; Main returns the status.
  close();
  return true;
}

}  // namespace zrp::app
