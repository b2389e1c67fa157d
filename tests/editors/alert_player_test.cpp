// The two ways the alert test plays a tone, on a fake clock: the WAV
// repeater's cycles and repeat times, and the step player with its message
// codes, its timing of steps, rests and intervals, its cycle count and its
// repeated reports after a stop or close until the dialog ends it.
#include "editors/alert_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace zrp {
namespace {

using namespace alert_message;

// Events in time order; events at the same time in the order they were
// scheduled, as a message queue delivers them.
class FakeClock {
 public:
  long now = 0;
  using Token = long;
  Token At(long delay, std::function<void()> action) {
    const Token token = next_++;
    events_.emplace(std::make_pair(now + delay, token), std::move(action));
    return token;
  }
  void Drop(Token token) {
    for (auto it = events_.begin(); it != events_.end(); ++it)
      if (it->first.second == token) {
        events_.erase(it);
        return;
      }
  }
  // Runs every event due up to `until`; the clock then stands there.
  void RunUntil(long until) {
    while (!events_.empty() && events_.begin()->first.first <= until) {
      auto node = events_.extract(events_.begin());
      now = node.key().first;
      node.mapped()();
    }
    now = until;
  }
  bool Idle() const { return events_.empty(); }

 private:
  std::map<std::pair<long, Token>, std::function<void()>> events_;
  Token next_ = 0;
};

class FakeTimer : public OneShotTimer {
 public:
  FakeTimer(FakeClock& clock, std::function<void()> expired) : clock_(clock), expired_(std::move(expired)) {}
  void Start(long ms) override {
    Cancel();
    starts.push_back(ms);
    token_ = clock_.At(ms, [this] {
      token_ = -1;
      expired_();
    });
  }
  void Cancel() override {
    if (token_ >= 0) clock_.Drop(token_);
    token_ = -1;
  }
  std::vector<long> starts;

 private:
  FakeClock& clock_;
  std::function<void()> expired_;
  FakeClock::Token token_ = -1;
};

class FakeSound : public SoundOutput {
 public:
  explicit FakeSound(FakeClock& clock) : clock_(clock) {}
  bool Available() const override { return true; }
  bool Play(std::vector<std::uint8_t> wav) override {
    plays.push_back(clock_.now);
    last = std::move(wav);
    return true;
  }
  void Stop() override { stops.push_back(clock_.now); }
  std::vector<long> plays, stops;
  std::vector<std::uint8_t> last;

 private:
  FakeClock& clock_;
};

AlertTone Tone(std::uint8_t cycle, std::uint16_t interval) {
  AlertTone tone;
  tone.cycle = cycle;
  tone.interval = interval;
  tone.steps[0] = {100, 10};  // 1000 Hz, 100 ms
  tone.steps[1] = {0, 5};     // rest, 50 ms
  tone.steps[5] = {200, 10};  // 2000 Hz, 100 ms; the steps between are empty
  return tone;
}

// ---- WAVE -------------------------------------------------------------------

class WavRepeaterTest : public ::testing::Test {
 protected:
  FakeClock clock;
  FakeSound sound{clock};
  WavRepeater* repeater = nullptr;
  FakeTimer timer{clock, [this] { repeater->TimerExpired(); }};
  WavRepeater wav{sound, timer};
  int finished = 0;
  void SetUp() override {
    repeater = &wav;
    wav.finished = [this] { ++finished; };
  }
};

TEST_F(WavRepeaterTest, ThreeCyclesPlayThreeTimesWithTheIntervalBetween) {
  ASSERT_TRUE(wav.Play(Tone(3, 1)));
  EXPECT_EQ(sound.last, RenderAlertWav(Tone(3, 1)));
  clock.RunUntil(60000);
  // 250 ms of steps + 15 ms, plus 1 s while another cycle follows.
  EXPECT_EQ(sound.plays, (std::vector<long>{0, 1265, 2530}));
  EXPECT_EQ(timer.starts, (std::vector<long>{1265, 1265, 265}));
  EXPECT_EQ(sound.stops, std::vector<long>{2795});
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(wav.Playing());
  EXPECT_TRUE(clock.Idle());
}

TEST_F(WavRepeaterTest, ContinuousRepeatsUntilStop) {
  ASSERT_TRUE(wav.Play(Tone(0, 0)));
  clock.RunUntil(100 * 265 + 1);
  EXPECT_EQ(wav.CyclesPlayed(), 101);
  wav.Stop();
  clock.RunUntil(1000000);
  EXPECT_EQ(sound.plays.size(), 101u);
  EXPECT_EQ(sound.stops, std::vector<long>{100 * 265 + 1});
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(clock.Idle());
}

TEST_F(WavRepeaterTest, AToneWithoutLengthsPlaysNothingAndLeavesTheCurrentSound) {
  ASSERT_TRUE(wav.Play(Tone(0, 0)));
  AlertTone silent;
  silent.steps[0] = {100, 0};
  EXPECT_FALSE(wav.Play(silent));
  EXPECT_TRUE(wav.Playing());
  EXPECT_EQ(sound.plays.size(), 1u);
  // A new tone replaces the one playing.
  clock.RunUntil(100);
  ASSERT_TRUE(wav.Play(Tone(2, 0)));
  EXPECT_EQ(sound.stops, std::vector<long>{100});
  clock.RunUntil(10000);
  EXPECT_EQ(sound.plays, (std::vector<long>{0, 100, 365}));
}

// ---- Beep -------------------------------------------------------------------

struct Sounded {
  long at;
  int hertz;
  int ms;
  bool operator==(const Sounded&) const = default;
};

// The step player and a dialog that answers as the alert test dialog does:
// report 2 or 3 is answered with 4 (after `answerDelay`, or never when it
// is negative).
class StepPlayerTest : public ::testing::Test, public StepPlayerHost {
 protected:
  void Sound(int hertz, int ms) override { sounds.push_back({clock.now, hertz, ms}); }
  void Silence() override { silenced.push_back(clock.now); }
  void StartTimer(long ms) override { timer.Start(ms); }
  void CancelTimer() override { timer.Cancel(); }
  void PostToSelf(int code) override { Send(code); }
  void Report(int code) override {
    reports.emplace_back(clock.now, code);
    if (answerDelay >= 0) clock.At(answerDelay, [this] { player.Handle(kEnd); });
  }
  // A message from the dialog (or the player itself) through the queue.
  void Send(int code) {
    clock.At(0, [this, code] { player.Handle(code); });
  }
  void Play(const AlertTone& tone) {
    player.Start(tone);
    Send(kNext);
  }

