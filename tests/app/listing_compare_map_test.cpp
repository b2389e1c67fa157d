// The listing (print, preview, PDF), the comparison with another data file
// and the memory map, driven through the main window as a user would.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <fstream>
#include <iterator>

#include "app/dialogs/compare_dialog.h"
#include "app/dialogs/listing_sections_dialog.h"
#include "app/editor_form.h"
#include "app/memory_map_view.h"
#include "app_fixture.h"
#include "core/dataset.h"
#include "core/image.h"
#include "editors/listing_document.h"
#include "editors/model_catalogue.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/qt_text.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using namespace app;

// Reads at most n bytes from the start of the file in binary mode. The string is cut to gcount, so
// a short file gives fewer bytes and a missing file gives an empty string, and a "%PDF" comparison
// then fails instead of matching padding.
std::string Head(const fs::path& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Asks ListSections for this one section and takes the title of its first entry. at() throws if
// nothing comes back.
std::string TitleOf(const std::string& section) { return ListSections({section}).at(0).title; }

// Ticks exactly the named sections.
void Tick(ListingSectionsDialog* dialog, const std::vector<std::string>& names) {
  // Walks every choice the dialog offers, not only the named ones, so any box not in names ends up
  // cleared. A failed ASSERT here returns from Tick only, and the test goes on.
  for (const ListingSectionChoice& c : ListingSectionChoices()) {
    QCheckBox* box = dialog->Box(c.name);
    ASSERT_NE(box, nullptr);
    box->setChecked(std::find(names.begin(), names.end(), std::string(c.name)) != names.end());
  }
}

class ListingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    // Start() may already have shown messages. Clearing them lets the prompt checks in each test
    // see only what the test body caused.
    prompt.shown.clear();
  }
};

TEST_F(ListingTest, PreviewFromTheMenuShowsTheChosenSectionsAndCtrlPPrintsThem) {
  // The File menu's Print Preview: the section dialog, then the preview of
  // exactly the ticked sections.
  std::string previewed;
  std::vector<std::string> offered;
  // The handlers are registered before the command runs, because the section dialog and then the
  // preview are modal and the trigger returns only after both have closed.
  WhenModal<ListingSectionsDialog>([&](ListingSectionsDialog* d) {
    Tick(d, {"model", "scan"});
    d->accept();
  });
  WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    // The text comes from the preview's child document named "listing". If that child is missing,
    // previewed stays empty and the finds below fail.
    if (auto* document = d->findChild<QTextDocument*>(QStringLiteral("listing"))) previewed = qt::S(document->toPlainText());
    d->reject();
  });
  Frame().Action(cmd::kPrintPreview)->trigger();
  EXPECT_NE(previewed.find(TitleOf("scan")), std::string::npos) << previewed;
  EXPECT_NE(previewed.find(TitleOf("model")), std::string::npos);
  // The optional features section was not ticked, so its title must be absent.
  EXPECT_EQ(previewed.find(TitleOf("optional-features")), std::string::npos);
  EXPECT_NE(previewed.find(CurrentFile().name), std::string::npos);

  // Ctrl+P prints: the last choice is offered again, and the printer (a
  // PDF file here) receives the listing.
  const fs::path printed = work / "printed.pdf";
  std::vector<std::string> remembered;
  WhenModal<ListingSectionsDialog>([&](ListingSectionsDialog* d) {
    // The second dialog reports the sections it opened with. The check below expects the model and
    // scan choice from the preview run, so the choice carries over between commands.
    remembered = d->Chosen();
    d->accept();
  });
  WhenModal<QPrintDialog>([&](QPrintDialog* d) {
    // The dialog's own "print to file" choice, as a user would pick it.
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file);
    // Picks the last printer entry and points the file field at the work folder, so the printed
    // output can be read back below.
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(QString::fromStdString(printed.string()));
    d->accept();
  });
  ShowActive(Frame());
  // A Ctrl+P shortcut only fires for the active window, hence ShowActive just before.
  QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(remembered, (std::vector<std::string>{"model", "scan"}));
  EXPECT_EQ(Head(printed, 4), "%PDF");
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(Data().IsModified());
}

TEST_F(ListingTest, APrinterThatRefusesTheJobIsReported) {
  WhenModal<ListingSectionsDialog>([](ListingSectionsDialog* d) { d->accept(); });
  WhenModal<QPrintDialog>([&](QPrintDialog* d) {
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file);
    printers->setCurrentIndex(printers->count() - 1);
    // The folder does not exist, so the output file cannot be created. The command must report
    // this with message 18250007 alone and leave the data set unmodified.
    file->setText(QString::fromStdString((work / "no-such-folder" / "out.pdf").string()));
    d->accept();
  });
  Frame().RunCommand(cmd::kPrint);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{18250007});
  EXPECT_FALSE(Data().IsModified());
}

