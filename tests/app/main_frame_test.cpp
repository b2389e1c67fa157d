// The main window: menus for the model, the editor windows, title, status
// bar, tree bar and help.
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QStatusBar>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QUrl>
#include <set>

#include "app/dialogs/about_dialog.h"
#include "app/menus.h"
#include "app_fixture.h"
#include "comm/radio_link.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "url_catcher.h"

namespace zrp::test {
namespace {

using namespace app;

// ---- Menu tables -------------------------------------------------------------

TEST(MenuTables, SeparatorsNeverDoubleLeadOrTrail) {
  // A submenu whose only item is Listed::Never, so it ends up empty.
  static constexpr MenuRecord kSub[] = {{1, 1, 0, Listed::Never}};
  static constexpr MenuRecord kTable[] = {
      {},                        // nothing before it: left out
      {10, 1, 0, Listed::Never},
      {},
      {11, 1},
      {},
      {12, 1, 0, Listed::Never},
      {},                        // would follow a separator
      {0, 5, 0, Listed::Always, kSub},  // empty submenu: dropped
      {13, 1},
      {},
      {14, 1, 0, Listed::Never},
      {},                        // left at the end
  };
  // Traced through the table: the entries marked Never (10, 12, 14) drop out, and so does the
  // empty submenu. The leading and trailing separators vanish, and the run of separators between
  // 11 and 13 collapses into a single 0. That leaves 11, 0, 13.
  const auto items = BuildMenu(kTable, MenuContext{});
  std::vector<int> shape;
  for (const MenuItem& i : items) shape.push_back(i.command);
  EXPECT_EQ(shape, (std::vector<int>{11, 0, 13}));
}

// ---- Menus of the main window per model --------------------------------------

struct EditMenuCase {
  // model indexes kModels and variant is the variant byte. The flags say which Edit menu commands
  // must be present for that pair.
  int model;
  std::uint8_t variant;
  bool fiveTone, dtmf, twoTone, unitRelay, mdc;
};

// Flattens a menu and its submenus into one set of command numbers, taken from each action's data.
// Separators are skipped, and each submenu adds -1. Because this is a set, several submenus still
// count as one -1.
std::set<int> Commands(QMenu* menu) {
  std::set<int> commands;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      commands.insert(-1);  // a submenu
      for (int c : Commands(a->menu())) commands.insert(c);
    } else if (!a->isSeparator()) {
      commands.insert(a->data().toInt());
    }
  }
  return commands;
}

// Checks on a real QMenu the rule the table test checks on BuildMenu: no separator may come first,
// come last, or follow another separator. An empty menu fails the ASSERT and returns from the
// helper.
void ExpectCleanSeparators(QMenu* menu) {
  const auto actions = menu->actions();
  ASSERT_FALSE(actions.isEmpty());
  EXPECT_FALSE(actions.front()->isSeparator());
  EXPECT_FALSE(actions.back()->isSeparator()) << menu->title().toStdString();
  for (qsizetype i = 1; i < actions.size(); ++i)
    EXPECT_FALSE(actions[i]->isSeparator() && actions[i - 1]->isSeparator()) << menu->title().toStdString();
}

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, EditMenuFollowsVariantAndMarket) {
  ASSERT_TRUE(Start());
  const EditMenuCase cases[] = {
      {0, kVariantPlain, false, true, true, true, false},  // VHF K
      {0, kVariant0, false, true, true, false, true},
      {1, kVariant2, true, false, false, true, false},     // VHF M, 5-tone
      {2, kVariantPlain, false, true, false, true, false}, // VHF E: no 2-tone
      {6, kVariant0, false, true, false, false, true},     // UHF X
      {5, kVariant2, true, false, false, true, false},     // UHF E, 5-tone
  };
  for (const EditMenuCase& c : cases) {
    // Labels any failure inside the loop with the model caption and variant.
    SCOPED_TRACE(ModelCaption(c.model) + " variant " + std::to_string(c.variant));
    ModelSelection s;
    s.modelIndex = c.model;
    s.bandIndex = kModels[c.model].bandFirst;
    s.variant = c.variant;
    // kChangeRebuild rebuilds the menus for the new selection, which is why the Edit menu is
    // fetched again on every pass.
    ApplyModelChangeMask(s, kChangeRebuild);
    QMenu* edit = Menu(10003003);
    ASSERT_NE(edit, nullptr);
    const std::set<int> shown = Commands(edit);
    // The five-tone submenu is the only one expected, so the presence of -1 has to follow the same
    // flag as the five-tone command.
    EXPECT_EQ(shown.count(-1) == 1, c.fiveTone);
    EXPECT_EQ(shown.count(cmd::kFiveToneSystem) == 1, c.fiveTone);
    EXPECT_EQ(shown.count(cmd::kDtmf) == 1, c.dtmf);
    EXPECT_EQ(shown.count(cmd::kTwoTone) == 1, c.twoTone);
    EXPECT_EQ(shown.count(cmd::kUnitRelay) == 1, c.unitRelay);
    EXPECT_EQ(shown.count(cmd::kMdc1200) == 1, c.mdc);
    EXPECT_EQ(shown.count(cmd::kChannelInformation), 1u);
    for (QAction* a : Frame().menuBar()->actions()) ExpectCleanSeparators(a->menu());
    // The tree bar lists the same editors.
    auto* tree = Frame().findChild<QTreeWidget*>("editorTree");
    std::set<int> listed;
    // The tree keeps each command at UserRole + 1. Entries carrying 0 are removed before
    // comparing.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) listed.insert((*it)->data(0, Qt::UserRole + 1).toInt());
    listed.erase(0);
    std::set<int> menuEditors = shown;
    menuEditors.erase(-1);
    // The editing commands appear in the menu but not in the tree. erase returns 1 only if the
    // menu held the command, so each one is checked as present.
    for (int editing : {cmd::kUndo, cmd::kRedo, cmd::kCut, cmd::kCopy, cmd::kPaste})
      EXPECT_EQ(menuEditors.erase(editing), 1u);
    EXPECT_EQ(listed, menuEditors);
  }
  // The keypad is never listed; the support utility only with its switch.
  const std::set<int> tool = Commands(Menu(10003005));
  // Neither the keypad nor the support utility may appear in menu 10003005 in this setup.
  EXPECT_EQ(tool.count(cmd::kKeypad), 0u);
  EXPECT_EQ(tool.count(cmd::kSupportUtility), 0u);
}

