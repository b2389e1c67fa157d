// The 5-tone, DTMF and embedded message editors in the program: each opened
// from its menu command, typed into with real key events, with the bytes
// checked in the data set; the decode configuration opened from its button;
// the views refreshing each other; and the close-all rule.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/editor_form.h"
#include "app/form_controls.h"
#include "app/grid_widget.h"
#include "app_fixture.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/five_tone_codes_model.h"
#include "editors/five_tone_system_model.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::EditorForm;
using app::GridWidget;

// Each test starts the program and shows its frame active, then works through the helpers below,
// which find controls by their row names and send real key events to them.
class ToneAndMessageEditorsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Start must succeed first; the frame is made active because every typing helper sends its
    // keys to whichever widget holds the focus.
    ASSERT_TRUE(Start());
    ShowActive(Frame());
  }
  // Rebuilds the data set for the first model, its first band and the given variant; the rebuild
  // replaces the open editors, so it waits until the channel information editor exists again.
  void UseVariant(std::uint8_t variant) {
    ModelSelection s;
    s.modelIndex = 0;
    s.bandIndex = kModels[0].bandFirst;
    s.variant = variant;
    ApplyModelChangeMask(s, kChangeRebuild);
    WaitFor([this] { return Frame().Editor(app::cmd::kChannelInformation) != nullptr; });
  }
  // Runs the command from the menu whose title id is 10003003, as a user's choice would, and
  // returns the form it opened; null if that menu or the command in it is missing.
  EditorForm* Open(int command) {
    QMenu* edit = Menu(10003003);
    if (!edit || !ChooseCommand(edit, command)) return nullptr;
    return Form(command);
  }
  EditorForm* Form(int command) {
    app::EditorView* view = Frame().Editor(command);
    if (auto* form = dynamic_cast<EditorForm*>(view)) return form;
    // A form inside a window of its own (EditorForm has no meta-object of
    // its own: findChild cannot tell it from other widgets).
    if (view)
      for (QWidget* w : view->findChildren<QWidget*>())
        if (auto* form = dynamic_cast<EditorForm*>(w)) return form;
    // Null when the command has no open editor or none of its widgets is a form.
    return nullptr;
  }
  // Types into a row's control and commits with Enter.
  static void TypeInto(EditorForm* form, const std::string& name, const QString& text) {
    const auto place = FindRowByName(form->Model(), name);
    ASSERT_TRUE(place) << name;
    form->FocusRow(place->tab, place->row);
    QWidget* control = form->Control(place->tab, place->row);
    // The focus must land on the control or on a widget inside it, such as a spin box's line edit;
    // otherwise the keys would go elsewhere, so the test stops here.
    ASSERT_TRUE(control->hasFocus() || control->isAncestorOf(Focused())) << name;
    // The existing text is selected first so the typed text replaces it instead of being added to
    // it.
    if (auto* spin = dynamic_cast<app::StepSpinBox*>(control)) spin->Edit()->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    Type(text);
    Press(Qt::Key_Return);
  }
  // Reads the text a row's control shows, from a spin box, line edit or combo box; any other
  // control gives an empty string, and the row name must exist.
  static QString Shown(EditorForm* form, const std::string& name) {
    const auto place = FindRowByName(form->Model(), name);
    QWidget* control = form->Control(place->tab, place->row);
    if (auto* spin = dynamic_cast<app::StepSpinBox*>(control)) return spin->Edit()->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    return {};
  }
  // Types into a grid cell and commits with Enter.
  static void TypeIntoCell(GridWidget* grid, GridCell cell, const QString& text) {
    // The grid takes the focus first so the typed keys reach it and open the editor of the current
    // cell.
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetCurrent(cell);
    Type(text);
    Press(Qt::Key_Return);
  }
  static GridWidget* GridOf(EditorForm* form, const std::string& name) {
    const auto place = FindRowByName(form->Model(), name);
    if (!place) return nullptr;
    // Switches to the row's tab so the grid is visible before it gets keys; null when no row has
    // that name.
    form->SetCurrentTab(place->tab);
    return form->Grid(place->tab, place->row);
  }
  static std::vector<std::uint8_t> Bytes(int address, int count) {
    // Copies count bytes of the data set image, starting at address.
    return {Image() + address, Image() + address + count};
  }
};

