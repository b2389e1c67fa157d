/*
 * Tests the CSV reader and writer, and the import and export of channels in the CHIRP column
 * layout. The CsvText tests parse and write text alone. The ChirpCsvTest cases build channels with
 * the store fixture, import text or files, and compare what the channel editor shows, the import
 * report's notes, the prompts and the raw image. Import replaces all channels, or only one zone
 * when a zone is given, and a file that cannot be used leaves the image untouched. Export writes
 * kHeader first, and the round trip test reads its own file back.
 */
#include "editors/chirp_csv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/channel_store.h"
#include "editors/csv_text.h"
#include "editors/store_fixture.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

namespace fs = std::filesystem;

// The 21 column names of the layout, in order, ending in CRLF as written lines do; export starts
// with exactly this line.
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
    "TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// ---- The CSV text itself ------------------------------------------------------

TEST(CsvText, RecordsFieldsAndLines) {
  // Each record carries the line it starts on, counting every line break, including empty lines
  // and breaks inside quotes.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> records;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"plain, LF", "a,b,c\n1,,3\n", {{"a", "b", "c"}, {"1", "", "3"}}, {1, 2}},
      {"CRLF, lone CR, no end", "a,b\r\n1,2\r3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
      {"byte-order mark, empty lines", "\xEF\xBB\xBFx\n\n\r\ny\n\n", {{"x"}, {"y"}}, {1, 4}},
      {"quoted commas and quotes", "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{"a,b", "say \"hi\"", ""}}, {1}},
      {"line break in a quoted field", "n,\"two\r\nlines\",x\nnext\n", {{"n", "two\r\nlines", "x"}, {"next"}}, {1, 3}},
      {"quote inside an unquoted field", "5\" reel,b\n", {{"5\" reel", "b"}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvText csv = ParseCsv(c.text);
    EXPECT_EQ(csv.error, CsvError::None);
    std::vector<std::vector<std::string>> records;
    std::vector<int> lines;
    for (const CsvRecord& r : csv.records) {
      records.push_back(r.fields);
      lines.push_back(r.line);
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(CsvText, MalformedTextNamesTheLine) {
  CsvText csv = ParseCsv("a,b\n1,\"open\nstill open\n");
  EXPECT_EQ(csv.error, CsvError::UnclosedQuote);
  EXPECT_EQ(csv.errorLine, 2);
  csv = ParseCsv("a,b\n\"x\n y\"z,1\n");
  EXPECT_EQ(csv.error, CsvError::TextAfterQuote);
  EXPECT_EQ(csv.errorLine, 3);
}

TEST(CsvText, WrittenFieldsReadBack) {
  const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "", " padded ", "two\nlines"};
  // Only fields with a comma, quote, line break or edge spaces are quoted. An empty field is
  // written bare, and the line ends in CRLF.
  const std::string line = CsvLine(fields);
  EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",,\" padded \",\"two\nlines\"\r\n");
  const CsvText csv = ParseCsv(line);
  ASSERT_EQ(csv.records.size(), 1u);
  EXPECT_EQ(csv.records[0].fields, fields);
}

// ---- Import and export of channels ---------------------------------------------

class ChirpCsvTest : public test::StoreTest {
 protected:
  // The round trip test switches the decimal separator to a comma, and restoring it here keeps
  // later tests on '.'.
  void TearDown() override { SetDecimalSeparator('.'); }

  // The fields a CSV row carries, as the channel editor shows them.
  struct Shown {
    std::string rx, tx, decode, encode, power, width, scan;
    bool operator==(const Shown&) const = default;
  };
  Shown ShownOf(int zone, int channel) const {
    return {Text(zone, channel, kFieldReceive), Text(zone, channel, kFieldTransmit),
            Text(zone, channel, kFieldDecode),  Text(zone, channel, kFieldEncode),
            Text(zone, channel, kFieldPower),   Text(zone, channel, kFieldWidth),
            Text(zone, channel, kFieldScanAdd)};
  }
  // Walks zones, then slots, in order, keeping only the channels that exist.
  std::vector<Shown> AllChannels() const {
    std::vector<Shown> all;
    for (int z = 0; z < zones::kZoneCount; ++z)
      for (int ch = 0; ch < zones::kMaxPerZone; ++ch)
        if (store.ChannelExists(z, ch)) all.push_back(ShownOf(z, ch));
    return all;
  }
  // The notes of a report as "line: text".
  static std::vector<std::string> Notes(const ImportReport& report) {
    std::vector<std::string> notes;
    for (const ImportNote& n : report.notes) notes.push_back(std::to_string(n.line) + ": " + n.text);
    return notes;
  }
  // Fills Location and an empty Name, then the caller's 14 columns from Frequency to Power. Five
  // empty columns, Comment to DVCODE, follow, for the 21 columns of kHeader.
  static std::string Row(int location, const std::string& rest) {
    return std::to_string(location) + ",," + rest + ",,,,,\r\n";
  }

  test::TempDir dir;
};

// A file in the column layout with every tone mode, a split, an off duplex,
// both widths and powers, scan skips, and rows the radio cannot hold.
TEST_F(ChirpCsvTest, ImportsEveryToneModeAndListsTheRowsLeftOut) {
  // A channel in zone 2 before the import, which a full import replaces.
  Fill(2, {4});
  const std::string file =
      kHeader +
      //    Freq       Dup   Offset     Tone   rTone  cTone  Dtcs Pol  RxDtcs Cross        Mode Step Skip Power
      Row(1, "146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High") +           // 2
      Row(2, "146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W") +       // 3
      Row(3, "147.000000,+,0.600000,TSQL,88.5,123.0,023,NN,023,Tone->Tone,NFM,5.00,S,5W") +     // 4
      Row(4, "151.625000,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,NFM,6.25,S,Low") +      // 5
      Row(5, "152.000000,split,157.500000,Cross,67.0,71.9,131,RN,245,Tone->Tone,FM,5.00,,") +   // 6
      Row(6, "152.100000,,0.000000,Cross,67.0,71.9,131,RN,245,Tone->DTCS,FM,5.00,,") +          // 7
      Row(7, "152.200000,,0.000000,Cross,67.0,71.9,131,RN,245,DTCS->Tone,FM,5.00,,") +          // 8
      Row(8, "152.300000,,0.000000,Cross,67.0,71.9,131,RR,245,DTCS->DTCS,FM,5.00,,") +          // 9
      Row(9, "152.400000,,0.000000,Cross,67.0,71.9,131,NN,245,->Tone,FM,5.00,,") +              // 10
      Row(10, "152.500000,,0.000000,Cross,67.0,71.9,131,NR,245,->DTCS,FM,5.00,,") +             // 11
      Row(11, "152.600000,,0.000000,Cross,67.0,71.9,131,RN,245,DTCS->,FM,5.00,,") +             // 12
      Row(12, "152.700000,,0.000000,Cross,67.0,71.9,131,NN,245,Tone->,FM,5.00,P,") +            // 13
      Row(13, "155.000000,off,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,") +      // 14
      Row(14, "162.550000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,") +              // 15
      Row(15, "446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,") +              // 16
      Row(16, "146.521000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,") +              // 17
      Row(17, "146.520000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,") +        // 18
      Row(18, "146.520000,,0.000000,Tone,300.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,") +         // 19
      Row(19, "146.520000,,0.000000,DTCS,88.5,88.5,089,NN,023,Tone->Tone,FM,5.00,,") +          // 20
      Row(20, "146.520000,+,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,") +             // 21: 147.12
      "21,,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,Club, net,,,,\r\n" +  // 22: comma
      Row(2, "150.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,");                // 23: location again
  ImportReport report;
  // Without options the whole channel list is replaced, and the kept rows fill zone 0 in order.
  ASSERT_EQ(ImportChirpText(file, {}, &report), kChirpImported);
  EXPECT_TRUE(report.imported);
  EXPECT_FALSE(store.ZoneExists(2)) << "the channel list is replaced as a whole";

  const std::vector<Shown> expected = {
      {"146.52000", "146.52000", "Off", "Off", "High", "Wide (25 kHz)", "Yes"},
      {"146.94000", "146.34000", "Off", "100.0", "High", "Wide (25 kHz)", "Yes"},
      {"147.00000", "147.60000", "123.0", "123.0", "Low", "Narrow (12.5 kHz)", "No"},
      {"151.62500", "151.62500", "D754I", "D754N", "Low", "Narrow (12.5 kHz)", "No"},
      {"152.00000", "157.50000", "71.9", "67.0", "High", "Wide (25 kHz)", "Yes"},
      {"152.10000", "152.10000", "D245N", "67.0", "High", "Wide (25 kHz)", "Yes"},
      {"152.20000", "152.20000", "71.9", "D131I", "High", "Wide (25 kHz)", "Yes"},
      {"152.30000", "152.30000", "D245I", "D131I", "High", "Wide (25 kHz)", "Yes"},
      {"152.40000", "152.40000", "71.9", "Off", "High", "Wide (25 kHz)", "Yes"},
      {"152.50000", "152.50000", "D245I", "Off", "High", "Wide (25 kHz)", "Yes"},
      {"152.60000", "152.60000", "Off", "D131I", "High", "Wide (25 kHz)", "Yes"},
      {"152.70000", "152.70000", "Off", "67.0", "High", "Wide (25 kHz)", "Yes"},
      {"155.00000", "", "Off", "Off", "High", "Wide (25 kHz)", "Yes"},
      {"146.52000", "147.12000", "Off", "Off", "High", "Wide (25 kHz)", "Yes"},
  };
  // Here 50W and a blank power read High, while 5W and Low read Low.
  EXPECT_EQ(AllChannels(), expected);
  EXPECT_EQ(store.ChannelCount(0), 14);
  test::ExpectPacked();

  const std::vector<std::string> notes = {
      "13: " + zrp::Text(18280025),
      "14: " + FormatText(zrp::Text(18280032), {"100.0"}),
      "15: " + FormatText(zrp::Text(18280023), {"\"AM\""}),
      "16: " + FormatText(zrp::Text(18280012), {"446.006250", "136.000", "174.000"}),
      "17: " + FormatText(zrp::Text(18280014), {"146.521000", zrp::Text(18280044)}),
      "18: " + FormatText(zrp::Text(18280018), {"\"TSQL-R\""}),
      "19: " + FormatText(zrp::Text(18280020), {"rToneFreq", "\"300.0\""}),
      "20: " + FormatText(zrp::Text(18280021), {"DtcsCode", "\"089\""}),
      "22: " + FormatText(zrp::Text(18280031), {"22", "21"}),
      "23: " + FormatText(zrp::Text(18280030), {"2", "3"}),
  };
  EXPECT_EQ(Notes(report), notes);
}

TEST_F(ChirpCsvTest, ColumnsByNameInAnyOrderLocationsInOrder) {
  // Fewer columns, another order, an unknown column, Location gaps out of
  // order and one row without a Location.
  const std::string file =
      "Power,Extra,Frequency,Location,Mode,Tone,rToneFreq\n"
      "1W,x,150.000000,30,NFM,,\n"
      "5W,y,151.000000,,FM,Tone,88.5\n"
      "5W,z,152.000000,0,FM,,\n"
      "2.5 W,w,153.000000,7,FM,,\n";
  ASSERT_EQ(ImportChirpText(file, {}), kChirpImported);
  // Rows are placed by Location 0, 7 and 30, then the row with no Location. Here 5W reads High,
  // while 1W and 2.5 W read Low.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"152.00000", "High"}, {"153.00000", "Low"}, {"150.00000", "Low"}, {"151.00000", "High"}};
  ASSERT_EQ(store.TotalChannels(), 4);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(Text(0, ch, kFieldReceive), expected[ch].first);
    EXPECT_EQ(Text(0, ch, kFieldPower), expected[ch].second);
  }
  // The Tone mode with rToneFreq 88.5 sets the encode tone of the fourth channel.
  EXPECT_EQ(Text(0, 3, kFieldEncode), "88.5");
  // The NFM row, Location 30, is the third channel.
  EXPECT_EQ(Text(0, 2, kFieldWidth), "Narrow (12.5 kHz)");
}

