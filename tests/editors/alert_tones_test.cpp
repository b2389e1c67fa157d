// The alert tones: their rendering into samples and a WAV image, checked
// against figures worked out by hand and against a sample list computed
// independently of this code; and the editor over a real data set, typed
// into and stepped by machine name, with the bytes it leaves.
#include "editors/alert_tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/image.h"
#include "editors/alert_tone_model.h"
#include "edit_cases.h"
#include "support/data_sets.h"
#include "support/machine_names.h"

namespace zrp {
namespace {

// Steps fill the tone from the first step in the order given, and any step not given keeps
// AlertTone's default. Cycle defaults to 1 and interval to 0, so most tests only have to spell out
// their steps.
AlertTone ToneOf(std::initializer_list<AlertStep> steps, std::uint8_t cycle = 1, std::uint16_t interval = 0) {
  AlertTone tone;
  tone.cycle = cycle;
  tone.interval = interval;
  std::size_t k = 0;
  for (const AlertStep& s : steps) tone.steps[k++] = s;
  return tone;
}

// Each pair of hex digits becomes one byte. A trailing odd digit is dropped by the loop bound, and
// std::stoi throws on a pair that is not hex.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Each length unit is 10 ms at 22050 samples a second, taken through a single-precision 0.01 that
// falls just short and is then truncated. So 1 gives 220 (from 220.5), 10 gives 2204 rather than
// 2205, and 250 gives 55124 rather than 55125.
TEST(AlertRendering, SampleCountsFollowTheSinglePrecisionHundredth) {
  // length byte (× 10 ms) -> samples
  const std::pair<int, int> cases[] = {{0, 0}, {1, 220}, {10, 2204}, {100, 22049}, {250, 55124}};
  for (const auto& [length, samples] : cases) EXPECT_EQ(StepSampleCount(length), samples) << length;
}

TEST(AlertRendering, AStepRampsUpAndDownAndEndsOnTheCentreLine) {
  // 1000 Hz for 100 ms.
  const std::vector<std::uint8_t> s = RenderAlertSamples(ToneOf({{100, 10}}));
  ASSERT_EQ(s.size(), 2204u);
  const int n = static_cast<int>(s.size());
  // A swing is a sample's distance from 128, the centre line of unsigned 8-bit audio.
  auto swing = [&s](int i) { return std::abs(static_cast<int>(s[static_cast<std::size_t>(i)]) - 128); };
  int attackPeak = 0, middlePeak = 0;
  // In the first 50 samples the envelope may grow by at most one a sample. A peak of at least 40
  // shows that the ramp really climbs.
  for (int i = 0; i < 50; ++i) {
    EXPECT_LE(swing(i), i) << "attack, sample " << i;
    attackPeak = std::max(attackPeak, swing(i));
  }
  // The body is held at amplitude 50, and a peak of at least 49 shows that the full level is
  // reached.
  for (int i = 50; i < n - 100; ++i) {
    EXPECT_LE(swing(i), 50) << i;
    middlePeak = std::max(middlePeak, swing(i));
  }
  // In the last 100 samples the envelope is halved as it counts down: ten samples before the end,
  // the swing may be at most 10/2+1 = 6.
  for (int i = n - 100; i < n; ++i) EXPECT_LE(swing(i), (n - i) / 2 + 1) << "decay, sample " << i;
  EXPECT_GE(attackPeak, 40);
  EXPECT_GE(middlePeak, 49);
  // The first sample has a zero envelope, and the trimmed tail puts the last sample exactly on
  // 128.
  EXPECT_EQ(s.front(), 128);
  EXPECT_EQ(s.back(), 128);
}

TEST(AlertRendering, RestsAreSilenceAndEmptyStepsAreSkipped) {
  // A rest (frequency 0) gives silence for its length, and a step of length 0 is dropped whatever
  // its frequency. Here 10 and 25 give 2204 + 5512 samples of 128.
  const auto rests = RenderAlertSamples(ToneOf({{0, 10}, {0, 0}, {100, 0}, {0, 25}}));
  EXPECT_EQ(rests, std::vector<std::uint8_t>(2204 + 5512, 128));
  EXPECT_TRUE(RenderAlertSamples(ToneOf({{100, 0}, {200, 0}})).empty());
  EXPECT_FALSE(ToneOf({{100, 0}, {200, 0}}).HasSound());
  // A rest of nonzero length is enough for HasSound, while steps of zero length alone are not.
  EXPECT_TRUE(ToneOf({{0, 0}, {0, 1}}).HasSound());
}

// 2500 Hz for 10 ms, a rest of 10 ms and 730 Hz for 10 ms, with empty steps
// between them: the list computed with the constants in single precision
// and the arithmetic in double precision, step by step as described.
TEST(AlertRendering, MatchesAnIndependentlyComputedSampleList) {
  const std::vector<std::uint8_t> expected = FromHex(
      "80808182817d7a797b81878a898278717178848f938e8071686a778a989c917d685f657991a2a392775f56617c9aaca9916f"
      "544f6182a2b1a88b6951506689a7b1a485634f536c8faab19f7e5e4e567295adaf9a785a4e5a789aafad9572564e5e7fa0b1"
      "aa8f6c534f6385a4b1a688665051698ba8b1a282614f556f91a9ad9b7c60535c7694a8a794775f58637c96a4a18d73605c6a"
      "8197a19b887162627085979c9583706567758795988f7f70696d798893938a7d716e727d888f8e867c7472777f878b89837c"
      "77777a80858685817d7b7b7e80828281807f7f80808080808080808080808080808080808080808080808080808080808080"
      "8080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080"
      "8080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080"
      "8080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080808080"
      "8080808080808080808080808080808080808080808080808080808080808080808080808080808080808081828485868788"
      "8888878583807d7975726e6c6a6968696c6f73787e858b92989da1a4a5a5a3a09a938b82796f665d56514e4e4f52585f6771"
      "7b869099a1a8adb1b1b0ada8a1988f857a70675e57524f4e4e51575d666f79838e97a0a7adb0b1b1aea9a29a91877d726960"
      "59534f4e4e51555c646d77818b959da3a9acadacaaa5a09890887f766e68625e5a5a5a5c5f656a71787f868d93979b9d9e9d"
      "9c9995908c86807b76716d6b6969696a6c6f72777a7f8386898b8e8e8f8e8e8c8a888683807e7c7a797877787879797b7c7d"
      "7e7f8080818181808080");
  // Three parts of one length unit each, at 220 samples apiece, give 660. The zero-length steps
  // add nothing.
  ASSERT_EQ(expected.size(), 660u);
  EXPECT_EQ(RenderAlertSamples(ToneOf({{250, 1}, {120, 0}, {0, 1}, {0, 0}, {73, 1}})), expected);
}

// Every sample worked out with its own sine, straight from the description,
// for every frequency byte (and for long steps at a few): the renderer's
// faster way must give the same bytes.
TEST(AlertRendering, EveryFrequencyMatchesTheDirectFormula) {
  // n comes from StepSampleCount, and period is samples per cycle rounded to float; for example,
  // frequency byte 100 gives 22.05. The envelope is i for the first 50 samples, 50 in the body,
  // and (n-i)/2 for the last 99. Adding 128 and truncating gives the byte.
  auto direct = [](int frequency, int length) {
    const int n = StepSampleCount(length);
    const double period = static_cast<float>(22050.0f / static_cast<float>(10 * frequency));
    std::vector<std::uint8_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const int a = i < 50 ? i : i > n - 100 ? (n - i) / 2 : 50;
      s[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(128.0 + a * std::sin(i / period * static_cast<double>(6.283184f)));
    }
    // The walk starts at the last sample. If it is below 129, it steps back over samples below
    // 128; otherwise it steps back over samples at or above 128. Everything from where the walk
    // stops to the end is set to 128, so the step closes on the centre line.
    int j = n - 1;
    const bool low = s[static_cast<std::size_t>(j)] < 129;
    while (j > 0 && (low ? s[static_cast<std::size_t>(j)] < 128 : s[static_cast<std::size_t>(j)] >= 128)) --j;
    std::fill(s.begin() + j, s.end(), 128);
    return s;
  };
  // Every frequency byte is tried at length 25 (5512 samples). Then three frequencies are run at
  // the longest length, 250, to cover long steps.
  for (int f = 1; f <= 255; ++f)
    ASSERT_EQ(RenderAlertSamples(ToneOf({{static_cast<std::uint8_t>(f), 25}})), direct(f, 25)) << f * 10 << " Hz";
  for (int f : {40, 137, 250})
    ASSERT_EQ(RenderAlertSamples(ToneOf({{static_cast<std::uint8_t>(f), 250}})), direct(f, 250)) << f * 10 << " Hz";
}

TEST(AlertRendering, WavImageHeader) {
  // Three samples are enough to check every header field and the copied data.
  const std::vector<std::uint8_t> samples{128, 129, 130};
  const std::vector<std::uint8_t> wav = AlertWavImage(samples);
  // This is the standard 44-byte RIFF/WAVE header. The RIFF size is 36 plus the data size (39),
  // followed by a 16-byte fmt chunk with PCM format 1, one channel, block align 1 and 8 bits per
  // sample, then a data chunk whose size is the sample count, 3.
  const std::vector<std::uint8_t> header{
      'R', 'I', 'F', 'F', 39, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
      1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 3, 0, 0, 0};
  // The size is 44 header bytes plus the three samples, which follow unchanged.
  ASSERT_EQ(wav.size(), 47u);
  EXPECT_EQ(std::vector<std::uint8_t>(wav.begin(), wav.begin() + 44), header);
  EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 44, wav.end()), samples);
}

