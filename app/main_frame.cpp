#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "app/commands.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/comm_port_dialog.h"
#include "app/dialogs/language_setup_dialog.h"
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/read_dialog.h"
#include "app/dialogs/security_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app/editor_view.h"
#include "app/help.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/view_catalogue.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/image.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/switches.h"
#include "editors/exchange_file.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kTreeBarWidth = 270;
constexpr int kTreeBarHeight = 500;
constexpr int kCommandRole = Qt::UserRole + 1;

// Tells the editor that its window closes, and whether the whole data set
// is being replaced.
class CloseWatcher final : public QObject {
 public:
  CloseWatcher(EditorView* view, const bool& closingAll, QObject* parent)
      : QObject(parent), view_(view), closingAll_(closingAll) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && view_) view_->Closing(closingAll_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<EditorView> view_;
  const bool& closingAll_;
};

// Tool-bar icons: the style's own where it has one, else a letter in a
// coloured box.
QIcon GlyphIcon(const QString& glyph, const QColor& colour) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour.darker(140));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(glyph.size() > 1 ? 13 : 18);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, glyph);
  p.end();  // the pixmap may be shared only once nothing paints on it
  return QIcon(pixmap);
}

struct ToolButton {
  int command;
  int tipId;
  QStyle::StandardPixmap standard;  // SP_CustomBase: use the glyph
  const char* glyph;
  QRgb colour;
};
constexpr QStyle::StandardPixmap kGlyph = QStyle::SP_CustomBase;
const ToolButton kToolButtons[] = {
    {cmd::kNew, 10001101, QStyle::SP_FileIcon, "", 0},
    {cmd::kOpen, 10001102, QStyle::SP_DialogOpenButton, "", 0},
    {cmd::kSave, 10001103, QStyle::SP_DialogSaveButton, "", 0},
    {0, 0, kGlyph, nullptr, 0},
    {cmd::kPrint, 10001104, kGlyph, "P", 0xff6d6d6d},
    {0, 0, kGlyph, nullptr, 0},
    {cmd::kReadFromRadio, 10001105, kGlyph, "R", 0xff2e7d32},
    {cmd::kWriteToRadio, 10001106, kGlyph, "W", 0xffc62828},
    {0, 0, kGlyph, nullptr, 0},
    {cmd::kChannelInformation, 10001107, kGlyph, "CH", 0xff1565c0},
    {cmd::kOptionalFeatures, 10001108, kGlyph, "OF", 0xff6a1b9a},
    {cmd::kKeyAssignment, 10001109, kGlyph, "K", 0xffef6c00},
    {cmd::kScanInformation, 10001110, kGlyph, "S", 0xff00838f},
    {0, 0, kGlyph, nullptr, 0},
    {cmd::kHelpTopics, 10001111, QStyle::SP_DialogHelpButton, "", 0},
    {cmd::kAbout, 10001112, QStyle::SP_MessageBoxInformation, "", 0},
};

struct Shortcut {
  int command;
  QKeySequence keys;
};

void CollectCommands(std::span<const MenuRecord> records, std::vector<int>& out) {
  for (const MenuRecord& r : records) {
    if (r.command != 0) out.push_back(r.command);
    if (!r.submenu.empty()) CollectCommands(r.submenu, out);
  }
}

// The windows of a tiling, laid out in strips: one above the other
// (horizontal) or side by side (vertical).
void Tile(QMdiArea* mdi, bool horizontal) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
  if (windows.isEmpty()) return;
  const QRect area = mdi->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    QRect r;
    if (horizontal) {
      const int h = area.height() / n;
      r = QRect(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
    } else {
      const int wd = area.width() / n;
      r = QRect(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
    }
    w->setGeometry(r);
  }
}

}  // namespace