TEST_F(ChirpCsvTest, RowsPastTheRadioOrTheZoneAreListed) {
  // Fifty rows at 140.0, 140.1 and so on to 144.9 MHz, with Locations 0 to 49.
  std::string file = "Location,Frequency\n";
  for (int i = 0; i < 50; ++i) file += std::to_string(i) + "," + std::to_string(140 + i / 10) + "." + std::to_string(i % 10) + "\n";
  ImportReport report;
  ASSERT_EQ(ImportChirpText(file, {}, &report), kChirpImported);
  EXPECT_EQ(store.TotalChannels(), 48);
  EXPECT_EQ(Text(2, 15, kFieldReceive), "144.70000");
  EXPECT_EQ(Notes(report), (std::vector<std::string>{"50: " + zrp::Text(18280027), "51: " + zrp::Text(18280027)}));
  test::ExpectPacked();

  // One zone: the others stay, the zone keeps its type, 16 rows at most.
  test::UseModel(test::kVhfE);
  Fill(0, {0, 1});
  Fill(2, {3});
  ASSERT_TRUE(store.SetZoneType(1, '2'));
  Fill(1, {9});
  store.SetDefaultZoneType('1');
  const std::vector<Shown> outside = {ShownOf(0, 0), ShownOf(0, 1), ShownOf(2, 3)};
  report = {};
  // With .zone = 1 only that zone is replaced, 16 rows at most. The 16th row is 141.5, and each of
  // the other 34 rows is noted.
  ASSERT_EQ(ImportChirpText(file, {.zone = 1}, &report), kChirpImported);
  EXPECT_EQ(store.ChannelCount(1), 16);
  // The zone keeps type '2' although the default is now '1'.
  EXPECT_EQ(store.ZoneType(1), '2');
  EXPECT_EQ(Text(1, 15, kFieldReceive), "141.50000");
  EXPECT_EQ((std::vector<Shown>{ShownOf(0, 0), ShownOf(0, 1), ShownOf(2, 3)}), outside);
  EXPECT_EQ(report.notes.size(), 34u);
  EXPECT_EQ(report.notes.front().text, zrp::Text(18280028));
  test::ExpectPacked();
}

