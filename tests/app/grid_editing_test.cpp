// Editing the channel grid with real keys and clicks: the clipboard keys,
// pasting rows into a data set of another band, typing into a greyed cell,
// typed tones; and the frame around it: the Edit menu's clipboard commands,
// the status-bar note, the import report, cascading, the help viewer and
// the dialogs' titles.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTreeView>
#include <fstream>

#include "app/channel_info_view.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/import_report_dialog.h"
#include "app/dialogs/language_setup_dialog.h"
#include "app/grid_widget.h"
#include "app/help.h"
#include "app_fixture.h"
#include "channel_view_fixture.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "platform/qt/qt_file_dialogs.h"
#include "support/data_sets.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::ChannelInfoView;
using app::GridWidget;

constexpr int kUhf450 = 3;  // XR-4470 K: 450-520 MHz

class GridEditingTest : public ChannelViewTest {
 protected:
  void AddChannel(int row, const std::string& rx) {
    ASSERT_EQ(Channels().SetFrequency(0, row - 1, kFieldReceive, rx, false), 1);
    view->Refresh();
  }
  void Click(int row, int field) {
    const QRect r = grid->visualRect(grid->model()->index(row - 1, Col(field) - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Whether the context menu opened on the current row offers an enabled
  // Paste.
  bool MenuPasteEnabled() {
    bool enabled = false;
    {
      MenuCatcher catcher([&](QMenu* menu) {
        for (QAction* a : menu->actions())
          if (a->data().toInt() == grid_command::kPaste) enabled = a->isEnabled();
      });
      Press(Qt::Key_Menu);
    }
    Reactivate(*view, grid);
    return enabled;
  }

};

TEST_F(GridEditingTest, ClipboardKeysCopyCutAndPasteRows) {
  Open();
  AddChannel(1, "150");
  AddChannel(2, "151");
  grid->SetCurrent({1, Col(kFieldReceive)});
  EXPECT_FALSE(MenuPasteEnabled());
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(MenuPasteEnabled());  // the copy the key made

  grid->SetCurrent({5, Col(kFieldDecode)});
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(5, kFieldReceive), "150.00000");
  EXPECT_EQ(Cell(5, kFieldTransmit), "150.00000");

  grid->SetCurrent({2, Col(kFieldReceive)});
  Press(Qt::Key_X, Qt::ControlModifier);  // copy, then delete
  EXPECT_FALSE(Channels().ChannelExists(0, 1));
  grid->SetCurrent({9, Col(kFieldReceive)});
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(9, kFieldReceive), "151.00000");
  EXPECT_EQ(Channels().TotalChannels(), 3);

  // In an open cell editor the keys are the edit field's own.
  grid->SetCurrent({1, Col(kFieldReceive)});
  Press(Qt::Key_Return);
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "150.00000");
  Press(Qt::Key_Escape);
}

TEST_F(GridEditingTest, RowsPastedIntoADataSetOfAnotherBandGiveTheBandMessage) {
  Open();
  AddChannel(1, "155.05");
  grid->SetCurrent({1, Col(kFieldReceive)});
  Press(Qt::Key_C, Qt::ControlModifier);

  MakeDataSet(kUhf450, kModels[kUhf450].bandFirst);
  ApplyFrequencyLimits();
  view->Refresh();
  grid->SetCurrent({3, Col(kFieldReceive)});
  Press(Qt::Key_V, Qt::ControlModifier);
  // As typing 155.05 would: the message for each side, the band's limit stored.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007015, 10007016}));
  EXPECT_EQ(Cell(3, kFieldReceive), "450.00000");
  EXPECT_EQ(Cell(3, kFieldTransmit), "450.00000");
}

