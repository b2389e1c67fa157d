// The channel information editor driven by real key events: channels made
// by typing a receive frequency, tones from the list and typed, Delete on a
// range, copy and paste of rows, copying as text, zones and the zone type;
// and its place as the first editor of the program.
#include "app/channel_info_view.h"

#include <QClipboard>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>

#include "app/grid_widget.h"
#include "app_fixture.h"
#include "channel_view_fixture.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/keys.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "support/data_sets.h"
#include "url_catcher.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::ChannelInfoView;

class ChannelInfoViewTest : public ChannelViewTest {
 protected:
  void AddChannels(int zone, int first, int last) {
    for (int row = first; row <= last; ++row)
      ASSERT_EQ(Channels().SetFrequency(zone, row - 1, kFieldReceive, std::to_string(140 + row), false), 1);
    view->Refresh();
  }
  void SelectRows(int first, int last) {
    grid->SetCurrent({first, Col(kFieldReceive)});
    for (int row = first; row < last; ++row) Press(Qt::Key_Down, Qt::ShiftModifier);
  }
  // Runs a grid command from the context menu opened with the menu key.
  void FromMenu(int command) {
    bool triggered = false;
    {
      MenuCatcher catcher([&](QMenu* menu) { triggered = TriggerCommand(menu, command); });
      Press(Qt::Key_Menu);
    }
    EXPECT_TRUE(triggered) << command;
    Reactivate(*view, grid);
  }

};

TEST_F(ChannelInfoViewTest, TypingAReceiveFrequencyIntoAnEmptyRowMakesAChannel) {
  Open();
  // Typing in the power column of an empty row: only the receive frequency
  // starts a channel, and keys meant for the power cell never become a
  // frequency. Enter goes there; then the typing starts the channel.
  grid->SetCurrent({3, Col(kFieldPower)});
  Type("14");
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_FALSE(grid->LastNote().isEmpty());
  EXPECT_FALSE(Channels().ChannelExists(0, 2));
  Press(Qt::Key_Return);
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  static_cast<QLineEdit*>(grid->EditorWidget())->clear();
  Type("145,5x25");  // a comma is a decimal point; letters and a second point are refused
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  EXPECT_EQ(grid->EditedCell(), (GridCell{3, Col(kFieldReceive)}));
  EXPECT_EQ(static_cast<QLineEdit*>(grid->EditorWidget())->text(), "145,525");
  Press(Qt::Key_Return);

  EXPECT_TRUE(Channels().ChannelExists(0, 2));
  EXPECT_EQ(Cell(3, kFieldReceive), "145.52500");
  EXPECT_EQ(Cell(3, kFieldTransmit), "145.52500");  // copied into the blank transmit side
  EXPECT_EQ(Cell(3, kFieldPower), Text(10305601));
  EXPECT_EQ(grid->Current(), (GridCell{3, Col(kFieldTransmit)}));
  EXPECT_EQ(view->windowTitle().toStdString(), Text(10305000) + " [ " + Text(10305501) + " - 3 ]");
  EXPECT_TRUE(prompt.shown.empty());

  // Clearing the transmit frequency leaves a receive-only channel; encode
  // and power then lead back to the transmit frequency.
  Press(Qt::Key_Delete);
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::Edit);
  EXPECT_EQ(static_cast<QLineEdit*>(grid->EditorWidget())->text(), "");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(3, kFieldTransmit), "");
  grid->SetCurrent({3, Col(kFieldEncode)});
  Press(Qt::Key_Return);
  EXPECT_EQ(grid->EditedCell(), (GridCell{3, Col(kFieldTransmit)}));
  Type("300");  // outside the band: the band message, and the limit is stored
  Press(Qt::Key_Return);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007016});
  EXPECT_EQ(Cell(3, kFieldTransmit), "174.00000");

  // Delete on the receive frequency and Enter deletes the channel.
  grid->SetCurrent({3, Col(kFieldReceive)});
  Press(Qt::Key_Delete);
  Press(Qt::Key_Return);
  EXPECT_FALSE(Channels().ChannelExists(0, 2));
  EXPECT_EQ(Cell(3, kFieldTransmit), "");
}

