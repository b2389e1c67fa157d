// Edit > Undo and Redo in the desktop program: every kind of committed
// change is one step that goes back and forth to identical bytes, the menu
// names it, the keys reach the data set unless a line edit holds typing of
// its own, the editors and the title follow, and a replaced data set starts
// the history over.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/channel_info_view.h"
#include "app/dialogs/import_report_dialog.h"
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/read_dialog.h"
#include "app/editor_form.h"
#include "app/grid_widget.h"
#include "app_fixture.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/undo_history.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using namespace app;

constexpr int kEditMenuTitle = 10003003;
constexpr int kTotLabel = 10306101;

class UndoRedoTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The real editors, not the stand-ins.
    for (int command : {cmd::kChannelInformation, cmd::kOptionalFeatures}) SetFactoryForTesting(command, nullptr);
    ASSERT_TRUE(Start());
    SetDecimalSeparator('.');
    ShowActive(Frame());
    prompt.shown.clear();
  }

  QAction* UndoAction() { return Frame().Action(cmd::kUndo); }
  QAction* RedoAction() { return Frame().Action(cmd::kRedo); }
  static std::string Named(int formatId, int nameId) {
    return FormatText(Text(formatId), {ShownStepName({nameId, {}})});
  }
  bool HasModifiedMark() { return Frame().windowTitle().contains(QStringLiteral(".dat*")); }

  // The channel information view, reopened after a change of the whole data
  // set.
  ChannelInfoView* ChannelView() {
    WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; });
    auto* view = dynamic_cast<ChannelInfoView*>(Frame().OpenEditor(cmd::kChannelInformation));
    EXPECT_NE(view, nullptr);
    return view;
  }
  GridWidget* ChannelGrid() { return ChannelView()->Grid(); }
  int ReceiveColumn() { return ChannelView()->Model().ColumnOfField(kFieldReceive); }

  // The optional features form with the focus in its time-out timer.
  EditorForm* FocusTot() {
    auto* form = dynamic_cast<EditorForm*>(Frame().OpenEditor(cmd::kOptionalFeatures));
    EXPECT_NE(form, nullptr);
    if (!form) return nullptr;
    const auto place = FindRowByName(form->Model(), "optional-features.tot");
    EXPECT_TRUE(place);
    form->FocusRow(place->tab, place->row);
    static_cast<QAbstractSpinBox*>(form->Control(place->tab, place->row))->selectAll();
    return form;
  }
  std::string TotText() {
    auto* form = dynamic_cast<EditorForm*>(Frame().Editor(cmd::kOptionalFeatures));
    const auto place = FindRowByName(form->Model(), "optional-features.tot");
    return static_cast<QAbstractSpinBox*>(form->Control(place->tab, place->row))->text().toStdString();
  }
  void TypeTot(const QString& text) {
    FocusTot();
    Type(text);
    Press(Qt::Key_Return);
  }

  // Types a receive frequency into a row of the channel grid.
  void TypeReceive(int row, const QString& text) {
    GridWidget* grid = ChannelGrid();
    grid->setFocus();
    grid->SetCurrent({row, ReceiveColumn()});
    Type(text);
    Press(Qt::Key_Return);
  }
};

struct Operation {
  const char* what;
  int nameId;
  std::function<void()> run;
};

