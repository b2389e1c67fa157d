// Read and Write end to end: the real serial line on a pseudo-terminal, the
// virtual transceiver on the other side.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "core/out_of_band.h"
#include "platform/posix_serial_line.h"
#include "support/queued_answers.h"
#include "support/child_process.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "transfer/sim_fixture.h"

namespace zrp {
namespace {

using test::MakeDataSet;

namespace fs = std::filesystem;

// Runs Read and Write end to end through a real PosixSerialLine on the pseudo-terminal of a
// virtual transceiver started by SimFixture, then checks results, prompts, the simulator's byte
// log and its memory. TransferTest resets the global encrypt mode and write options and rebuilds
// the default data set before each test. FixedPassword answers password questions from a queue the
// test fills. Parameterised read failures check that the data set is untouched, the port is closed
// and failures return quickly. Write cases cover refusals, passwords, endings and port errors.
// CliTransferTest runs the command-line program as a shell command or child process, including
// stopping it with a signal mid-transfer.
class FixedPassword : public WriteDialogs, public test::QueuedAnswers {
 public:
  std::optional<std::string> AskOverwritePassword() override { return Next(); }
};

class TransferTest : public test::SimFixture {
 protected:
  void SetUp() override {
    SetEncryptMode(false);
    CurrentWriteOptions() = {};
    MakeDataSet(0, 0);
  }
  // Encrypt mode is global, so it is switched off again to keep it from leaking into other tests.
  void TearDown() override { SetEncryptMode(false); }

  NoProgress progress;
  FixedPassword passwords;
};

TEST_F(TransferTest, ReadFromANewTransceiverGivesItsDefaultDataSet) {
  Start({"--model", "XR-4470:E"});
  ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_TRUE(prompt.shown.empty());
  ASSERT_TRUE(AdoptReadData());
  // A fresh XR-4470 of market E reads back as model index 5, and the data set is left unmodified.
  EXPECT_EQ(ModelView().Index(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Image() + kHeaderBase), 7), "ZRP417E");
  EXPECT_EQ(GetTestFrequency(0, Direction::Receive), "435.05000");
  EXPECT_FALSE(Data().IsModified());
}

TEST_F(TransferTest, WriteThenReadBack) {
  // The same round trip is run over the plain and the scrambled link. Each pass removes the
  // radio's state so the next one starts fresh.
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled link" : "plain link");
    SetEncryptMode(scrambled);
    Start({"--model", "XR-4160:K"});
    MakeDataSet(0, 0);
    // Fills 400 bytes with i * 7 truncated to a byte. For example, i = 40 gives 280, stored as 24
    // (0x18).
    for (int i = 0; i < 400; ++i) Image()[0x900 + i] = static_cast<std::uint8_t>(i * 7);
    std::fill(Image() + kExcludedFirst, Image() + kExcludedEnd, 0x77);
    Image()[kHeaderBase + 2] = 'Q';  // the write stamps the header again
    CurrentWriteOptions().adjustTime = true;
    ASSERT_EQ(WriteToTransceiver(link, passwords, progress), 0);
    EXPECT_FALSE(link.IsOpen());
    // The write stamps the header, so the 'Q' is replaced by 'P' in the data set itself, not only
    // on the radio.
    EXPECT_EQ(Image()[kHeaderBase + 2], 'P');

    const ImageBytes written = Data().ImageArray();
    ASSERT_EQ(ReadFromTransceiver(link, progress), 0);
    const std::uint8_t* back = Data().Scratch();
    // Every byte read back must match what was written, except the excluded range. Those bytes
    // must not equal the 0x77 filler.
    for (int i = 0; i < kImageSize; ++i) {
      if (i >= kExcludedFirst && i < kExcludedEnd) {
        ASSERT_NE(back[i], 0x77) << "excluded byte " << i << " reached the transceiver";
        continue;
      }
      ASSERT_EQ(back[i], written[i]) << "byte " << i;
    }
    EXPECT_TRUE(prompt.shown.empty());
    sim->Stop();
    fs::remove_all(dir / "radio");
  }
}

