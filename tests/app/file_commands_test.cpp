// The file commands of the main window: New, Open (with its preview pane),
// Save, Save As, Import, Export, and the ask-to-save question.
#include <QFileDialog>
#include <QMdiSubWindow>
#include <fstream>

#include "app_fixture.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "platform/qt/qt_file_dialogs.h"

namespace zrp::test {
namespace {

using namespace app;

// An image byte of a data file saved without a key (the key byte sits behind
// the first 50 image bytes).
std::uint8_t ImageByteOfFile(const std::vector<std::uint8_t>& file, int offset) {
  // An offset below 50 maps directly after the header. From 50 on, the key byte is skipped: offset
  // 10 reads kFileHeaderSize+10, offset 50 reads kFileHeaderSize+51. A position past the end gives
  // 0.
  const std::size_t at = static_cast<std::size_t>(kFileHeaderSize + offset + (offset < 50 ? 0 : 1));
  return at < file.size() ? file[at] : 0;
}

class FileCommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    prompt.shown.clear();
  }
  // A data file of the UHF market-K model in 400-470 MHz with a message.
  fs::path MakeUhfFile(const std::string& name) {
    ModelSelection s;
    s.modelIndex = 3;
    s.bandIndex = 4;
    ApplyModelChangeMask(s, kChangeRebuild);
    std::memcpy(Image() + BlockBase(Block::Message), "HELLO RADIO", 11);
    const fs::path path = work / name;
    EXPECT_EQ(SaveDataFile(path).code, 0);
    NewDataSet();
    ApplyModelChangeMask(ModelSelection{}, kChangeRebuild);
    Data().TakeSnapshot();
    WaitFor([] { return false; }, 50);
    prompt.shown.clear();
    return path;
  }
  std::string Title() { return Frame().windowTitle().toStdString(); }
};

// The data is unmodified, so Open asks nothing. Model, band, title and folder come from the file.
// Optional Features, opened beforehand, is closed, leaving only the channel editor.
TEST_F(FileCommandsTest, OpenGoodFileReplacesTheDataSet) {
  const fs::path file = MakeUhfFile("site.dat");
  Frame().RunCommand(cmd::kOptionalFeatures);
  dialogs.openAnswers = {file};
  Frame().RunCommand(cmd::kOpen);
  EXPECT_EQ(dialogs.lastExtension, "dat");
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(CurrentModel().Index(), 3);
  EXPECT_EQ(CurrentModel().BandCode(), 7);
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(Title(), "ZRP-417E  [ site.dat ] [ Model : XR-4470: K ]");
  EXPECT_EQ(CurrentFile().folder, work.Path());
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));
  EXPECT_EQ(Frame().EditorCount(), 1) << "the channel information editor is the only open editor";
}

TEST_F(FileCommandsTest, OpenBadFileChangesNothing) {
  struct Case {
    std::string content;
    int message;
  };
  const Case cases[] = {
      {"just some text\n", 10007026},
      {std::string("ZRP999X\xFF\xFF\xFF", 10) + std::string(7687, '\xFF'), 10007025},
  };
  for (const Case& c : cases) {
    const fs::path bad = work / "bad.dat";
    std::ofstream(bad, std::ios::binary) << c.content;
    // Copies of the image and title before the command let the test show that a rejected file
    // changed neither.
    const ImageBytes before = Data().ImageArray();
    const std::string title = Title();
    prompt.shown.clear();
    dialogs.openAnswers = {bad};
    Frame().RunCommand(cmd::kOpen);
    ASSERT_EQ(prompt.Ids(), std::vector<int>{c.message});
    EXPECT_TRUE(Data().ImageArray() == before);
    EXPECT_EQ(Title(), title);
    EXPECT_NE(Frame().EditorWindow(cmd::kChannelInformation), nullptr) << "the editors stay open";
  }
}