MainFrame::MainFrame(Application& app) : app_(app) {
  setObjectName("mainFrame");
  setAttribute(Qt::WA_DeleteOnClose, false);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("workspace");
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  CreateActions();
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

// ---- Actions, menus and bars -------------------------------------------------

void MainFrame::CreateActions() {
  std::vector<int> commands;
  for (const MenuTable& t : MenuBar()) CollectCommands(t.records, commands);
  for (int command : commands) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("cmd%1").arg(command));
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
  }
  const Shortcut shortcuts[] = {
      {cmd::kNew, QKeySequence(Qt::CTRL | Qt::Key_N)},   {cmd::kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {cmd::kSave, QKeySequence(Qt::CTRL | Qt::Key_S)},  {cmd::kPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {cmd::kHelpTopics, QKeySequence(Qt::Key_F1)},      {cmd::kExit, QKeySequence(Qt::ALT | Qt::Key_F4)},
  };
  for (const Shortcut& s : shortcuts) {
    QAction* a = actions_.at(s.command);
    a->setShortcut(s.keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);  // the keys work while the menu bar is hidden too
  }
  for (int command : {cmd::kTreeView, cmd::kToolBar, cmd::kStatusBar}) {
    actions_.at(command)->setCheckable(true);
    actions_.at(command)->setChecked(true);
  }
}

QAction* MainFrame::Action(int command) {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::CreateToolBar() {
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName("toolBar");
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setMovable(true);
  for (const ToolButton& b : kToolButtons) {
    if (b.command == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* a = Action(b.command);
    a->setIcon(b.standard == kGlyph ? GlyphIcon(QString::fromLatin1(b.glyph), QColor::fromRgba(b.colour))
                                    : style()->standardIcon(b.standard));
    toolBar_->addAction(a);
  }
  connect(toolBar_, &QToolBar::visibilityChanged, this,
          [this](bool visible) { actions_.at(cmd::kToolBar)->setChecked(visible); });
}

void MainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusBar");
  portPane_ = new QLabel(bar);
  portPane_->setObjectName("portPane");
  portPane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  portPane_->setMinimumWidth(70);
  bar->addWidget(portPane_);
  messagePane_ = new QLabel(Tr(10001005), bar);
  messagePane_->setObjectName("messagePane");
  bar->addWidget(messagePane_, 1);
  messageTimer_ = new QTimer(this);
  messageTimer_->setSingleShot(true);
  connect(messageTimer_, &QTimer::timeout, this, [this] { messagePane_->setText(Tr(10001005)); });
  if (Switches().developer) {
    for (int i = 0; i < 2; ++i) {
      developerPanes_[i] = new QLabel(bar);
      developerPanes_[i]->setObjectName(QStringLiteral("developerPane%1").arg(i + 1));
      developerPanes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      bar->addPermanentWidget(developerPanes_[i]);
    }
  }
}

void MainFrame::CreateTreeBar() {
  treeBar_ = new QDockWidget(this);
  treeBar_->setObjectName("treeBar");
  tree_ = new QTreeWidget(treeBar_);
  tree_->setObjectName("editorTree");
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setMinimumWidth(160);
  treeBar_->setWidget(tree_);
  treeBar_->resize(kTreeBarWidth, kTreeBarHeight);
  addDockWidget(Qt::LeftDockWidgetArea, treeBar_);
  resizeDocks({treeBar_}, {kTreeBarWidth}, Qt::Horizontal);
  auto choose = [this](QTreeWidgetItem* item) {
    if (!item) return;
    const int command = item->data(0, kCommandRole).toInt();
    if (command != 0) RunCommand(command);
  };
  connect(tree_, &QTreeWidget::itemClicked, this, [choose](QTreeWidgetItem* item, int) { choose(item); });
  connect(tree_, &QTreeWidget::itemActivated, this, [choose](QTreeWidgetItem* item, int) { choose(item); });
  connect(treeBar_, &QDockWidget::visibilityChanged, this, [this](bool) {
    actions_.at(cmd::kTreeView)->setChecked(!treeBar_->isHidden());
  });
}

void MainFrame::FillMenu(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.IsSubmenu()) {
      QMenu* sub = menu->addMenu(Tr(item.textId));
      sub->setObjectName(QStringLiteral("submenu%1").arg(item.textId));
      FillMenu(sub, item.submenu);
    } else if (QAction* a = Action(item.command)) {
      a->setText(Tr(item.textId));
      menu->addAction(a);
    }
  }
}

void MainFrame::RebuildMenus() {
  QMenuBar* bar = menuBar();
  // The old menus may be the ones whose command is running: delete them
  // later, from the message loop.
  const QList<QMenu*> old = bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  bar->clear();
  for (QMenu* m : old) m->deleteLater();
  windowListActions_.clear();

  const MenuContext context = CurrentMenuContext();
  const auto& tables = MenuBar();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    QMenu* menu = bar->addMenu(Tr(tables[i].titleId));
    menu->setObjectName(QStringLiteral("menu%1").arg(tables[i].titleId));
    FillMenu(menu, BuildMenu(tables[i].records, context));
    if (static_cast<int>(i) == kWindowMenu) {
      windowMenu_ = menu;
      connect(menu, &QMenu::aboutToShow, this, [this] { FillWindowList(); });
    }
  }
  // Tool-bar tips follow the language.
  for (const ToolButton& b : kToolButtons)
    if (b.command != 0) Action(b.command)->setToolTip(TrPlain(b.tipId));
  toolBar_->setWindowTitle(TrPlain(10003702));
  treeBar_->setWindowTitle(TrPlain(10701001));
  portPane_->setToolTip(TrPlain(10001011));
  if (!messageTimer_->isActive()) messagePane_->setText(Tr(10001005));
  FillTree();
}