TEST_F(TransferTest, WireFacts) {
  Start({"--model", "XR-4160:K", "--overwrite-password", "12"});
  passwords.answers = {"12"};
  MakeDataSet(0, 0);
  std::fill(Image() + 0x0300, Image() + 0x0400, 0xFF);
  ASSERT_EQ(WriteToTransceiver(link, passwords, progress), 0);
  sim->Stop();
  const std::string log = Log();
  // With the fixture's 256-byte blocks, an all-0xFF block 3 goes out as a run (5A) rather than as
  // data (58).
  EXPECT_NE(log.find("PC> 5A 03 00 00 FF"), std::string::npos) << "an erased block goes out as a run";
  // Block 7 carries only 0xB0 = 176 bytes, because the excluded range begins at 0x07B0. No block
  // may start there.
  EXPECT_NE(log.find("PC> 58 07 00 B0"), std::string::npos) << "block 7 is cut at the excluded range";
  // The last block, 0x1D = 29, carries 0xD0 = 208 bytes.
  EXPECT_NE(log.find("PC> 58 1D 00 D0"), std::string::npos) << "the last block has 208 bytes";
  // The password "12" goes out as its ASCII bytes, 31 and 32, padded with zero bytes.
  EXPECT_NE(log.find("PC> 03 31 32 00 00 00 00"), std::string::npos) << "password bytes";
  EXPECT_EQ(log.find("PC> 58 07 B0"), std::string::npos);
  EXPECT_EQ(log.find("PC> 5A 07 B0"), std::string::npos);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> options;
  int message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ReadFailureTest : public TransferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReadFailureTest, LeavesTheDataSetUntouchedAndThePortClosed) {
  const FailureCase& c = GetParam();
  std::vector<std::string> options = c.options;
  // Every row except --foreign gets the XR-4160:K model, since the foreign option supplies its own
  // identity.
  if (std::find(options.begin(), options.end(), "--foreign") == options.end()) {
    options.insert(options.begin(), {"--model", "XR-4160:K"});
  }
  Start(options);
  // Marking a byte of the data set first makes it possible to detect any change a failed read
  // might make.
  Image()[0x900] = 0x42;
  const ImageBytes before = Data().ImageArray();
  // A failed read must return 1, show one Stop prompt and close the port, all within 8 seconds.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadFromTransceiver(link, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
  EXPECT_EQ(prompt.shown.at(0).icon, Icon::Stop);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(Data().ImageArray(), before);
  // No failure waits out more than a handful of time-outs.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadFailureTest,
    ::testing::Values(FailureCase{"NoModeEntry", {"--fault", "silent:program"}, 10007003},
                      FailureCase{"NoIdentity", {"--fault", "silent:identify"}, 10007003},
                      FailureCase{"Foreign", {"--foreign", "7320"}, 10007021},
                      FailureCase{"BadUnitRecord", {"--fault", "badunit"}, 10007003},
                      FailureCase{"WrongAckToProductInfo", {"--fault", "nak:product"}, 10007003},
                      FailureCase{"BlockFails", {"--fault", "silent:read:5"}, 10007003},
                      FailureCase{"CablePulled", {"--fault", "hangup:block:4"}, link_text::kConnectionLost}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, ModeEntrySkipsJunkBeforeTheAcknowledgement) {
  // The simulator listens at 4800 baud and sends junk before acknowledging mode entry. The read
  // must still succeed with no prompt.
  Start({"--model", "XR-4160:K", "--listen-baud", "4800", "--fault", "junk:program:5"});
  EXPECT_EQ(ReadFromTransceiver(link, progress), 0);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TransferTest, ReadRefusesModelsThisProgramDoesNotHandle) {
  // A variant that is not valid for the market.
  Start({"--model", "XR-4160:K", "--variant", "2"});
  EXPECT_EQ(ReadFromTransceiver(link, progress), 1);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007041});
}

