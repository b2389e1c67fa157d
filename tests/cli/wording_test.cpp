// The command line's wording: texts from files shown escaped, its own words
// where the desktop names menus and buttons, and its usage rules.
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli_fixture.h"

namespace {

using zrp::test::CliRun;
namespace fs = std::filesystem;

class CliWordingTest : public zrp::test::CliTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
};

bool HasRawControlOrHighByte(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n') || c >= 0x7F) return true;
  return false;
}

TEST_F(CliWordingTest, TagOfAForeignFileIsShownEscaped) {
  // A file tag that would clear the screen, then a C1 control sequence
  // introducer and a byte that is not UTF-8.
  const std::string tag("ZRP\x1b[2J\xc2\x9b\x80", 10);
  Write("evil.dat", tag + std::string(7687, '\xFF'));
  for (const char* command : {"info evil.dat", "dump evil.dat", "copy evil.dat -o out.dat"}) {
    SCOPED_TRACE(command);
    const CliRun r = Cli(command);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("ZRP\\x1B[2J\\u009B\\x80"), std::string::npos) << r.err;
    EXPECT_FALSE(HasRawControlOrHighByte(r.err + r.out)) << r.err;
  }
}

TEST_F(CliWordingTest, HexFileCutByAnEmptyLineIsRefusedNamingTheLine) {
  const std::string kindRecord = ":01E0400003DC\r\n";  // file kind 3: area 0
  const std::string data = ":020000021000EC\r\n:0100000001FE\r\n";
  const std::string end = ":00000001FF\r\n";
  Write("whole.hex", kindRecord + data + end + "\r\n\r\n");
  Write("cut.hex", kindRecord + "\r\n" + data + end);
  CliRun r = Cli("hex-info whole.hex");
  EXPECT_EQ(r.status, 0) << r.err;

  r = Cli("hex-info cut.hex");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2 is empty, but records follow it from line 3"), std::string::npos) << r.err;
  // Flash reads the file before it looks for the port: nothing is sent.
  r = Cli("flash --port /nonexistent/tty cut.hex");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2 is empty"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("serial"), std::string::npos) << r.err;
}

TEST_F(CliWordingTest, UsageAndWording) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
  ASSERT_EQ(Cli("new --model XR-4160:K -o -dash.dat").status, 0);
  Write("one.itm", "TORVANE PGM\r\n[Radio Band]=VHF\r\n$$,CNVDATA,ZN,CH,RXF\r\n$,,1,1,155.05\r\n");
  struct Case {
    const char* args;
    int status;
    const char* says;  // on standard error; empty: nothing to look for
  };
  const Case cases[] = {
      // "--" ends the options.
      {"info -- -dash.dat", 0, ""},
      {"info -dash.dat", 64, "Unknown option \"-dash.dat\""},
      // An option with a value is given once, and not empty.
      {"new --model XR-4160:K --model XR-4470:E -o x.dat", 64, "--model was given more than once"},
      {"new --model=XR-4160:K --model XR-4160:K -o x.dat", 64, "--model was given more than once"},
      {"export radio.dat -o ''", 64, "-o was given an empty value"},
      {"read --port '' -o x.dat", 64, "--port was given an empty value"},
      {"read --port= -o x.dat", 64, "--port was given an empty value"},
      {"read --port 21 -o x.dat", 64, "is not valid"},
      // Ports are named by their device, never by a desktop name.
      {"read --port 20 -o x.dat", 1, "There is no serial port 20"},
      {"read --port /nonexistent/ttyZ -o x.dat", 1, "--port names the device"},
      {"read --port /nonexistent/ttyZ -o x.dat", 1, "/nonexistent/ttyZ"},
      // A question answered No says what was left undone.
      {"new --model XR-4160:K -o radio.dat", 1, "The data file was not written."},
      {"export radio.dat -o one.itm", 1, "The export file was not written."},
      {"import radio.dat one.itm -o one.dat", 0, "the data set now holds 1 channel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Setup >"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("COM"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / ".itm"));
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(CliWordingTest, ModelsAreListedAsModelAndBandTakeThem) {
  const CliRun list = Cli("models");
  ASSERT_EQ(list.status, 0);
  std::istringstream lines(list.out);
  std::string model, band;
  int count = 0;
  while (lines >> model >> band) {
    SCOPED_TRACE(model + " " + band);
    const CliRun r = Cli("new --model " + model + " --band " + band + " -o m.dat --yes");
    EXPECT_EQ(r.status, 0) << r.err;
    ++count;
  }
  EXPECT_EQ(count, 8) << list.out;  // one line for each band entry of the catalogue
}

}  // namespace
