// The channel edit editor in the program: opened from its menu command and
// from F11 in the channel information editor at that editor's channel, typed
// into with real key events, kept on the same channel as the channel
// information editor, and reloaded when the optional features change what
// its channel may use.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "app/channel_edit_view.h"
#include "app/channel_info_view.h"
#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "app/menus.h"
#include "app_fixture.h"
#include "core/channel_rules.h"
#include "core/image.h"
#include "core/switches.h"
#include "core/zones.h"
#include "editors/editor_model.h"
#include "platform/qt/qt_text.h"
#include "url_catcher.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using namespace app;

constexpr int kVoxFunction = 0x19F;
// Zone 1's records follow its header, in channel order.
constexpr int RecordAt(int index) { return kZoneAreaBase + zones::kHeaderSize + zones::kRecordSize * index; }

class ChannelEditViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The real editors.
    SetFactoryForTesting(cmd::kChannelInformation, nullptr);
    SetFactoryForTesting(cmd::kOptionalFeatures, nullptr);
  }
  void TearDown() override {
    AppTest::TearDown();
    Switches().multiZone = false;
  }
  // Starts the program with channel 3 of zone 1 on 145.5 MHz.
  void StartWithChannel3(std::vector<std::string> args = {}) {
    ASSERT_TRUE(Start(std::move(args)));
    ShowActive(Frame());
    ASSERT_EQ(Channels().SetFrequency(0, 2, kFieldReceive, "145.5", false), 1);
    ASSERT_NE(Info(), nullptr);
    Info()->Refresh();
  }
  ChannelInfoView* Info() { return dynamic_cast<ChannelInfoView*>(Frame().Editor(cmd::kChannelInformation)); }
  ChannelEditView* Edit() { return dynamic_cast<ChannelEditView*>(Frame().Editor(cmd::kChannelEdit)); }
  // Makes a channel current in the channel information editor.
  void SelectInInfo(int channel) {
    Info()->Grid()->SetCurrent({channel + 1, Info()->Model().ColumnOfField(kFieldReceive)});
  }
  ChannelEditView* OpenFromMenu() {
    QMenu* edit = Menu(MenuBar()[kEditMenu].titleId);
    if (!edit || !TriggerCommand(edit, cmd::kChannelEdit)) return nullptr;
    return Edit();
  }
  QWidget* Row(int field) { return Edit()->Control(0, ChannelEditModel::RowOfField(field)); }
  QLineEdit* LineOf(int field) {
    QWidget* w = Row(field);
    if (auto* spin = dynamic_cast<StepSpinBox*>(w)) return spin->Edit();
    return qobject_cast<QLineEdit*>(w);
  }
  void Close() {
    QMdiSubWindow* window = Frame().EditorWindow(cmd::kChannelEdit);
    ASSERT_NE(window, nullptr);
    window->close();
    ASSERT_TRUE(WaitFor([this] { return Edit() == nullptr; }));
  }
};

TEST_F(ChannelEditViewTest, OpensAtTheChannelInformationChannelAndTakesTypedFrequencies) {
  StartWithChannel3();
  // The menu command: at the channel information editor's current channel.
  SelectInInfo(2);
  ChannelEditView* view = OpenFromMenu();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), qt::TrPlain(10305500));
  EXPECT_EQ(view->ChannelModel().Channel(), 2);
  EXPECT_EQ(LineOf(kFieldReceive)->text(), "145.50000");
  Close();

  // F11 in the channel information grid, on channel 5 that has no record.
  SelectInInfo(4);
  Info()->FocusFirstControl();
  Press(Qt::Key_F11);
  ASSERT_TRUE(WaitFor([this] { return Edit() != nullptr; }));
  view = Edit();
  EXPECT_EQ(view->ChannelModel().Channel(), 4);
  EXPECT_FALSE(Row(kFieldTransmit)->isEnabled());
  EXPECT_FALSE(Row(kFieldPower)->isEnabled());

  // A receive frequency typed with real keys; Tab stores it first and so
  // moves on to the transmit frequency its new channel has made usable.
  LineOf(kFieldReceive)->setFocus(Qt::TabFocusReason);
  Type("150,5");
  Press(Qt::Key_Tab);
  const std::uint8_t* rec = Image() + RecordAt(1);  // behind channel 3
  EXPECT_EQ(rec[zones::record::kNumber], 5);
  EXPECT_EQ(std::vector<std::uint8_t>(rec + zones::record::kReceive, rec + zones::record::kReceive + 8),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x05, 0x15, 0x00, 0x00, 0x05, 0x15}));
  EXPECT_EQ(LineOf(kFieldReceive)->text(), "150.50000");
  EXPECT_TRUE(Row(kFieldPower)->isEnabled());
  EXPECT_TRUE(Row(kFieldTransmit)->isAncestorOf(Focused()) || Focused() == Row(kFieldTransmit));
  // The channel information editor shows it on its row.
  const int rx = Info()->Model().ColumnOfField(kFieldReceive);
  EXPECT_EQ(Info()->Grid()->ShownText(5, rx), "150.50000");

  // A transmit frequency typed and left with Page Down: stored, then on to
  // the next channel, and the channel information editor follows.
  Type("151");
  Press(Qt::Key_PageDown);
  EXPECT_EQ(rec[zones::record::kTransmit + 3], 0x15);
  EXPECT_EQ(rec[zones::record::kTransmit + 2], 0x10);
  EXPECT_EQ(view->ChannelModel().Channel(), 5);
  EXPECT_EQ(Info()->CurrentChannel(), 5);
  EXPECT_EQ(LineOf(kFieldReceive)->text(), "");
  Press(Qt::Key_PageUp);
  Press(Qt::Key_PageUp);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(view->ChannelModel().Channel(), 2);
  EXPECT_EQ(Info()->CurrentChannel(), 2);

  // Moving in the channel information editor moves this one.
  SelectInInfo(4);
  EXPECT_EQ(view->ChannelModel().Channel(), 4);
  EXPECT_EQ(LineOf(kFieldTransmit)->text(), "151.00000");

  // F1 opens the help of the field with the focus, not the contents.
  {
    UrlCatcher catcher;
    LineOf(kFieldScramblerCode)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_F1);
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].fragment(), "ch-scrambler");
    QFile page(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char* id : {"id=\"channel-edit\"", "id=\"ch-scrambler\"", "id=\"ch-vox\""})
      EXPECT_TRUE(html.contains(QLatin1String(id))) << id;
  }

  // Escape closes the window.
  LineOf(kFieldReceive)->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([this] { return Edit() == nullptr; }));
}

