/*
 * Exercises the exchange file from end to end. A channel plan and a fleet/ID list are built in the
 * store, turned into text by BuildExportText or written by WriteExportFile, then read back through
 * ImportText or ReadImportFile. Each test then checks the image bytes, the import report and the
 * prompts shown. Capture gathers exactly the image regions an import replaces, so a round trip can
 * be compared byte for byte. The last test drives ExportCommand and ImportCommand through
 * FixedDialogs and CountingHost, which record the folder, extension and name offered and how often
 * the host was called.
 */
#include "editors/exchange_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "core/dataset.h"
#include "core/exchange_names.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/channel_store.h"
#include "editors/fleet_list.h"
#include "editors/store_fixture.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

namespace fs = std::filesystem;

const std::string kInfo =
    "TORVANE PGM\n"
    "[Export Info]=ZRP-417E Version 1.10\n"
    "[Radio Type]=CONV\n"
    "[Radio Band]=VHF\n"
    "[Language]=English\n";

// The bytes an import replaces: zones and channels with their maps and free
// words, and the fleet/ID list.
struct ChannelData {
  // The regions are joined in Capture's order, and equality is a plain vector comparison. A change
  // in any region, or in its length, makes two captures differ.
  std::vector<std::uint8_t> bytes;
  bool operator==(const ChannelData&) const = default;
};
// Reads the live image, before and after an import, so the two results can be compared. The zone
// area is taken whole, from kZoneAreaBase up to kZoneAreaEnd. The zone table, free-channel words,
// channel bitmaps and fleet list are taken at fixed sizes of 6, 6, 12 and 32 bytes.
ChannelData Capture() {
  ChannelData d;
  // Appends n image bytes starting at offset at; Image() is fetched anew for each region.
  auto add = [&](int at, int n) { d.bytes.insert(d.bytes.end(), Image() + at, Image() + at + n); };
  add(kZoneTableBase, 6);
  add(kZoneAreaBase, kZoneAreaEnd - kZoneAreaBase);
  add(kFreeChannelWords, 6);
  add(kChannelBitMaps, 12);
  add(kFleetListBase, 32);
  return d;
}

class ExchangeTest : public test::StoreTest {
 protected:
  // ExportText switches the separator to a comma. Resetting it here keeps the comma from reaching
  // later tests, even when an assertion ends a test early.
  void TearDown() override { SetDecimalSeparator('.'); }

  // Channels in all three zones with every kind of signal, and two entries
  // of the fleet/ID list.
  void BuildPlan() {
    // Zone indexes are 0-based here and 1-based in the file. These three calls give 3 + 1 + 2 = 6
    // channels, the total that later tests expect after this plan is read back.
    Fill(0, {0, 1, 7});
    Fill(1, {15});
    Fill(2, {2, 3});
    // Gives zone 0, channel 1 a transmit frequency typed as "145.5"; export writes frequencies
    // with five decimals.
    store.SetFrequency(0, 1, kFieldTransmit, "145.5", false);
    store.SetFrequency(1, 15, kFieldTransmit, "", false);  // receive only
    // Decode and encode take both signal forms, a number and a code; zone 2, channel 3 takes them
    // the other way round.
    store.SetTone(0, 0, kFieldDecode, "88.5", false);
    store.SetTone(0, 0, kFieldEncode, "D023I", false);
    store.SetTone(2, 3, kFieldDecode, "D754N", false);
    store.SetTone(2, 3, kFieldEncode, "254.1", false);
    // Entries 0 and 5 are written as NUM 1 and NUM 6 on export. An import of this plan must
    // restore both and drop any other entry.
    StoreFleet(FleetListEntry(0), "100");
    StoreId(FleetListEntry(0), "1000");
    StoreFleet(FleetListEntry(5), "A");
    StoreId(FleetListEntry(5), "4999");
  }

  // Temporary folder for the files the tests write; dir / "name" gives a path inside it.
  test::TempDir dir;
};

