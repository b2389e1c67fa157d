// The command line's test-mode session: bench commands from standard input
// against the virtual transceiver, each reply printed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "comm/radio_link.h"
#include "core/language.h"
#include "support/child_process.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

// Runs the command-line program through the shell inside the test folder, with script.txt as
// standard input. Standard output and standard error go to files that are read back into out and
// err after each call.
class CliTestModeTest : public ::testing::Test {
 protected:
  // Runs the command line in the test folder with `script` as its input.
  int Cli(const std::string& args, const std::string& script = {}) {
    std::ofstream(dir / "script.txt") << script;
    // ZRP_CLI is a string literal, joined at compile time with the quotes around it.
    const std::string cmd = "cd '" + dir.Path().string() + "' && '" ZRP_CLI "' " + args +
                            " <script.txt >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    out = Read("out.txt");
    err = Read("err.txt");
    // std::system returns a wait status, and WEXITSTATUS extracts the exit code. The result is -1
    // if the program did not exit normally.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A transceiver programmed with a new XR-4470:E data file, plan.dat.
  void StartProgrammed(std::vector<std::string> options = {}) {
    // The simulator starts with a fresh state folder, then a new plan.dat is created and written
    // to it. The port option is kept for the later Cli calls.
    std::vector<std::string> args{"--model", "XR-4470:E", "--state", (dir / "radio").string(), "--log",
                                  (dir / "log.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim.emplace(ZRP_SIM, args);
    ASSERT_FALSE(sim->Device().empty());
    port = " --port '" + sim->Device() + "'";
    ASSERT_EQ(Cli("new --model XR-4470:E -o plan.dat"), 0) << err;
    ASSERT_EQ(Cli("write" + port + " plan.dat"), 0) << err;
  }
  bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

  test::TempDir dir;
  std::optional<test::SimProcess> sim;
  std::string port;
  std::string out;
  std::string err;
};

TEST_F(CliTestModeTest, ScriptedBenchSession) {
  StartProgrammed();
  const std::string script =
      "# a bench session\n"
      "channel 2\n"
      "squelch 12\n"
      "signalling 4\n"
      "transmit on\n"
      "item 4\n"
      "point 2\n"
      "step +5\n"
      "apply\n"
      "close\n"
      "quit\n"
      "channel 3\n";  // after quit: never run
  // The comment line is skipped, and the line after quit must never run.
  ASSERT_EQ(Cli("test-mode" + port + " plan.dat", script), 0) << err;
  // Each command's reply must appear in the printed output. The squelch reply shows the level the
  // program reports, which is not the number typed.
  for (const char* line : {"Test Channel: 2\n", "Receive Frequency [MHz]: 400.05000\n", "Squelch Level: 9\n",
                           "Test Signalling: 4 QT 210.7 Hz\n", "Transmit: Transmitting\n",
                           "Adjustment: Receive Sensitivity 2 (Low-Middle)\n", "Adjustment Point: 2 Low-Middle\n"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  EXPECT_FALSE(Has(out, "Test Channel: 3")) << out;
  sim->Stop();
  const std::string log = Read("log.txt");
  // Wire lines in the log carry the rate suffix, here @9600.
  for (const char* wire : {"PC> 0C 09 @9600", "PC> 08 0E @9600", "PC> 63 1A 05 @9600", "PC> 63 0E @9600"})
    EXPECT_TRUE(Has(log, wire)) << wire;
  EXPECT_TRUE(Has(log, "## left test mode"));
}

TEST_F(CliTestModeTest, RefusedLinesAreReportedAndTheSessionGoesOn) {
  StartProgrammed();
  const std::string script =
      "channel 9\n"
      "frobnicate\n"
      "step 3\n"
      "squelch x\n"
      "transmit on\n";  // the end of the input stops the transmitter and leaves
  // A refused line makes the exit status 1 but does not end the session, so "transmit on" still
  // runs.
  EXPECT_EQ(Cli("test-mode" + port + " plan.dat", script), 1);
  EXPECT_TRUE(Has(err, FormatText(Text(18400003), {"9", "1"}))) << err;
  EXPECT_TRUE(Has(err, FormatText(Text(18400006), {"frobnicate"}))) << err;
  EXPECT_TRUE(Has(err, Text(18400008))) << err;
  EXPECT_TRUE(Has(err, FormatText(Text(18400019), {"4"}))) << err;
  EXPECT_TRUE(Has(out, "Transmit: Transmitting")) << out;
  sim->Stop();
  const std::string log = Read("log.txt");
  EXPECT_TRUE(Has(log, "PC> 08 0E @9600"));
  // When input ends, the transmitter is stopped before test mode is left, so the log never reports
  // leaving with it keyed.
  EXPECT_FALSE(Has(log, "with the transmitter keyed"));
}

TEST_F(CliTestModeTest, NoAnswerWithoutATerminalCancelsAndLeaves) {
  StartProgrammed({"--fault", "silent:squelch"});
  // There is no terminal to answer the retry prompt, so the failure cancels and nothing after it
  // runs.
  EXPECT_EQ(Cli("test-mode" + port + " plan.dat", "squelch 3\nchannel 2\n"), 1);
  EXPECT_TRUE(Has(err, Text(18130024))) << err;
  EXPECT_TRUE(Has(err, Text(18400013))) << err;
  EXPECT_FALSE(Has(out, "Test Channel: 2")) << "nothing runs after the cancel";
  // With --yes the command is retried a few times, then given up.
  EXPECT_EQ(Cli("test-mode" + port + " plan.dat --yes", "squelch 3\n"), 1);
  sim->Stop();
  const std::string log = Read("log.txt");
  std::size_t sent = 0;
  for (std::size_t at = log.find("PC> 0C 03"); at != std::string::npos; at = log.find("PC> 0C 03", at + 1)) ++sent;
  // The squelch command is sent once in the first run and four times in the --yes run, the first
  // try plus three retries, so 1 + 1 + 3 = 5.
  EXPECT_EQ(sent, 1u + 1u + 3u);
}

TEST_F(CliTestModeTest, DemoAndUsage) {
  ASSERT_EQ(Cli("new --model XR-4160:K -o plan.dat"), 0) << err;
  EXPECT_EQ(Cli("test-mode --demo plan.dat", "channel 2\nitem 10\nstep -2\nclose\n"), 0) << err;
  EXPECT_TRUE(Has(out, "Adjustment: Maximum Deviation (Narrow)")) << out;
  // Without --port, or with the port "99", the usage error code is 64. A path that does not exist
  // is a run failure, code 1.
  EXPECT_EQ(Cli("test-mode plan.dat"), 64);
  EXPECT_EQ(Cli("test-mode --port 99 plan.dat"), 64);
  EXPECT_EQ(Cli("test-mode --port " + (dir / "nothing").string() + " plan.dat"), 1);
  EXPECT_TRUE(Has(err, "does not exist")) << err;
}

// Ctrl-C while the transmitter is keyed: the program switches the
// transmitter off, leaves test mode and closes the port before it ends, and
// says so; the transceiver is free for the next command.
TEST_F(CliTestModeTest, CtrlCWhileTransmittingUnkeysAndLeaves) {
  StartProgrammed();
  // The child's standard input stays open, so the session waits for more commands until it is
  // interrupted.
  test::ChildProcess bench(ZRP_CLI, {"test-mode", "--port", sim->Device(), (dir / "plan.dat").string()}, dir.Path());
  ASSERT_TRUE(bench.Started());
  bench.Type("transmit on\n");
  ASSERT_TRUE(test::WaitUntil([&] { return Has(bench.Out(), "Transmit: Transmitting"); }, 20000)) << bench.Err();
  bench.Signal(SIGINT);
  // The expected code is 130, which is 128 plus SIGINT (2), the usual exit code for a program
  // ended by Ctrl-C.
  EXPECT_EQ(bench.Wait(10000), 130);
  const std::string said = bench.Err();
  for (const std::string& text : {Text(ending_text::kInterrupted), Text(ending_text::kUnkeyed),
                                  TextWithArgument(ending_text::kModeLeft, Text(ending_text::kTestMode)),
                                  Text(ending_text::kPortClosed)})
    EXPECT_TRUE(Has(said, text)) << text << "\n" << said;

  // A new command can use the port, which shows the interrupted session released it.
  EXPECT_EQ(Cli("radio-info" + port), 0) << err;
  sim->Stop();
  const std::string log = Read("log.txt");
  const std::size_t keyed = log.find("## transmitter keyed");
  ASSERT_NE(keyed, std::string::npos) << log;
  // The log must show the transmitter keyed, then switched off, then test mode left, in that
  // order.
  EXPECT_LT(keyed, log.find("## transmitter off", keyed));
  EXPECT_LT(log.find("## transmitter off", keyed), log.find("## left test mode", keyed));
  EXPECT_FALSE(Has(log, "with the transmitter keyed"));
}

}  // namespace
}  // namespace zrp
