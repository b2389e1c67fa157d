// import-csv and export-csv: the channel list as a CHIRP-layout CSV file.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_fixture.h"

namespace zrp::test {
namespace {

namespace fs = std::filesystem;

// Three rows in the CHIRP column layout with CRLF line ends; the third uses AM, so only the first
// two can become channels.
const char* const kFile =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
    "TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    "1,Repeater,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
    "2,Quiet,151.625000,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,NFM,6.25,S,5W,,,,,\r\n"
    "3,Air,127.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,25.00,,50W,,,,,\r\n";

TEST_F(CliTest, ImportAndExportCsvChannelLists) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
  // Binary mode keeps the CRLF line ends exactly as written.
  std::ofstream(dir / "plan.csv", std::ios::binary) << kFile;
  CliRun r = Cli("import-csv radio.dat plan.csv -o planned.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  // The row left out is named with its line and reason, before the result.
  EXPECT_NE(r.err.find("Line 4: the mode \"AM\" is not one the radio can use"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("now holds 2 channels"), std::string::npos) << r.err;
  r = Cli("dump planned.dat --json");
  // Row 2's DTCS code 754 with polarity NR shows up as D754I on receive and D754N on transmit.
  EXPECT_NE(r.out.find("\"receive\": \"151.62500\",\n      \"transmit\": \"151.62500\",\n      "
                       "\"decode\": \"D754I\",\n      \"encode\": \"D754N\""),
            std::string::npos)
      << r.out;

  // Only "back" is given, yet back.csv is read below, so the extension is added to the output
  // name.
  r = Cli("export-csv planned.dat -o back");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string back = Slurp(dir / "back.csv");
  // Names come back empty, and the power column reads High for the 50W row and Low for the 5W row.
  EXPECT_NE(back.find("\r\n1,,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                      "2,,151.625000,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,NFM,6.25,S,Low,,,,,\r\n"),
            std::string::npos)
      << back;

  // One zone: the channels of the other zones stay.
  r = Cli("import-csv planned.dat plan.csv -o zoned.dat --zone 3");
  // planned.dat already holds 2 channels, and the same two usable rows go into zone 3, giving 4.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("now holds 4 channels"), std::string::npos) << r.err;
  // Zone 4 is refused with status 64, and x.dat is checked as absent below.
  EXPECT_EQ(Cli("import-csv planned.dat plan.csv -o x.dat --zone 4").status, 64);

  // Nothing usable, or no CSV at all: status 1 and no file written.
  std::ofstream(dir / "air.csv") << "Frequency,Mode\n127.5,AM\n";
  // Its only row uses AM, so no row is usable and the command fails.
  r = Cli("import-csv radio.dat air.csv -o air.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Line 2: the mode"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
  std::ofstream(dir / "broken.csv") << "Frequency,Mode\n\"146.52,FM\n";
  r = Cli("import-csv radio.dat broken.csv -o broken.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Line 2: a quoted value is not closed"), std::string::npos) << r.err;
  for (const char* out : {"air.dat", "broken.dat", "x.dat"}) EXPECT_FALSE(fs::exists(dir / out)) << out;

  // Import without its CSV file and export without -o are both command-line errors.
  EXPECT_EQ(Cli("import-csv radio.dat -o x.dat").status, 64);
  EXPECT_EQ(Cli("export-csv radio.dat").status, 64);
  for (const char* command : {"export-csv", "import-csv"})
    EXPECT_NE(Cli(std::string(command) + " --help").out.find(std::string("zrp417e-cli ") + command), std::string::npos);
  EXPECT_NE(Cli("--help").out.find("import-csv"), std::string::npos);
}

}  // namespace
}  // namespace zrp::test