TEST(AlertRendering, ToneRecordFromTheDataSet) {
  std::uint8_t image[kImageSize] = {};
  std::uint8_t* record = image + alert::RecordBase(7);
  // Byte 1 of a record is the cycle, and bytes 2 and 3 are the interval, low byte first (0x012C =
  // 300). Steps start at byte 4, two bytes each (frequency, then length), so step 16, index 15,
  // sits at 4 + 2*15.
  record[1] = 3;
  record[2] = 0x2C;
  record[3] = 0x01;
  record[4 + 2 * 15] = 250;
  record[5 + 2 * 15] = 7;
  const AlertTone tone = AlertTone::FromImage(image, 7);
  EXPECT_EQ(tone.cycle, 3);
  EXPECT_EQ(tone.interval, 300);
  EXPECT_EQ(tone.steps[15].frequency, 250);
  EXPECT_EQ(tone.steps[15].length, 7);
  // The 70 comes from step 16's length of 7 units times 10 ms alone. Every other step is empty,
  // and neither the cycle of 3 nor the interval is counted in.
  EXPECT_EQ(tone.CycleMilliseconds(), 70);
  EXPECT_EQ(alert::RecordBase(7) + alert::kRecordSize, 0x200 + 296);
}

class AlertToneModelTest : public ::testing::Test {
 protected:
  // The snapshot of the fresh data set lets the typed-values test check that no byte outside the
  // alert tone block was touched.
  void SetUp() override {
    test::MakeDataSet(0, 0);
    before = Data().ImageArray();
  }
  AlertToneModel model;
  ImageBytes before{};
};