TEST_F(ChirpCsvTest, AFileThatCannotBeUsedChangesNothing) {
  Fill(0, {0, 5});
  Fill(1, {2});
  // The image before any attempt, which every case must leave byte for byte.
  const ImageBytes before = Data().ImageArray();
  struct Case {
    const char* name;
    std::string text;
    int result;
    int message;  // the error shown, 0 for none
  };
  const Case cases[] = {
      {"empty", "", kChirpRejected, 18280001},
      {"an exchange file", "TORVANE PGM\n[Radio Band]=VHF\n", kChirpRejected, 18280001},
      {"unclosed quote", kHeader + Row(1, "\"146.52,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5,,"), kChirpRejected,
       18280002},
      {"no usable row", kHeader + Row(1, "30.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5,,") +
                            Row(2, "146.52,,0,,88.5,88.5,023,NN,023,Tone->Tone,DV,5,,"),
       kChirpNothingUsable, 0},
      {"header only", kHeader, kChirpNothingUsable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.shown.clear();
    ImportReport report;
    EXPECT_EQ(ImportChirpText(c.text, {}, &report), c.result);
    EXPECT_FALSE(report.imported);
    EXPECT_EQ(Data().ImageArray(), before);
    ASSERT_EQ(prompt.shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      const std::string shown = prompt.shown[0].Resolved();
      // The unclosed quote message is formatted with the line number.
      const std::string wanted = c.message == 18280002 ? FormatText(zrp::Text(c.message), {"2"}) : zrp::Text(c.message);
      EXPECT_EQ(shown, wanted);
    }
  }
}

TEST_F(ChirpCsvTest, AsksBeforeReplacingChannels) {
  Fill(0, {0, 1, 2});
  const ImageBytes before = Data().ImageArray();
  const fs::path file = dir / "club.csv";
  // Three rows, of which the AM row cannot be kept.
  std::ofstream(file) << "Frequency,Mode\n150.5,FM\n151,NFM\n160,AM\n";
  ImportReport report;
  // With askFirst set and channels present, the user is asked. No answer is queued, so the import
  // is declined and nothing changes.
  EXPECT_EQ(ImportChirpFile(file, {.zone = -1, .askFirst = true}, &report), kChirpDeclined);
  EXPECT_EQ(Data().ImageArray(), before);
  EXPECT_TRUE(report.Empty()) << "declined: nothing to report";
  ASSERT_EQ(prompt.shown.size(), 1u);
  // The question names the 3 channels held, the 2 rows that would be imported and the file name.
  EXPECT_EQ(prompt.shown[0].Resolved(), FormatText(zrp::Text(18280041), {"3", "2", "club.csv"}));

  prompt.answers = {Answer::Ok};
  // Answering Ok imports the two usable rows, with one note.
  EXPECT_EQ(ImportChirpFile(file, {.zone = -1, .askFirst = true}, &report), kChirpImported);
  EXPECT_EQ(store.TotalChannels(), 2);
  EXPECT_EQ(report.notes.size(), 1u);
  // Nothing to replace: no question.
  test::UseModel(test::kVhfE);
  prompt.shown.clear();
  EXPECT_EQ(ImportChirpFile(file, {.zone = -1, .askFirst = true}), kChirpImported);
  EXPECT_TRUE(prompt.shown.empty());
  // A file that cannot be opened gives kChirpNotOpened.
  EXPECT_EQ(ImportChirpFile(dir / "missing.csv", {}), kChirpNotOpened);
}

// Every tone mode, a split, receive-only channels, both widths and powers,
// scan on and off: written and read back, the channels are the same.
TEST_F(ChirpCsvTest, ExportThenImportGivesTheSameChannels) {
  // Power 0 is Low and 1 is High, width 2 is wide and 0 is narrow, and scan 0 is on and 1 is off.
  struct Plan {
    int zone, channel;
    const char *rx, *tx, *decode, *encode;
    int power, width, scan;
  };
  const Plan plan[] = {
      {0, 0, "146.52", "146.52", "", "", 1, 2, 0},
      {0, 1, "146.94", "146.34", "", "100.0", 0, 0, 1},          // Tone, -
      {0, 2, "147.0", "147.6", "123.0", "123.0", 1, 0, 0},       // TSQL, +
      {0, 3, "151.625", "151.625", "D754I", "D754N", 0, 2, 1},   // DTCS
      {0, 4, "152.0", "170.0", "71.9", "67.0", 1, 2, 0},         // Tone->Tone, split
      {0, 5, "152.1", "152.1", "D245N", "67.0", 1, 2, 0},        // Tone->DTCS
      {0, 6, "152.2", "152.2", "71.9", "D131I", 1, 2, 0},        // DTCS->Tone
      {0, 7, "152.3", "152.3", "D245I", "D131N", 1, 2, 0},       // DTCS->DTCS
      {0, 8, "152.4", "152.4", "71.9", "", 1, 2, 0},             // ->Tone
      {0, 9, "152.5", "152.5", "D245N", "", 1, 2, 0},            // ->DTCS
      {0, 10, "152.6", "152.6", "", "D131N", 1, 2, 0},           // DTCS->
      {0, 11, "152.7", "", "88.5", "", 1, 2, 0},                 // receive only, decode
      {0, 12, "152.8", "152.8", "88.5", "88.6", 1, 0, 1},        // Tone->Tone
      {1, 0, "136.0025", "173.9975", "D023N", "D023I", 0, 2, 0}, // DTCS, split, 2.5 kHz
      {2, 0, "155.0125", "", "", "", 1, 0, 1},                   // receive only
  };
  for (const Plan& p : plan) {
    // With the last argument false, no decode tone is copied to the encode side.
    ASSERT_EQ(store.SetFrequency(p.zone, p.channel, kFieldReceive, p.rx, false), 1);
    store.SetFrequency(p.zone, p.channel, kFieldTransmit, p.tx, false);
    store.SetTone(p.zone, p.channel, kFieldDecode, p.decode, false);
    store.SetTone(p.zone, p.channel, kFieldEncode, p.encode, false);
    store.SetListValue(p.zone, p.channel, kFieldPower, p.power);
    store.SetListValue(p.zone, p.channel, kFieldWidth, p.width);
    store.SetListValue(p.zone, p.channel, kFieldScanAdd, p.scan);
  }
  const std::vector<Shown> planned = AllChannels();
  const std::string csv = BuildChirpCsv();
  EXPECT_EQ(csv.substr(0, kHeader.size()), kHeader);
  // Rows as the layout writes them: a DTCS->Tone cross and the split.
  EXPECT_NE(csv.find("\r\n7,,152.200000,,0.000000,Cross,88.5,71.9,131,RN,023,DTCS->Tone,FM,6.25,,High,,,,,\r\n"),
            std::string::npos)
      << csv;
  // A split writes the transmit frequency, 170, in the Offset column.
  EXPECT_NE(csv.find("\r\n5,,152.000000,split,170.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,6.25,,High,"),
            std::string::npos)
      << csv;
  // The zone 2 channel becomes Location 15, after the 13 and 1 channels before it. Receive only is
  // written as duplex off, narrow as NFM, and scan off as S.
  EXPECT_NE(csv.find("\r\n15,,155.012500,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,High,"),
            std::string::npos)
      << csv;

  ASSERT_EQ(WriteChirpFile(dir / "plan.csv").code, kExportWritten);
  // The file is imported into a fresh data set.
  test::UseModel(test::kVhfE);
  ImportReport report;
  ASSERT_EQ(ImportChirpFile(dir / "plan.csv", {}, &report), kChirpImported);
  // On failure, the message shows the first report line.
  EXPECT_TRUE(report.Empty()) << report.Lines().front();
  // The channels come back in order, gaps closed.
  EXPECT_EQ(AllChannels(), planned);
  // A second export of the imported channels gives the same text.
  EXPECT_EQ(BuildChirpCsv(), csv);

  // A comma as the locale's decimal separator changes nothing in the file.
  SetDecimalSeparator(',');
  // Export output does not depend on the decimal separator, so the file stays the same after
  // switching it to a comma.
  EXPECT_EQ(BuildChirpCsv(), csv);
}

}  // namespace
}  // namespace zrp
