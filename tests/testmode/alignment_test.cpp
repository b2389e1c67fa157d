// The alignment pages end to end: the rows a model lists, the command bytes
// of items and points on the wire, stepping and applying with the values
// kept by the transceiver, watching, the automatic run, and failures.
#include <set>

#include "comm/alignment.h"
#include "testmode/bench_fixture.h"

namespace zrp {
namespace {

using test::BenchTest;
using test::Lines;

// Formats a byte as two upper-case hex digits, the way the transceiver's log writes command bytes,
// for example 77 gives "4D".
std::string HexByte(int b) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// For every catalogue model, a fresh data set is made and each listed adjustment row is checked:
// no item appears twice, middle-spacing rows appear only on market " E" models, and every point of
// a row has a command.
TEST_F(BenchTest, EveryModelListsEachItemOnceWithTheRowsOfItsSpacings) {
  for (int model = 0; model < kModelCount; ++model) {
    UseDataSet({model, kModels[static_cast<std::size_t>(model)].bandFirst, ""});
    SCOPED_TRACE(ModelCaption(model));
    const ModelView view;
    // The market letter is compared with its leading space, as it is stored in kModels.
    const bool three = kModels[static_cast<std::size_t>(model)].marketLetter == " E";
    std::set<int> items;
    for (int row : ListedRows(view)) {
      const AdjustmentRow& r = kAdjustmentRows[static_cast<std::size_t>(row)];
      EXPECT_TRUE(items.insert(r.item).second) << "item " << r.item << " listed twice";
      EXPECT_TRUE(three || r.spacingVariant != 1) << "a middle-spacing row on a two-spacing model";
      for (int p = 0; p < r.points; ++p) EXPECT_TRUE(ItemCommand(r.item, p)) << "item " << r.item << " point " << p;
    }
    // Items 9, 12, ... are the middle-spacing items.
    EXPECT_EQ(items.count(9) == 1, three);
    // Three-spacing models list 38 rows and two-spacing models list 28.
    EXPECT_EQ(ListedRows(view).size(), three ? 38u : 28u);
  }
}

TEST_F(BenchTest, PageStepsAppliesAndKeepsTheValuesInTheTransceiver) {
  Start(test::kUhfE);
  int applied = 0;
  int stepped = 0;
  {
    TestModeSession session(link);
    ASSERT_EQ(session.Open(), 0);
    AlignmentPage page(session, ListedRowOfItem(4, ModelView()));
    // A mark of the command count is taken before each action, so CommandsSince returns only what
    // that action put on the wire.
    std::size_t mark = Commands().size();
    ASSERT_EQ(page.Open(), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"47", "14 0D", "07"}));
    // Opening item 4 reads the values of all six of its points.
    ASSERT_EQ(page.Values().size(), 6u);