TEST_F(GridEditingTest, TypingIntoAGreyedEncodeCellLeavesTheTransmitFrequencyAlone) {
  Open();
  AddChannel(1, "150");
  ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldTransmit, "", false), 0);  // receive only
  view->Refresh();

  Click(1, kFieldEncode);
  Type("88.5");
  Press(Qt::Key_Return);  // may move to the transmit frequency; the typing stays out
  EXPECT_EQ(Channels().FieldText(0, 0, kFieldTransmit), "");
  EXPECT_EQ(Channels().FieldText(0, 0, kFieldEncode), Text(10300001));
  EXPECT_FALSE(grid->LastNote().isEmpty());
  if (grid->OpenEditorKind() != CellEditor::None) {
    EXPECT_EQ(grid->EditedCell(), (GridCell{1, Col(kFieldTransmit)}));
    EXPECT_EQ(static_cast<QLineEdit*>(grid->EditorWidget())->text(), "");
    Press(Qt::Key_Escape);
  }
  EXPECT_EQ(Cell(1, kFieldTransmit), "");
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(GridEditingTest, TypedTonesKeepCaseAndCommaAndNoteAClamp) {
  Open();
  AddChannel(1, "150");
  struct Case {
    const char* typed;
    const char* stored;
    bool noted;
  };
  const Case cases[] = {{"d023i", "D023I", false}, {"88,5", "88.5", false}, {"300", "254.1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    grid->SetCurrent({1, Col(kFieldDecode)});
    const QString before = grid->LastNote();
    Type(c.typed);
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(1, kFieldDecode), c.stored);
    EXPECT_EQ(grid->LastNote() != before, c.noted) << grid->LastNote().toStdString();
  }
  EXPECT_TRUE(grid->LastNote().contains(QStringLiteral("254.1")));
}

// ---- The frame ----------------------------------------------------------------------

class GridFrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app::SetFactoryForTesting(app::cmd::kChannelInformation, &app::MakeChannelInfoView);
  }
  ChannelInfoView* Channel() { return dynamic_cast<ChannelInfoView*>(Frame().Editor(app::cmd::kChannelInformation)); }
};

TEST_F(GridFrameTest, EditMenuClipboardAndTheStatusNote) {
  ASSERT_TRUE(Start());
  ChannelInfoView* view = Channel();
  ASSERT_NE(view, nullptr);
  GridWidget* grid = view->Grid();
  const int rx = view->Model().ColumnOfField(kFieldReceive);
  ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldReceive, "150", false), 1);
  view->Refresh();
  grid->setFocus();
  grid->SetCurrent({1, rx});
  Frame().RunCommand(app::cmd::kCopy);
  grid->SetCurrent({4, rx});
  Frame().RunCommand(app::cmd::kPaste);
  EXPECT_EQ(grid->ShownText(4, rx).toStdString(), "150.00000");
  EXPECT_EQ(Frame().Action(app::cmd::kCopy)->shortcut(), QKeySequence(QKeySequence::Copy));

  // A tone stored otherwise than typed is said in the status bar.
  grid->SetCurrent({1, view->Model().ColumnOfField(kFieldDecode)});
  ASSERT_TRUE(grid->BeginEdit(grid->Current(), QStringLiteral("300")));
  ASSERT_TRUE(grid->CloseEditor(true));
  EXPECT_TRUE(Frame().StatusMessage().contains(QStringLiteral("254.1"))) << Frame().StatusMessage().toStdString();
}

TEST_F(GridFrameTest, ImportOfADamagedFileEndsWithItsReport) {
  ASSERT_TRUE(Start());
  const fs::path file = work / "damaged.itm";
  std::ofstream(file) << "TORVANE PGM\n[Radio Band]=VHF\n[Language]=English\n"
                         "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
                         "$,,1,1,abc,150,XYZ,Off\n$,,9,99,150,150,Off,Off\n$,,1,2,152";
  dialogs.openAnswers.push_back(file);
  QString heading, list;
  WhenModal<app::ImportReportDialog>([&](app::ImportReportDialog* d) {
    heading = d->Heading();
    list = d->ListText();
    d->CopyAll();
    d->accept();
  });
  Frame().RunCommand(app::cmd::kImport);
  EXPECT_TRUE(heading.contains(QStringLiteral("damaged.itm"))) << heading.toStdString();
  const QStringList lines = list.split(u'\n');
  ASSERT_EQ(lines.size(), 5) << list.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Line 5, column 5:")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Line 5, column 7:")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Line 6, column 3:")));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Line 7:")));  // too few fields
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Line 7:")));  // cut off
  EXPECT_TRUE(QApplication::clipboard()->text().contains(lines[2]));
  EXPECT_EQ(Channels().TotalChannels(), 2);

  // Nothing usable: said so, and the data set stays as it was.
  std::ofstream(work / "header.itm") << "TORVANE PGM\n[Radio Band]=VHF\n[Language]=English\n";
  dialogs.openAnswers.push_back(work / "header.itm");
  prompt.shown.clear();
  prompt.answers = {Answer::No};  // the imported channels need not be saved first
  Frame().RunCommand(app::cmd::kImport);
  ASSERT_FALSE(prompt.shown.empty());
  EXPECT_EQ(prompt.Ids().back(), 18140043);
  EXPECT_EQ(Channels().TotalChannels(), 2);
}