TEST_F(ExchangeTest, RoundTripRestoresChannelsAndTheFleetList) {
  BuildPlan();
  const ChannelData planned = Capture();
  // Kept to check that exporting again after the import gives the same text, order and formatting
  // included.
  const std::string exported = BuildExportText();
  ASSERT_EQ(WriteExportFile(dir / "plan.itm").code, kExportWritten);

  // Another plan in its place, to be replaced wholly.
  test::UseModel(test::kVhfE);
  // Channels in zone 1 and fleet entry 7 that the plan lacks. The import must remove them for
  // Capture to match the planned bytes.
  Fill(1, {0, 4});
  StoreFleet(FleetListEntry(7), "300");

  ASSERT_EQ(ReadImportFile(dir / "plan.itm"), kImported);
  EXPECT_TRUE(Capture() == planned);
  EXPECT_EQ(BuildExportText(), exported);
  // The file's band and language match the data set, so the import asks nothing.
  EXPECT_TRUE(prompt.shown.empty());
  test::ExpectPacked();
}

TEST_F(ExchangeTest, ExportText) {
  // Nothing but the identification and the information block without
  // channels; no fleet/ID list outside the plain model.
  test::UseModel(test::kVhfE, kVariant0);
  // Variant 0 has no fleet/ID list at all, so the export ends after the information block.
  EXPECT_EQ(BuildExportText(), kInfo);
  // The plain model with neither channels nor fleet/ID entries: the same,
  // without an empty list's comment and header.
  test::UseModel(test::kVhfE);
  EXPECT_EQ(BuildExportText(), kInfo);

  test::UseModel(test::kVhfE);
  Fill(0, {0});
  Fill(1, {1});
  Fill(2, {15});
  store.SetTone(0, 0, kFieldDecode, "88.5", false);
  store.SetTone(0, 0, kFieldEncode, "D023I", false);
  // A channel without receive frequency.
  std::fill_n(Image() + zones::ZoneStart(Image(), 1) + 16 + zones::record::kReceive, 4, 0xFF);
  // Clearing the transmit frequency leaves TXF empty in this channel's row, while its RXF still
  // shows.
  store.SetFrequency(2, 15, kFieldTransmit, "", false);
  // Lowercase "all" comes out as "All". Entry index 2 is written as NUM 3, just as zone index 2,
  // channel 15 is written as ZN 3, CH 16.
  StoreFleet(FleetListEntry(2), "all");
  StoreId(FleetListEntry(2), "2000");
  // Each section starts with a blank line and a comment line, then a "$$" line naming its keyword
  // and columns. Each row starts with "$" and an empty second field.
  const std::string expected = kInfo +
                               "\n// Conventional Data\n"
                               "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
                               "$,,1,1,140.00000,140.00000,88.5,D023I\n"
                               "$,,3,16,167.50000,,Off,Off\n"
                               "\n// UnitRelay ID List\n"
                               "$$,FLTLIST,NUM,FLEET,ID\n"
                               "$,,3,All,2000\n";
  EXPECT_EQ(BuildExportText(), expected);

  // A comma as the locale's decimal separator would split the fields: the
  // file then carries a point, and reads back under the same locale.
  SetDecimalSeparator(',');
  EXPECT_EQ(BuildExportText(), expected);
  // The store itself shows the comma; only the file keeps the point.
  EXPECT_EQ(Text(0, 0, kFieldReceive), "140,00000");
  // Importing the expected text replaces the plan. The zone 1 channel had no row in it, so zone 1
  // no longer exists.
  ASSERT_EQ(ImportText(expected), kImported);
  EXPECT_FALSE(store.ZoneExists(1));
  EXPECT_EQ(Text(2, 15, kFieldReceive), "167,50000");
  EXPECT_EQ(BuildExportText(), expected);
}

