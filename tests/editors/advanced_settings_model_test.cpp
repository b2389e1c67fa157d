// The advanced settings editor over a real default data set: Parameter 1's
// index and off rules, the 2-pin lists and their active levels kept in
// single bits, the battery steps with their voltages, and that nothing
// beyond the editor's own bytes changes.
#include "editors/advanced_settings_model.h"

#include <gtest/gtest.h>

#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "support/data_sets.h"
#include "support/machine_names.h"

namespace zrp {
namespace {

using namespace advanced;

enum Page1Row { kPhase, kParameter };
enum Page2Row { kPinHeading, kTxd, kTxdLevel, kFiveMs, kFiveMsLevel, kTuningHeading, kTuning };
// Page 3: heading, then per pack a heading and three thresholds.
int BatteryRow(int pack, int level) { return 2 + 4 * pack + level; }

class AdvancedSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDataSet(0, 0);
    SetDecimalSeparator('.');
    before = Data().ImageArray();
  }
  // Only the given addresses differ from the data set as it was.
  void ExpectOnlyChanged(std::initializer_list<int> addresses) const {
    for (int i = 0; i < kImageSize; ++i) {
      if (std::find(addresses.begin(), addresses.end(), i) != addresses.end()) continue;
      ASSERT_EQ(Image()[i], before[i]) << "byte " << i;
    }
  }
  AdvancedSettingsModel model;
  ImageBytes before{};
};

TEST_F(AdvancedSettingsTest, Parameter1StoresTheValueOfItsIndex) {
  struct Case {
    const char* typed;  // nullptr: a spin step by `direction`
    int direction;
    std::uint16_t stored;
    const char* shown;  // nullptr: the off text
  };
  const Case cases[] = {
      {"2", 0, 52485, "2"},      {"9", 0, 56340, "3"},     {"-4", 0, 43875, "0"},   {"", 0, 0xFFFF, nullptr},
      {nullptr, +1, 43875, "0"}, {"3", 0, 56340, "3"},     {nullptr, +1, 0xFFFF, nullptr},
      {nullptr, -1, 56340, "3"}, {"o", 0, 0xFFFF, nullptr}, {nullptr, -1, 56340, "3"}, {"1", 0, 35137, "1"},
      {nullptr, -1, 43875, "0"}, {nullptr, -1, 0xFFFF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : (c.direction > 0 ? "up" : "down"));
    if (c.typed) model.StoreText(0, kParameter, c.typed);
    else model.Step(0, kParameter, c.direction);
    EXPECT_EQ(GetU16(Image() + kParameter1), c.stored);
    EXPECT_EQ(model.Text(0, kParameter), c.shown ? c.shown : Text(10313504));
  }
  // Text that is no number changes nothing; an unknown value shows empty.
  EXPECT_FALSE(model.StoreText(0, kParameter, "x"));
  PutU16(Image() + kParameter1, 1234);
  EXPECT_EQ(model.Text(0, kParameter), "");
  EXPECT_TRUE(model.Step(0, kParameter, +1));
  EXPECT_EQ(GetU16(Image() + kParameter1), 43875);
  ExpectOnlyChanged({kParameter1, kParameter1 + 1});
}

TEST_F(AdvancedSettingsTest, PinFunctionsEnableTheirActiveLevels) {
  EXPECT_EQ(model.Value(0, kPhase), 180);
  EXPECT_TRUE(model.StoreValue(0, kPhase, 120));
  EXPECT_FALSE(model.StoreValue(0, kPhase, 90));  // not a phase of the list
  EXPECT_EQ(Image()[kBurstPhase], 120);

  // None disables the line's level.
  EXPECT_EQ(model.Value(1, kTxd), 0xFF);
  EXPECT_FALSE(model.Enabled(1, kTxdLevel));
  EXPECT_FALSE(model.StoreValue(1, kTxdLevel, 0));
  EXPECT_TRUE(model.StoreValue(1, kTxd, '3'));
  EXPECT_TRUE(model.Enabled(1, kTxdLevel));
  EXPECT_FALSE(model.Enabled(1, kFiveMsLevel));

  // The levels are bits 0 and 1 of one byte; the other bits stay.
  Image()[kActiveLevels] = 0xF3;
  EXPECT_EQ(model.Value(1, kTxdLevel), 1);
  EXPECT_TRUE(model.StoreValue(1, kTxdLevel, 0));
  EXPECT_EQ(Image()[kActiveLevels], 0xF2);
  model.StoreValue(1, kFiveMs, '0');
  EXPECT_TRUE(model.StoreValue(1, kFiveMsLevel, 0));
  EXPECT_EQ(Image()[kActiveLevels], 0xF0);
  EXPECT_EQ(model.Text(1, kFiveMsLevel), Text(10312505));
  EXPECT_TRUE(model.StoreValue(1, kFiveMsLevel, 1));
  EXPECT_EQ(Image()[kActiveLevels], 0xF2);
}

TEST_F(AdvancedSettingsTest, BatteryStepsAreClampedAndShowTheirVoltage) {
  struct Case {
    int pack;   // 0 Li-ion, 1 NiMH, 2 NiCd
    int level;  // 0 high/sufficient, 1 sufficient/low, 2 low/very low
    const char* typed;  // nullptr: a step by `direction`
    int direction;
    int address;
    int stored;
    const char* volts;
  };
  const Case cases[] = {
      {0, 0, "100", 0, 0x1D65, 81, "8.97"}, {0, 0, nullptr, +1, 0x1D65, 0, "5.90"},
      {0, 0, nullptr, -1, 0x1D65, 81, "8.97"}, {1, 2, "26", 0, 0x1D60, 26, "6.89"},
      {2, 0, "44", 0, 0x1D68, 44, "7.57"},  {2, 1, "40", 0, 0x1D67, 40, "7.42"},
      {1, 1, "33", 0, 0x1D61, 33, "7.15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "step");
    const int row = BatteryRow(c.pack, c.level);
    if (c.typed) model.StoreText(2, row, c.typed);
    else model.Step(2, row, c.direction);
    EXPECT_EQ(Image()[c.address], c.stored);
    EXPECT_EQ(model.Text(2, row), std::to_string(c.stored));
    EXPECT_EQ(model.Note(2, row), std::string(c.volts) + " " + Text(10313118));
  }
  ExpectOnlyChanged({0x1D65, 0x1D60, 0x1D68, 0x1D67, 0x1D61});
  // A step outside the range shows empty beside the unit alone.
  Image()[0x1D66] = 90;
  EXPECT_EQ(model.Text(2, BatteryRow(2, 2)), "");
  EXPECT_EQ(model.Note(2, BatteryRow(2, 2)), Text(10313118));
}

TEST_F(AdvancedSettingsTest, EveryRowAndColumnHasAMachineName) {
  test::ExpectMachineNames(model, "advanced-settings");
  EXPECT_EQ(model.Grid(1, kTuning), &model.TuningPoints());
}

}  // namespace
}  // namespace zrp