TEST_F(UndoRedoTest, EveryKindOfChangeGoesBackAndForthToIdenticalBytes) {
  // A channel list to import later, then back to an empty data set.
  ASSERT_EQ(Channels().AddZone(0, '1'), 1);
  ASSERT_EQ(Channels().AddChannel(0, 5), 1);
  ASSERT_EQ(Channels().SetFrequency(0, 5, kFieldReceive, "160.0", false), 1);
  dialogs.saveAnswers = {work / "plan"};
  Frame().RunCommand(cmd::kExport);
  Channels().ClearAll();
  Data().TakeSnapshot();
  History().Reset();
  Frame().UpdateHistoryActions();
  EXPECT_FALSE(UndoAction()->isEnabled());
  EXPECT_EQ(UndoAction()->text().toStdString(), Text(undo_text::kUndo));

  const Operation operations[] = {
      {"field", kTotLabel, [this] { TypeTot(QStringLiteral("135")); }},
      {"cell", 10305502, [this] { TypeReceive(1, QStringLiteral("145.5")); }},
      {"paste", undo_text::kPaste,
       [this] {
         GridWidget* grid = ChannelGrid();
         grid->SetCurrent({1, ReceiveColumn()});
         grid->RunCommand(grid_command::kCopy);
         grid->SetCurrent({2, ReceiveColumn()});
         grid->RunCommand(grid_command::kPaste);
       }},
      {"delete of rows", undo_text::kDeleteRows,
       [this] {
         GridWidget* grid = ChannelGrid();
         grid->SetCurrent({1, ReceiveColumn()});
         grid->RunCommand(grid_command::kDelete);
       }},
      {"zone change", channel_info_text::kZoneTypeLabel,
       [this] {
         auto* type = ChannelView()->findChild<QComboBox*>("zoneType");
         const int voting = 1;
         type->setCurrentIndex(voting);
         emit type->activated(voting);
       }},
      {"import", undo_text::kImport,
       [this] {
         prompt.answers = {Answer::No};  // do not save first
         dialogs.openAnswers = {work / "plan.itm"};
         WhenModal<ImportReportDialog>([](ImportReportDialog* d) { d->accept(); });
         Frame().RunCommand(cmd::kImport);
       }},
      {"model change", undo_text::kModelChange,
       [this] {
         prompt.answers = {Answer::Ok};  // the data set is rebuilt
         WhenModal<ModelInfoDialog>([](ModelInfoDialog* d) {
           d->Models()->setCurrentRow(3);
           d->accept();
         });
         Frame().RunCommand(cmd::kModelInformation);
       }},
  };
  std::vector<ImageBytes> states{Data().ImageArray()};
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.what);
    const ImageBytes before = Data().ImageArray();
    op.run();
    const ImageBytes after = Data().ImageArray();
    ASSERT_NE(after, before) << "the operation changed nothing";
    EXPECT_TRUE(UndoAction()->isEnabled());
    EXPECT_EQ(UndoAction()->text().toStdString(), Named(undo_text::kUndoNamed, op.nameId));
    EXPECT_FALSE(RedoAction()->isEnabled());

    ASSERT_TRUE(ChooseCommand(Menu(kEditMenuTitle), cmd::kUndo));
    EXPECT_EQ(Data().ImageArray(), before);
    EXPECT_EQ(RedoAction()->text().toStdString(), Named(undo_text::kRedoNamed, op.nameId));
    EXPECT_EQ(Frame().StatusMessage().toStdString(),
              FormatText(Text(undo_text::kUndone), {ShownStepName({op.nameId, {}})}));
    ASSERT_TRUE(ChooseCommand(Menu(kEditMenuTitle), cmd::kRedo));
    EXPECT_EQ(Data().ImageArray(), after);
    EXPECT_FALSE(RedoAction()->isEnabled());
    states.push_back(after);
  }
  EXPECT_EQ(CurrentModel().Index(), 3);

  // All the way back and forward again, every state on the way.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    Frame().Undo();
    ASSERT_EQ(Data().ImageArray(), states[i - 1]) << operations[i - 1].what;
  }
  EXPECT_FALSE(UndoAction()->isEnabled());
  EXPECT_EQ(CurrentModel().Index(), 0) << "the model of the first data set is back";
  EXPECT_NE(Frame().windowTitle().indexOf(QStringLiteral("XR-4160")), -1);
  for (std::size_t i = 1; i < states.size(); ++i) {
    Frame().Redo();
    ASSERT_EQ(Data().ImageArray(), states[i]) << operations[i - 1].what;
  }
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));
}

