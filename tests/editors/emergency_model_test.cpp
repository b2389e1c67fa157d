// The emergency editor over real data-set bytes: offsets and off values of
// its settings, pre-alerts below their delays, the fleet and ID offsets,
// the detection and identifier enable rules, and the activity rule the
// channel store shares.
#include "editors/emergency_model.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/keys.h"
#include "editors/channel_store.h"
#include "editors/emergency_rules.h"
#include "editors/model_cases.h"
#include "support/data_sets.h"

namespace zrp::test {
namespace {

using emergency::At;

constexpr int kModelVhfE = 2;  // market E: the acceleration sensor is offered

class EmergencyTest : public ::testing::Test {
 protected:
  // Builds the data set for a model's first band and a variant, resets the channel store and fixes
  // '.' as the decimal separator, which typed texts such as "150" assume.
  void SetUp() override { Use(kVariantPlain); }
  void Use(std::uint8_t variant, int model = kModelVhfE) {
    MakeDataSet(model, kModels[model].bandFirst, variant);
    Channels().Reset();
    SetDecimalSeparator('.');
  }
  // Names are given without the "emergency." prefix that FindRow needs.
  RowAt Row(const std::string& name) const { return FindRow(model, "emergency." + name); }
  bool Enabled(const std::string& name) const {
    const RowAt r = Row(name);
    return model.Enabled(r.tab, r.row);
  }
  // Writes the whole flags byte; each test states which bits it relies on.
  void SetFlags(std::uint8_t flags) { Image()[At(emergency::kFlags)] = flags; }