TEST_F(GridFrameTest, CascadedWindowsStayWithinTheWorkspace) {
  ASSERT_TRUE(Start());
  Frame().resize(900, 600);
  Frame().RunCommand(app::cmd::kOptionalFeatures);
  Frame().RunCommand(app::cmd::kCascade);
  const QRect area = Frame().Workspace()->viewport()->rect();
  const auto windows = Frame().Workspace()->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  for (QMdiSubWindow* w : windows) {
    SCOPED_TRACE(w->widget()->objectName().toStdString());
    EXPECT_TRUE(area.contains(w->geometry())) << w->geometry().width() << "x" << w->geometry().height();
  }
}

TEST_F(GridFrameTest, HelpWithoutABrowserShowsTheProgramsViewer) {
  ASSERT_TRUE(Start());
  // The offscreen platform has no browser to take the page.
  Frame().RunCommand(app::cmd::kHelpTopicsAdvanced);
  QTextBrowser* browser = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "helpViewer" && w->isVisible()) browser = w->findChild<QTextBrowser*>("helpBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->source().isLocalFile());
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Read Data from Radio")));
  EXPECT_TRUE(prompt.shown.empty());
  browser->window()->close();
}

TEST_F(GridFrameTest, DialogTitlesAndTheLanguageFolder) {
  ASSERT_TRUE(Start());
  app::AboutDialog about(&Frame());
  EXPECT_EQ(about.windowTitle().toStdString(), "About ZRP-417E");

  qt::QtFileDialogs real;
  QString title;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    d->reject();
  });
  real.AskSavePath(Text(10101002), "itm", work.Path(), "zrp417e.itm");
  EXPECT_EQ(title.toStdString(), "Export");

  // The open dialog gives the file list the room, not the preview, and the
  // folder and file type show in full.
  int listWidth = 0, previewWidth = 0;
  std::vector<std::pair<int, int>> comboWidths;  // width, wanted width
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    QTest::qWait(50);
    for (const char* name : {"listView", "treeView"})
      if (auto* view = d->findChild<QAbstractItemView*>(name); view && view->isVisible()) listWidth = view->width();
    previewWidth = d->findChild<QWidget*>("dataFilePreview")->width();
    for (const char* name : {"lookInCombo", "fileTypeCombo"}) {
      auto* combo = d->findChild<QComboBox*>(name);
      comboWidths.emplace_back(combo->width(), combo->sizeHint().width());
    }
    d->reject();
  });
  real.AskOpenPath(Text(10100001), "dat", work.Path());
  EXPECT_EQ(title.toStdString(), "Open");
  EXPECT_GT(listWidth, 3 * previewWidth / 2) << listWidth << " / " << previewWidth;
  // The boxes show their whole text (a path cut to "/...A" was hundreds of
  // pixels short); a few pixels of frame, which vary with the folder's name
  // and the layout's timing on a busy machine, are not worth a failure.
  for (const auto& [width, wanted] : comboWidths) EXPECT_GE(width + 12, wanted);

  // A language folder that is not there is refused with a word.
  app::LanguageSetupDialog setup(App().Store(), &Frame());
  setup.findChild<QLineEdit*>("languageFolder")->setText(QString::fromStdString((work / "missing").string()));
  setup.accept();
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{18140051}));
  EXPECT_NE(setup.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zrp::test