TEST_F(ChannelInfoViewTest, TonesFromTheListAndTyped) {
  Open();
  AddChannels(0, 1, 1);
  const int decode = Col(kFieldDecode);
  grid->SetCurrent({1, decode});
  Press(Qt::Key_Return);
  ASSERT_EQ(grid->OpenEditorKind(), CellEditor::EditableList);
  auto* list = static_cast<QComboBox*>(grid->EditorWidget());
  EXPECT_EQ(list->currentText(), QString::fromStdString(Text(10300001)));  // off
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(list->currentText(), "69.3");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, kFieldDecode), "69.3");
  EXPECT_EQ(Cell(1, kFieldEncode), "69.3");  // the unset encode tone follows

  grid->SetCurrent({1, decode});
  Type("d023");
  EXPECT_EQ(list->currentText(), "d023");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, kFieldDecode), "D023N");
  EXPECT_EQ(Cell(1, kFieldEncode), "69.3");

  grid->SetCurrent({1, Col(kFieldEncode)});
  Type("88.5");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, kFieldEncode), "88.5");
}

TEST_F(ChannelInfoViewTest, DeleteOnARangeOfRowsDeletesThoseChannels) {
  Open();
  AddChannels(0, 1, 6);
  SelectRows(2, 4);
  EXPECT_EQ(grid->FirstSelectedRow(), 2);
  EXPECT_EQ(grid->LastSelectedRow(), 4);
  Press(Qt::Key_Delete);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(Channels().ChannelCount(0), 3);
  for (int row : {2, 3, 4}) EXPECT_EQ(Cell(row, kFieldReceive), "") << row;
  EXPECT_EQ(Cell(5, kFieldReceive), "145.00000");
}

TEST_F(ChannelInfoViewTest, CopiedRowsPasteFromRow14AsFarAsTheZoneGoes) {
  Open();
  AddChannels(0, 1, 5);
  SelectRows(1, 5);
  FromMenu(grid_command::kCopy);
  grid->SetCurrent({14, Col(kFieldReceive)});
  FromMenu(grid_command::kPaste);
  EXPECT_EQ(Channels().ChannelCount(0), 8);
  EXPECT_EQ(Cell(14, kFieldReceive), "141.00000");
  EXPECT_EQ(Cell(16, kFieldReceive), "143.00000");
  EXPECT_EQ(Cell(13, kFieldReceive), "");
}

TEST_F(ChannelInfoViewTest, CopyAsTextWithAndWithoutTitle) {
  Open();
  AddChannels(0, 1, 2);
  SelectRows(1, 2);
  FromMenu(grid_command::kToClipWithTitle);
  const std::string title = Text(10301001) + "\t" + Text(10305009) + "\t" + Text(10305010);
  const std::string text = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(text.substr(0, title.size()), title) << text;
  const auto lines = QString::fromStdString(text).split('\n');
  ASSERT_EQ(lines.size(), 3) << text;
  EXPECT_EQ(lines[1].toStdString().substr(0, 20), "1\t141.00000\t141.0000");
  EXPECT_TRUE(lines[2].startsWith("2\t142.00000"));

  FromMenu(grid_command::kToClip);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("1\t141.00000"));
  EXPECT_FALSE(QApplication::clipboard()->text().endsWith('\n'));
}

TEST_F(ChannelInfoViewTest, ZonesMoveOnlyInMultiZoneMode) {
  Open();
  EXPECT_TRUE(view->ZoneUpButton()->isHidden());
  EXPECT_FALSE(view->ZoneNumber()->isEnabled());
  Press(Qt::Key_F7);
  EXPECT_EQ(view->Zone(), 0);

  Switches().multiZone = true;
  Open();
  AddChannels(1, 1, 1);
  EXPECT_FALSE(view->ZoneUpButton()->isHidden());
  Press(Qt::Key_F7);  // zone up
  EXPECT_EQ(view->Zone(), 1);
  EXPECT_EQ(view->ZoneNumber()->value(), 2);
  EXPECT_EQ(Cell(1, kFieldReceive), "141.00000");
  EXPECT_NE(view->windowTitle().toStdString().find(Text(10305001) + " - 2"), std::string::npos);
  Press(Qt::Key_F8);
  Press(Qt::Key_F8);  // zone down from the first zone: the third
  EXPECT_EQ(view->Zone(), 2);
  EXPECT_EQ(Cell(1, kFieldReceive), "");
}