TEST_F(ToneAndMessageEditorsTest, FiveToneEncodeDecodeAndDecodeConfiguration) {
  UseVariant(kVariant2);
  EditorForm* form = Open(app::cmd::kFiveToneEncodeDecode);
  ASSERT_NE(form, nullptr);
  // Delays go in steps of 10: 125 is stored as 12 and shown as 120, with the remainder dropped.
  TypeInto(form, "five-tone.transpond-delay", "125");
  EXPECT_EQ(Image()[0x140A], 12);
  EXPECT_EQ(Shown(form, "five-tone.transpond-delay"), "120");

  GridWidget* encode = GridOf(form, "five-tone.encode");
  ASSERT_NE(encode, nullptr);
  // Rows are 1-based with 32-byte records, so row 3 starts at offset 64; "12ab" is stored one
  // digit per byte as 1, 2, 10, 11, the unused frames are filled with 0xFF, and the row is shown
  // in capitals.
  TypeIntoCell(encode, {3, 1}, "12ab");
  EXPECT_EQ(Bytes(five_tone::kEncodeCodes + 64, 8), (std::vector<std::uint8_t>{1, 2, 10, 11, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encode->ShownText(3, 1), "12AB");
  EXPECT_TRUE(encode->Model().CellEnabled(3, 2)) << "frame 2 follows a filled frame 1";

  // The button opens the decode configuration on the decode list's row.
  GridWidget* decode = GridOf(form, "five-tone.decode");
  ASSERT_NE(decode, nullptr);
  // The row must be current before the click, since the configuration opens on that row and shows
  // its number, here 6.
  decode->SetCurrent({6, 1});
  const auto button = FindRowByName(form->Model(), "five-tone.decode-configuration");
  static_cast<QPushButton*>(form->Control(button->tab, button->row))->click();
  EditorForm* config = Form(app::cmd::kDecodeConfiguration);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(Shown(config, "decode-configuration.decode-number"), "6");

  // A change there shows in the decode list at once.
  TypeInto(config, "decode-configuration.frame-1", "9e");
  // Row 6 lies at 5 * 32; "9e" gives 9 and 14 with 0xFF after them, and the decode grid shows it
  // without being reopened.
  EXPECT_EQ(Bytes(five_tone::kDecodeCodes + 5 * 32, 3), (std::vector<std::uint8_t>{9, 14, 0xFF}));
  EXPECT_EQ(decode->ShownText(6, 1), "9E");
}

TEST_F(ToneAndMessageEditorsTest, FiveToneSystemAndMakerTone) {
  UseVariant(kVariant2);
  EditorForm* form = Open(app::cmd::kFiveToneSystem);
  ASSERT_NE(form, nullptr);
  // The system selector is found by its object name inside the editor view.
  auto* selector = Frame().Editor(app::cmd::kFiveToneSystem)->findChild<QComboBox*>("system");
  ASSERT_NE(selector, nullptr);
  selector->setFocus(Qt::OtherFocusReason);
  // Two Down presses from the first entry select index 2.
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(selector->currentIndex(), 2);
  TypeInto(form, "five-tone-system.tone-period", "300");
  // 300 does not fit in a byte and 255 is stored; only the record at 2 * 32 changes, while the
  // same byte of the first record stays 40.
  EXPECT_EQ(Image()[five_tone::kSystems + 2 * 32 + 1], 255);
  EXPECT_EQ(Image()[five_tone::kSystems + 1], 40) << "system 1 unchanged";
  TypeInto(form, "five-tone-system.group-tone", "b");
  // "b" is stored as 11 and shown as "B".
  EXPECT_EQ(Image()[five_tone::kSystems + 2 * 32 + 5], 11);
  EXPECT_EQ(Shown(form, "five-tone-system.group-tone"), "B");

  EditorForm* maker = Open(app::cmd::kFiveToneMakerTone);
  ASSERT_NE(maker, nullptr);
  // 840 is stored as the 16-bit value 8400, and the entry brings up one prompt, id 10007051.
  TypeInto(maker, "five-tone-maker-tone.tone-1", "840");
  EXPECT_EQ(GetU16(Image() + 0x1922), 8400);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007051});
}

TEST_F(ToneAndMessageEditorsTest, DtmfAndEmbeddedMessage) {
  UseVariant(kVariantPlain);
  EditorForm* form = Open(app::cmd::kDtmf);
  ASSERT_NE(form, nullptr);
  // 75 is both stored and shown as 50.
  TypeInto(form, "dtmf.first-digit-delay", "75");
  EXPECT_EQ(GetU16(Image() + 0x481), 50);
  EXPECT_EQ(Shown(form, "dtmf.first-digit-delay"), "50");
  GridWidget* autodial = GridOf(form, "dtmf.autodial");
  ASSERT_NE(autodial, nullptr);
  // Row 2 of the autodial grid; "12*#" is checked against the four bytes at 0x4B0 + 9.
  TypeIntoCell(autodial, {2, 1}, "12*#");
  EXPECT_EQ(Bytes(0x4B0 + 9, 4), (std::vector<std::uint8_t>{4, 0x21, 0xFE, 0xFF}));

  EditorForm* message = Open(app::cmd::kEmbeddedMessage);
  ASSERT_NE(message, nullptr);
  // Trailing spaces are dropped, and the rest of the 32-byte line is filled with zeros.
  TypeInto(message, "embedded-message.line-1", "HELLO   ");
  std::vector<std::uint8_t> hello{'H', 'E', 'L', 'L', 'O'};
  hello.resize(32, 0);
  EXPECT_EQ(Bytes(0x770, 32), hello);
  // The 33rd character is not taken.
  TypeInto(message, "embedded-message.line-2", QString(33, u'Z'));
  EXPECT_EQ(Bytes(0x790, 32), std::vector<std::uint8_t>(32, 'Z'));
}

TEST_F(ToneAndMessageEditorsTest, ReplacingTheDataSetClosesThem) {
  UseVariant(kVariant2);
  // Five editors plus the channel information editor that is already open make six.
  for (int command : {app::cmd::kFiveToneEncodeDecode, app::cmd::kFiveToneSystem, app::cmd::kFiveToneMakerTone,
                      app::cmd::kEmbeddedMessage, app::cmd::kEmbeddedMessagePassword})
    ASSERT_NE(Open(command), nullptr) << command;
  EXPECT_EQ(Frame().EditorCount(), 6);
  // The variant change closes every editor except channel information, and DTMF can still be
  // opened afterwards.
  UseVariant(kVariantPlain);
  EXPECT_EQ(Frame().EditorCount(), 1);
  EXPECT_NE(Frame().Editor(app::cmd::kChannelInformation), nullptr);
  ASSERT_NE(Open(app::cmd::kDtmf), nullptr);
}

}  // namespace
}  // namespace zrp::test
