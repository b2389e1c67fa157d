// Test mode end to end: the opening sequence with its checks, the controls
// with their rules, failures with Retry and Cancel, and the demo switch.
#include <algorithm>
#include <chrono>

#include "comm/alignment.h"
#include "comm/test_mode.h"
#include "testmode/bench_fixture.h"

namespace zrp {
namespace {

using test::BenchTest;
using test::Lines;

// Drives a TestModeSession over the bench fixture's link against the simulated transceiver and
// checks both the wire and the session's state. The tests cover four areas: the command sequence
// Open sends and the channel it starts on, the outcome and exact bytes of each control, opening
// failures reported by message id, and the Retry/Cancel prompt that follows an unanswered control.
// A last test runs everything in demo mode and expects no traffic at all. Each test calls Start
// with a model entry and simulator options, then reads Commands(), Log() and prompt.shown. kRecord
// is the byte stride between successive channel or tuning-point records in the image: channel n's
// record begins at kTestFreqBase + (n - 1) * kRecord.
constexpr int kRecord = 10;

TEST_F(BenchTest, OpeningSequenceOnTheWire) {
  Start(test::kUhfE);
  TestModeSession session(link);
  // Open returns 0 on success. State().channel is zero-based, so 0 here is the first test channel,
  // which goes out as "10 01".
  ASSERT_EQ(session.Open(), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_TRUE(session.IsRunning());
  EXPECT_FALSE(session.State().initialising);
  EXPECT_EQ(session.State().channel, 0);

  const std::string log = Log();
  // Seven bytes with the trailing blank, then everything at 9600 baud.
  EXPECT_NE(log.find("PC> 54 55 4E 49 4E 47 20 @9600\n"), std::string::npos);
  EXPECT_EQ(log.find("@19200"), std::string::npos);

  // The expected order is the mode word, 02, 5A and 50, then one "10 nn" probe for each of
  // channels 1 to 16 ("10 01" to "10 10"), then 42, and finally the selection of the starting
  // channel and signalling.
  Lines expected{"54 55 4E 49 4E 47 20", "02", "5A", "50"};
  for (int c = 1; c <= 16; ++c) {
    char text[8];
    std::snprintf(text, sizeof text, "10 %02X", c);
    expected.push_back(text);
  }
  expected.insert(expected.end(), {"42", "10 01", "11 01"});
  EXPECT_EQ(Commands(), expected);

  // Close returns 0, closes the link and ends with "45", which the simulator logs as leaving test
  // mode.
  EXPECT_EQ(session.Close(), 0);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(Commands().back(), "45");
  sim->Stop();
  EXPECT_TRUE(LogHas("## left test mode"));
}

TEST_F(BenchTest, OpeningStartsOnTheFirstTestChannelThatIsSet) {
  // Setting every byte of a record to 0xFF leaves that channel unset, so Open skips it when it
  // picks the starting channel.
  std::fill_n(Image() + kTestFreqBase, 2 * kRecord, 0xFF);  // channels 1 and 2 empty
  Start(test::kUhfE);
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  // With channels 1 and 2 empty, firstValidChannel is the zero-based index 2, so Open ends by
  // selecting "10 03".
  EXPECT_EQ(session.State().firstValidChannel, 2);
  EXPECT_EQ(session.State().channel, 2);
  const Lines tail{"42", "10 03", "11 01"};
  const Lines all = Commands();
  // The opening sequence always sends more than three commands, so all.end() - 3 stays inside the
  // vector.
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.end() - 3));