TEST_F(ChannelInfoViewTest, AVotingZoneTypeAsksAboutTheScanKeys) {
  Open();
  AddChannels(0, 1, 1);
  keys::Record(Image(), 0)[keys::kPress] = 51;
  QComboBox* type = view->ZoneType();
  const int voting = type->findText(QString::fromStdString(Text(10305004)));
  prompt.answers = {Answer::No};
  type->setCurrentIndex(voting);
  emit type->activated(voting);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007073});
  EXPECT_EQ(type->currentText().toStdString(), Text(10305003));  // the old type again
  prompt.answers = {Answer::Yes};
  emit type->activated(voting);
  EXPECT_EQ(Channels().ZoneType(0), '2');
  EXPECT_FALSE(keys::AnyKeyHas(Image(), 51));
}

// ---- In the program ----------------------------------------------------------------

class ChannelInfoInProgramTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app::SetFactoryForTesting(app::cmd::kChannelInformation, nullptr);  // the real editor
  }
};

TEST_F(ChannelInfoInProgramTest, OpensFirstAndAfterEveryReplacement) {
  ASSERT_TRUE(Start());
  auto* first = dynamic_cast<ChannelInfoView*>(Frame().Editor(app::cmd::kChannelInformation));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Frame().EditorCount(), 1);

  // An edit tells the other editors; another editor's change refreshes it.
  auto* fake = dynamic_cast<FakeEditor*>(Frame().OpenEditor(app::cmd::kOptionalFeatures));
  ASSERT_NE(fake, nullptr);
  const int col = first->Model().ColumnOfField(kFieldReceive);
  first->Grid()->BeginEdit({1, col}, QStringLiteral("150"));
  ASSERT_TRUE(first->Grid()->CloseEditor(true));
  EXPECT_EQ(fake->refreshed, 1);
  Channels().SetFrequency(0, 1, kFieldReceive, "151", false);
  Frame().RefreshEditors(fake);
  EXPECT_EQ(first->Grid()->ShownText(2, col), "151.00000");

  prompt.answers = {Answer::Ok, Answer::No};  // new data set; do not save
  Frame().RunCommand(app::cmd::kNew);
  ASSERT_TRUE(WaitFor([this] { return Frame().Editor(app::cmd::kChannelInformation) != nullptr; }));
  auto* second = dynamic_cast<ChannelInfoView*>(Frame().Editor(app::cmd::kChannelInformation));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Frame().EditorCount(), 1);
  EXPECT_EQ(second->Grid()->ShownText(1, col), "");
}

TEST_F(ChannelInfoInProgramTest, F1OpensTheHelpOfTheCurrentColumn) {
  ASSERT_TRUE(Start());
  ShowActive(Frame());
  auto* view = dynamic_cast<ChannelInfoView*>(Frame().Editor(app::cmd::kChannelInformation));
  ASSERT_NE(view, nullptr);
  view->FocusFirstControl();
  UrlCatcher catcher;
  view->Grid()->SetCurrent({2, view->Model().ColumnOfField(kFieldDecode)});
  Press(Qt::Key_F1);
  view->Grid()->SetCurrent({2, view->Model().ColumnOfField(kFieldWidth)});
  Press(Qt::Key_F1);
  ASSERT_EQ(catcher.urls.size(), 2u);  // the column's help, not the contents
  EXPECT_EQ(catcher.urls[0].fragment(), "ch-decode");
  EXPECT_EQ(catcher.urls[1].fragment(), "ch-width");
  QFile page(catcher.urls[0].toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const char* id : {"id=\"ch-decode\"", "id=\"ch-width\"", "id=\"ch-receive\""})
    EXPECT_TRUE(html.contains(QLatin1String(id))) << id;
}

}  // namespace
}  // namespace zrp::test