TEST_F(AlertToneModelTest, NamesAndLabels) {
  test::ExpectMachineNames(model, "alert-tones");
  test::ExpectLabelled(model);
  EXPECT_EQ(model.TabCount(), 8);
  EXPECT_TRUE(FindCellByName(model, "alert-tones.8.step-16.length"));
  EXPECT_EQ(Text(model.TabLabelId(2)), "Alert Tone 3");
}

TEST_F(AlertToneModelTest, TypedAndSteppedValues) {
  using test::Stepped;
  using test::Typed;
  // Records are indexed from 0, while machine names count tones from 1.
  const int t1 = alert::RecordBase(0);
  const int t8 = alert::RecordBase(7);
  const int s3 = t1 + 4 + 2 * 2;  // step 3 of tone 1: frequency, length
  // Each case gives a cell name, the input, the offset written, the bytes expected there and the
  // text then shown, plus, where present, the bytes put there before the input.
  const test::EditCase cases[] = {
      // Frequency: Hz typed, lowered to 10 Hz and clamped to 400..2500.
      Typed("alert-tones.1.step-3.frequency", "405", s3, {40}, "400"),
      Typed("alert-tones.1.step-3.frequency", "3000", s3, {250}, "2500"),
      Typed("alert-tones.1.step-3.frequency", "10", s3, {40}, "400"),
      Typed("alert-tones.1.step-3.frequency", "Rest", s3, {0}, "Rest", {120}),
      Typed("alert-tones.1.step-3.frequency", "", s3, {0}, "Rest", {120}),
      // The spin wraps within 400..2500 and leaves the rest out.
      Stepped("alert-tones.1.step-3.frequency", +1, s3, {40}, "400", {250}),
      Stepped("alert-tones.1.step-3.frequency", -1, s3, {250}, "2500", {40}),
      Stepped("alert-tones.1.step-3.frequency", +1, s3, {40}, "400", {0}),
      Stepped("alert-tones.1.step-3.frequency", +1, s3, {101}, "1010", {100}),
      // Length: ms, lowered to 10 ms, 0..2500; empty is 0.
      Typed("alert-tones.1.step-3.length", "2555", s3 + 1, {250}, "2500"),
      Typed("alert-tones.1.step-3.length", "15", s3 + 1, {1}, "10"),
      Typed("alert-tones.1.step-3.length", "", s3 + 1, {0}, "0", {9}),
      Stepped("alert-tones.1.step-3.length", -1, s3 + 1, {250}, "2500", {0}),
      // Cycle: 1..255, the continuous text stores 0; the spin passes 0.
      Typed("alert-tones.8.cycle", "Continuous", t8 + 1, {0}, "Continuous"),
      Typed("alert-tones.8.cycle", "0", t8 + 1, {1}, "1"),
      Typed("alert-tones.8.cycle", "300", t8 + 1, {255}, "255"),
      Stepped("alert-tones.8.cycle", +1, t8 + 1, {0}, "Continuous", {255}),
      Stepped("alert-tones.8.cycle", +1, t8 + 1, {1}, "1", {0}),
      Stepped("alert-tones.8.cycle", -1, t8 + 1, {0}, "Continuous", {1}),
      // Interval: 0..255 s in a word whose high byte is written 0.
      Typed("alert-tones.1.interval", "7", t1 + 2, {7, 0}, "7", {5, 0xFF}),
      Typed("alert-tones.1.interval", "300", t1 + 2, {255, 0}, "255"),
      Typed("alert-tones.1.interval", "", t1 + 2, {0, 0}, "0", {9, 0}),
      Stepped("alert-tones.1.interval", +1, t1 + 2, {0, 0}, "0", {255, 0}),
  };
  test::RunCases(model, cases);
  // Every edit above must stay inside the alert tone block.
  test::ExpectUnchangedOutside(before, Block::AlertTones);
}

TEST_F(AlertToneModelTest, ValuesOutOfRangeShowEmptyAndStay) {
  // The erased block: every value is out of range.
  const int t2 = alert::RecordBase(1);
  // Filling the record with 0xFF puts the interval at 0xFFFF, above 255, and frequency and length
  // at 255, that is 2550, above 2500.
  std::fill(Image() + t2, Image() + t2 + alert::kRecordSize, 0xFF);
  for (const char* name : {"alert-tones.2.interval", "alert-tones.2.step-1.frequency", "alert-tones.2.step-16.length"})
    EXPECT_EQ(test::ShownAt(model, name), "") << name;
  // A cycle of 255 lies within 1..255, so it is shown as it is.
  EXPECT_EQ(test::ShownAt(model, "alert-tones.2.cycle"), "255");
  // 39 stands for 390 Hz, below the 400 minimum, so it is also shown empty. Showing it leaves the
  // stored byte as it was.
  Image()[t2 + 4] = 39;  // 390 Hz
  EXPECT_EQ(test::ShownAt(model, "alert-tones.2.step-1.frequency"), "");
  EXPECT_EQ(Image()[t2 + 4], 39);
}

}  // namespace
}  // namespace zrp