    mark = Commands().size();
    ASSERT_EQ(page.ChangePoint(2), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"63 0D", "07"})) << "item 4 at point 2 is 0x63";
    EXPECT_EQ(page.Current(), page.Values()[2]);
    EXPECT_EQ(PageCaption(page.Row(), 2), "Receive Sensitivity 2 (Low-Middle)");

    const int start = page.Current();
    ASSERT_GE(start, 10);
    ASSERT_LE(start, 240);
    struct Step {
      int by;
      Lines sent;
    };
    // Each step has its expected wire form. A single step and a multi-step use different commands,
    // and a multi-step carries the count as a trailing byte, for example +5 sends "63 1A 05". A
    // zero step sends nothing and leaves the value unchanged.
    const Step steps[] = {{1, {"63 0A"}}, {5, {"63 1A 05"}}, {-3, {"63 1B 03"}}, {-1, {"63 0B"}}, {0, {}}};
    int expected = start;
    for (const Step& s : steps) {
      SCOPED_TRACE(s.by);
      mark = Commands().size();
      ASSERT_EQ(page.StepBy(s.by), TestOutcome::Done);
      expected += s.by;
      EXPECT_EQ(CommandsSince(mark), s.sent);
      EXPECT_EQ(page.Current(), expected);
    }
    stepped = expected;
    // The slider clamps to the range: one step down to 0.
    mark = Commands().size();
    // The slider goes no lower than 0, so the move to -40 becomes one down-step by the whole
    // current value. For example, a current value of 130 sends "63 1B 82" and leaves 0.
    ASSERT_EQ(page.MoveTo(-40), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"63 1B " + HexByte(expected)}));
    EXPECT_EQ(page.Current(), 0);
    ASSERT_EQ(page.MoveTo(77), TestOutcome::Done);

    mark = Commands().size();
    // Applying sends the current value, here 77, as 0x4D, and Applied() reports it.
    ASSERT_EQ(page.Apply(), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"63 1C 4D"}));
    EXPECT_EQ(page.Applied(), 77);
    applied = 77;

    // Closing the page closes the point and restores the test mode's context.
    ASSERT_EQ(session.SelectChannel(2), TestOutcome::Done);
    // SelectChannel(2) ran while the page was open, so the close sequence restores channel 2 ("10
    // 02") after closing the point.
    mark = Commands().size();
    ASSERT_EQ(page.Close(), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"63 0E", "10 02", "11 01", "47"}));
    EXPECT_EQ(session.Close(), 0);
  }
  // Stop waits for the simulator to exit, so its log has been fully written before LogHas reads
  // it.
  sim->Stop();
  EXPECT_TRUE(LogHas("## value 63 " + std::to_string(stepped) + "\n")) << "the transceiver follows the steps";

  // A new run of the transceiver still holds the applied value.
  Start(test::kUhfE);
  // The second run uses the same state folder, so point 2 must read back the value applied in the
  // first run.
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  AlignmentPage page(session, ListedRowOfItem(4, ModelView()));
  ASSERT_EQ(page.Open(), TestOutcome::Done);
  EXPECT_EQ(page.Values()[2], applied);
  EXPECT_EQ(page.Close(), TestOutcome::Done);
}

// A market K model lists no middle-spacing row, so ListedRowOfItem(9) is -1.
TEST_F(BenchTest, PagesOfOtherSpacingsAndWithTheTransmitterKeyed) {
  UseDataSet(test::kVhfK);
  Start(test::kVhfK);
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  ASSERT_EQ(ListedRowOfItem(9, ModelView()), -1) << "no middle-spacing rows on market K";
  ASSERT_EQ(session.ToggleTransmit(), TestOutcome::Done);

  AlignmentPage page(session, ListedRowOfItem(10, ModelView()));
  std::size_t mark = Commands().size();
  // The session's transmitter was keyed before the page opened, and opening stops it first, which
  // leaves transmitting false.
  ASSERT_EQ(page.Open(), TestOutcome::Done);
  // Stop first, then the narrow spacing, then the item's first point.
  EXPECT_EQ(CommandsSince(mark), (Lines{"08 0E", "46", "17 0D", "07"}));
  EXPECT_EQ(page.Values().size(), 1u);
  EXPECT_FALSE(session.State().transmitting);

  // The page's own transmitter is stopped before the page closes.
  ASSERT_EQ(page.ToggleTransmit(), TestOutcome::Done);
  // The transmitter keyed by the page itself is stopped ("08 0E") before the point closes and the
  // context is restored.
  mark = Commands().size();
  ASSERT_EQ(page.Close(), TestOutcome::Done);
  EXPECT_EQ(CommandsSince(mark), (Lines{"08 0E", "17 0E", "10 01", "11 01", "47"}));
  EXPECT_EQ(session.Close(), 0);
}

