// The frame's actions, tool bar, status bar, tree bar and menus, all built
// from the command tables for the current model and language.
#include "app/main_frame.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <span>

#include "app/commands.h"
#include "app/menus.h"
#include "core/switches.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

// Starting size of the tree bar; resizeDocks below applies the width inside the main window's
// layout.
constexpr int kTreeBarWidth = 270;
constexpr int kTreeBarHeight = 500;
// Tree items keep their command under this role; 0 means the item runs nothing.
constexpr int kCommandRole = Qt::UserRole + 1;

// Tool-bar icons: the style's own where it has one, else a letter in a
// coloured box.
QIcon GlyphIcon(const QString& glyph, const QColor& colour) {
  // A transparent 32×32 pixmap with a rounded box and a white glyph. Two-letter glyphs such as
  // "CH" get a 13 px font, single letters 18 px.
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

// One tool-bar entry; command 0 marks a separator.
struct ToolButton {
  int command;
  int tipId;
  QStyle::StandardPixmap standard;  // SP_CustomBase: use the glyph
  const char* glyph;
  QRgb colour;
};
constexpr QStyle::StandardPixmap kGlyph = QStyle::SP_CustomBase;
// Tool-bar order. Entries whose pixmap is not kGlyph take the style's icon, and their glyph and
// colour go unused. Every non-zero command must have an action, because CreateToolBar and
// RebuildMenus use Action without a null check.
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
    {cmd::kChannelEdit, 18200002, kGlyph, "CE", 0xff0d47a1},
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

// Depth first: collects a record's own command, then those of its submenu.
void CollectCommands(std::span<const MenuRecord> records, std::vector<int>& out) {
  for (const MenuRecord& r : records) {
    if (r.command != 0) out.push_back(r.command);
    if (!r.submenu.empty()) CollectCommands(r.submenu, out);
  }
}

// The windows of a tiling, laid out in strips: one above the other

}  // namespace

// ---- Actions, menus and bars -------------------------------------------------

void MainFrame::CreateActions() {
  // One action for every command in every table, whatever the model; RebuildMenus later decides
  // which of them the menus show.
  std::vector<int> commands;
  for (const MenuTable& t : MenuBar()) CollectCommands(t.records, commands);
  for (int command : commands) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("cmd%1").arg(command));
    action->setData(command);
    // Menus, tool bar, shortcuts and tree all end in RunCommand with the command this action was
    // built for.
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
  }
  // at() throws std::out_of_range unless each of these commands appears in the menu tables.
  const Shortcut shortcuts[] = {
      {cmd::kNew, QKeySequence(Qt::CTRL | Qt::Key_N)},   {cmd::kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {cmd::kSave, QKeySequence(Qt::CTRL | Qt::Key_S)},  {cmd::kPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {cmd::kHelpTopics, QKeySequence(Qt::Key_F1)},      {cmd::kExit, QKeySequence(Qt::ALT | Qt::Key_F4)},
      {cmd::kCut, QKeySequence::Cut},                    {cmd::kCopy, QKeySequence::Copy},
      {cmd::kPaste, QKeySequence::Paste},
  };
  for (const Shortcut& s : shortcuts) {
    QAction* a = actions_.at(s.command);
    a->setShortcut(s.keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);  // the keys work while the menu bar is hidden too
  }
  // The three bars start visible, so their toggles start checked.
  for (int command : {cmd::kTreeView, cmd::kToolBar, cmd::kStatusBar}) {
    actions_.at(command)->setCheckable(true);
    actions_.at(command)->setChecked(true);
  }
}

// nullptr for a command with no action, which FillMenu relies on to skip such items.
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
  // Keeps the Tool Bar item's check in step when the bar is hidden or shown by other means than
  // the menu.
  connect(toolBar_, &QToolBar::visibilityChanged, this,
          [this](bool visible) { actions_.at(cmd::kToolBar)->setChecked(visible); });
}

