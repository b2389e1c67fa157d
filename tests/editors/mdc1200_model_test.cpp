// The MDC-1200 editor over a real default data set: typed values and spin
// steps with the bytes they leave and the text shown again, the own ID's
// hexadecimal rules, and that nothing outside the block changes.
#include "editors/mdc1200_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/convert.h"
#include "core/image.h"
#include "support/data_sets.h"
#include "support/machine_names.h"

namespace zrp {
namespace {

enum Row { kId, kModulation, kAck, kMaxWait, kSidetone, kStun, kRadioCheck };

class Mdc1200Test : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDataSet(0, 0);
    SetDecimalSeparator('.');
    before = Data().ImageArray();
  }
  // Every byte outside the MDC-1200 block is as it was.
  void ExpectOnlyBlockChanged() const { test::ExpectUnchangedOutside(before, Block::Mdc1200); }
  Mdc1200Model model;
  ImageBytes before{};
};

TEST_F(Mdc1200Test, TypedValuesAreClampedAndShownAsStored) {
  struct Case {
    Row row;
    const char* typed;
    int address;
    std::uint16_t stored;
    const char* shown;
  };
  const Case cases[] = {
      // The own ID: hexadecimal, clamped to 0001-DEEE; F is only skipped by steps.
      {kId, "1F", mdc1200::kOwnId, 0x001F, "001F"},
      {kId, "ffff", mdc1200::kOwnId, 0xDEEE, "DEEE"},
      {kId, "0", mdc1200::kOwnId, 0x0001, "0001"},
      {kId, "12345", mdc1200::kOwnId, 0xDEEE, "DEEE"},
      {kId, "a0b", mdc1200::kOwnId, 0x0A0B, "0A0B"},
      // Milliseconds as typed, 0-6000.
      {kModulation, "6500", mdc1200::kModulationDelay, 6000, "6000"},
      {kModulation, "0", mdc1200::kModulationDelay, 0, "0"},
      // Seconds: clamped to the range, cut down to 0.1 s.
      {kAck, "0.05", mdc1200::kAckDelay, 100, "0.1"},
      {kMaxWait, "0.05", mdc1200::kMaxAckWait, 500, "0.5"},
      {kAck, "12.39", mdc1200::kAckDelay, 12300, "12.3"},
      {kMaxWait, "75", mdc1200::kMaxAckWait, 60000, "60.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    model.StoreText(0, c.row, c.typed);
    EXPECT_EQ(GetU16(Image() + c.address), c.stored);
    EXPECT_EQ(model.Text(0, c.row), c.shown);
  }
  ExpectOnlyBlockChanged();
}

TEST_F(Mdc1200Test, AnIdThatIsNoHexNumberIsRefused) {
  for (const char* typed : {"", "12G4", "-1"}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(model.StoreText(0, kId, typed));
    EXPECT_EQ(GetU16(Image() + mdc1200::kOwnId), 0x0001);
  }
}

TEST_F(Mdc1200Test, IdStepsPassOverDigitFAndWrapAtTheEnds) {
  struct Case {
    std::uint16_t from;
    int direction;
    std::uint16_t to;
  };
  const Case cases[] = {
      {0x000E, +1, 0x0010}, {0x0010, -1, 0x000E}, {0xDEEE, +1, 0x0001}, {0x0001, -1, 0xDEEE},
      {0x0EEE, +1, 0x1000}, {0x1000, -1, 0x0EEE}, {0xDEED, +1, 0xDEEE}, {0x00EE, +1, 0x0100},
      // Stored values outside the range wrap in from the end they passed.
      {0x0000, +1, 0x0001}, {0xFFFF, -1, 0xDEEE}, {0xE000, +1, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PutU16(Image() + mdc1200::kOwnId, c.from);
    model.Step(0, kId, c.direction);
    EXPECT_EQ(GetU16(Image() + mdc1200::kOwnId), c.to);
  }
  // Steps from 0001 upwards visit every ID without a digit F (0001-DEEE:
  // 14 × 15³ values less 0000) and come back to 0001.
  PutU16(Image() + mdc1200::kOwnId, 0x0001);
  int visited = 1;
  while (model.Step(0, kId, +1) && GetU16(Image() + mdc1200::kOwnId) != 0x0001) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", GetU16(Image() + mdc1200::kOwnId));
    ASSERT_EQ(std::string(text).find('F'), std::string::npos) << text;
    ++visited;
  }
  EXPECT_EQ(visited, 14 * 15 * 15 * 15 - 1);
}

TEST_F(Mdc1200Test, TimesStepByTheirStepAndWrap) {
  struct Case {
    Row row;
    int address;
    std::uint16_t from;
    int direction;
    std::uint16_t to;
  };
  const Case cases[] = {
      {kModulation, mdc1200::kModulationDelay, 6000, +1, 0},
      {kModulation, mdc1200::kModulationDelay, 0, -1, 6000},
      {kAck, mdc1200::kAckDelay, 60000, +1, 100},
      {kMaxWait, mdc1200::kMaxAckWait, 500, -1, 60000},
      {kMaxWait, mdc1200::kMaxAckWait, 2000, +1, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PutU16(Image() + c.address, c.from);
    model.Step(0, c.row, c.direction);
    EXPECT_EQ(GetU16(Image() + c.address), c.to);
  }
}

TEST_F(Mdc1200Test, FlagsAreTickedWhenTheirBitIsClearAndLeaveOtherBits) {
  Image()[mdc1200::kFlags] = 0x5E;  // bits 0 and 5 clear, bits 1-4 and 6 set
  EXPECT_EQ(model.Value(0, kSidetone), 1);
  EXPECT_EQ(model.Value(0, kStun), 0);
  model.StoreChecked(0, kStun, true);
  model.StoreChecked(0, kSidetone, false);
  model.StoreChecked(0, kRadioCheck, true);
  EXPECT_EQ(Image()[mdc1200::kFlags], 0x59);
}

TEST_F(Mdc1200Test, StoredValuesOutOfRangeShowEmptyAndStay) {
  PutU16(Image() + mdc1200::kOwnId, 0xE123);
  PutU16(Image() + mdc1200::kAckDelay, 50);
  PutU16(Image() + mdc1200::kModulationDelay, 7000);
  for (Row row : {kId, kAck, kModulation}) EXPECT_EQ(model.Text(0, row), "") << row;
  EXPECT_EQ(GetU16(Image() + mdc1200::kOwnId), 0xE123);
  EXPECT_EQ(GetU16(Image() + mdc1200::kAckDelay), 50);
}

TEST_F(Mdc1200Test, EveryRowHasAMachineName) { test::ExpectMachineNames(model, "mdc-1200"); }

}  // namespace
}  // namespace zrp