TEST_F(UndoRedoTest, UndoRefreshesEveryEditorAndTheModifiedMark) {
  const std::string savedTot = [this] {
    FocusTot();
    return TotText();
  }();
  TypeReceive(1, QStringLiteral("150"));
  TypeTot(QStringLiteral("135"));
  EXPECT_EQ(TotText(), "135");
  EXPECT_TRUE(Data().IsModified());
  EXPECT_TRUE(HasModifiedMark());

  // The editor that made the change and every other one show the old data.
  Frame().Undo();
  EXPECT_EQ(TotText(), savedTot);
  Frame().Undo();
  EXPECT_EQ(ChannelGrid()->ShownText(1, ReceiveColumn()).toStdString(), "");
  EXPECT_FALSE(Data().IsModified()) << "back at the data set as it was opened";
  EXPECT_FALSE(HasModifiedMark());

  // Saved in between: the saved state is the unmodified one.
  Frame().Redo();
  dialogs.saveAnswers = {work / "saved.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  EXPECT_FALSE(HasModifiedMark());
  Frame().Undo();
  EXPECT_TRUE(HasModifiedMark());
  Frame().Redo();
  EXPECT_FALSE(Data().IsModified());
  EXPECT_FALSE(HasModifiedMark());
}

TEST_F(UndoRedoTest, KeysGoToTypingFirstThenToTheDataSet) {
  FocusTot();
  const std::string original = TotText();
  TypeTot(QStringLiteral("135"));
  const ImageBytes stored = Data().ImageArray();

  // Typing not stored yet: Ctrl+Z is the field's own and takes it back; the
  // next one undoes the stored value.
  FocusTot();
  Type(QStringLiteral("9"));
  EXPECT_EQ(TotText(), "9");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(TotText(), "135");
  EXPECT_EQ(Data().ImageArray(), stored);
  EXPECT_EQ(History().Steps().UndoCount(), 1u);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(TotText(), original);
  EXPECT_FALSE(Data().IsModified());
  // Both redo keys, with the focus still in the field.
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(TotText(), "135");
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Data().ImageArray(), stored);

  // A grid's open cell editor: Ctrl+Z takes back the typing and stores
  // nothing; with the editor closed the key undoes the last step.
  GridWidget* grid = ChannelGrid();
  grid->setFocus();
  grid->SetCurrent({1, ReceiveColumn()});
  Type(QStringLiteral("1"));
  ASSERT_NE(grid->OpenEditorKind(), CellEditor::None);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid->OpenEditorKind(), CellEditor::None);
  EXPECT_EQ(Data().ImageArray(), stored);
  EXPECT_EQ(History().Steps().UndoCount(), 1u);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Data().IsModified());

  // A change that reached the data set unrecorded is undone as a step of
  // its own, not folded into the one before it.
  Image()[BlockBase(Block::Message)] ^= 0x01;
  Frame().RunCommand(cmd::kUndo);
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(RedoAction()->text().toStdString(), Named(undo_text::kRedoNamed, undo_text::kChange));
}

TEST_F(UndoRedoTest, ReplacingTheDataSetStartsTheHistoryOver) {
  dialogs.saveAnswers = {work / "kept.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  struct Case {
    const char* what;
    std::function<void()> replace;
  };
  const Case cases[] = {
      {"new",
       [this] {
         prompt.answers = {Answer::Ok, Answer::No};
         Frame().RunCommand(cmd::kNew);
       }},
      {"open",
       [this] {
         prompt.answers = {Answer::No};
         dialogs.openAnswers = {work / "kept.dat"};
         Frame().RunCommand(cmd::kOpen);
       }},
      {"read",
       [this] {
         StartSim({"--model", "XR-4160:K"});
         prompt.answers = {Answer::No};
         WhenModal<ReadDialog>([](ReadDialog* d) { d->ActionButton()->click(); });
         Frame().RunCommand(cmd::kReadFromRadio);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeTot(QStringLiteral("135"));
    Frame().Undo();
    TypeTot(QStringLiteral("150"));
    ASSERT_TRUE(UndoAction()->isEnabled());
    c.replace();
    EXPECT_FALSE(Data().IsModified());
    EXPECT_FALSE(UndoAction()->isEnabled());
    EXPECT_FALSE(RedoAction()->isEnabled());
    EXPECT_EQ(UndoAction()->text().toStdString(), Text(undo_text::kUndo));
    const ImageBytes replaced = Data().ImageArray();
    Frame().Undo();
    EXPECT_EQ(Data().ImageArray(), replaced) << "nothing of the old data set comes back";
  }
}

}  // namespace
}  // namespace zrp::test