  FakeClock clock;
  StepPlayer player{*this};
  FakeTimer timer{clock, [this] { player.TimerExpired(); }};
  std::vector<Sounded> sounds;
  std::vector<long> silenced;
  std::vector<std::pair<long, int>> reports;
  long answerDelay = 0;
};

TEST_F(StepPlayerTest, CycleThreePlaysThreeTimesAndReportsTheEnd) {
  Play(Tone(3, 1));
  clock.RunUntil(60000);
  // Steps at 0 and 150 ms (after the rest); 1 s between the cycles.
  const std::vector<Sounded> expected{{0, 1000, 100},    {150, 2000, 100},  {1250, 1000, 100},
                                      {1400, 2000, 100}, {2500, 1000, 100}, {2650, 2000, 100}};
  EXPECT_EQ(sounds, expected);
  EXPECT_EQ(reports, (std::vector<std::pair<long, int>>{{2750, kStop}}));
  EXPECT_TRUE(player.Ended());
  EXPECT_TRUE(clock.Idle());
}

TEST_F(StepPlayerTest, ContinuousRepeatsUntilStopAndReportsUntilEnded) {
  Play(Tone(0, 0));
  clock.RunUntil(250 * 40 - 1);
  EXPECT_EQ(sounds.size(), 80u);
  EXPECT_EQ(sounds.back(), (Sounded{250 * 39 + 150, 2000, 100}));
  // The dialog takes its time to answer: the report comes every 500 ms.
  answerDelay = -1;
  Send(kStop);
  clock.RunUntil(11200);
  EXPECT_EQ(sounds.size(), 80u) << "nothing sounds after Stop";
  EXPECT_EQ(silenced.front(), 250 * 40 - 1);
  EXPECT_EQ(reports, (std::vector<std::pair<long, int>>{{9999, kStop}, {10499, kStop}, {10999, kStop}}));
  Send(kEnd);
  clock.RunUntil(20000);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_TRUE(player.Ended());
  EXPECT_TRUE(clock.Idle());
}

TEST_F(StepPlayerTest, CloseIsReportedAndOutlastsAStop) {
  Play(Tone(0, 2));
  clock.RunUntil(120);
  answerDelay = -1;
  Send(kClose);
  Send(kStop);
  clock.RunUntil(700);
  EXPECT_EQ(reports, (std::vector<std::pair<long, int>>{{120, kClose}, {120, kClose}, {620, kClose}}));
  EXPECT_EQ(sounds.size(), 1u);
  Send(kEnd);
  clock.RunUntil(5000);
  EXPECT_TRUE(clock.Idle());
}

TEST_F(StepPlayerTest, AToneOfRestsAndEmptyStepsIsTimedWithoutSound) {
  AlertTone rests;
  rests.cycle = 2;
  rests.steps[3] = {0, 20};
  rests.steps[15] = {150, 0};
  Play(rests);
  clock.RunUntil(10000);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(reports, (std::vector<std::pair<long, int>>{{400, kStop}}));
}

TEST_F(StepPlayerTest, AToneWithoutAnyLengthStopsAtOnceInsteadOfSpinning) {
  AlertTone none;
  none.cycle = 0;
  none.steps[2] = {100, 0};
  Play(none);
  clock.RunUntil(10);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(reports, (std::vector<std::pair<long, int>>{{0, kStop}}));
  EXPECT_TRUE(clock.Idle());
}

TEST(AlertOutputChoice, WaveWithADeviceBeepOtherwiseAndBeepFirstWhenTheUserChooses) {
  EXPECT_EQ(InitialAlertOutput(false, true), AlertOutput::Wave);
  EXPECT_EQ(InitialAlertOutput(false, false), AlertOutput::Beep);
  EXPECT_EQ(InitialAlertOutput(true, true), AlertOutput::Beep);
  // The beeper through the sound device: one step of the given tone.
  AlertTone one;
  one.steps[0] = {88, 25};
  EXPECT_EQ(BeepWav(880, 250), RenderAlertWav(one));
}

}  // namespace
}  // namespace zrp