TEST_F(MainFrameTest, ChoosingAnOpenEditorActivatesIt) {
  ASSERT_TRUE(Start());
  QMdiSubWindow* channels = Frame().EditorWindow(cmd::kChannelInformation);
  ASSERT_NE(channels, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), Fake(cmd::kChannelInformation)->first) << "the first control has the focus";

  Frame().RunCommand(cmd::kOptionalFeatures);
  QMdiSubWindow* features = Frame().EditorWindow(cmd::kOptionalFeatures);
  ASSERT_NE(features, nullptr);
  EXPECT_EQ(Frame().Workspace()->activeSubWindow(), features);
  EXPECT_EQ(QApplication::focusWidget(), Fake(cmd::kOptionalFeatures)->first);

  Fake(cmd::kChannelInformation)->second->setFocus();
  // Running the command for an editor that is already open makes no second window. It reactivates
  // the same subwindow and puts the focus back on its first control, even though the second
  // control had it.
  Frame().RunCommand(cmd::kChannelInformation);  // from the menu
  EXPECT_EQ(Frame().EditorCount(), 2);
  EXPECT_EQ(Frame().EditorWindow(cmd::kChannelInformation), channels);
  EXPECT_EQ(Frame().Workspace()->activeSubWindow(), channels);
  EXPECT_EQ(QApplication::focusWidget(), Fake(cmd::kChannelInformation)->first);

  // From the tree bar.
  auto* tree = Frame().findChild<QTreeWidget*>("editorTree");
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole + 1).toInt() == cmd::kOptionalFeatures) emit tree->itemClicked(*it, 0);
  EXPECT_EQ(Frame().Workspace()->activeSubWindow(), features);
  EXPECT_EQ(Frame().EditorCount(), 2);

  // The Window menu lists the open windows; choosing one activates it.
  QMenu* windows = Menu(10003008);
  // aboutToShow is emitted so the Window menu fills in its entries. The channel window's entry is
  // found by the title at the end of its text and by being checkable. It is unchecked because the
  // features window is the active one.
  emit windows->aboutToShow();
  QAction* entry = nullptr;
  for (QAction* a : windows->actions())
    if (a->text().endsWith(channels->windowTitle()) && a->isCheckable()) entry = a;
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isChecked());
  entry->trigger();
  EXPECT_EQ(Frame().Workspace()->activeSubWindow(), channels);
  Frame().RunCommand(cmd::kOptionalFeatures);

  // A closed editor opens anew.
  features->close();
  // Closing the window removes it from the frame's editors, so the next command builds a new one
  // and the count returns to 2.
  EXPECT_EQ(Frame().EditorWindow(cmd::kOptionalFeatures), nullptr);
  Frame().RunCommand(cmd::kOptionalFeatures);
  ASSERT_NE(Frame().EditorWindow(cmd::kOptionalFeatures), nullptr);
  EXPECT_EQ(Frame().EditorCount(), 2);

  // An editor that cannot be made opens nothing.
  SetFactoryForTesting(cmd::kDtmf, [](QWidget*) -> EditorView* { return nullptr; });
  Frame().RunCommand(cmd::kDtmf);
  SetFactoryForTesting(cmd::kDtmf, nullptr);
  EXPECT_EQ(Frame().EditorCount(), 2);
  EXPECT_EQ(Frame().StatusMessage().toStdString(), Text(18600004));
}