// The first Save creates a new file without asking. Once the data is modified, replacing that file
// asks with Cancel as the default: Cancel leaves the file and the modified flag alone, and OK
// writes the marker byte.
TEST_F(FileCommandsTest, SaveAsksBeforeReplacingAFile) {
  CurrentFile().folder = work.Path();
  const fs::path path = work / "zrp417e.dat";
  Frame().RunCommand(cmd::kSave);
  EXPECT_TRUE(prompt.shown.empty()) << "a new file needs no question";
  ASSERT_TRUE(fs::exists(path));

  Image()[kTestFreqBase] = 0x21;
  ASSERT_TRUE(Data().IsModified());
  prompt.answers = {Answer::Cancel};
  Frame().RunCommand(cmd::kSave);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_NE(prompt.shown[0].Resolved().find(path.string()), std::string::npos);
  EXPECT_EQ(prompt.shown[0].defaultButton, 1) << "Cancel is the default";
  EXPECT_TRUE(Data().IsModified()) << "Cancel saves nothing";
  EXPECT_NE(ImageByteOfFile(ReadBytes(path), kTestFreqBase), 0x21);

  prompt.answers = {Answer::Ok};
  Frame().RunCommand(cmd::kSave);
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(ImageByteOfFile(ReadBytes(path), kTestFreqBase), 0x21);
}

TEST_F(FileCommandsTest, SaveAsTakesTheNewName) {
  Image()[kTestFreqBase] = 0x33;
  dialogs.saveAnswers = {work / "plan.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  EXPECT_EQ(dialogs.lastProposedName, "zrp417e.dat");
  EXPECT_TRUE(fs::exists(work / "plan.dat"));
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(CurrentFile().name, "plan.dat");
  EXPECT_NE(Title().find("[ plan.dat ]"), std::string::npos);

  // A failed save keeps the name and the modification.
  Image()[kTestFreqBase] = 0x34;
  // The folder does not exist, so the save fails with one message. The old name and the modified
  // flag must remain.
  dialogs.saveAnswers = {work / "missing-folder" / "x.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(CurrentFile().name, "plan.dat");
  EXPECT_TRUE(Data().IsModified());
}

// On modified data every command first asks the YesNoCancel save question naming the file. Cancel
// stops, No goes on without saving, and Yes saves through the save dialog to "saved.dat". New
// shows a question before it, answered OK. A command has proceeded when New left unmodified data,
// or when the others asked for a file to open exactly once.
TEST_F(FileCommandsTest, AskToSaveComesFirst) {
  const fs::path file = MakeUhfFile("other.dat");
  struct Case {
    int command;
    std::deque<Answer> answers;
    bool saved, proceeds;
  };
  const Case cases[] = {
      {cmd::kOpen, {Answer::Cancel}, false, false},
      {cmd::kOpen, {Answer::No}, false, true},
      {cmd::kOpen, {Answer::Yes}, true, true},
      {cmd::kImport, {Answer::Cancel}, false, false},
      {cmd::kNew, {Answer::Ok, Answer::Cancel}, false, false},
      {cmd::kNew, {Answer::Ok, Answer::No}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " answers " + std::to_string(c.answers.size()));
    NewDataSet();
    Image()[kTestFreqBase] = 0x44;
    prompt.shown.clear();
    prompt.answers = c.answers;
    // Fresh scripted dialogs reset openAsked, so the count covers only this case.
    dialogs = ScriptedFileDialogs{};
    dialogs.openAnswers = {file};
    dialogs.saveAnswers = {work / "saved.dat"};
    // The file left by an earlier case is removed, so its existence reflects only this case.
    fs::remove(work / "saved.dat");
    Frame().RunCommand(c.command);
    bool asked = false;
    for (const Message& m : prompt.shown)
      asked |= m.Resolved() == Text(10007010) + " \"zrp417e.dat\" ?" && m.buttons == Buttons::YesNoCancel;
    EXPECT_TRUE(asked);
    EXPECT_EQ(fs::exists(work / "saved.dat"), c.saved);
    const bool proceeded = c.command == cmd::kNew ? !Data().IsModified() : dialogs.openAsked == 1;
    EXPECT_EQ(proceeded, c.proceeds);
  }
}

TEST_F(FileCommandsTest, ExportAndImportThroughTheMenu) {
  ASSERT_EQ(Channels().AddZone(0, '1'), 1);
  ASSERT_EQ(Channels().AddChannel(0, 0), 1);
  ASSERT_EQ(Channels().SetFrequency(0, 0, 3, "155.05", false), 1);
  Data().TakeSnapshot();
  // The name has no extension, so the export adds "itm" and writes "plan.itm".
  dialogs.saveAnswers = {work / "plan"};
  Frame().RunCommand(cmd::kExport);
  EXPECT_EQ(dialogs.lastExtension, "itm");
  std::ifstream in(work / "plan.itm");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "TORVANE PGM");

  // Clearing and snapshotting leaves the data unmodified, so the import asks nothing before
  // replacing channels.
  Channels().ClearAll();
  Data().TakeSnapshot();
  // Opening Optional Features first shows that the import closes other editors and leaves only the
  // channel editor.
  Frame().RunCommand(cmd::kOptionalFeatures);
  dialogs.openAnswers = {work / "plan.itm"};
  Frame().RunCommand(cmd::kImport);
  EXPECT_EQ(Channels().FieldText(0, 0, 3).value_or(""), "155.05000");
  EXPECT_TRUE(Data().IsModified()) << "an import is not saved";
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));
  EXPECT_EQ(Frame().EditorCount(), 1);
}

