// End-to-end runs of zrp417e-cli: output, messages and exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli_fixture.h"

namespace {

using zrp::test::CliRun;
using zrp::test::CliTest;
using zrp::test::Slurp;
namespace fs = std::filesystem;

TEST_F(CliTest, NewInfoAndDump) {
  // The model is written in lower case with spaces around the colon, yet info shows XR-4470 [UHF]:
  // E, so that spelling is accepted.
  CliRun r = Cli("new --model 'xr-4470 : e' -o radio.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  // 7697 bytes, the same size as the XR-4160 files elsewhere in these tests.
  EXPECT_EQ(fs::file_size(dir / "radio.dat"), 7697u);

  r = Cli("info radio.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("XR-4470 [UHF]: E"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("400-470 MHz"), std::string::npos);
  EXPECT_NE(r.out.find("V1.10"), std::string::npos);
  // Any "100" anywhere in the output passes this check.
  EXPECT_NE(r.out.find("100"), std::string::npos);

  r = Cli("dump radio.dat --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"identifier\": \"PXR 4470\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"market_code\": 3"), std::string::npos);
  // A new file carries no channels, so the JSON list is empty.
  EXPECT_NE(r.out.find("\"channels\": []"), std::string::npos);

  // Without --json, dump prints labelled text, checked here by one label.
  r = Cli("dump radio.dat");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Variant Code"), std::string::npos) << r.out;
}

TEST_F(CliTest, ModelBandAndVariantChoices) {
  struct Case {
    const char* args;
    int status;
    const char* says;  // expected on standard error
  };
  // In these tests status 64 marks a refused command line and 1 a failure with valid arguments; a
  // model with two bands needs --band, and the refusal lists both.
  const Case cases[] = {
      {"new --model XR-4470:K -o a.dat", 64, "450-520 MHz, 400-470 MHz"},
      {"new --model XR-4470:K --band 400-470 -o a.dat", 0, "Saved a.dat"},
      {"new --model XR-4470:K --band '450-520 MHz' -o b.dat", 0, "Saved b.dat"},
      {"new --model XR-4470:K --band 136-174 -o c.dat", 64, "not available"},
      {"new --model XR-9999:K -o c.dat", 64, "Unknown model"},
      {"new --model XR-4160:K --variant 2 -o c.dat", 64, "Variant 2"},
      {"new --model XR-4160:M --variant 2 -o d.dat", 0, "Saved d.dat"},
      {"new --model XR-4160:M --variant 7 -o c.dat", 64, "0, 2 or 15"},
      {"new --model XR-4160:M", 64, "-o FILE"},
      {"new --model XR-4160:M --colour red -o c.dat", 64, "--colour"},
      {"frobnicate", 64, "frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // c.dat is the output of every refused case, so its absence shows that none of them wrote a
  // file.
  EXPECT_FALSE(fs::exists(dir / "c.dat"));
}

TEST_F(CliTest, QuestionsNeedYesWithoutATerminal) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
  const auto before = fs::last_write_time(dir / "radio.dat");
  // Cli gives the program /dev/null as standard input, so the question about replacing radio.dat
  // cannot be answered and the run ends with status 1.
  CliRun r = Cli("new --model XR-4160:E -o radio.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  // The unchanged write time shows the file was not rewritten at all.
  EXPECT_EQ(fs::last_write_time(dir / "radio.dat"), before);
  r = Cli("info radio.dat");
  EXPECT_NE(r.out.find("[VHF]: K"), std::string::npos);

  r = Cli("new --model XR-4160:E -o radio.dat --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  // With --yes the question counts as agreed, and info now shows E.
  EXPECT_NE(Cli("info radio.dat").out.find("[VHF]: E"), std::string::npos);
}

TEST_F(CliTest, CopyScramblesAndStampsAPassword) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o in.dat").status, 0);
  // The password and scrambling change only content: the output stays 7697 bytes.
  CliRun r = Cli("copy in.dat -o out.dat --password 1234 --encrypt");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto bytes = zrp::test::ReadBytes(dir / "out.dat");
  ASSERT_EQ(bytes.size(), 7697u);
  EXPECT_NE(bytes[114], 0);  // scrambled with a key
  r = Cli("info out.dat");
  EXPECT_NE(r.out.find("Data Password:     yes"), std::string::npos) << r.out;
  // The input keeps no password, so copy wrote only out.dat.
  EXPECT_NE(Cli("info in.dat").out.find("Data Password:     no"), std::string::npos);

  EXPECT_EQ(Cli("copy in.dat -o x.dat --password 12a").status, 64);
  // A letter in the password, or seven digits where four were accepted, is a command-line error,
  // and neither run writes x.dat.
  EXPECT_EQ(Cli("copy in.dat -o x.dat --password 1234567").status, 64);
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(CliTest, BadFilesAreReportedAndChangeNothing) {
  std::ofstream(dir / "notes.dat") << "just some notes\n";
  // Text that is not a data file is refused by every command shown here: info, copy, and dump of a
  // missing file.
  CliRun r = Cli("info notes.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a data file"), std::string::npos) << r.err;
  r = Cli("copy notes.dat -o out.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(dir / "out.dat"));
  r = Cli("dump missing.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.err.empty());

  // A file of a newer data revision is not copied.
  ASSERT_EQ(Cli("new --model XR-4160:K -o new.dat").status, 0);
  auto bytes = zrp::test::ReadBytes(dir / "new.dat");
  // new.dat and newer.dat differ in this one byte only, so the newer-version refusal comes from it
  // alone.
  bytes[115 + 320 + 13 - 50] = '2';
  zrp::test::WriteBytes(dir / "newer.dat", bytes);
  r = Cli("copy newer.dat -o out.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("newer version"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out.dat"));
}

TEST_F(CliTest, HelpForEveryCommand) {
  for (const char* command : {"new", "info", "dump", "copy", "hex-info", "models"}) {
    SCOPED_TRACE(command);
    const CliRun r = Cli(std::string(command) + " --help");
    // Each listed command answers --help with status 0 and a usage line carrying its own name.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("zrp417e-cli ") + command), std::string::npos) << r.out;
  }
  // No command at all is a command-line error.
  EXPECT_EQ(Cli("").status, 64);
}

TEST_F(CliTest, PrintAndDiff) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o a.dat").status, 0);
  ASSERT_EQ(Cli("copy a.dat -o same.dat").status, 0);
  // other.dat differs in model, band and variant, so diff has settings to list.
  ASSERT_EQ(Cli("new --model XR-4470:E --band 400-470 --variant 2 -o other.dat").status, 0);

  // Identical files give status 0 and no output at all; differing files give 1, and a missing file
  // gives 2.
  CliRun r = Cli("diff a.dat same.dat");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  r = Cli("diff a.dat other.dat --json");
  EXPECT_EQ(r.status, 1) << r.err;
  // The JSON output has an equal flag and a settings list whose entries carry name, first and
  // second.
  const auto diff = nlohmann::json::parse(r.out);
  EXPECT_EQ(diff["equal"], false);
  bool modelListed = false, nullSide = false;
  for (const auto& d : diff["settings"]) {
    modelListed |= d["name"] == "model.model";
    // A setting the other model does not have is null on that side.
    nullSide |= d["second"].is_null() && d["first"].is_string();
  }
  EXPECT_TRUE(modelListed && nullSide) << r.out;
  r = Cli("diff a.dat missing.dat");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.dat"), std::string::npos) << r.err;
  EXPECT_EQ(Cli("diff a.dat").status, 64);

  // --sections limits the listing: DTMF is in it and Scan Information is not, and the page also
  // names the input file.
  r = Cli("print a.dat --html listing.html --sections model,dtmf");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string html = Slurp(dir / "listing.html");
  EXPECT_NE(html.find("<h2>DTMF</h2>"), std::string::npos);
  EXPECT_EQ(html.find("<h2>Scan Information</h2>"), std::string::npos);
  EXPECT_NE(html.find("a.dat"), std::string::npos);
  // The PDF: every section on its own page at least.
  r = Cli("print a.dat --pdf listing.pdf --sections model,dtmf,scan");
  ASSERT_EQ(r.status, 0) << r.err;
  // No warning naming QStandardPaths may appear while the PDF is made.
  EXPECT_EQ(r.err.find("QStandardPaths"), std::string::npos) << r.err;
  const std::string pdf = Slurp(dir / "listing.pdf");
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  // The number after "/Count " (seven characters) is read as the page count, which must be at
  // least 3 for three sections.
  const auto count = pdf.find("/Count ");
  ASSERT_NE(count, std::string::npos);
  EXPECT_GE(std::atoi(pdf.c_str() + count + 7), 3);

  r = Cli("print a.dat --html x.html --sections dtmf,nothing");
  EXPECT_EQ(r.status, 64);
  // An unknown section name gives status 64, a message naming a valid section such as
  // optional-features, and no file.
  EXPECT_NE(r.err.find("optional-features"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "x.html"));
  // A file that does not load writes no listing.
  std::ofstream(dir / "junk.dat") << "not a data file";
  // A file that does not load fails with status 1 before any HTML is written.
  EXPECT_EQ(Cli("print junk.dat --html junk.html").status, 1);
  EXPECT_FALSE(fs::exists(dir / "junk.html"));
}

TEST_F(CliTest, GetAndSetByName) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o a.dat").status, 0);
  // Several name=value pairs go in one run; tot=37 is accepted but stored as 30, and the message
  // says so.
  CliRun r = Cli("set a.dat optional-features.tot=37 channels.1.2.rx-frequency=150.5 -o b.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("optional-features.tot = 37: stored as 30."), std::string::npos) << r.err;
  // A name prefix selects every setting it starts; here exactly one matches, and it is printed
  // with five decimals.
  r = Cli("get b.dat channels.1.2.rx");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "channels.1.2.rx-frequency = 150.50000\n");
  r = Cli("get b.dat optional-features.tot");
  // rfind at position 0 checks that the output starts with this line.
  EXPECT_EQ(r.out.rfind("optional-features.tot = 30\n", 0), 0u) << r.out;

  // One refused value: each is named with its reason and nothing is written.
  r = Cli("set b.dat optional-features.mic-sense=Loud channels.1.3.vox=On optional-features.tot=60 -o c.dat");
  // Two of the three values are refused; tot=60 is valid, yet nothing is saved because of the
  // others.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("optional-features.mic-sense = Loud refused: not one of: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("channels.1.3.vox = On refused: channel 1.3 does not exist"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "c.dat"));
  // A name without =value is a command-line error with status 64, while a prefix that matches
  // nothing gives status 1.
  EXPECT_EQ(Cli("set b.dat tot -o c.dat").status, 64);
  EXPECT_EQ(Cli("get b.dat no-such-prefix").status, 1);
}

// A settings document written, edited by hand and applied: YAML or JSON,
// refusals named with their line, nothing written on any refusal.
TEST_F(CliTest, SettingsDocumentsRoundTripAndRefuseByLine) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o a.dat").status, 0);
  // The shell turns the quoted argument into A: "B", a value with a colon and quotes that both
  // YAML and JSON have to escape.
  ASSERT_EQ(Cli("set a.dat optional-features.tot=60 channels.2.5.rx-frequency=150.5 channels.2.5.tx-frequency=151 "
                "embedded-message.line-1=\"A: \\\"B\\\"\" -o b.dat").status, 0);
  for (const char* ext : {"yaml", "json"}) {
    SCOPED_TRACE(ext);
    // The extension of the output name picks the document format.
    const std::string doc = std::string("b.") + ext;
    CliRun r = Cli("settings b.dat -o " + doc);
    ASSERT_EQ(r.status, 0) << r.err;
    // Applied to a new data set of the same model, every shown value returns.
    r = Cli("apply a.dat " + doc + " -o c.dat --yes");
    ASSERT_EQ(r.status, 0) << r.err;
    // get with no name lists every setting, so equal listings mean every value came back, and diff
    // agrees with status 0.
    EXPECT_EQ(Cli("get c.dat").out, Cli("get b.dat").out);
    EXPECT_EQ(Cli("diff b.dat c.dat").status, 0);
    fs::remove(dir / "c.dat");
  }
  // Standard output, JSON by option.
  CliRun r = Cli("settings b.dat --json");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"channels.2.5.tx-frequency\": \"151.00000\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"embedded-message.line-1\": \"A: \\\"B\\\"\""), std::string::npos) << r.out;