TEST_F(ListingTest, SaveAsPdfWritesTheFileAndNothingIsChosenIsRefused) {
  const fs::path pdf = work / "listing.pdf";
  dialogs.saveAnswers = {pdf};
  WhenModal<ListingSectionsDialog>([&](ListingSectionsDialog* d) {
    EXPECT_EQ(d->SavePdfButton()->text(), qt::Tr(18250004));
    // Nothing ticked: the dialog says so and stays open.
    Tick(d, {});
    // With no box ticked, the click shows 18250008 and the dialog stays open. After one section is
    // ticked, the second click goes on to the save dialog, which is answered from
    // dialogs.saveAnswers.
    d->SavePdfButton()->click();
    EXPECT_EQ(prompt.Ids(), std::vector<int>{18250008});
    EXPECT_TRUE(d->isVisible());
    Tick(d, {"optional-features"});
    d->SavePdfButton()->click();
  });
  Frame().RunCommand(cmd::kPrint);
  EXPECT_EQ(dialogs.lastExtension, "pdf");
  // The save dialog was asked for a pdf extension and proposed zrp417e.pdf.
  EXPECT_EQ(dialogs.lastProposedName, "zrp417e.pdf");
  EXPECT_EQ(Head(pdf, 4), "%PDF");
  EXPECT_FALSE(Data().IsModified());
}

class CompareTest : public ListingTest {
 protected:
  // A data file holding the current data set with the optional features'
  // time-out timer at `seconds`; the data set itself stays as it was.
  fs::path FileWithTimeOut(const std::string& seconds) {
    // StoreText writes through the model into the data set's image. The image is copied first and
    // put back after saving, so only the saved file carries the new timer. The && keeps a missing
    // row from being dereferenced.
    const ImageBytes kept = Data().ImageArray();
    auto model = FindEditorModel("optional-features")->make();
    const auto row = FindRowByName(*model, "optional-features.tot");
    EXPECT_TRUE(row && model->StoreText(row->tab, row->row, seconds));
    const fs::path path = work / "other.dat";
    EXPECT_EQ(SaveDataFile(path).code, 0);
    Data().ImageArray() = kept;
    return path;
  }
};

TEST_F(CompareTest, AFileDifferingInOneSettingListsExactlyThatRow) {
  const fs::path other = FileWithTimeOut("120");
  const ImageBytes before = Data().ImageArray();
  dialogs.openAnswers = {other};
  std::vector<std::vector<std::string>> rows;
  int byteRows = -1;
  std::string copied;
  // Every cell is read inside the handler while the dialog is still open. The byte table's row
  // count is kept as well, and the copy button fills the clipboard.
  WhenModal<CompareDialog>([&](CompareDialog* d) {
    QTableWidget* t = d->Settings();
    for (int r = 0; r < t->rowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < t->columnCount(); ++c) cells.push_back(qt::S(t->item(r, c)->text()));
      rows.push_back(cells);
    }
    byteRows = d->Bytes()->rowCount();
    d->findChild<QPushButton*>(QStringLiteral("copy"))->click();
    copied = qt::ClipboardText();
    d->accept();
  });
  Frame().RunCommand(cmd::kCompareWith);
  ASSERT_EQ(rows.size(), 1u);
  // Column 3 holds the other file's value, column 4 the setting's name, and column 2 the current
  // value. A single differing setting adds no row to the byte table.
  EXPECT_EQ(rows[0][3], "120");
  EXPECT_EQ(rows[0][4], "optional-features.tot");
  EXPECT_NE(rows[0][2], "120");
  EXPECT_EQ(byteRows, 0);
  // The copied text is tab-separated, so the other value and the name close one line.
  EXPECT_NE(copied.find("\t120\toptional-features.tot\n"), std::string::npos) << copied;
  EXPECT_EQ(Data().ImageArray(), before);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(CompareTest, ADamagedFileShowsTheLoadsMessageAndChangesNothing) {
  const fs::path damaged = work / "damaged.dat";
  {
    std::ofstream out(damaged, std::ios::binary);
    // The file has exactly the data file size but is filled with 'x' bytes. The test expects a
    // load failure message for it rather than a comparison.
    out << std::string(kDataFileSize, 'x');
  }
  const ImageBytes before = Data().ImageArray();
  // Snapshot() gives kImageSize bytes behind a pointer. They are copied now so they can be
  // compared after the command.
  const ImageBytes snapshot = [] {
    ImageBytes s;
    std::copy_n(Data().Snapshot(), kImageSize, s.begin());
    return s;
  }();
  bool compared = false;
  WhenModal<CompareDialog>([&](CompareDialog* d) {
    compared = true;
    d->accept();
  }, 1000);
  dialogs.openAnswers = {damaged};
  Frame().RunCommand(cmd::kCompareWith);
  ImageBytes bytes;
  std::copy_n(Data().Scratch(), kImageSize, bytes.begin());
  // The expected message id is derived by parsing the same bytes, with a buffer taken from
  // Scratch(), and passing the result to LoadFailureMessage. This ties the shown message to that
  // mapping without writing its number here.
  DataFileLoadResult expected = ParseDataFile(std::vector<std::uint8_t>(kDataFileSize, 'x'), bytes);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].textId, LoadFailureMessage(expected));
  EXPECT_NE(LoadFailureMessage(expected), 0);
  // Waits 1.1 s on a condition that never holds. That is longer than the 1000 ms the compare
  // handler waits, so a dialog that opened late would still have set compared.
  WaitFor([] { return false; }, 1100);
  EXPECT_FALSE(compared);
  EXPECT_EQ(Data().ImageArray(), before);
  EXPECT_TRUE(std::equal(snapshot.begin(), snapshot.end(), Data().Snapshot()));
}

