// Reads from the virtual transceiver into a destination that cannot take the
// file: refused before a byte goes to the radio.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the command-line program against a virtual transceiver and checks that a read whose output
// path cannot be written fails with a message naming the path and its fault, before any byte is
// sent. Slurp returns a file's whole text, or an empty string if the file cannot be opened. The
// cli lambda runs one command in the temporary folder, captures its error output and returns its
// exit status. The transceiver's byte log is then searched for outgoing traffic. A final
// successful read proves the log does record traffic, which gives its earlier silence meaning.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReadDestinationTest, ABadDestinationIsRefusedBeforeTheRadioIsTouched) {
  zrp::test::TempDir dir;
  fs::create_directory(dir / "folder");
  const fs::path log = dir / "wire.log";
  zrp::test::SimProcess sim(ZRP_SIM, {"--model", "XR-4470:K", "--band", "400-470", "--log", log.string()});
  ASSERT_FALSE(sim.Device().empty());
  // The command runs in the C locale so messages match the English text searched for. The timeout
  // caps a hung run at 60 seconds. Input comes from /dev/null, so no question can wait for an
  // answer.
  auto cli = [&](const std::string& args, std::string& err) {
    const std::string cmd = "cd '" + dir.Path().string() + "' && LC_ALL=C timeout 60 '" ZRP_CLI "' " + args +
                            " --port '" + sim.Device() + "' </dev/null >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    err = Slurp(dir / "err.txt");
    // A run killed by a signal, including one stopped by timeout's signal, is reported as -1
    // rather than as an exit status.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };

  struct Case {
    const char* args;
    const char* says;
  };
  // Every case must exit with 1. The cases give --yes where the target path already exists.
  const Case cases[] = {
      {"read -o nodir/x.dat", "\"nodir/x.dat\": the folder it should go into does not exist"},
      {"read -o folder --yes", "\"folder\": it is a folder"},
      {"read -o /dev/full --yes", "\"/dev/full\": it is a device"},
      {"tuning-read -o nodir/t.tun", "\"nodir/t.tun\": the folder it should go into does not exist"},
  };
  std::string err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(cli(c.args, err), 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // "PC" marks the program's side of the byte log, so its absence means nothing was sent during
  // any of the refused runs.
  EXPECT_EQ(Slurp(log).find("PC"), std::string::npos) << "nothing may reach the radio:\n" << Slurp(log);

  // The log does show a read that goes ahead.
  ASSERT_EQ(cli("read -o folder/x.dat", err), 0) << err;
  // The same log does show the program's traffic once a read goes ahead, so the earlier empty
  // search is meaningful.
  EXPECT_NE(Slurp(log).find("PC> 50 52 4F 47 52 41 4D"), std::string::npos) << Slurp(log);
}

}  // namespace