  std::ofstream(dir / "edit.yaml") << "# by hand\noptional-features:\n  tot: 37\n  mic-sense: Loud\n"
                                      "channels.1.1.vox: On\nno-such.setting: 1\n";
  r = Cli("apply b.dat edit.yaml -o d.dat");
  EXPECT_EQ(r.status, 1);
  // The stored-as note for tot carries its line number just as the refusals do.
  EXPECT_NE(r.err.find("Line 3: optional-features.tot = 37: stored as 30."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Line 4: optional-features.mic-sense = Loud refused: not one of:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Line 5: channels.1.1.vox = On refused"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Line 6: no-such.setting = 1 refused"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "d.dat"));

  std::ofstream(dir / "broken.json") << "{\n  \"optional-features.tot\": 60,\n  \"scan.list\": [1]\n}\n";
  r = Cli("apply b.dat broken.json -o d.dat");
  EXPECT_EQ(r.status, 1);
  // Errors in the document itself name the file and the line; the list value is refused on its own
  // line.
  EXPECT_NE(r.err.find("broken.json, line 3: scan.list: a list is not a setting value."), std::string::npos) << r.err;
  std::ofstream(dir / "broken.yaml") << "optional-features.tot: 60\n  : : [\n";
  r = Cli("apply b.dat broken.yaml -o d.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("broken.yaml, line 2: not valid YAML"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "d.dat"));
  // --yaml and --json together are a command-line error.
  EXPECT_EQ(Cli("settings b.dat --yaml --json").status, 64);
}

// --help and --version of both programs answer without a display.
TEST_F(CliTest, HelpAndVersionWithoutADisplay) {
  CliRun r = Cli("--version");
  EXPECT_EQ(r.status, 0);
  // Standard output holds exactly the version line and nothing else.
  EXPECT_EQ(r.out, "ZRP-417E Programming Software Version 1.10\n");
  for (const char* option : {"--help", "--version"}) {
    // The desktop program runs with no display variables and no platform choice; --help and
    // --version must still exit with 0.
    const std::string cmd = "cd '" + dir.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                            ZRP_DESKTOP + "' " + option + " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << option << ": " << Slurp(dir / "stderr.txt");
    const std::string out = Slurp(dir / "stdout.txt");
    EXPECT_NE(out.find(std::string(option) == "--help" ? "Usage: zrp417e [SWITCH" : "Version 1.10"), std::string::npos)
        << out;
  }
}

TEST_F(CliTest, ExportAndImportChannelLists) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
  const auto original = zrp::test::ReadBytes(dir / "radio.dat");
  // The column header puts CH before ZN, so the first row is channel 2 of zone 1 and the second is
  // channel 16 of zone 3.
  std::ofstream(dir / "plan.itm") << "TORVANE PGM\r\n[Radio Band]=VHF\r\n[Language]=English\r\n"
                                     "$$,CNVDATA,CH,ZN,RXF,TXF,RXSIG,TXSIG\r\n"
                                     "$,,2,1,155.05,,D023N,88.5\r\n$,,16,3,160,161,Off,Off\r\n";
  CliRun r = Cli("import radio.dat plan.itm -o planned.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  // import never changes its input file.
  EXPECT_EQ(zrp::test::ReadBytes(dir / "radio.dat"), original);
  r = Cli("dump planned.dat --json");
  // The first row's empty TXF gives a null transmit, and its 88.5 encode comes back as null too.
  EXPECT_EQ(nlohmann::json::parse(r.out)["channels"][0],
            nlohmann::json::parse(R"({"zone": 1, "channel": 2, "receive": "155.05000", "transmit": null,
                                      "decode": "D023N", "encode": null})"))
      << r.out;

  r = Cli("export planned.dat -o back");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string back = Slurp(dir / "back.itm");
  // The export starts with a header of its own and uses plain newlines where the import file had
  // CRLF.
  EXPECT_EQ(back.rfind("TORVANE PGM\n[Export Info]=ZRP-417E Version 1.10\n", 0), 0u) << back;
  // Rows are written zone first, with five decimals, and the null encode is written as Off.
  EXPECT_NE(back.find("\n$,,1,2,155.05000,,D023N,Off\n$,,3,16,160.00000,161.00000,Off,Off\n"), std::string::npos)
      << back;

  // A file of the other band is a question: without --yes nothing is written.
  std::ofstream(dir / "uhf.itm") << "TORVANE PGM\n[Radio Band]=UHF\n$$,CNVDATA,ZN,CH,RXF\n$,,1,1,435\n";
  // This radio is VHF, so a UHF file asks before importing.
  r = Cli("import radio.dat uhf.itm -o uhf.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "uhf.dat"));
  EXPECT_EQ(Cli("import radio.dat uhf.itm -o uhf.dat --yes").status, 0);

  // A damaged file: each line the import changed or left out is named on
  // standard error; a file without usable lines writes nothing and fails.
  std::ofstream(dir / "damaged.itm") << "\xEF\xBB\xBFTORVANE PGM\r\n[Radio Band]=VHF\r\n[Language]=English\r\n"
                                        "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\r\n"
                                        "$,,1,1,abc,150,XYZ,88.5\r\n$,,9,99,150,150,Off,Off\r\n$,,1,2,150";
  r = Cli("import radio.dat damaged.itm -o damaged.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"Line 5, column 5: receive frequency \"abc\" was stored as 136.00000.",
                           "Line 5, column 7: receive signal \"XYZ\" was stored as Off.", "Line 6, column 3: zone \"9\"",
                           "Line 7: the file ends inside this line"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  // Two channels result from the three data rows, since the new file started with none.
  EXPECT_NE(r.err.find("now holds 2 channels"), std::string::npos) << r.err;
  std::ofstream(dir / "empty.itm") << "TORVANE PGM\n[Radio Band]=VHF\n[Language]=English\n";
  // planned.dat already has channels, yet a file with no data rows still fails and reports no
  // channel count.
  r = Cli("import planned.dat empty.itm -o empty.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("now holds"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "empty.dat"));

  // A data file given as the import file is not a valid channel list, so nothing is written.
  r = Cli("import radio.dat radio.dat -o x.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not valid"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
  EXPECT_EQ(Cli("import radio.dat -o x.dat").status, 64);
  EXPECT_EQ(Cli("export radio.dat").status, 64);
  for (const char* command : {"export", "import"})
    EXPECT_NE(Cli(std::string(command) + " --help").out.find(std::string("zrp417e-cli ") + command), std::string::npos);
}

}  // namespace