class MemoryMapTest : public ListingTest {
 protected:
  // Scans every offset of the image and keeps those whose cell has a background. The result is in
  // ascending order, so it compares directly with the list of changed bytes.
  std::vector<int> Highlighted(MemoryMapView* map) {
    std::vector<int> offsets;
    MemoryMapModel* m = map->Model();
    for (int offset = 0; offset < kImageSize; ++offset)
      if (m->data(m->IndexOf(offset), Qt::BackgroundRole).isValid()) offsets.push_back(offset);
    return offsets;
  }
};

TEST_F(MemoryMapTest, HighlightsExactlyTheBytesAnEditorChanged) {
  auto* map = dynamic_cast<MemoryMapView*>(Frame().OpenEditor(cmd::kMemoryMap));
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(Highlighted(map).empty());

  // A list setting of the scan editor, changed as the user would choose it.
  auto* form = dynamic_cast<EditorForm*>(Frame().OpenEditor(cmd::kScanInformation));
  ASSERT_NE(form, nullptr);
  const ImageBytes before = Data().ImageArray();
  QComboBox* combo = nullptr;
  // Takes the first enabled, non-editable combo box with at least two entries, so another entry
  // can be chosen without typing.
  for (int row = 0; row < form->Model().RowCount(0) && !combo; ++row) {
    auto* c = qobject_cast<QComboBox*>(form->Control(0, row));
    if (c && c->isEnabled() && c->count() > 1 && !c->isEditable()) combo = c;
  }
  ASSERT_NE(combo, nullptr);
  const int other = combo->currentIndex() == 0 ? 1 : 0;
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
  // is therefore emitted by hand, as the user's pick would.
  combo->setCurrentIndex(other);
  emit combo->activated(other);

  std::vector<int> changed;
  for (int i = 0; i < kImageSize; ++i)
    if (Data().ImageArray()[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)]) changed.push_back(i);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(Highlighted(map), changed);
  EXPECT_EQ(map->Model()->Differing(), changed);

  // Going to the block of the change selects its first byte.
  map->Address()->setText(QStringLiteral("0x%1").arg(changed[0], 0, 16));
  map->GoToTyped();
  EXPECT_EQ(map->CurrentOffset(), changed[0]);
  map->Address()->setText(QStringLiteral("1DD0"));  // one past the end
  map->GoToTyped();
  // An address out of range shows message 18250046 and leaves the current byte where it was.
  EXPECT_EQ(prompt.Ids(), std::vector<int>{18250046});
  EXPECT_EQ(map->CurrentOffset(), changed[0]);

  // Saved: the snapshot is taken again, and Refresh clears the marks.
  dialogs.saveAnswers = {work / "saved.dat"};
  Frame().RunCommand(cmd::kSaveAs);
  map->findChild<QPushButton*>(QStringLiteral("refresh"))->click();
  EXPECT_TRUE(Highlighted(map).empty());
}

}  // namespace
}  // namespace zrp::test