TEST_F(TransferTest, WriteChecksAndRefusals) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<Answer> answers;
    std::vector<std::string> passwords;
    int result;
    std::vector<int> messages;
    bool memoryWritten;
  };
  // "password refused three times" queues four answers, but only three are tried, each followed by
  // message 10007009. "password accepted" succeeds on its second answer, after one refusal.
  const Case cases[] = {
      {"other market, cancelled", {"--model", "XR-4160:M"}, {Answer::Cancel}, {}, 1, {10007007}, false},
      {"other market, accepted", {"--model", "XR-4160:M"}, {Answer::Ok}, {}, 0, {10007007}, true},
      {"option the transceiver lacks", {"--model", "XR-4160:K", "--lacks-option-a"}, {}, {}, 1, {10007071}, false},
      {"foreign transceiver", {"--foreign", "7321"}, {}, {}, 0, {}, true},
      {"password refused three times",
       {"--model", "XR-4160:K", "--overwrite-password", "4711"},
       {},
       {"1", "2", "3", "4"},
       1,
       {10007009, 10007009, 10007009},
       false},
      {"password cancelled", {"--model", "XR-4160:K", "--overwrite-password", "4711"}, {}, {}, 1, {}, false},
      {"password accepted", {"--model", "XR-4160:K", "--overwrite-password", "4711"}, {}, {"9", "4711"}, 0,
       {10007009}, true},
      // The blocks before the refused one have landed: nothing is rolled back.
      {"block write refused", {"--model", "XR-4160:K", "--fault", "nak:write:3"}, {}, {}, 1,
       {ending_text::kBlockFailed}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a fresh simulator, and the radio's state and log are removed at the end of
    // the loop.
    Start(c.options);
    MakeDataSet(0, 0);
    Image()[BlockBase(Block::Optional)] = 0x3C;  // option A in use shows only through the model block
    Image()[kModelBase + model_block::kVariant] &= static_cast<std::uint8_t>(~0x10);
    prompt.shown.clear();
    prompt.answers.assign(c.answers.begin(), c.answers.end());
    passwords.answers = c.passwords;
    EXPECT_EQ(WriteToTransceiver(link, passwords, progress), c.result);
    EXPECT_EQ(prompt.Ids(), c.messages);
    EXPECT_FALSE(link.IsOpen());
    const auto memory = Memory();
    // The write counts as landed only if the radio's memory has full size and holds the 0x3C
    // marker placed in the optional block.
    const bool written = memory.size() == static_cast<std::size_t>(kImageSize) &&
                         memory[BlockBase(Block::Optional)] == 0x3C;
    EXPECT_EQ(written, c.memoryWritten);
    if (std::string(c.name) == "block write refused") {
      EXPECT_NE(Log().find("PC> E7"), std::string::npos) << "a failed block aborts with 0xE7";
    }
    fs::remove_all(dir / "radio");
    fs::remove(dir / "log.txt");
  }
}

// How a read or write ends when not everything went to plan after the first
// block: the user learns what was done, what state the radio is in and what
// to do.
TEST_F(TransferTest, EndingsSayWhatWasDoneAndWhatStateTheRadioIsIn) {
  struct Case {
    const char* name;
    std::string fault;
    bool write;
    bool setClock;
    int result;
    int messageId;
    std::vector<std::string> says;
    const char* logEnd;  // the last mode event in the transceiver's log
  };
  // Result 2 means everything was transferred but program mode was not left. Result 1 means the
  // transfer itself failed.
  const std::string notLeft = TextWithArgument(ending_text::kModeNotLeft, Text(ending_text::kProgramMode));
  // The fault "nak:write:4" hits the zero-based block 4, reported as "block 5 of 30". A failure at
  // block 0 gives only the plain message, with no partial-configuration text.
  const Case cases[] = {
      {"read, leaving refused", "silent:leave", false, false, 2, 10401003, {Text(10401003), notLeft}, "program mode"},
      {"write, leaving refused", "silent:leave", true, false, 2, 10402003, {Text(10402003), notLeft},
       "program mode"},
      {"write fails at block 5", "nak:write:4", true, false, 1, ending_text::kBlockFailed,
       {"block 5 of 30", Text(10007003), Text(ending_text::kPartlyConfiguration),
        TextWithArgument(ending_text::kModeLeft, Text(ending_text::kProgramMode))},
       "program mode aborted"},
      {"write fails at the first block", "nak:write:0", true, false, 1, 10007003, {Text(10007003)},
       "program mode aborted"},
      {"clock refused after a full write", "nak:clock", true, true, 1, ending_text::kClockNotSet,
       {Text(ending_text::kClockNotSet)}, "left program mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({"--model", "XR-4160:K", "--fault", c.fault});
    MakeDataSet(0, 0);
    CurrentWriteOptions().adjustTime = c.setClock;
    prompt.shown.clear();
    const int result = c.write ? WriteToTransceiver(link, passwords, progress) : ReadFromTransceiver(link, progress);
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].textId, c.messageId);
    for (const std::string& text : c.says)
      EXPECT_NE(prompt.shown[0].Resolved().find(text), std::string::npos) << text;
    EXPECT_FALSE(link.IsOpen());
    sim->Stop();
    const std::string log = Log();
    // Finds whichever of the three mode events occurs last in the log. "## program mode\n"
    // includes the newline, so it never matches the start of "## program mode aborted".
    std::size_t last = std::string::npos;
    for (const char* event : {"## program mode\n", "## left program mode", "## program mode aborted"}) {
      const std::size_t at = log.rfind(event);
      if (at != std::string::npos && (last == std::string::npos || at > last)) last = at;
    }
    ASSERT_NE(last, std::string::npos);
    // The offset last + 3 skips the "## " prefix before comparing against the expected event text.
    EXPECT_EQ(log.compare(last + 3, std::strlen(c.logEnd), c.logEnd), 0) << log.substr(last);
    // A read whose leaving was refused still has all its data, so AdoptReadData succeeds with
    // model index 0 for the XR-4160:K.
    if (!c.write) {
      // Everything was read: the data is complete, the model block included.
      EXPECT_TRUE(AdoptReadData());
      EXPECT_EQ(ModelView().Index(), 0);
    }
    fs::remove_all(dir / "radio");
    fs::remove(dir / "log.txt");
  }
}