  // An empty channel is refused without a word to the transceiver.
  const std::size_t mark = Commands().size();
  // SelectChannel takes a one-based number. Channel 1 is empty here, so the call is refused before
  // anything is sent and the current channel stays at 2.
  EXPECT_EQ(session.SelectChannel(1), TestOutcome::Refused);
  EXPECT_EQ(session.State().channel, 2);
  EXPECT_TRUE(CommandsSince(mark).empty());
}

// One opening failure: the simulator options that cause it, an optional flipped memory byte, the
// single message id expected, and whether the simulator should log that test mode was left.
struct OpeningFailure {
  const char* name;
  std::vector<std::string> options;
  int changedByte;  // image offset changed in the transceiver's memory; -1 none
  int message;
  bool leaves;      // the mode was entered, so it is left
};

// gtest uses PrintTo to print the parameter in failure output, so a failure shows the row's name
// rather than its raw bytes.
void PrintTo(const OpeningFailure& c, std::ostream* os) { *os << c.name; }

class OpeningFailureTest : public BenchTest, public ::testing::WithParamInterface<OpeningFailure> {};

TEST_P(OpeningFailureTest, EndsTheCommandWithItsMessage) {
  const OpeningFailure& c = GetParam();
  ImageBytes memory = Data().ImageArray();
  // Flipping bit 0 changes one byte in the image handed to the simulator, so the radio's memory
  // differs from the program's data set at exactly that offset.
  if (c.changedByte >= 0) memory[static_cast<std::size_t>(c.changedByte)] ^= 0x01;
  const std::vector<std::string> options = c.options;
  bool foreign = std::find(options.begin(), options.end(), "--foreign") != options.end();
  // The bench fixture's Start always passes a model, so for --foreign the simulator is launched by
  // hand. The altered memory is written into its state folder first.
  if (foreign) {
    // --foreign replaces the identity; the model option must not be given.
    std::filesystem::create_directories(dir / "radio");
    test::WriteBytes(dir / "radio" / "memory.bin", std::vector<std::uint8_t>(memory.begin(), memory.end()));
    std::vector<std::string> args{"--state", (dir / "radio").string(), "--log", (dir / "log.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim.emplace(ZRP_SIM, args);
    ASSERT_FALSE(sim->Device().empty());
    link.SetDevicePath(sim->Device());
  } else {
    Start(test::kUhfE, options, memory);
  }
  TestModeSession session(link);
  // Open must give up within 8 seconds, which caps how many time-outs a failed opening may wait
  // out.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(session.Open(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  // Every opening failure shows exactly one prompt, with Ok as the only button and the Stop icon.
  ASSERT_EQ(prompt.Ids(), std::vector<int>{c.message});
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::Ok) << "no retry while opening";
  EXPECT_EQ(prompt.shown[0].icon, Icon::Stop);
  EXPECT_FALSE(session.IsRunning());
  EXPECT_FALSE(link.IsOpen());
  sim->Stop();
  // Only the NoAnswerToTheModeWord row expects no "left test mode" entry. In every other row the
  // mode word was acknowledged before the failure.
  EXPECT_EQ(LogHas("## left test mode"), c.leaves);
}

// Each row's name becomes the test's suffix through the final lambda. As a worked offset for
// TestChannelDiffers, kTestFreqBase + 3 * 10 + 5 is byte 5 of the fourth channel record.
INSTANTIATE_TEST_SUITE_P(
    Rows, OpeningFailureTest,
    ::testing::Values(
        OpeningFailure{"NoAnswerToTheModeWord", {"--fault", "silent:tuning"}, -1, 10007003, false},
        OpeningFailure{"JunkBeforeTheAcknowledgement", {"--fault", "junk:tuning"}, -1, 10007003, true},
        OpeningFailure{"NoAnswerToAChannel", {"--fault", "silent:channel@5"}, -1, 10007003, true},
        OpeningFailure{"ForeignTransceiver", {"--foreign", "7320"}, -1, 10007004, true},
        OpeningFailure{"OtherMarket", {"--model", "XR-4470:X"}, -1, 10007006, true},
        // Channel 4's transmit frequency, and tuning point 3's receive frequency.
        OpeningFailure{"TestChannelDiffers", {}, kTestFreqBase + 3 * kRecord + 5, 10007005, true},
        OpeningFailure{"TestFrequencyDiffers", {}, kTuningBase + 2 * kRecord + 1, 10007034, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BenchTest, ControlsSendTheirCommandsAndKeepTheirRules) {
  Start(test::kUhfE);
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);

  // Each case pairs a control call with the outcome it must return and the exact commands it must
  // send. A refused case expects no commands at all.
  struct Case {
    const char* name;
    std::function<TestOutcome()> action;
    TestOutcome outcome;
    Lines sent;
  };
  // The cases run in order on one session, so state carries over. Signalling and channel values
  // are one-based in the call, and the wire carries the same number. Squelch is clamped to the
  // range 0 to 9 before it is sent. For transmit, the second byte 0D switches on and 0E switches
  // off.
  const Case cases[] = {
      {"channel 3", [&] { return session.SelectChannel(3); }, TestOutcome::Done, {"10 03"}},
      {"channel 9 is not set", [&] { return session.SelectChannel(9); }, TestOutcome::Refused, {}},
      {"channel 17", [&] { return session.SelectChannel(17); }, TestOutcome::Refused, {}},
      {"channel 0", [&] { return session.SelectChannel(0); }, TestOutcome::Refused, {}},
      {"signalling 4", [&] { return session.SelectSignalling(4); }, TestOutcome::Done, {"11 04"}},
      {"signalling 3 never", [&] { return session.SelectSignalling(3); }, TestOutcome::Refused, {}},
      {"signalling 12 not on market E", [&] { return session.SelectSignalling(12); }, TestOutcome::Refused, {}},
      {"signalling 15 on market E", [&] { return session.SelectSignalling(15); }, TestOutcome::Done, {"11 0F"}},
      {"signalling 24", [&] { return session.SelectSignalling(24); }, TestOutcome::Refused, {}},
      {"squelch 12 goes out as 9", [&] { return session.SetSquelch(12); }, TestOutcome::Done, {"0C 09"}},
      {"squelch -4 goes out as 0", [&] { return session.SetSquelch(-4); }, TestOutcome::Done, {"0C 00"}},
      {"middle spacing on market E", [&] { return session.SelectSpacing(1); }, TestOutcome::Done, {"4C"}},
      {"narrow spacing", [&] { return session.SelectSpacing(2); }, TestOutcome::Done, {"46"}},
      {"MSK 2400", [&] { return session.SelectMskBaud(1); }, TestOutcome::Done, {"86"}},
      {"MSK 1200", [&] { return session.SelectMskBaud(0); }, TestOutcome::Done, {"85"}},
      {"low power", [&] { return session.SelectTransmitPower(0); }, TestOutcome::Done, {"75 0E"}},
      {"high power", [&] { return session.SelectTransmitPower(1); }, TestOutcome::Done, {"75 0D"}},
      {"beat shift on", [&] { return session.SetBeatShift(true); }, TestOutcome::Done, {"0B 0D"}},
      {"compander on", [&] { return session.SetCompander(true); }, TestOutcome::Done, {"A2 0D"}},
      {"transmit", [&] { return session.ToggleTransmit(); }, TestOutcome::Done, {"08 0D"}},
      {"transmit again", [&] { return session.ToggleTransmit(); }, TestOutcome::Done, {"08 0E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t mark = Commands().size();
    const TestModeState before = session.State();
    // A refused control must not touch the channel or the signalling state. This is checked
    // against a copy of the state taken before the call.
    EXPECT_EQ(c.action(), c.outcome);
    EXPECT_EQ(CommandsSince(mark), c.sent);
    if (c.outcome == TestOutcome::Refused) {
      EXPECT_EQ(session.State().channel, before.channel);
      EXPECT_EQ(session.State().signalling, before.signalling);
    }
  }
  const TestModeState& s = session.State();
  // The final state holds the last accepted value of each control: SelectChannel(3) is stored as
  // 2, signalling 15 as 14, squelch -4 as 0, and two toggles leave transmit off.
  EXPECT_EQ(s.channel, 2);
  EXPECT_EQ(s.signalling, 14);
  EXPECT_EQ(s.squelchLevel, 0);
  EXPECT_EQ(s.channelSpacing, 2);
  EXPECT_TRUE(s.beatShift);
  EXPECT_TRUE(s.compander);
  EXPECT_FALSE(s.transmitting);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(session.Close(), 0);
  sim->Stop();
  // The simulator logged level 9, which shows the clamped value, not the requested 12, reached the
  // radio.
  EXPECT_TRUE(LogHas("## squelch level 9\n"));
}

// SignallingSelectable takes a zero-based index: 11 is signalling 12 and 14 is signalling 15.
// Market K allows only 12, while E and X allow only 15. Index 2 is never allowed and the last
// index is always allowed.
TEST_F(BenchTest, SignallingChoicesRefusedByMarket) {
  struct Case {
    test::Entry entry;
    bool twelve;
    bool fifteen;
  };
  for (const Case& c : {Case{test::kVhfK, true, false}, Case{test::kUhfE, false, true},
                        Case{test::kUhfX, false, true}}) {
    SCOPED_TRACE(c.entry.simModel);
    // UseDataSet switches the current data set, so the ModelView built next reflects this entry's
    // model and market.
    UseDataSet(c.entry);
    const ModelView model;
    EXPECT_EQ(SignallingSelectable(11, model), c.twelve);
    EXPECT_EQ(SignallingSelectable(14, model), c.fifteen);
    EXPECT_FALSE(SignallingSelectable(2, model));
    EXPECT_TRUE(SignallingSelectable(kSignallingChoices - 1, model));
    // The middle spacing exists only where the pages have the middle rows.
    EXPECT_EQ(SpacingSelectable(1, model), c.entry.model == test::kUhfE.model);
  }
}

TEST_F(BenchTest, ANakToChannelOrSquelchStillCounts) {
  // The 17th channel command is the first one after the opening.
  Start(test::kUhfE, {"--fault", "nak:channel@17", "--fault", "nak:squelch"});
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  EXPECT_EQ(session.SelectChannel(2), TestOutcome::Done);
  EXPECT_EQ(session.SetSquelch(5), TestOutcome::Done);
  // SelectChannel(2) is stored as the zero-based index 1.
  EXPECT_EQ(session.State().channel, 1);
  EXPECT_EQ(session.State().squelchLevel, 5);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(BenchTest, NoAnswerOffersRetryThenCancelClosesTestMode) {
  // The first squelch command goes unanswered, and so does every compander command.
  Start(test::kUhfE, {"--fault", "silent:squelch@0", "--fault", "silent:compander"});
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);

  // The prompt's queued answers are consumed in order, one for each error shown. A single Retry
  // resends "0C 04", which is why that command appears twice.
  prompt.answers = {Answer::Retry};
  EXPECT_EQ(session.SetSquelch(4), TestOutcome::Done);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007023});
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::RetryCancel);
  EXPECT_EQ(prompt.shown[0].captionId, kCaptionError);
  EXPECT_EQ(prompt.shown[0].icon, Icon::Stop);
  EXPECT_EQ(session.State().squelchLevel, 4);
  const Lines all = Commands();
  EXPECT_EQ(std::count(all.begin(), all.end(), "0C 04"), 2) << "Retry sends the same command again";

  // Keying the transmitter first lets the test show that Cancel unkeys it before leaving.
  ASSERT_EQ(session.ToggleTransmit(), TestOutcome::Done);
  prompt.shown.clear();
  // Retry fails again, then Cancel ends the session. The control returns Closed, the compander
  // state is left unset, and the link is closed.
  prompt.answers = {Answer::Retry, Answer::Cancel};
  EXPECT_EQ(session.SetCompander(true), TestOutcome::Closed);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007023, 10007023}));
  EXPECT_FALSE(session.IsRunning());
  EXPECT_FALSE(session.State().compander);
  EXPECT_FALSE(link.IsOpen());
  // Cancel leaves the mode, and never with the transmitter keyed.
  const Lines end = Commands();
  ASSERT_GE(end.size(), 2u);
  // The last two commands are unkey ("08 0E") and then leave ("45"), in that order.
  EXPECT_EQ(end[end.size() - 2], "08 0E");
  EXPECT_EQ(end.back(), "45");
  // Once the session is closed, any further control returns Closed.
  EXPECT_EQ(session.SetSquelch(1), TestOutcome::Closed);
  sim->Stop();
  EXPECT_TRUE(LogHas("## left test mode"));
  EXPECT_FALSE(LogHas("with the transmitter keyed"));
}

TEST_F(BenchTest, DemoRunsEverythingWithoutTraffic) {
  Start(test::kUhfE);
  // With the demo switch on, Open, each control and every AlignmentPage step report success
  // without a single command reaching the link.
  Switches().demo = true;
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  EXPECT_EQ(session.SelectChannel(4), TestOutcome::Done);
  EXPECT_EQ(session.SetSquelch(12), TestOutcome::Done);
  EXPECT_EQ(session.ToggleTransmit(), TestOutcome::Done);
  AlignmentPage page(session, ListedRowOfItem(4, ModelView()));
  EXPECT_EQ(page.Open(), TestOutcome::Done);
  EXPECT_EQ(page.StepBy(5), TestOutcome::Done);
  EXPECT_EQ(page.Apply(), TestOutcome::Done);
  EXPECT_EQ(page.Close(), TestOutcome::Done);
  EXPECT_EQ(session.Close(), 0);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace zrp
