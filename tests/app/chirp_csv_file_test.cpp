// File > Import and File > Export with the CHIRP-layout CSV filter: the
// file dialogs offer it, the commands choose the kind by the extension, the
// import asks before replacing channels and ends with its report.
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <fstream>

#include "app/dialogs/import_report_dialog.h"
#include "app_fixture.h"
#include "core/dataset.h"
#include "editors/channel_store.h"
#include "platform/qt/qt_file_dialogs.h"

namespace zrp::test {
namespace {

using namespace app;

class ChirpCsvFileTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    prompt.shown.clear();
  }
};

TEST_F(ChirpCsvFileTest, ExportAndImportThroughTheMenu) {
  ChannelStore& store = Channels();
  ASSERT_EQ(store.SetFrequency(0, 0, kFieldReceive, "155.05", false), 1);
  ASSERT_EQ(store.SetFrequency(0, 1, kFieldReceive, "156.0", false), 1);
  store.SetTone(0, 1, kFieldDecode, "D023N", false);
  store.SetTone(0, 1, kFieldEncode, "D023N", false);
  Data().TakeSnapshot();
  dialogs.saveAnswers = {work / "plan.csv"};
  Frame().RunCommand(cmd::kExport);
  std::ifstream in(work / "plan.csv");
  std::string header, first, second;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(header.rfind("Location,Name,Frequency,Duplex,Offset,Tone,", 0), 0u) << header;
  EXPECT_EQ(second.rfind("2,,156.000000,,0.000000,DTCS,88.5,88.5,023,NN,023,", 0), 0u) << second;
  EXPECT_FALSE(fs::exists(work / "plan.csv.itm"));

  // Importing over channels asks first; Cancel keeps them.
  std::ofstream(work / "club.csv") << "Location,Frequency,Mode\n1,150.5,NFM\n2,151.0,AM\n3,152.0,FM\n";
  dialogs.openAnswers = {work / "club.csv"};
  Frame().RunCommand(cmd::kImport);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
  EXPECT_NE(prompt.shown[0].Resolved().find("club.csv"), std::string::npos);
  EXPECT_EQ(store.FieldText(0, 0, kFieldReceive).value_or(""), "155.05000");

  // OK replaces them, and the report names the row left out.
  dialogs.openAnswers = {work / "club.csv"};
  prompt.answers = {Answer::Ok};
  QString heading, list;
  WhenModal<ImportReportDialog>([&](ImportReportDialog* d) {
    heading = d->Heading();
    list = d->ListText();
    d->accept();
  });
  Frame().RunCommand(cmd::kImport);
  EXPECT_EQ(store.TotalChannels(), 2);
  EXPECT_EQ(store.FieldText(0, 1, kFieldReceive).value_or(""), "152.00000");
  EXPECT_TRUE(heading.contains(QStringLiteral("club.csv"))) << heading.toStdString();
  EXPECT_TRUE(list.startsWith(QStringLiteral("Line 3: the mode \"AM\""))) << list.toStdString();
  EXPECT_TRUE(Data().IsModified());
  ASSERT_TRUE(WaitFor([this] { return Frame().EditorWindow(cmd::kChannelInformation) != nullptr; }));

  // A file without any usable row: said so, nothing changed.
  std::ofstream(work / "air.csv") << "Frequency,Mode\n127.5,AM\n";
  dialogs.openAnswers = {work / "air.csv"};
  prompt.shown.clear();
  prompt.answers = {Answer::No};  // the imported channels need not be saved first
  WhenModal<ImportReportDialog>([](ImportReportDialog* d) { d->accept(); });
  Frame().RunCommand(cmd::kImport);
  ASSERT_FALSE(prompt.shown.empty());
  EXPECT_EQ(prompt.Ids().back(), 18280040);
  EXPECT_EQ(store.TotalChannels(), 2);
}

TEST_F(ChirpCsvFileTest, RealDialogsOfferTheCsvKind) {
  qt::QtFileDialogs real;
  const std::vector<FileDialogs::Kind> kinds = {{Text(10101002), "itm"}, {Text(18280043), "csv"}};
  QStringList filters;
  QString suffixAfter, nameAfter;
  // Save: choosing the CSV kind gives its extension to the name typed with
  // the other one and to a name typed without any.
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    EXPECT_EQ(d->defaultSuffix().toStdString(), "itm");
    d->selectNameFilter(filters.value(1));
    emit d->filterSelected(filters.value(1));
    suffixAfter = d->defaultSuffix();
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nameAfter = name->text();
    d->selectFile(QStringLiteral("channels"));
    static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
  });
  const auto saved = real.AskSavePathOf(kinds, work.Path(), "zrp417e.itm");
  ASSERT_EQ(filters.size(), 2);
  EXPECT_EQ(filters[1].toStdString(), Text(18280043) + " (*.csv)");
  EXPECT_EQ(suffixAfter.toStdString(), "csv");
  EXPECT_EQ(nameAfter.toStdString(), "zrp417e.csv");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->filename().string(), "channels.csv");

  // A proposed CSV name starts with the CSV kind; Open offers both kinds.
  QString selected;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    selected = d->selectedNameFilter();
    d->reject();
  });
  EXPECT_FALSE(real.AskSavePathOf(kinds, work.Path(), "plan.csv"));
  EXPECT_EQ(selected, filters.value(1));
  std::ofstream(work / "club.csv") << "Frequency\n150\n";
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    d->selectNameFilter(filters.value(1));
    d->selectFile(QString::fromStdString((work / "club.csv").string()));
    static_cast<QDialog*>(d)->accept();
  });
  const auto opened = real.AskOpenPathOf({{Text(10101001), "itm"}, {Text(18280043), "csv"}}, work.Path());
  EXPECT_EQ(filters.size(), 2);
  ASSERT_TRUE(opened);
  EXPECT_EQ(fs::canonical(*opened), fs::canonical(work / "club.csv"));
}

}  // namespace
}  // namespace zrp::test