TEST_F(FileCommandsTest, PreviewPaneShowsWhatTheFileHolds) {
  const fs::path file = MakeUhfFile("preview.dat");
  std::ofstream(work / "text.dat") << "not a data file";
  qt::DataFilePreview preview;
  // File information is off, so only the message is shown. It is switched off again at the end, so
  // the setting does not leak into other tests.
  SetFileInformation(false);
  preview.ShowFile(QString::fromStdString(file.string()));
  EXPECT_EQ(preview.MessageLine(0).toStdString(), "HELLO RADIO");
  EXPECT_FALSE(preview.InformationShown());
  EXPECT_TRUE(preview.ModelText().isEmpty());

  SetFileInformation(true);
  preview.ShowFile(QString::fromStdString(file.string()));
  EXPECT_TRUE(preview.InformationShown());
  EXPECT_EQ(preview.ModelText().toStdString(), "XR-4470 [UHF]: K");
  EXPECT_EQ(preview.BandText().toStdString(), "400-470 MHz");
  EXPECT_EQ(preview.VersionText().toStdString(), "V1.10");

  preview.ShowFile(QString::fromStdString((work / "text.dat").string()));
  EXPECT_TRUE(preview.ModelText().isEmpty());
  EXPECT_TRUE(preview.MessageLine(0).isEmpty());
  SetFileInformation(false);
}

TEST_F(FileCommandsTest, RealFileDialogsCarryPreviewAndName) {
  const fs::path file = MakeUhfFile("dialog.dat");
  qt::QtFileDialogs real;
  QString shown;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    auto* preview = dynamic_cast<qt::DataFilePreview*>(d->findChild<QWidget*>("dataFilePreview"));
    ASSERT_NE(preview, nullptr);
    d->selectFile(QString::fromStdString(file.string()));
    // The preview follows the dialog's currentChanged signal, emitted here as a user's selection
    // would be before the message is read.
    emit d->currentChanged(QString::fromStdString(file.string()));
    shown = preview->MessageLine(0);
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
  });
  const auto opened = real.AskOpenPath(Text(10100001), "dat", work.Path());
  ASSERT_TRUE(opened);
  EXPECT_EQ(fs::canonical(*opened), fs::canonical(file));
  EXPECT_EQ(shown.toStdString(), "HELLO RADIO");

  // Save: the proposed name, and the extension added when none is typed.
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    // The save dialog carries no preview, and its default suffix adds "itm" to the typed
    // "channels".
    EXPECT_EQ(d->findChild<QWidget*>("dataFilePreview"), nullptr);
    EXPECT_EQ(d->defaultSuffix().toStdString(), "itm");
    d->selectFile(QStringLiteral("channels"));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
  });
  const auto saved = real.AskSavePath(Text(10101002), "itm", work.Path(), "zrp417e.itm");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->filename().string(), "channels.itm");
}

}  // namespace
}  // namespace zrp::test