// A monitor item wants polling. A poll sends one command and updates Current() to the
// transceiver's value without changing it.
TEST_F(BenchTest, WatchedItemsAndTheAutomaticRun) {
  Start(test::kUhfE);
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  {
    AlignmentPage page(session, ListedRowOfItem(kMonitorItem, ModelView()));
    ASSERT_EQ(page.Open(), TestOutcome::Done);
    EXPECT_TRUE(page.WantsPolling());
    ASSERT_EQ(page.ToggleTransmit(), TestOutcome::Done);
    ASSERT_EQ(page.StepBy(3), TestOutcome::Done);
    const int value = page.Current();
    const std::size_t mark = Commands().size();
    ASSERT_EQ(page.Poll(), TestOutcome::Done);
    EXPECT_EQ(CommandsSince(mark), (Lines{"1E 0C"}));
    EXPECT_EQ(page.Current(), value) << "the monitor shows the transceiver's value";
    EXPECT_EQ(page.Close(), TestOutcome::Done);
  }
  {
    AlignmentPage manual(session, ListedRowOfItem(2, ModelView()));
    ASSERT_EQ(manual.Open(), TestOutcome::Done);
    EXPECT_FALSE(manual.WantsPolling());
    // A manual item has no automatic run, so starting one is refused.
    EXPECT_EQ(manual.StartAutomatic(), TestOutcome::Refused);
    EXPECT_EQ(manual.Close(), TestOutcome::Done);
  }
  AlignmentPage page(session, ListedRowOfItem(0, ModelView()));
  ASSERT_EQ(page.Open(), TestOutcome::Done);
  std::size_t mark = Commands().size();
  ASSERT_EQ(page.StartAutomatic(), TestOutcome::Done);
  EXPECT_EQ(CommandsSince(mark), (Lines{"D8 54 0D", "D8 0C"}));
  EXPECT_EQ(page.AutomaticStatus(), kAutomaticStatusRunning);
  int polls = 0;
  // Polling stops once the page no longer wants it. The cap of 10 makes a run that never ends fail
  // the test instead of looping.
  while (page.WantsPolling() && polls < 10) {
    ASSERT_EQ(page.Poll(), TestOutcome::Done);
    ++polls;
  }
  EXPECT_LT(polls, 10);
  EXPECT_NE(page.AutomaticStatus(), kAutomaticStatusRunning);
  EXPECT_EQ(page.Current(), 0x80) << "the value the automatic run left";
  ASSERT_TRUE(page.Reading());
  // The expected voltage is the value times 4 times 5 V over 1023: 128 × 20 / 1023 ≈ 2.5024 V.
  EXPECT_NEAR(ReadingVolts(*page.Reading()), 0x80 * 4 * 5.0 / 1023, 1e-9);

  // Stop always sends stop, whatever the last status was.
  ASSERT_EQ(page.StartAutomatic(), TestOutcome::Done);
  // After the run is restarted, stopping must first send the stop command, reset the status to 0
  // and end polling.
  mark = Commands().size();
  ASSERT_EQ(page.StopAutomatic(), TestOutcome::Done);
  EXPECT_EQ(CommandsSince(mark).front(), "D8 54 0E");
  EXPECT_EQ(page.AutomaticStatus(), 0);
  EXPECT_FALSE(page.WantsPolling());
  EXPECT_EQ(page.Close(), TestOutcome::Done);
  // No prompt appears anywhere in this test.
  EXPECT_TRUE(prompt.shown.empty());
}

// The simulator stays silent on step commands. The prompt answers Retry and then Cancel, so the
// same error appears twice. Cancel closes the page, the session and the port, the last command
// sent is "45", and later steps report Closed.
TEST_F(BenchTest, AFailedPageStepWithCancelClosesPageAndTestMode) {
  Start(test::kUhfE, {"--fault", "silent:step"});
  TestModeSession session(link);
  ASSERT_EQ(session.Open(), 0);
  AlignmentPage page(session, ListedRowOfItem(3, ModelView()));
  ASSERT_EQ(page.Open(), TestOutcome::Done);
  const int before = page.Current();
  prompt.answers = {Answer::Retry, Answer::Cancel};
  EXPECT_EQ(page.StepBy(2), TestOutcome::Closed);
  EXPECT_EQ(page.Current(), before);
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007023, 10007023}));
  EXPECT_FALSE(page.IsOpen());
  EXPECT_FALSE(session.IsRunning());
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(Commands().back(), "45");
  EXPECT_EQ(page.StepBy(1), TestOutcome::Closed);
}

}  // namespace
}  // namespace zrp