  // One model serves the whole test, and row positions found before a later Use are reused after
  // it.
  EmergencyModel model;
};

TEST_F(EmergencyTest, SettingsClampStepAndKeepTheirOffValues) {
  const int fleet = At(emergency::kCallFleet);
  const int id = At(emergency::kCallId);
  const int delay = At(emergency::kManDownDelay);
  const int preAlert = At(emergency::kManDownPreAlert);
  // Id type '2' makes the fleet and id rows usable. Ids are stored minus 999, so 4999 stores 4000
  // (A0 0F), and stepping up from 4999 wraps to 0, shown "All".
  const Poke unitRelay{At(emergency::kIdType), {'2'}};
  // A detector makes the man-down rows usable. A delay of 70 steps up to 0xFF ("Off"). A pre-alert
  // typed as 50 under a delay of 10 stores 9, one below it, and stepping past 9 gives Off.
  const Poke manDownOn{At(emergency::kDetector), {'0'}};
  const Poke flags{At(emergency::kFlags), {0xDF}};  // man-down detect on
  // Only with this flag is the channel row editable: 20 clamps to 16 and an empty text stores
  // 0xFF, "Off".
  const Poke fixedChannel{At(emergency::kFlags), {0xFE}};  // channel type: a fixed emergency channel
  // Each case lists pokes written before the edit, then the action, address, bytes and shown text.
  // The cycle clamps 300 to 200 and steps on to 0xFF, "Continuous". The fleet is stored as the
  // shown number minus 99: 100 stores 1, 99 rises to 100, 400 clamps to 349 (250), and empty
  // stores 0, "All". The lone-worker tone's off value is 0, not 0xFF. Ticking the LED clears bit
  // 0x04.
  RunCases(model, {
      {"emergency.cycle", {}, Typed("300"), At(emergency::kCycle), {200}, "200"},
      {"emergency.cycle", {{At(emergency::kCycle), {200}}}, Stepped(+1), At(emergency::kCycle), {0xFF}, "Continuous"},
      {"emergency.transmit-duration", {}, Typed("0"), At(emergency::kTransmitTime), {1, 0}, "1"},
      {"emergency.receive-duration", {}, Typed("500"), At(emergency::kReceiveTime), {180, 0}, "180"},
      {"emergency.channel", {fixedChannel}, Typed("20"), At(emergency::kChannel), {16}, "16"},
      {"emergency.channel", {fixedChannel, {At(emergency::kChannel), {3}}}, Typed(""), At(emergency::kChannel), {0xFF},
       "Off"},
      {"emergency.call-fleet", {unitRelay}, Typed("100"), fleet, {1}, "100"},
      {"emergency.call-fleet", {unitRelay}, Typed("99"), fleet, {1}, "100"},
      {"emergency.call-fleet", {unitRelay}, Typed("400"), fleet, {250}, "349"},
      {"emergency.call-fleet", {unitRelay, {fleet, {5}}}, Typed(""), fleet, {0}, "All"},
      {"emergency.call-id", {unitRelay}, Typed("1000"), id, {1, 0}, "1000"},
      {"emergency.call-id", {unitRelay}, Typed("4999"), id, {0xA0, 0x0F}, "4999"},
      {"emergency.call-id", {unitRelay, {id, {0xA0, 0x0F}}}, Stepped(+1), id, {0, 0}, "All"},
      {"emergency.man-down-delay", {manDownOn, flags, {delay, {70}}}, Stepped(+1), delay, {0xFF}, "Off"},
      // A pre-alert stays below its delay.
      {"emergency.man-down-pre-alert", {manDownOn, flags, {delay, {10}}}, Typed("50"), preAlert, {9}, "9"},
      {"emergency.man-down-pre-alert", {manDownOn, flags, {delay, {10}}, {preAlert, {9}}}, Stepped(+1), preAlert,
       {0xFF}, "Off"},
      {"emergency.lone-worker-tone-duration", {}, Typed(""), At(emergency::kLoneWorkerTone), {0}, "Off"},
      {"emergency.led", {{At(emergency::kFlags), {0xFF}}}, Ticked(true), At(emergency::kFlags), {0xFB}, ""},
      {"emergency.mode-type", {{At(emergency::kFlags), {0xFF}}}, Chosen(0), At(emergency::kFlags), {0xFD},
       "Transmit/Receive Cycle"},
      {"emergency.dtmf-id-lone-worker", {{At(emergency::kIdType), {'0'}}}, Typed("9*d"), At(emergency::kDtmfLoneWorker),
       {3, 0xE9, 0xFD, 0xFF}, "9*D"},
      {"emergency.five-tone-id-key", {{At(emergency::kIdType), {'1'}}, {keys::kOptionFlags, {0xFD}}}, Chosen(4),
       At(emergency::kFiveToneKey), {4}, "Encode 5"},
  });
}

// Both values lie outside their ranges, so the text is empty, the value is none, and reading them
// leaves the bytes as they were.
TEST_F(EmergencyTest, ValuesOutsideTheirRangeShowEmptyAndStay) {
  Image()[At(emergency::kTransmitTime)] = 99;
  Image()[At(emergency::kManDownAngle)] = 50;
  const RowAt transmit = Row("transmit-duration");
  const RowAt angle = Row("man-down-angle");
  EXPECT_EQ(model.Text(transmit.tab, transmit.row), "");
  EXPECT_EQ(model.Value(angle.tab, angle.row), std::nullopt);
  EXPECT_EQ(Image()[At(emergency::kTransmitTime)], 99);
  EXPECT_EQ(Image()[At(emergency::kManDownAngle)], 50);
}

TEST_F(EmergencyTest, FirstPageRowsFollowChannelAndModeType) {
  SetFlags(0xFF);  // channel type 1, mode type 1
  EXPECT_FALSE(Enabled("channel"));
  EXPECT_TRUE(Enabled("locator-tone-1-duration"));
  // Clearing the two low flag bits enables the channel row and disables both locator-tone rows.
  SetFlags(0xFC);
  EXPECT_TRUE(Enabled("channel"));
  EXPECT_FALSE(Enabled("locator-tone-1-duration"));
  EXPECT_FALSE(Enabled("locator-tone-2-duration"));
}

TEST_F(EmergencyTest, DetectorDecidesWhichDetectionRowsAreUsable) {
  // Both option flags on: stationary and motion detection exist.
  Image()[kModelBase + model_block::kVariant] &= static_cast<std::uint8_t>(~0x30);
  SetFlags(0x1F);  // man-down, stationary and motion detect on
  Image()[At(emergency::kManDownDelay)] = 20;
  // A detector of 0xFF disables every detection row, and no activity counts as in use even though
  // the flags switch detection on.
  Image()[At(emergency::kDetector)] = 0xFF;
  for (const char* r : {"man-down-detect", "man-down-delay", "stationary-detect", "motion-detect"})
    EXPECT_FALSE(Enabled(r)) << r;
  EXPECT_FALSE(emergency::AnyActivityInUse(Image()));

  Image()[At(emergency::kDetector)] = '0';  // tilt switch
  EXPECT_TRUE(Enabled("man-down-logic-type"));
  EXPECT_TRUE(Enabled("man-down-pre-alert"));
  for (const char* r : {"man-down-angle", "stationary-detect", "motion-detect", "stationary-delay", "motion-delay"})
    EXPECT_FALSE(Enabled(r)) << r;

  Image()[At(emergency::kDetector)] = '1';  // acceleration sensor
  for (const char* r : {"man-down-angle", "stationary-detect", "stationary-delay", "motion-detect", "motion-delay"})
    EXPECT_TRUE(Enabled(r)) << r;
  // The logic type is usable only with the tilt switch.
  EXPECT_FALSE(Enabled("man-down-logic-type"));
  EXPECT_FALSE(Enabled("stationary-pre-alert"));  // its delay is off

  // Without option A there is no stationary detection.
  Image()[kModelBase + model_block::kVariant] |= 0x10;
  EXPECT_FALSE(Enabled("stationary-detect"));
  EXPECT_FALSE(Enabled("stationary-delay"));
}

TEST_F(EmergencyTest, ChannelActivityFieldFollowsTheDetectionFunctions) {
  // Channel 0 needs a receive frequency first. Its activity field is then enabled only while a
  // detection function is switched on and the detector offers it.
  ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldReceive, "150", false), 1);
  SetFlags(0xFF);
  Image()[At(emergency::kDetector)] = '0';
  EXPECT_FALSE(Channels().FieldEnabled(0, 0, kFieldActivity));
  const RowAt detect = Row("man-down-detect");
  ASSERT_TRUE(model.StoreChecked(detect.tab, detect.row, true));
  EXPECT_TRUE(Channels().FieldEnabled(0, 0, kFieldActivity));
  // Switched on but not offered (no detector) is not in use.
  Image()[At(emergency::kDetector)] = 0xFF;
  EXPECT_FALSE(Channels().FieldEnabled(0, 0, kFieldActivity));
}