TEST_F(ExchangeTest, ColumnsAreFoundByTheirKeywordInAnyOrder) {
  // A channel the file does not name; the import drops it.
  Fill(0, {5});
  // Columns are matched by keyword in a different order: CH before ZN, the signals swapped, and an
  // extra NAME column. The lines end in CRLF, and the Export Info and Radio Type lines are absent.
  const std::string file =
      "TORVANE PGM\r\n[Radio Band]=VHF\r\n[Language]=English\r\n\r\n// Conventional Data\r\n"
      "$$,CNVDATA,CH,ZN,TXSIG,TXF,RXSIG,RXF,NAME\r\n"
      "$,,16,3,D023N,,88.5,150,Home\r\n"
      "$,,2,1,Off,151.5,D023N,152\r\n";
  ASSERT_EQ(ImportText(file), kImported);

  EXPECT_FALSE(store.ChannelExists(0, 5));
  EXPECT_EQ(store.TotalChannels(), 2);
  struct Expect {
    int zone, channel;
    const char *rx, *tx, *decode, *encode;
  };
  // The first row, ZN 3 and CH 16, lands in zone index 2, channel 15. Its TXSIG names D023N, but
  // its TXF is empty and its encode reads Off. The second row, ZN 1 and CH 2, lands in zone index
  // 0, channel 1.
  const Expect expected[] = {{2, 15, "150.00000", "", "88.5", "Off"}, {0, 1, "152.00000", "151.50000", "D023N", "Off"}};
  for (const Expect& e : expected) {
    SCOPED_TRACE("zone " + std::to_string(e.zone) + " channel " + std::to_string(e.channel));
    EXPECT_EQ(Text(e.zone, e.channel, kFieldReceive), e.rx);
    EXPECT_EQ(Text(e.zone, e.channel, kFieldTransmit), e.tx);
    EXPECT_EQ(Text(e.zone, e.channel, kFieldDecode), e.decode);
    EXPECT_EQ(Text(e.zone, e.channel, kFieldEncode), e.encode);
  }
  EXPECT_EQ(GetU16(Image() + kZoneAreaBase + 16 + 11), 0x2813);  // zone 1, channel 2: D023N
  test::ExpectPacked();
}

TEST_F(ExchangeTest, LinesThatCannotBeUsedChangeNothing) {
  BuildPlan();
  const ImageBytes before = Data().ImageArray();
  const std::string file = kInfo +
                           "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
                           "$,,4,1,150,150,Off,Off\n"
                           "$,,0,1,150,150,Off,Off\n"
                           "$,,1,17,150,150,Off,Off\n"
                           "$,,one,1,150,150,Off,Off\n"
                           "$,,1,1,,150,Off,Off\n"
                           "$,,1\n"
                           "$$,LTRDATA,ZN,CH,RXF,TXF\n"
                           "$,,1,1,150,150\n"
                           "$$,FLTLIST,NUM,FLEET,ID\n"
                           "$,,9,100,1000\n"
                           "$,,0,100,1000\n"
                           "# a note\n"
                           "$$\n"
                           "$,,1,1,150,150\n";
  ImportReport report;
  // No row is usable, so the import reports that nothing was found and leaves the image untouched.
  // The notes are still collected.
  EXPECT_EQ(ImportText(file, &report), kImportNothingFound);
  EXPECT_EQ(Data().ImageArray(), before);
  EXPECT_TRUE(prompt.shown.empty());
  // Each line left out is named, at the field that made it unusable.
  std::vector<std::pair<int, int>> named;
  for (const ImportNote& n : report.notes) named.emplace_back(n.line, n.column);
  const std::vector<std::pair<int, int>> expected = {{7, 3},  {8, 3},  {9, 4},  {10, 3}, {11, 5}, {12, 0},
                                                     {12, 4}, {13, 0}, {16, 3}, {17, 3}, {18, 0}, {19, 0}};
  EXPECT_EQ(named, expected);
}

