// End-to-end runs of zrp417e-cli: output, messages and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliTest : public ::testing::Test {
 protected:
  // Runs the program in the test's folder with no terminal on standard input.
  CliRun Cli(const std::string& args) {
    const std::string cmd = "cd '" + dir.Path().string() + "' && LC_ALL=C '" ZRP_CLI "' " + args +
                            " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stdout.txt"), Slurp(dir / "stderr.txt")};
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    return r;
  }
  zrp::test::TempDir dir;
};

TEST_F(CliTest, NewInfoAndDump) {
  CliRun r = Cli("new --model 'xr-4470 : e' -o radio.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir / "radio.dat"), 7697u);

  r = Cli("info radio.dat");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("XR-4470 [UHF]: E"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("400-470 MHz"), std::string::npos);
  EXPECT_NE(r.out.find("V1.10"), std::string::npos);
  EXPECT_NE(r.out.find("100"), std::string::npos);

  r = Cli("dump radio.dat --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"identifier\": \"PXR 4470\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"market_code\": 3"), std::string::npos);
  EXPECT_NE(r.out.find("\"channels\": []"), std::string::npos);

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
  EXPECT_FALSE(fs::exists(dir / "c.dat"));
}

TEST_F(CliTest, QuestionsNeedYesWithoutATerminal) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
  const auto before = fs::last_write_time(dir / "radio.dat");
  CliRun r = Cli("new --model XR-4160:E -o radio.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--yes"), std::string::npos) << r.err;
  EXPECT_EQ(fs::last_write_time(dir / "radio.dat"), before);
  r = Cli("info radio.dat");
  EXPECT_NE(r.out.find("[VHF]: K"), std::string::npos);

  r = Cli("new --model XR-4160:E -o radio.dat --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Cli("info radio.dat").out.find("[VHF]: E"), std::string::npos);
}

TEST_F(CliTest, CopyScramblesAndStampsAPassword) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o in.dat").status, 0);
  CliRun r = Cli("copy in.dat -o out.dat --password 1234 --encrypt");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto bytes = zrp::test::ReadBytes(dir / "out.dat");
  ASSERT_EQ(bytes.size(), 7697u);
  EXPECT_NE(bytes[114], 0);  // scrambled with a key
  r = Cli("info out.dat");
  EXPECT_NE(r.out.find("Data Password:     yes"), std::string::npos) << r.out;
  EXPECT_NE(Cli("info in.dat").out.find("Data Password:     no"), std::string::npos);

  EXPECT_EQ(Cli("copy in.dat -o x.dat --password 12a").status, 64);
  EXPECT_EQ(Cli("copy in.dat -o x.dat --password 1234567").status, 64);
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(CliTest, BadFilesAreReportedAndChangeNothing) {
  std::ofstream(dir / "notes.dat") << "just some notes\n";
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
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("zrp417e-cli ") + command), std::string::npos) << r.out;
  }
  EXPECT_EQ(Cli("").status, 64);
}

}  // namespace