TEST_F(ChannelEditViewTest, ZonesFollowEachOtherInMultiZoneMode) {
  StartWithChannel3({"MultiZone"});
  SelectInInfo(2);
  ChannelEditView* view = OpenFromMenu();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Row(kFieldZoneNumber)->isVisible());
  // F8 here: the zone before the first is the third, and the channel
  // information editor shows it at the same channel.
  Row(kFieldChannel)->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_F8);
  EXPECT_EQ(view->ChannelModel().Zone(), 2);
  EXPECT_EQ(LineOf(kFieldZoneNumber)->text(), "3");
  EXPECT_EQ(Info()->Zone(), 2);
  EXPECT_EQ(Info()->CurrentChannel(), 2);
  EXPECT_EQ(LineOf(kFieldReceive)->text(), "");  // zone 3 has no channels
  // F7 there: this editor follows back to the first zone.
  Info()->FocusFirstControl();
  Press(Qt::Key_F7);
  EXPECT_EQ(Info()->Zone(), 0);
  EXPECT_EQ(view->ChannelModel().Zone(), 0);
  EXPECT_EQ(LineOf(kFieldReceive)->text(), "145.50000");
}

TEST_F(ChannelEditViewTest, TurningVoxOffInOptionalFeaturesDisablesTheChannelVox) {
  StartWithChannel3();
  Image()[kVoxFunction] = '0';
  SelectInInfo(2);
  ChannelEditView* edit = OpenFromMenu();
  ASSERT_NE(edit, nullptr);
  auto* vox = qobject_cast<QCheckBox*>(Row(kFieldVox));
  ASSERT_NE(vox, nullptr);
  EXPECT_TRUE(vox->isEnabled());
  EXPECT_TRUE(vox->isChecked());

  auto* features = dynamic_cast<EditorForm*>(Frame().OpenEditor(cmd::kOptionalFeatures));
  ASSERT_NE(features, nullptr);
  const auto row = FindRowByName(features->Model(), "optional-features.vox-function");
  ASSERT_TRUE(row);
  features->SetCurrentTab(row->tab);
  auto* function = qobject_cast<QCheckBox*>(features->Control(row->tab, row->row));
  ASSERT_NE(function, nullptr);
  ASSERT_TRUE(function->isChecked());
  function->click();
  EXPECT_EQ(Image()[kVoxFunction], 0xFF);
  EXPECT_FALSE(vox->isEnabled());
}

TEST_F(ChannelEditViewTest, ClearingAScramblerCodeMovesTheShownChannelToCodeOne) {
  StartWithChannel3();
  PutU16(Image() + channel_rules::kScramblerTable + 2, 0x3000);  // code 2 has a frequency
  ASSERT_EQ(Channels().SetListValue(0, 2, kFieldScramblerCode, 2), 1);
  SelectInInfo(2);
  ChannelEditView* edit = OpenFromMenu();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(LineOf(kFieldScramblerCode)->text(), "2");

  auto* features = dynamic_cast<EditorForm*>(Frame().OpenEditor(cmd::kOptionalFeatures));
  ASSERT_NE(features, nullptr);
  const auto row = FindRowByName(features->Model(), "optional-features.scrambler-codes");
  ASSERT_TRUE(row);
  features->SetCurrentTab(row->tab);
  GridWidget* grid = features->Grid(row->tab, row->row);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->BeginEdit({2, 1}, QString()));
  ASSERT_TRUE(grid->CloseEditor(true));
  EXPECT_EQ(GetU16(Image() + channel_rules::kScramblerTable + 2), 0xFFFF);
  EXPECT_EQ(Image()[RecordAt(0) + zones::record::kScramblerCode], 1);
  EXPECT_EQ(LineOf(kFieldScramblerCode)->text(), "1");
}

}  // namespace
}  // namespace zrp::test