TEST_F(ExchangeTest, TheReportOfADamagedFileNamesEveryLineItChanged) {
  Fill(2, {4});
  const std::string file = kInfo +
                           "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
                           "$,,1,1,abc,150,XYZ,88.50\n"      // 7
                           "$,,1,2,999,,d023i,D023N\n"       // 8
                           "$,,9,99,150,150,Off,Off\n"       // 9
                           "$,,1,2,151,151.0125,Off,88.5\n"  // 10
                           "$,,1,3,152.0";                    // 11, cut off
  ImportReport report;
  // The file still imports: unusable values are replaced and their rows stored.
  ASSERT_EQ(ImportText(file, &report), kImported);
  EXPECT_TRUE(prompt.shown.empty());
  // What the import stores is unchanged: the report only tells.
  EXPECT_EQ(store.TotalChannels(), 3);
  EXPECT_EQ(Text(0, 0, kFieldReceive), "136.00000");
  EXPECT_EQ(Text(0, 0, kFieldDecode), "Off");
  EXPECT_EQ(Text(0, 1, kFieldTransmit), "151.01250");
  EXPECT_EQ(Text(0, 2, kFieldReceive), "152.00000");

  struct Expected {
    int line, column;
    std::vector<std::string> mentions;
  };
  const Expected expected[] = {
      {7, 5, {"\"abc\"", "136.00000"}},
      {7, 7, {"\"XYZ\"", "Off"}},
      {8, 5, {"\"999\"", "174.00000"}},
      {8, 8, {"\"D023N\""}},
      {9, 3, {"\"9\""}},
      {10, 0, {"8"}},
      {11, 0, {"5 fields", "names 8"}},
      {11, 0, {}},
  };
  ASSERT_EQ(report.notes.size(), std::size(expected)) << ::testing::PrintToString(report.Lines());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ImportNote& n = report.notes[i];
    SCOPED_TRACE(n.Shown());
    EXPECT_EQ(n.line, expected[i].line);
    EXPECT_EQ(n.column, expected[i].column);
    for (const std::string& m : expected[i].mentions) EXPECT_NE(n.text.find(m), std::string::npos) << m;
  }
  // Column notes start "Line N, column C: " and whole-line notes start "Line N: ".
  EXPECT_EQ(report.Lines()[0].rfind("Line 7, column 5: ", 0), 0u);
  EXPECT_EQ(report.Lines()[5].rfind("Line 10: ", 0), 0u);

  // A file the program wrote itself reads back without a note.
  const std::string exported = BuildExportText();
  ImportReport clean;
  ASSERT_EQ(ImportText(exported, &clean), kImported);
  EXPECT_TRUE(clean.Empty()) << ::testing::PrintToString(clean.Lines());
}

TEST_F(ExchangeTest, AByteOrderMarkIsSkippedAndAFileWithoutLinesChangesNothing) {
  // The row's last value "88,5" splits into two fields, giving 9 fields against 8 columns; the
  // import still succeeds.
  const std::string file = kInfo + "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n$,,2,3,150,151,d023i,88,5\n";
  // A UTF-8 byte order mark before the identification line.
  std::string windows = "\xEF\xBB\xBF" + file;
  // Turns each "\n" into "\r\n". After the insert at position at, the "\n" sits at at + 1, so the
  // search resumes at at + 2; resuming earlier would find the same "\n" again without end.
  for (std::size_t at = windows.find('\n'); at != std::string::npos; at = windows.find('\n', at + 2))
    windows.insert(at, "\r");
  ASSERT_EQ(ImportText(windows), kImported);
  EXPECT_EQ(Text(1, 2, kFieldReceive), "150.00000");
  // The lowercase d023i is stored and shown as D023I.
  EXPECT_EQ(Text(1, 2, kFieldDecode), "D023I");
  EXPECT_TRUE(prompt.shown.empty());

  BuildPlan();
  const ImageBytes before = Data().ImageArray();
  // One file holds only the header. The other has a CNVDATA section whose columns ZONE, CHAN and
  // RX match no keyword. Neither gives a usable row.
  const std::string nothing[] = {kInfo, kInfo + "$$,CNVDATA,ZONE,CHAN,RX\n$,,1,1,150\n"};
  for (const std::string& f : nothing) {
    SCOPED_TRACE(f);
    ImportReport report;
    EXPECT_EQ(ImportText(f, &report), kImportNothingFound);
    EXPECT_EQ(Data().ImageArray(), before);
  }
}