TEST_F(EmergencyTest, IdentifierTypeEnablesOnlyItsOwnRows) {
  Image()[kModelBase + model_block::kVariant] &= static_cast<std::uint8_t>(~0x30);
  SetFlags(0x1F);
  Image()[At(emergency::kDetector)] = '1';
  Image()[keys::kOptionFlags] = 0xFD;  // the AUX key is the emergency key
  const char* triggers[] = {"key", "man-down", "stationary", "motion", "lone-worker"};
  // Checks, for the current id type, the DTMF and five-tone rows of every trigger and the fleet
  // and id rows.
  const auto expect = [&](bool dtmf, bool unitRelay, bool fiveTone) {
    for (const char* t : triggers) {
      EXPECT_EQ(Enabled(std::string("dtmf-id-") + t), dtmf) << t;
      EXPECT_EQ(Enabled(std::string("five-tone-id-") + t), fiveTone) << t;
    }
    EXPECT_EQ(Enabled("call-fleet"), unitRelay);
    EXPECT_EQ(Enabled("call-id"), unitRelay);
  };
  // '2' enables only fleet and id, '0' only the DTMF rows, and '1' only the five-tone rows.
  Image()[At(emergency::kIdType)] = '2';
  expect(false, true, false);
  Image()[At(emergency::kIdType)] = '0';
  expect(true, false, false);
  Image()[At(emergency::kIdType)] = '1';
  expect(false, false, true);

  // The key identifier needs the AUX key as the emergency key; the
  // motion identifier needs motion detection on.
  Image()[keys::kOptionFlags] = 0xFF;
  // Like 0x1F but with bit 0x80 set, which turns motion detection off.
  SetFlags(0x9F);
  EXPECT_FALSE(Enabled("five-tone-id-key"));
  EXPECT_FALSE(Enabled("five-tone-id-motion"));
  EXPECT_TRUE(Enabled("five-tone-id-lone-worker"));
}

TEST_F(EmergencyTest, ListsOfferWhatTheModelHas) {
  const RowAt type = Row("id-type");
  const RowAt detector = Row("motion-detector");
  // StoreValue returns false for a list value the current model and variant do not offer.
  EXPECT_TRUE(model.StoreValue(type.tab, type.row, '2'));   // UnitRelay on a plain model
  EXPECT_FALSE(model.StoreValue(type.tab, type.row, '3'));  // MDC-1200 only for variant 0
  EXPECT_TRUE(model.StoreValue(detector.tab, detector.row, '1'));

  // Variant 2 refuses id type '0' but accepts '1'; the row positions found for the plain model
  // still apply.
  Use(kVariant2);
  EXPECT_FALSE(model.StoreValue(type.tab, type.row, '0'));
  EXPECT_TRUE(model.StoreValue(type.tab, type.row, '1'));

  Use(kVariantPlain, 0);  // market K: no acceleration sensor
  EXPECT_FALSE(model.StoreValue(detector.tab, detector.row, '1'));
  EXPECT_TRUE(model.StoreValue(detector.tab, detector.row, '0'));
}

}  // namespace
}  // namespace zrp::test