// The port pane sits at the left and the message pane stretches over the remaining width.
// Developer panes are added as permanent widgets at the right, and only when the developer switch
// is set.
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
  // Single shot: the pane returns to its default text once the time given to ShowStatusMessage
  // runs out.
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
  // Uses isHidden rather than the signal's argument, so a bar that is only out of view keeps its
  // check; only an explicit hide clears it.
  connect(treeBar_, &QDockWidget::visibilityChanged, this, [this](bool) {
    actions_.at(cmd::kTreeView)->setChecked(!treeBar_->isHidden());
  });
}

// Recursive. Each action is shared with the tool bar and shortcuts, so setting its text here
// renames it everywhere in the current language. Items without an action are dropped.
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
  // These actions belonged to the old Window menu, which is being replaced.
  windowListActions_.clear();

  const MenuContext context = CurrentMenuContext();
  const auto& tables = MenuBar();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    QMenu* menu = bar->addMenu(Tr(tables[i].titleId));
    menu->setObjectName(QStringLiteral("menu%1").arg(tables[i].titleId));
    // BuildMenu turns the table's records into items for the current menu context.
    FillMenu(menu, BuildMenu(tables[i].records, context));
    // The position of a table in MenuBar must match kWindowMenu and kEditMenu for these hooks to
    // land on the right menus.
    if (static_cast<int>(i) == kWindowMenu) {
      windowMenu_ = menu;
      // The window list is rebuilt each time the menu opens, so it always reflects the current
      // subwindows.
      connect(menu, &QMenu::aboutToShow, this, [this] { FillWindowList(); });
    }
    // A change that reached the data set unrecorded shows as a step.
    if (static_cast<int>(i) == kEditMenu) connect(menu, &QMenu::aboutToShow, this, [this] { RecordStep(); });
  }
  // Tool-bar tips follow the language.
  for (const ToolButton& b : kToolButtons)
    if (b.command != 0) Action(b.command)->setToolTip(TrPlain(b.tipId));
  toolBar_->setWindowTitle(TrPlain(10003702));
  treeBar_->setWindowTitle(TrPlain(10701001));
  portPane_->setToolTip(TrPlain(10001011));
  // Unless a timed message is still showing, the pane gets its default text in the current
  // language.
  if (!messageTimer_->isActive()) messagePane_->setText(Tr(10001005));
  FillTree();
  UpdateHistoryActions();
}

// The tree mirrors the items built from the Edit menu table, leaving out separators and editing
// commands. A submenu becomes an expanded node holding its items.
void MainFrame::FillTree() {
  tree_->clear();
  const auto items = BuildMenu(MenuBar()[kEditMenu].records, CurrentMenuContext());
  // A std::function, so that the lambda can call itself for submenus.
  std::function<void(const std::vector<MenuItem>&, QTreeWidgetItem*)> add =
      [&](const std::vector<MenuItem>& list, QTreeWidgetItem* parent) {
        for (const MenuItem& item : list) {
          if (item.IsSeparator() || cmd::IsEditingCommand(item.command)) continue;  // editors only
          // The section title is preferred; an empty translation of it falls back to the item's
          // own text.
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
  // Branch decorations show only when some top-level item has a submenu.
  bool nested = false;
  for (const MenuItem& item : items) nested |= item.IsSubmenu();
  tree_->setRootIsDecorated(nested);
}

void MainFrame::FillWindowList() {
  // The previous list is removed first, otherwise every opening of the menu would append another
  // copy.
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
    // The first nine entries get the mnemonics 1 to 9; the tenth reads "10 title" with none.
    const QString label = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                 : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
    QAction* a = windowMenu_->addAction(label);
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    // A QPointer, so that triggering an entry whose window has since been deleted does nothing.
    QPointer<QMdiSubWindow> target = w;
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      // A minimised window is restored before it is activated, so it comes back into view.
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    windowListActions_.push_back(a);
  }
}

void MainFrame::ToggleTreeBar() {
  // Flips visibility, then sets the check from the result, so the item matches the bar even if the
  // signal does not arrive.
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

}  // namespace zrp::app