TEST_F(ExchangeTest, FilesThatAreNoExportFilesAreRejected) {
  BuildPlan();
  const ImageBytes before = Data().ImageArray();
  // An empty file, an identification line with a trailing character, and an identification line
  // that is not first. Each is rejected with the same single message.
  const std::vector<std::string> files = {"", "TORVANE PGM2\n$$,CNVDATA,ZN,CH,RXF\n$,,1,1,150\n",
                                         "[Radio Band]=VHF\nTORVANE PGM\n"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    prompt.shown.clear();
    EXPECT_EQ(ImportText(file), kImportRejected);
    EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007014}));
  }
  prompt.shown.clear();
  // A path that does not exist cannot be opened. One message is shown and the image stays as it
  // was.
  EXPECT_EQ(ReadImportFile(dir / "missing.itm"), kImportNotOpened);
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(Data().ImageArray(), before);
}

TEST_F(ExchangeTest, AFileOfTheOtherBandOrLanguageIsImportedOnlyWhenConfirmed) {
  BuildPlan();
  const ImageBytes before = Data().ImageArray();
  const std::string file =
      "TORVANE PGM\n[Export Info]=ZRP-417E Version 1.10\n[Radio Type]=CONV\n[Radio Band]=UHF\n"
      "[Language]=Deutsch\n\n// Conventional Data\n$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n"
      "$,,1,1,435.05000,435.10000,Off,Off\n";

  EXPECT_EQ(ImportText(file), kImportRejected);  // the scripted prompt cancels
  // Cancelling leaves every byte as before.
  EXPECT_EQ(Data().ImageArray(), before);
  ASSERT_EQ(prompt.shown.size(), 1u);
  const Message& question = prompt.shown[0];
  EXPECT_EQ(question.buttons, Buttons::OkCancel);
  // Button index 1 of OK/Cancel is the default.
  EXPECT_EQ(question.defaultButton, 1);
  // The question is built from text ids and the language the file names.
  EXPECT_EQ(question.text, zrp::Text(10101003) + "\n\n" + zrp::Text(10101005) + "\n" + zrp::Text(10101006) +
                               " : Deutsch\n\n" + zrp::Text(10101004));

  prompt.answers = {Answer::Ok};
  EXPECT_EQ(ImportText(file), kImported);
  // Stored as the channel editor stores out-of-band values, without a
  // message per line.
  EXPECT_EQ(Text(0, 0, kFieldReceive), "174.00000");
  EXPECT_EQ(Text(0, 0, kFieldTransmit), "174.00000");
  EXPECT_EQ(store.TotalChannels(), 1);
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(ExchangeTest, TheFleetListIsImportedByEntryNumberOnThePlainModelOnly) {
  BuildPlan();
  Image()[0x1A4] = '1';
  store.SetListValue(0, 7, kFieldPttId, '3' + 256 * 6);  // refers to entry 6
  // NUM comes last in these columns. NUM 8 is entry 7 and NUM 2 is entry 1. The third row's NUM 12
  // lies beyond the list, and its ID is overlong.
  const std::string file = kInfo +
                           "$$,FLTLIST,FLEET,ID,NUM\n"
                           "$,,349,4999,8\n"
                           "$,,A,1000,2\n"
                           "$,,120,123456789012345678,12\n";
  ASSERT_EQ(ImportText(file), kImported);
  EXPECT_EQ(FleetText(FleetListEntry(7)), "349");
  EXPECT_EQ(IdText(FleetListEntry(7)), "4999");
  // The fleet "A" is stored and shown as "All".
  EXPECT_EQ(FleetText(FleetListEntry(1)), "All");
  EXPECT_EQ(IdText(FleetListEntry(1)), "1000");
  // Every entry the file does not name is gone, including entries 0 and 5 from BuildPlan.
  for (int k : {0, 2, 3, 4, 5, 6}) EXPECT_FALSE(FleetListEntryExists(k)) << k;
  // The channel that referred to a vanished entry lost its PTT ID.
  EXPECT_EQ(store.FieldValue(0, 7, kFieldPttId), 0xFF);
  // The file has no channel section, and BuildPlan's six channels remain.
  EXPECT_EQ(store.TotalChannels(), 6);

  test::UseModel(test::kVhfE, kVariant0);
  const ImageBytes before = Data().ImageArray();
  ImportReport report;
  ASSERT_EQ(ImportText(file, &report), kImportNothingFound);
  EXPECT_EQ(Data().ImageArray(), before);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(report.notes[0].line, 6);
}

// File dialogs that answer with fixed paths and record what they were shown.
class FixedDialogs : public FileDialogs {
 public:
  // Both dialogs record what they were offered and return the same fixed answer.
  std::optional<fs::path> AskOpenPath(const std::string&, const std::string& extension,
                                      const fs::path& folder) override {
    shownFolder = folder;
    shownExtension = extension;
    return answer;
  }
  std::optional<fs::path> AskSavePath(const std::string&, const std::string& extension, const fs::path& folder,
                                      const std::string& proposedName) override {
    shownFolder = folder;
    shownExtension = extension;
    shownName = proposedName;
    return answer;
  }
  // The path that both dialogs return.
  std::optional<fs::path> answer;
  fs::path shownFolder;
  std::string shownExtension;
  std::string shownName;
};

// Installs itself with SetHost for its lifetime and removes itself on destruction. It counts how
// often an import closes the editors and reports the replaced data set.
class CountingHost : public DataSetHost {
 public:
  CountingHost() { SetHost(this); }
  ~CountingHost() override { SetHost(nullptr); }
  void CloseAllEditors() override { ++closed; }
  void DataSetReplaced() override { ++reopened; }
  int closed = 0;
  int reopened = 0;
};

TEST_F(ExchangeTest, CommandsRememberTheirFoldersAndNames) {
  // The first export dialog opens in the current file's folder.
  CurrentFile().folder = dir.Path();
  // Clears any folders and names remembered from earlier tests.
  ExchangeFiles() = ExchangeFileNames{};
  BuildPlan();
  FixedDialogs dialogs;
  fs::create_directory(dir / "out");

  // A chosen name without the .itm extension gets it appended, so plan.txt becomes plan.txt.itm.
  dialogs.answer = dir / "out" / "plan.txt";
  ASSERT_TRUE(ExportCommand(dialogs));
  EXPECT_EQ(dialogs.shownFolder, dir.Path());
  EXPECT_EQ(dialogs.shownName, "zrp417e.itm");
  EXPECT_EQ(dialogs.shownExtension, "itm");
  EXPECT_TRUE(fs::exists(dir / "out" / "plan.txt.itm"));
  // The second export offers the folder and name the first one chose.
  ASSERT_TRUE(ExportCommand(dialogs));
  EXPECT_EQ(dialogs.shownFolder, dir / "out");
  EXPECT_EQ(dialogs.shownName, "plan.txt.itm");
  // ResetFileNames brings back the default export name.
  ResetFileNames();
  EXPECT_EQ(ExchangeFiles().exportName, "zrp417e.itm");

  // A write that fails shows the system's reason and leaves no file.
  dialogs.answer = dir / "nowhere" / "plan.itm";
  prompt.shown.clear();
  EXPECT_FALSE(ExportCommand(dialogs));
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(WriteExportFile(dir / "nowhere" / "plan.itm").code, kExportNotWritten);

  // Import: the data set is unmodified, so nothing is asked first.
  test::UseModel(test::kVhfE);
  CountingHost host;
  dialogs.answer = dir / "out" / "plan.txt";
  // The import refuses a path not ending in .itm. Its dialog opens in dir, so import does not take
  // the folder remembered by export.
  EXPECT_FALSE(ImportCommand(dialogs));  // not an .itm file
  EXPECT_EQ(dialogs.shownFolder, dir.Path());
  dialogs.answer = dir / "out" / "plan.txt.itm";
  prompt.shown.clear();
  // The import closes all editors once, stores the six channels and reports the replaced data set
  // once. It also remembers its folder and leaves the data set marked modified.
  ASSERT_TRUE(ImportCommand(dialogs));
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(store.TotalChannels(), 6);
  EXPECT_EQ(ExchangeFiles().importFolder, dir / "out");
  EXPECT_EQ(host.closed, 1);
  EXPECT_EQ(host.reopened, 1);
  EXPECT_TRUE(Data().IsModified());

  // A modified data set is offered for saving first; Cancel ends the command.
  EXPECT_FALSE(ImportCommand(dialogs));
  EXPECT_EQ(prompt.shown.back().buttons, Buttons::YesNoCancel);
}

}  // namespace
}  // namespace zrp