void MainFrame::FillTree() {
  tree_->clear();
  const auto items = BuildMenu(MenuBar()[kEditMenu].records, CurrentMenuContext());
  std::function<void(const std::vector<MenuItem>&, QTreeWidgetItem*)> add =
      [&](const std::vector<MenuItem>& list, QTreeWidgetItem* parent) {
        for (const MenuItem& item : list) {
          if (item.IsSeparator()) continue;
          const QString text = item.sectionTitleId ? TrPlain(item.sectionTitleId) : TrPlain(item.textId);
          auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
          node->setText(0, text.isEmpty() ? TrPlain(item.textId) : text);
          node->setData(0, kCommandRole, item.command);
          if (item.IsSubmenu()) {
            add(item.submenu, node);
            node->setExpanded(true);
          }
        }
      };
  add(items, nullptr);
  bool nested = false;
  for (const MenuItem& item : items) nested |= item.IsSubmenu();
  tree_->setRootIsDecorated(nested);
}

void MainFrame::FillWindowList() {
  for (QAction* a : windowListActions_) {
    windowMenu_->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (!w->isHidden()) windows.push_back(w);  // closed ones wait hidden for deletion
  if (windows.isEmpty()) return;
  windowListActions_.push_back(windowMenu_->addSeparator());
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    ++n;
    const QString label = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                 : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
    QAction* a = windowMenu_->addAction(label);
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    QPointer<QMdiSubWindow> target = w;
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    windowListActions_.push_back(a);
  }
}

