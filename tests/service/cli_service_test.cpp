// The service commands of zrp417e-cli: usage, output, messages and exit
// status, against the virtual transceiver where a radio is needed.
#include <sys/wait.h>

#include <cstdlib>

#include "core/language.h"
#include "service_fixture.h"

namespace zrp {
namespace {

// Exit status is -1 when the program did not exit normally; standard output and standard error are
// kept apart.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

class CliServiceTest : public ::testing::Test {
 protected:
  // Runs the program in the test's folder with no terminal on standard input.
  CliRun Cli(const std::string& args) {
    // Standard input comes from /dev/null, so the program has no terminal to ask questions on.
    // Both output streams go to files in the test folder and are read back after std::system
    // returns.
    const std::string cmd = "cd '" + dir.Path().string() + "' && LC_ALL=C '" ZRP_CLI "' " + args +
                            " </dev/null >stdout.txt 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadText(dir / "stdout.txt"),
            test::ReadText(dir / "stderr.txt")};
  }
  // Starts the simulator with its state and log in the test folder. The port option built here is
  // appended to every command that needs the radio.
  void StartSim() {
    sim.emplace(ZRP_SIM, std::vector<std::string>{"--state", (dir / "radio").string(), "--log",
                                                  (dir / "log.txt").string()});
    ASSERT_FALSE(sim->Device().empty());
    port = " --port '" + sim->Device() + "'";
  }
  // Stops the simulator, then reads the log it wrote; after this the simulator is no longer
  // running.
  std::string Log() {
    sim->Stop();
    return test::ReadText(dir / "log.txt");
  }

  test::TempDir dir;
  std::optional<test::SimProcess> sim;
  std::string port;
};

TEST_F(CliServiceTest, HelpAndUsage) {
  for (const char* name :
       {"tuning-read", "tuning-write", "flash", "voice", "radio-info", "message-write", "message-password"}) {
    SCOPED_TRACE(name);
    const CliRun r = Cli(std::string(name) + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("Usage: zrp417e-cli ") + name, 0), 0u) << r.out;
  }
  struct Case {
    const char* args;
    const char* says;
  };
  // Usage errors end with status 64, and standard error names the missing or bad option or value.
  const Case cases[] = {
      {"tuning-read -o x.tun", "--port PORT"},
      {"tuning-read --port 1", "-o FILE.tun"},
      {"flash --port 99 f.hex", "is not valid"},
      {"message-password --port 1", "--new PASSWORD"},
      {"message-password --port 1 --new 'a b'", "up to 6 characters"},
      {"message-write --port 1 m.dat --password 1234567", "up to 6 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(CliServiceTest, TuningRoundTripAndTheQuestion) {
  StartSim();
  // The output name is given without an extension, and the program adds ".tun" to it.
  CliRun r = Cli("tuning-read" + port + " -o bench");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir / "bench.tun"), 176u) << "\".tun\" is added";
  EXPECT_NE(r.err.find("41700123/A001"), std::string::npos) << r.err;

  // No terminal to ask on: the write question is answered Cancel.
  r = Cli("tuning-write" + port + " bench.tun");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Text(10007045)), std::string::npos) << r.err;
  r = Cli("tuning-write" + port + " bench.tun --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(Text(10402003)), std::string::npos);

  // A missing input file ends with status 1 and the same message as an unreadable HEX file in the
  // flash test.
  r = Cli("tuning-write" + port + " missing.tun");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Text(10007001)), std::string::npos) << r.err;
}

TEST_F(CliServiceTest, VoiceListsAndWrites) {
  fs::create_directories(dir / "voices");
  test::WriteText(dir / "voices" / "fr.hex", test::HexText(test::VoicePieces(3)));
  test::WriteText(dir / "voices" / "en.hex", test::HexText(test::VoicePieces(0)));
  CliRun r = Cli("voice --folder voices");
  ASSERT_EQ(r.status, 0) << r.err;
  // The list must show language 0 before language 3 no matter how the files are named or stored in
  // the folder.
  const auto english = r.out.find("  0  " + Text(10506101));
  const auto french = r.out.find("  3  " + Text(10506104));
  ASSERT_NE(english, std::string::npos) << r.out;
  ASSERT_NE(french, std::string::npos) << r.out;
  EXPECT_LT(english, french);

  // A language with no file in the folder is a usage error (64), found before the port is used.
  r = Cli("voice --folder voices --language Polish --port 1");
  EXPECT_EQ(r.status, 64);

  StartSim();
  r = Cli("voice --folder voices --language french" + port);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Log().find("PC> 51 03 @19200"), std::string::npos);

  // A folder with no voice files ends with status 1 instead of a usage error.
  r = Cli("voice --folder empty-folder");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Text(18130026)), std::string::npos) << r.err;
}

TEST_F(CliServiceTest, FlashRadioInfoAndMessagePassword) {
  test::WriteText(dir / "bad.hex", ":10000000\r\n");
  CliRun r = Cli("flash --port 1 bad.hex");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Text(10007001)), std::string::npos) << r.err;

  StartSim();
  test::WriteText(dir / "voice.hex", test::HexText(test::VoicePieces(0)));
  r = Cli("flash" + port + " voice.hex");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(Text(10007069)), std::string::npos) << r.err;

  r = Cli("radio-info" + port);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("0AF3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("XR-4160 [VHF]: K"), std::string::npos) << r.out;

  // Once the radio holds s3cret, writing with another password fails with status 1. Changing the
  // password again without giving the old one also fails.
  r = Cli("message-password" + port + " --new s3cret");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Cli("new --model XR-4160:K -o m.dat").status, 0);
  r = Cli("message-write" + port + " m.dat --password secret");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Text(18130023)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("message password given with --password"), std::string::npos) << r.err;
  r = Cli("message-write" + port + " m.dat --password s3cret");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(Text(10007028)), std::string::npos);
  r = Cli("message-password" + port + " --new x");
  EXPECT_EQ(r.status, 1) << "the radio holds a password and none was given";
}

}  // namespace
}  // namespace zrp