TEST_F(MainFrameTest, ReplacingTheDataSetClosesEveryEditor) {
  ASSERT_TRUE(Start());
  Frame().RunCommand(cmd::kOptionalFeatures);
  Frame().RunCommand(cmd::kKeyAssignment);
  // The QPointer shows whether the fake editor has been deleted yet.
  QPointer<FakeEditor> features = Fake(cmd::kOptionalFeatures);
  ASSERT_EQ(Frame().EditorCount(), 3);
  Frame().EditorDock(0)->show();

  prompt.answers = {Answer::Ok};  // New: replace by defaults
  Frame().RunCommand(cmd::kNew);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007013});
  EXPECT_EQ(Frame().EditorCount(), 0);
  ASSERT_TRUE(features);  // deleted later, from the message loop
  // The fake records the flag of each close it receives. Exactly one close is expected, and it
  // must say the data set is being replaced.
  EXPECT_EQ(features->closingReplacing, std::vector<bool>{true});
  EXPECT_FALSE(Frame().EditorDock(0)->isVisible());
  // Then the channel information editor comes back, alone.
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorCount() == 1; }));
  EXPECT_NE(Frame().EditorWindow(cmd::kChannelInformation), nullptr);
  // Runs the pending deleteLater deletions now, which lets the QPointer turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(features.isNull());
}

TEST_F(MainFrameTest, TitleAndPortPane) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().windowTitle().toStdString(), "ZRP-417E  [ zrp417e.dat ] [ Model : XR-4160: K ]");
  EXPECT_EQ(Frame().findChild<QLabel*>("portPane")->text().toStdString(), "COM1");
  // After the port is switched and the panes are updated, the pane shows the port's path.
  App().UsePort({3, "/tmp/zrp417e-radio"});
  Frame().UpdateStatusPanes();
  EXPECT_EQ(Frame().findChild<QLabel*>("portPane")->text().toStdString(), "/tmp/zrp417e-radio");

  ModelSelection s;
  s.modelIndex = 3;
  s.bandIndex = 4;
  // Model index 3 with band 4 must turn the title's model part into XR-4470: K.
  ApplyModelChangeMask(s, kChangeRebuild);
  EXPECT_EQ(Frame().windowTitle().toStdString(), "ZRP-417E  [ zrp417e.dat ] [ Model : XR-4470: K ]");
}

TEST_F(MainFrameTest, HelpAndAbout) {
  ASSERT_TRUE(Start());
  // Collects the URLs the help commands open, so the test can inspect them.
  UrlCatcher catcher;
  Frame().RunCommand(cmd::kHelpTopics);
  ASSERT_EQ(catcher.urls.size(), 1u);
  const QUrl url = catcher.urls.front();
  ASSERT_TRUE(url.isLocalFile());
  QFile page(url.toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const char* part : {"id=\"main-window\"", "id=\"menus\"", "id=\"workflow\"", "Read Data from Radio"})
    EXPECT_TRUE(html.contains(QLatin1String(part))) << part;
  Frame().RunCommand(cmd::kHelpTopicsAdvanced);
  ASSERT_EQ(catcher.urls.size(), 2u);
  // The advanced help URL carries the fragment "advanced", and the page read above holds an anchor
  // with that id.
  EXPECT_EQ(catcher.urls.back().fragment().toStdString(), "advanced");
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"advanced\"")));

  AboutDialog about(&Frame());
  // QT_VERSION_STR is the Qt version the program was built with.
  EXPECT_TRUE(about.Text().contains(QStringLiteral(QT_VERSION_STR)));
  EXPECT_TRUE(about.Text().contains(QString::fromStdString(Text(10001003))));
  EXPECT_TRUE(about.Text().contains(QStringLiteral("ZRP-417E")));
}

TEST_F(MainFrameTest, DesktopShortcuts) {
  ASSERT_TRUE(Start());
  const std::pair<int, QKeySequence> keys[] = {
      {cmd::kNew, QKeySequence(Qt::CTRL | Qt::Key_N)},  {cmd::kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {cmd::kSave, QKeySequence(Qt::CTRL | Qt::Key_S)}, {cmd::kPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {cmd::kHelpTopics, QKeySequence(Qt::Key_F1)},     {cmd::kExit, QKeySequence(Qt::ALT | Qt::Key_F4)},
  };
  // On failure, the command number is printed next to the mismatch.
  for (const auto& [command, key] : keys) EXPECT_EQ(Frame().Action(command)->shortcut(), key) << command;
  // The menu texts keep their own access keys.
  EXPECT_TRUE(Frame().Action(cmd::kOpen)->text().contains(u'&'));
}

}  // namespace
}  // namespace zrp::test