TEST_F(TransferTest, PasswordConfirmationBeforeAnythingIsSent) {
  Start({"--model", "XR-4160:K"});
  Image()[kModelBase + model_block::kState] &= static_cast<std::uint8_t>(~0x03);  // both passwords
  prompt.answers = {Answer::Cancel};
  // Cancelling the confirmation ends the write with 1 before a single byte is sent.
  EXPECT_EQ(WriteToTransceiver(link, passwords, progress), 1);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
  EXPECT_NE(prompt.shown[0].text.find(Text(10306702)), std::string::npos);
  EXPECT_NE(prompt.shown[0].text.find(Text(10007056)), std::string::npos);
  sim->Stop();
  EXPECT_EQ(Log().find("PC>"), std::string::npos) << "nothing was sent";
}

TEST_F(TransferTest, PortProblemsHaveTheirOwnMessages) {
  // The same link is pointed at three kinds of bad path in turn: one that does not exist, a device
  // another line holds open, and a plain file. Each gets its own wording.
  link.SetDevicePath((dir / "no-such-device").string());
  EXPECT_EQ(ReadFromTransceiver(link, progress), 1);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007002});
  EXPECT_NE(prompt.shown[0].text.find("does not exist"), std::string::npos) << prompt.shown[0].text;

  Start({"--model", "XR-4160:K"});
  PosixSerialLine other;
  ASSERT_TRUE(other.Open(sim->Device()).Ok());
  prompt.shown.clear();
  EXPECT_EQ(ReadFromTransceiver(link, progress), 1);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007002});
  EXPECT_NE(prompt.shown[0].text.find("in use by another program"), std::string::npos) << prompt.shown[0].text;
  other.Close();
  prompt.shown.clear();
  // Once the other line is closed, the same device reads normally.
  EXPECT_EQ(ReadFromTransceiver(link, progress), 0);

  std::ofstream(dir / "plain.txt") << "x";
  link.SetDevicePath((dir / "plain.txt").string());
  prompt.shown.clear();
  EXPECT_EQ(ReadFromTransceiver(link, progress), 1);
  EXPECT_NE(prompt.shown.at(0).text.find("not a serial device"), std::string::npos);
}

}  // namespace
}  // namespace zrp