void MainFrame::UpdateTitle() {
  const int model = ModelView().Index();
  QString title = QStringLiteral("%1  [ %2 ] [ %3 : %4 ]")
                      .arg(QString::fromLatin1(kProductName), Q(CurrentFile().name), Tr(10100002),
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

// ---- Commands ----------------------------------------------------------------

void MainFrame::PostCommand(int command) {
  QTimer::singleShot(0, this, [this, command] {
    // Posted by the program itself: an editor not built yet is no news.
    if (FindView(command)) OpenEditor(command);
    else RunCommand(command);
  });
}

void MainFrame::RunCommand(int command) {
  if (FindView(command)) {
    if (!OpenEditor(command)) NotAvailable();
    return;
  }
  using Handler = void (MainFrame::*)();
  struct Entry {
    int command;
    Handler run;
  };
  static const Entry kHandlers[] = {
      {cmd::kNew, &MainFrame::FileNew},
      {cmd::kOpen, &MainFrame::FileOpen},
      {cmd::kSave, &MainFrame::FileSave},
      {cmd::kSaveAs, &MainFrame::FileSaveAs},
      {cmd::kImport, &MainFrame::FileImport},
      {cmd::kExport, &MainFrame::FileExport},
      {cmd::kModelInformation, &MainFrame::ModelInformation},
      {cmd::kReadFromRadio, &MainFrame::ReadFromRadio},
      {cmd::kWriteToRadio, &MainFrame::WriteToRadio},
      {cmd::kCommunicationPort, &MainFrame::CommunicationPort},
      {cmd::kLanguageFileSetup, &MainFrame::LanguageFileSetup},
      {cmd::kSecurity, &MainFrame::Security},
      {cmd::kTreeView, &MainFrame::ToggleTreeBar},
      {cmd::kToolBar, &MainFrame::ToggleToolBar},
      {cmd::kStatusBar, &MainFrame::ToggleStatusBar},
      {cmd::kTileHorizontally, &MainFrame::TileHorizontally},
      {cmd::kTileVertically, &MainFrame::TileVertically},
      {cmd::kArrange, &MainFrame::ArrangeIcons},
      {cmd::kHelpTopics, &MainFrame::HelpTopics},
      {cmd::kHelpTopicsAdvanced, &MainFrame::HelpTopicsAdvanced},
      {cmd::kAbout, &MainFrame::About},
  };
  switch (command) {
    case cmd::kExit: close(); return;
    case cmd::kCascade: mdi_->cascadeSubWindows(); return;
    case cmd::kCloseAllWindows: {
      // The user's own choice: the editors are not told that the data set
      // is being replaced.
      for (auto& [c, window] : std::map<int, QPointer<QMdiSubWindow>>(editors_))
        if (window) CloseEditorWindow(window);
      return;
    }
    default: break;
  }
  for (const Entry& e : kHandlers) {
    if (e.command == command) {
      (this->*e.run)();
      UpdateTitle();
      UpdateStatusPanes();
      return;
    }
  }
  NotAvailable();
}

void MainFrame::FileNew() {
  if (!AskOkCancel(10007013)) return;
  if (!AskSaveIfModified(Dialogs())) return;
  NewDataSet();
  DataSetReplaced();
}

void MainFrame::FileOpen() { OpenCommand(Dialogs()); }
void MainFrame::FileSave() { SaveCommand(); }
void MainFrame::FileSaveAs() { SaveAsCommand(Dialogs()); }
void MainFrame::FileImport() { ImportCommand(Dialogs()); }
void MainFrame::FileExport() { ExportCommand(Dialogs()); }

void MainFrame::ModelInformation() {
  ModelInfoDialog dialog(this);
  dialog.exec();
}

void MainFrame::ReadFromRadio() {
  if (!AskSaveIfModified(Dialogs())) return;
  ReadDialog dialog(app_.Link(), this);
  transferRunning_ = true;
  const int result = dialog.exec();
  transferRunning_ = false;
  if (result == QDialog::Accepted) AdoptReadData();
}

void MainFrame::WriteToRadio() {
  WriteDialog dialog(app_.Link(), this);
  transferRunning_ = true;
  dialog.exec();
  transferRunning_ = false;
}

void MainFrame::CommunicationPort() {
  CommPortDialog dialog(app_.Link(), app_.ChosenPort(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const PortSelection chosen = dialog.Selection();
  app_.ChosenPort() = chosen;
  app_.UsePort(chosen);
  app_.Store().WriteComPort(chosen.number);
  app_.Store().WriteComDevice(chosen.device);
  app_.Store().Sync();
}

void MainFrame::LanguageFileSetup() {
  LanguageSetupDialog dialog(app_.Store(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  RebuildMenus();
}

void MainFrame::Security() {
  SecurityDialog dialog(app_.Security(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  app_.Security() = dialog.Settings();
  SetDataPassword(app_.Security().protectDataFiles ? app_.Security().password : std::string());
}

void MainFrame::ToggleTreeBar() {
  treeBar_->setVisible(treeBar_->isHidden());
  actions_.at(cmd::kTreeView)->setChecked(!treeBar_->isHidden());
}

void MainFrame::ToggleToolBar() {
  toolBar_->setVisible(toolBar_->isHidden());
  actions_.at(cmd::kToolBar)->setChecked(!toolBar_->isHidden());
}

void MainFrame::ToggleStatusBar() {
  statusBar()->setVisible(statusBar()->isHidden());
  actions_.at(cmd::kStatusBar)->setChecked(!statusBar()->isHidden());
}

void MainFrame::TileHorizontally() { Tile(mdi_, true); }
void MainFrame::TileVertically() { Tile(mdi_, false); }

void MainFrame::ArrangeIcons() {
  // Minimised windows in a row along the bottom of the workspace.
  const QRect area = mdi_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    w->move(x, area.bottom() - size.height() + 1);
    x += size.width();
  }
}

void MainFrame::HelpTopics() { OpenHelp(HelpPage::Contents); }
void MainFrame::HelpTopicsAdvanced() { OpenHelp(HelpPage::Advanced); }

void MainFrame::About() {
  AboutDialog dialog(this);
  dialog.exec();
}

FileDialogs& MainFrame::Dialogs() { return app_.Dialogs(); }

// ---- Editors -----------------------------------------------------------------

EditorView* MainFrame::Editor(int command) const {
  QMdiSubWindow* w = EditorWindow(command);
  return w ? static_cast<EditorView*>(w->widget()) : nullptr;
}

QMdiSubWindow* MainFrame::EditorWindow(int command) const {
  const auto it = editors_.find(command);
  if (it == editors_.end() || !it->second) return nullptr;
  // A window the user has closed waits for its deletion hidden.
  return it->second->isHidden() ? nullptr : it->second.data();
}

int MainFrame::EditorCount() const {
  int n = 0;
  for (const auto& [command, window] : editors_)
    if (EditorWindow(command)) ++n;
  return n;
}

EditorView* MainFrame::OpenEditor(int command) {
  if (QMdiSubWindow* existing = EditorWindow(command)) {
    if (existing->isMinimized()) existing->showNormal();
    mdi_->setActiveSubWindow(existing);
    auto* view = static_cast<EditorView*>(existing->widget());
    view->FocusFirstControl();
    return view;
  }
  const ViewEntry* entry = FindView(command);
  const EditorFactory factory = FactoryOf(command);
  if (!entry || !factory) return nullptr;
  EditorView* view = factory(nullptr);
  if (!view) return nullptr;
  if (view->windowTitle().isEmpty()) view->setWindowTitle(TrPlain(entry->titleId));

  auto* window = new QMdiSubWindow;
  window->setObjectName(QString::fromLatin1(entry->viewClass.data(), static_cast<qsizetype>(entry->viewClass.size())));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWidget(view);
  window->installEventFilter(new CloseWatcher(view, closingAll_, window));
  switch (entry->frame) {
    case FrameKind::Special:
      // A form of fixed size: no maximise, no resizing.
      window->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
      window->layout()->setSizeConstraint(QLayout::SetFixedSize);
      break;
    case FrameKind::ZoneInfo: {
      // Most of the workspace, more where the view wants it, but never past
      // the workspace (the view scrolls instead).
      const QSize area = mdi_->viewport()->size();
      window->resize(std::max(std::min(view->sizeHint().width(), area.width()), area.width() * 9 / 10),
                     std::max(std::min(view->sizeHint().height(), area.height()), area.height() * 9 / 10));
      break;
    }
    case FrameKind::Child: break;
  }
  mdi_->addSubWindow(window);
  editors_[command] = window;
  QObject* key = window;
  connect(window, &QObject::destroyed, this, [this, command, key] {
    const auto it = editors_.find(command);
    if (it != editors_.end() && (it->second.isNull() || it->second.data() == key)) editors_.erase(it);
  });
  window->show();
  mdi_->setActiveSubWindow(window);
  view->FocusFirstControl();
  RebuildMenus();
  return view;
}

bool MainFrame::CloseEditorWindow(QMdiSubWindow* window) {
  const bool closed = window->close();
  if (!closed) return false;
  // Closed windows leave the workspace at once, not when they are deleted.
  if (mdi_->subWindowList().contains(window)) mdi_->removeSubWindow(window);
  for (auto it = editors_.begin(); it != editors_.end(); ++it) {
    if (it->second == window) {
      editors_.erase(it);
      break;
    }
  }
  return true;
}

void MainFrame::CloseAllEditors() {
  closingAll_ = true;
  // Close the active window again and again until none is left. A window
  // that refuses is removed all the same: the data it shows is going away.
  while (!editors_.empty()) {
    QMdiSubWindow* window = mdi_->activeSubWindow();
    if (!window || !std::any_of(editors_.begin(), editors_.end(), [window](const auto& e) { return e.second == window; }))
      window = editors_.begin()->second.data();
    if (!window) {
      editors_.erase(editors_.begin());
      continue;
    }
    if (!CloseEditorWindow(window)) {
      window->hide();
      if (mdi_->subWindowList().contains(window)) mdi_->removeSubWindow(window);
      window->deleteLater();
      for (auto it = editors_.begin(); it != editors_.end(); ++it)
        if (it->second == window) {
          editors_.erase(it);
          break;
        }
    }
  }
  // Windows not opened through the catalogue go too.
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    w->close();
    if (mdi_->subWindowList().contains(w)) mdi_->removeSubWindow(w);
    w->deleteLater();
  }
  for (QDockWidget* dock : editorDocks_)
    if (dock) dock->hide();
  closingAll_ = false;
}

QDockWidget* MainFrame::EditorDock(int which) {
  const int i = which == 0 ? 0 : 1;
  if (!editorDocks_[i]) {
    editorDocks_[i] = new QDockWidget(this);
    editorDocks_[i]->setObjectName(QStringLiteral("editorDock%1").arg(i + 1));
    addDockWidget(i == 0 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, editorDocks_[i]);
    editorDocks_[i]->hide();
  }
  return editorDocks_[i];
}

void MainFrame::RefreshEditors(EditorView* except) {
  for (const auto& [command, window] : editors_) {
    if (!window) continue;
    auto* view = static_cast<EditorView*>(window->widget());
    if (view && view != except) view->Refresh();
  }
}

void MainFrame::DataSetReplaced() {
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
    event->ignore();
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

}  // namespace zrp::app