namespace zrp {
namespace {

// The command line's read and write against the virtual transceiver.
class CliTransferTest : public ::testing::Test {
 protected:
  // Runs the command-line program from the temporary folder with no input. The error output is
  // copied into *err only when err is given. The exit status is returned, or -1 if the process did
  // not exit normally.
  int Cli(const std::string& args, std::string* err = nullptr) {
    const std::string cmd = "cd '" + dir.Path().string() + "' && '" ZRP_CLI "' " + args +
                            " </dev/null >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    if (err) {
      std::ifstream in(dir / "err.txt");
      std::stringstream s;
      s << in.rdbuf();
      *err = s.str();
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  test::TempDir dir;
};

TEST_F(CliTransferTest, ReadWriteAndAFailedReadThatKeepsTheFile) {
  test::SimProcess sim(ZRP_SIM, {"--model", "XR-4470:K", "--band", "400-470", "--state", (dir / "radio").string()});
  ASSERT_FALSE(sim.Device().empty());
  const std::string port = " --port '" + sim.Device() + "'";
  std::string err;
  ASSERT_EQ(Cli("read" + port + " -o radio.dat", &err), 0) << err;
  ASSERT_EQ(Cli("new --model XR-4470:K --band 400-470 -o plan.dat", &err), 0) << err;
  ASSERT_EQ(Cli("write" + port + " plan.dat --set-clock", &err), 0) << err;

  // A read that fails writes nothing and keeps an existing file.
  const auto before = test::ReadBytes(dir / "radio.dat");
  sim.Stop();
  test::SimProcess silent(ZRP_SIM, {"--model", "XR-4470:K", "--band", "400-470", "--fault", "silent:read:3"});
  ASSERT_FALSE(silent.Device().empty());
  // The failing read over the existing radio.dat is answered with --yes. It exits 1 and leaves the
  // file byte for byte as it was.
  EXPECT_EQ(Cli("read --port '" + silent.Device() + "' -o radio.dat --yes", &err), 1);
  EXPECT_NE(err.find(Text(18130021)), std::string::npos) << err;
  EXPECT_EQ(test::ReadBytes(dir / "radio.dat"), before);

  // "--port 99" ends with 64, the well-known usage status from sysexits, while a missing device
  // path ends with 1. Neither run creates x.dat.
  EXPECT_EQ(Cli("read --port 99 -o x.dat", &err), 64);
  EXPECT_EQ(Cli("read --port " + (dir / "nothing").string() + " -o x.dat", &err), 1);
  EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(CliTransferTest, AWriteWhoseEndIsRefusedSaysSoAndEndsWithTwo) {
  test::SimProcess sim(ZRP_SIM, {"--model", "XR-4160:K", "--fault", "silent:leave"});
  ASSERT_FALSE(sim.Device().empty());
  std::string err;
  ASSERT_EQ(Cli("new --model XR-4160:K -o plan.dat", &err), 0) << err;
  // A write whose final leave is unanswered exits with 2, the same status the library returns for
  // a refused leave.
  EXPECT_EQ(Cli("write --port '" + sim.Device() + "' plan.dat", &err), 2);
  EXPECT_NE(err.find(Text(10402003)), std::string::npos) << err;
  EXPECT_NE(err.find(TextWithArgument(ending_text::kModeNotLeft, Text(ending_text::kProgramMode))), std::string::npos)
      << err;
}

// A data set with frequencies outside the model's band is written only after
// a question that lists them; --yes answers it and the list is still shown.
TEST_F(CliTransferTest, OutOfBandFrequenciesAreListedBeforeAWrite) {
  test::SimProcess sim(ZRP_SIM, {"--model", "XR-4160:K", "--state", (dir / "radio").string()});
  ASSERT_FALSE(sim.Device().empty());
  std::string err;
  ASSERT_EQ(Cli("new --model XR-4160:K -o plan.dat", &err), 0) << err;
  // The import places zone 1 channel 1 at 120/200 MHz, outside the 136–174 MHz band, and a second
  // channel at 150/151 MHz, inside it. Only the first is listed.
  std::ofstream(dir / "plan.itm") << "TORVANE PGM\n[Radio Band]=VHF\n$$,CNVDATA,ZN,CH,RXF,TXF\n"
                                     "$,,1,1,120,200\n$,,2,3,150,151\n";
  ASSERT_EQ(Cli("import plan.dat plan.itm -o wide.dat", &err), 0) << err;
  const auto untouched = test::ReadBytes(dir / "radio" / "memory.bin");
  const std::string port = " --port '" + sim.Device() + "'";
  const std::string listed[] = {"Zone 1, channel 1, receive frequency 120.00000 MHz",
                                "Zone 1, channel 1, transmit frequency 200.00000 MHz", "136-174 MHz"};

  // Without --yes the write stops with 1, lists the out-of-band frequencies, points to --yes and
  // leaves the radio's memory untouched.
  EXPECT_EQ(Cli("write" + port + " wide.dat", &err), 1);
  for (const std::string& line : listed) EXPECT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find("channel 3"), std::string::npos) << "an in-band channel is not listed: " << err;
  EXPECT_NE(err.find("--yes"), std::string::npos) << err;
  EXPECT_EQ(test::ReadBytes(dir / "radio" / "memory.bin"), untouched) << "nothing was written";

  EXPECT_EQ(Cli("write" + port + " wide.dat --yes", &err), 0) << err;
  for (const std::string& line : listed) EXPECT_NE(err.find(line), std::string::npos) << err;
  sim.Stop();
  EXPECT_NE(test::ReadBytes(dir / "radio" / "memory.bin"), untouched);

  // A data set within its band is written without the question.
  test::SimProcess again(ZRP_SIM, {"--model", "XR-4160:K"});
  EXPECT_EQ(Cli("write --port '" + again.Device() + "' plan.dat", &err), 0) << err;
  EXPECT_EQ(err.find(Text(out_of_band_text::kQuestion)), std::string::npos) << err;
}

// Ctrl-C or SIGTERM in the middle of a transfer: the program leaves program
// mode the way a failed transfer does, says so, and ends with 128 + the
// signal; the transceiver answers the next command at once.
TEST_F(CliTransferTest, AStopDuringATransferLeavesTheRadioOutOfProgramMode) {
  struct Case {
    const char* name;
    std::string command;
    std::vector<std::string> blockFive;  // log lines that show the transfer under way
    int signal;
    int status;
    std::vector<int> says;
    const char* lastEvent;
  };
  // The exit status is 128 plus the signal number: SIGINT 2 gives 130 and SIGTERM 15 gives 143. An
  // interrupted write also reports a partial configuration.
  const Case cases[] = {
      {"read, Ctrl-C", "read", {"PC> 53 05 00 00"}, SIGINT, 130, {}, "## left program mode"},
      {"write, SIGTERM", "write", {"PC> 58 05 00 00", "PC> 5A 05 00 00"}, SIGTERM, 143,
       {ending_text::kPartlyConfiguration}, "## program mode aborted"},
  };
  std::string err;
  ASSERT_EQ(Cli("new --model XR-4160:K -o plan.dat", &err), 0) << err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = dir / (std::string(c.command) + ".log");
    // "--pace" slows the simulator so the signal can land while the transfer is still under way.
    test::SimProcess sim(ZRP_SIM, {"--model", "XR-4160:K", "--pace", "--log", log.string()});
    ASSERT_FALSE(sim.Device().empty());
    std::vector<std::string> args{c.command, "--port", sim.Device()};
    if (c.command == "read") args.insert(args.end(), {"-o", (dir / "read.dat").string()});
    else args.push_back((dir / "plan.dat").string());
    test::ChildProcess cli(ZRP_CLI, args, dir.Path());
    ASSERT_TRUE(cli.Started());
    auto logText = [&] {
      std::ifstream in(log);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    // Waits up to 20 seconds for block 5 to appear in the log. A write's block 5 may go out as
    // data (58) or as a run (5A).
    ASSERT_TRUE(test::WaitUntil(
        [&] {
          const std::string text = logText();
          for (const std::string& line : c.blockFive)
            if (text.find(line) != std::string::npos) return true;
          return false;
        },
        20000))
        << logText();
    cli.Signal(c.signal);
    EXPECT_EQ(cli.Wait(10000), c.status);
    const std::string said = cli.Err();
    EXPECT_NE(said.find(Text(ending_text::kInterrupted)), std::string::npos) << said;
    EXPECT_NE(said.find(TextWithArgument(ending_text::kModeLeft, Text(ending_text::kProgramMode))), std::string::npos)
        << said;
    EXPECT_NE(said.find(Text(ending_text::kPortClosed)), std::string::npos) << said;
    for (int id : c.says) EXPECT_NE(said.find(Text(id)), std::string::npos) << said;
    // An interrupted transfer must not be reported with message 10007003, and the read must leave
    // no read.dat behind.
    EXPECT_EQ(said.find(Text(10007003)), std::string::npos) << "a stop is not a silent radio: " << said;
    EXPECT_FALSE(fs::exists(dir / "read.dat"));

    // The transceiver is out of program mode: the next command works.
    EXPECT_EQ(Cli("read --port '" + sim.Device() + "' -o after.dat --yes", &err), 0) << err;
    const std::string text = logText();
    const std::size_t stopped = text.find(c.lastEvent);
    // Finds the second "## program mode\n" entry, the one for the follow-up read, and requires the
    // first session's ending event to come before it.
    const std::size_t second = text.find("## program mode\n", text.find("## program mode\n") + 1);
    ASSERT_NE(stopped, std::string::npos) << text;
    EXPECT_LT(stopped, second) << "the stop ended the first session\n" << text;
  }
}

}  // namespace
}  // namespace zrp
