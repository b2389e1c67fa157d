// The optional features editor over real data-set bytes: clamping, off
// values and steps of every kind of setting, the enable and shown rules,
// the data channel and its options, the scrambler code table and the data
// passwords.
#include "editors/optional_features_model.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/data_passwords.h"
#include "editors/model_cases.h"
#include "support/data_sets.h"

namespace zrp::test {
namespace {

using features::At;
using B = std::vector<std::uint8_t>;

// Every test starts from a new data set of the plain variant, an emptied channel store and '.' as
// decimal separator, so that texts such as "1.5" are parsed and shown with the separator the
// expectations use.
class OptionalFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kVariantPlain); }
  // Only the data set and the channel store are rebuilt here, not the model, so a row, grid or
  // RowAt taken before a call still addresses the same row afterwards, as the variant and
  // data-mode tests rely on.
  void Use(std::uint8_t variant) {
    MakeDataSet(0, 0, variant);
    Channels().Reset();
    SetDecimalSeparator('.');
  }
  // Unknown names fail the test through FindRow and give {-1, -1}.
  RowAt At_(const char* name) const { return FindRow(model, std::string("optional-features.") + name); }
  bool Enabled(const char* name) const { const RowAt r = At_(name); return model.Enabled(r.tab, r.row); }
  bool Shown(const char* name) const { const RowAt r = At_(name); return model.Shown(r.tab, r.row); }
  // Channel numbers are zero-based, so {0, 2} makes the channels shown as 1 and 3. An ASSERT
  // inside this void helper only leaves the helper; the calling test goes on.
  void MakeChannels(std::initializer_list<int> channels) {
    for (int ch : channels) ASSERT_EQ(Channels().SetFrequency(0, ch, kFieldReceive, "150", false), 1);
  }

  // The model reads the data set on every query, so the tests can write bytes straight into
  // Image() and then ask for text, enable or shown state without telling the model.
  OptionalFeaturesModel model;
};

TEST_F(OptionalFeaturesTest, SettingsClampStepAndPassThroughOff) {
  const int tot = At(features::kTot);
  const int preAlert = At(features::kTotPreAlert);
  const int muteHold = At(features::kMuteHold);
  const int tone = At(features::kPowerOnTone);
  const int minVol = At(features::kMinVolume);
  const int maxVol = At(features::kMaxVolume);
  const int gain = At(features::kVoxGain);
  // RunCases restores the start data set before each row. Worked values: tot keeps steps of 15
  // between 15 and 1200, so "20" is lowered to 15, "7" is raised to 15 and "2000" is stored as
  // 0x04B0 = 1200; mute hold is stored in tens, so "55" gives 5 shown as "50". Pre-alert and
  // power-on tone spin through their off values (0xFFFF, 255). BOT digits pack two per byte, low
  // nibble first, so "*#" become 0xFE and "1E" is refused although E is *'s nibble.
  RunCases(model, {
      {"optional-features.tot", {}, Typed("20"), tot, {15, 0}, "15"},
      {"optional-features.tot", {}, Typed("2000"), tot, {0xB0, 0x04}, "1200"},
      {"optional-features.tot", {}, Typed("7"), tot, {15, 0}, "15"},
      // Text that is no number is refused: the stored value stays.
      {"optional-features.tot", {{tot, {30, 0}}}, Typed("abc"), tot, {30, 0}, "30"},
      {"optional-features.tot", {{tot, {0xB0, 0x04}}}, Stepped(+1), tot, {15, 0}, "15"},
      {"optional-features.tot-pre-alert", {{preAlert, {10, 0}}}, Stepped(+1), preAlert, {0xFF, 0xFF}, "Off"},
      {"optional-features.tot-pre-alert", {{preAlert, {0xFF, 0xFF}}}, Stepped(+1), preAlert, {1, 0}, "1"},
      {"optional-features.tot-pre-alert", {{preAlert, {1, 0}}}, Stepped(-1), preAlert, {0xFF, 0xFF}, "Off"},
      {"optional-features.tot-pre-alert", {{preAlert, {5, 0}}}, Typed(""), preAlert, {0xFF, 0xFF}, "Off"},
      {"optional-features.mute-hold-time", {}, Typed("55"), muteHold, {5, 0}, "50"},
      {"optional-features.mute-hold-time", {}, Typed("7000"), muteHold, {0x58, 0x02}, "6000"},
      {"optional-features.mute-hold-time", {}, Typed("3"), muteHold, {1, 0}, "10"},
      {"optional-features.power-on-tone", {{tone, {31}}}, Stepped(+1), tone, {255}, "Follows Volume Control"},
      {"optional-features.power-on-tone", {{tone, {255}}}, Stepped(+1), tone, {0}, "Off"},
      {"optional-features.power-on-tone", {{tone, {0}}}, Stepped(-1), tone, {255}, "Follows Volume Control"},
      {"optional-features.power-on-tone", {}, Typed("f"), tone, {255}, "Follows Volume Control"},
      {"optional-features.power-on-tone", {{tone, {5}}}, Typed("Off"), tone, {0}, "Off"},
      {"optional-features.power-on-tone", {}, Typed("40"), tone, {31}, "31"},
      {"optional-features.power-on-tone", {{tone, {5}}}, Typed("x"), tone, {0}, "Off"},
      {"optional-features.power-on-tone", {{tone, {5}}}, Typed(""), tone, {0}, "Off"},
      // Minimum and maximum volume limit each other.
      {"optional-features.maximum-volume", {{minVol, {10}}}, Typed("5"), maxVol, {10}, "10"},
      {"optional-features.minimum-volume", {{maxVol, {20}}}, Typed("25"), minVol, {20}, "20"},
      {"optional-features.minimum-volume", {{maxVol, {20}}, {minVol, {20}}}, Stepped(+1), minVol, {0}, "0"},
      {"optional-features.vox-gain-level", {{At(features::kVoxFunction), {'0'}}}, Typed(""), gain, {0}, "Off"},
      {"optional-features.vox-gain-level", {{At(features::kVoxFunction), {'0'}}, {gain, {10}}}, Stepped(+1), gain,
       {0}, "Off"},
      {"optional-features.vox-delay-time", {{At(features::kVoxFunction), {'0'}}}, Chosen(1500),
       At(features::kVoxDelay), {0xDC, 0x05}, "1.5"},
      {"optional-features.battery-saver", {}, Ticked(true), At(features::kBatterySaver), {'0'}, ""},
      {"optional-features.scrambler-status-memory", {{At(features::kFlags), {0xFF}}}, Ticked(true),
       At(features::kFlags), {0xF7}, ""},
      {"optional-features.beginning-of-transmit", {{At(features::kPttIdType), {'0'}}}, Typed("12ab*#"),
       At(features::kBotCount), {6, 0x21, 0xBA, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "12AB*#"},
      {"optional-features.end-of-transmit", {{At(features::kPttIdType), {'0'}}, {At(features::kEotCount), {2, 0x21}}},
       Typed(""), At(features::kEotCount), {0xFF, 0xFF, 0xFF}, ""},
      // A character outside the DTMF digits refuses the text.
      {"optional-features.end-of-transmit", {{At(features::kPttIdType), {'0'}}, {At(features::kEotCount), {2, 0x21}}},
       Typed("1E"), At(features::kEotCount), {2, 0x21}, "12"},
      {"optional-features.ptt-id-type", {}, Chosen('1'), At(features::kPttIdType), {'1'}, "UnitRelay"},
  });
}

// Each byte is outside what its row accepts: tot below 15, power-on tone above 31, and a BOT count
// of 0.
TEST_F(OptionalFeaturesTest, ValuesOutsideTheirRangeShowEmptyAndStay) {
  PutU16(Image() + At(features::kTot), 7);
  Image()[At(features::kMicSense)] = 9;
  Image()[At(features::kPowerOnTone)] = 40;
  Image()[At(features::kBotCount)] = 0;
  // Reading the text must not repair the byte; the last two checks prove the stored values stay.
  for (const char* name : {"tot", "mic-sense", "power-on-tone", "beginning-of-transmit"}) {
    const RowAt r = At_(name);
    EXPECT_EQ(model.Text(r.tab, r.row), "") << name;
  }
  EXPECT_EQ(model.Value(At_("mic-sense").tab, At_("mic-sense").row), std::nullopt);
  EXPECT_EQ(GetU16(Image() + At(features::kTot)), 7);
  EXPECT_EQ(Image()[At(features::kMicSense)], 9);
}

TEST_F(OptionalFeaturesTest, EnableRulesFollowTheSettingsTheyDependOn) {
  const char* voxRows[] = {"vox-gain-level", "vox-delay-time", "cancel-operation", "vox-proceed-tone",
                           "transmit-inhibit-while-receive"};
  // '0' is the ticked state of a flag byte; unticking stores 0xFF, as the next lines check.
  Image()[At(features::kVoxFunction)] = '0';
  for (const char* r : voxRows) EXPECT_TRUE(Enabled(r)) << r;
  const RowAt vox = At_("vox-function");
  ASSERT_TRUE(model.StoreChecked(vox.tab, vox.row, false));
  EXPECT_EQ(Image()[At(features::kVoxFunction)], 0xFF);
  for (const char* r : voxRows) EXPECT_FALSE(Enabled(r)) << r;
  // A disabled row takes nothing.
  const RowAt gain = At_("vox-gain-level");
  // The refusal here comes from the disabled state alone, since "5" is otherwise a value the gain
  // row takes.
  EXPECT_FALSE(model.StoreText(gain.tab, gain.row, "5"));

  Image()[At(features::kBatteryWarning)] = 0xFF;
  EXPECT_FALSE(Enabled("battery-warning-tone"));
  Image()[At(features::kBatteryWarning)] = '1';
  EXPECT_TRUE(Enabled("battery-warning-tone"));

  Image()[At(features::kFlags)] = 0xFF;  // PTT proceed tone off
  EXPECT_FALSE(Enabled("proceed-tone-delay-time"));
  // Clearing bit 0x20 (0xFF to 0xDF) turns the PTT proceed tone on, which enables its delay row.
  Image()[At(features::kFlags)] = 0xDF;
  EXPECT_TRUE(Enabled("proceed-tone-delay-time"));

  // Written directly, since the plain variant's list does not offer '2'; both DTMF ID rows depend
  // on this byte.
  Image()[At(features::kPttIdType)] = '2';
  EXPECT_FALSE(Enabled("beginning-of-transmit"));
  EXPECT_FALSE(Enabled("end-of-transmit"));
}

TEST_F(OptionalFeaturesTest, VariantsShowTheirOwnRowsAndListEntries) {
  EXPECT_TRUE(Shown("mute-hold-time"));
  EXPECT_TRUE(Shown("ptt-id-type"));
  // Rows of other variants still exist and are found, only hidden, so FindRow succeeds for them.
  EXPECT_FALSE(Shown("my-id"));
  EXPECT_FALSE(Shown("power-on-encode-code"));
  EXPECT_TRUE(Enabled("data-channel"));
  const RowAt type = At_("ptt-id-type");
  // Plain models offer DTMF and UnitRelay, not MDC-1200.
  EXPECT_EQ(model.Entries(type.tab, type.row).size(), 2u);
  // '2' is not among the two entries, so the list store refuses it.
  EXPECT_FALSE(model.StoreValue(type.tab, type.row, '2'));

  Use(kVariant2);
  for (const char* r : {"mute-hold-time", "ptt-id-pause-time", "ptt-id", "ptt-id-type", "beginning-of-transmit",
                        "end-of-transmit"})
    EXPECT_FALSE(Shown(r)) << r;
  for (const char* r : {"my-id", "power-on", "power-on-encode-code", "power-on-monitor"}) EXPECT_TRUE(Shown(r)) << r;
  EXPECT_FALSE(Enabled("data-channel"));

  // The row found under the plain variant is reused; variant 0 offers the third type, so '2' is
  // stored.
  Use(kVariant0);
  EXPECT_FALSE(Enabled("data-channel"));
  EXPECT_TRUE(model.StoreValue(type.tab, type.row, '2'));
}

TEST_F(OptionalFeaturesTest, DataChannelNeedsAChannelOfTheFirstZoneAndTurnsItsDataOn) {
  const RowAt row = At_("data-channel");
  // Without a first zone there is nowhere to store it.
  EXPECT_FALSE(model.StoreText(row.tab, row.row, "3"));
  MakeChannels({0, 2});
  ASSERT_EQ(Channels().FieldText(0, 2, kFieldData), "Off");
  // The whole data set is compared, so a refused text may not touch the zone header or any
  // channel.
  const ImageBytes before = Data().ImageArray();
  EXPECT_FALSE(model.StoreText(row.tab, row.row, "5"));  // no channel 5
  EXPECT_FALSE(model.StoreText(row.tab, row.row, "x"));
  EXPECT_TRUE(Data().ImageArray() == before);

  // Channel 3 is index 2: storing it writes 3 into the first zone's header and turns that
  // channel's data field on.
  EXPECT_TRUE(model.StoreText(row.tab, row.row, "3"));
  const int header = zones::ZoneStart(Image(), 0);
  EXPECT_EQ(Image()[header + zones::header::kDataChannel], 3);
  EXPECT_EQ(Channels().FieldText(0, 2, kFieldData), "On");
  EXPECT_EQ(model.Text(row.tab, row.row), "3");
  // The list offers "none" and the channels of the zone.
  EXPECT_EQ(model.Entries(row.tab, row.row).size(), 3u);
  // Empty text stores 0xFF, the no-channel value, in the header.
  EXPECT_TRUE(model.StoreText(row.tab, row.row, ""));
  EXPECT_EQ(Image()[header + zones::header::kDataChannel], 0xFF);
}

TEST_F(OptionalFeaturesTest, DataModeResetsTheOptionsAndGatesTheirCells) {
  DataChannelGrid& grid = model.DataChannelOptions();
  const int mode = At(features::kDataMode);
  const int options = At(features::kDataOptions);
  // With the mode off and the options at zero, columns 2 to 4 of row 1 have no editor.
  Image()[mode] = 0xFF;
  Image()[options] = 0x00;
  for (int column = 2; column <= 4; ++column) EXPECT_EQ(grid.EditorOf(1, column), CellEditor::None);
  // Turning the mode on resets the options byte: 0x40 is on, 0x20 selects 2 s over 1 s and the low
  // two bits are the type.
  EXPECT_EQ(grid.StoreValue(1, 1, '1'), CellStore::Stored);
  EXPECT_EQ(Image()[options], 0x43);  // on, 1 s, type 3
  EXPECT_EQ(grid.CellText(1, 3), "1");
  EXPECT_EQ(grid.CellText(1, 4), "9600 bps");
  // Column 3 value 2 sets 0x20 and column 4 type 0 clears the low bits: 0x40 | 0x20 | 0 = 0x60.
  EXPECT_EQ(grid.StoreValue(1, 3, 2), CellStore::Stored);
  EXPECT_EQ(grid.StoreValue(1, 4, 0), CellStore::Stored);
  EXPECT_EQ(Image()[options], 0x60);
  EXPECT_EQ(grid.StoreValue(1, 4, 9), CellStore::Unchanged);  // not a type
  // Switching the mode off keeps the 2 s bit, puts type 3 back and removes the type cell's editor.
  EXPECT_EQ(grid.StoreValue(1, 1, 0xFF), CellStore::Stored);
  EXPECT_EQ(Image()[options], 0x63);  // on, 2 s, type 3
  EXPECT_EQ(grid.EditorOf(1, 4), CellEditor::None);

  // The grid reference from before Use stays valid; variant 0 offers no editor even for the mode
  // cell.
  Use(kVariant0);
  EXPECT_EQ(grid.EditorOf(1, 1), CellEditor::None);
}

TEST_F(OptionalFeaturesTest, ScramblerCodesStoreFrequenciesAndFallBackToCodeOne) {
  ScramblerGrid& grid = model.ScramblerCodes();
  // Code n is the n-th 16-bit word of the scrambler table, so code 1 is at offset 0.
  const auto entry = [](int code) { return GetU16(Image() + channel_rules::kScramblerTable + 2 * (code - 1)); };
  EXPECT_EQ(grid.CellText(1, 1), "Default");  // a new data set
  EXPECT_EQ(grid.CellText(3, 1), "");
  EXPECT_EQ(grid.StoreText(3, 1, "3000"), CellStore::Stored);
  EXPECT_EQ(entry(3), 18293);  // 3000 x 6.0977... rounded
  EXPECT_EQ(grid.CellText(3, 1), "3000");
  // "1000" is raised to the lowest frequency 2000 and "9999" clamped to 4096, both reported as
  // Stored.
  EXPECT_EQ(grid.StoreText(4, 1, "1000"), CellStore::Stored);
  EXPECT_EQ(grid.CellText(4, 1), "2000");
  EXPECT_EQ(grid.StoreText(4, 1, "9999"), CellStore::Stored);
  EXPECT_EQ(grid.CellText(4, 1), "4096");

  // Code 1 is never unset.
  EXPECT_EQ(grid.StoreText(1, 1, "2500"), CellStore::Stored);
  // Clearing code 1 writes 0, not the 0xFFFF unset value used for other codes, and it shows
  // "Default" again.
  EXPECT_TRUE(grid.ClearRows(1, 1, 1));
  EXPECT_EQ(entry(1), 0);
  EXPECT_EQ(grid.CellText(1, 1), "Default");

  // A channel on code 3 goes back to code 1 when code 3 is cleared.
  MakeChannels({0, 1});
  ASSERT_EQ(Channels().SetFromText(0, 1, kFieldScramblerCode, "3"), 1);
  // Clearing code 3 stores 0xFFFF and moves every channel on it to code 1.
  EXPECT_EQ(grid.StoreText(3, 1, ""), CellStore::Stored);
  EXPECT_EQ(entry(3), 0xFFFF);
  EXPECT_EQ(Channels().FieldText(0, 1, kFieldScramblerCode), "1");
}

TEST(DataPasswords, StoredOnlyWhenTheOverwritePasswordIsConfirmed) {
  MakeDataSet(0, 0);
  const ImageBytes before = Data().ImageArray();
  // Checks run before any write: a mismatched overwrite confirmation, letters or more than six
  // digits leave the data set as it was.
  EXPECT_EQ(StoreDataPasswords("12", "4711", "4712"), PasswordStore::Mismatch);
  EXPECT_EQ(StoreDataPasswords("12a", "", ""), PasswordStore::NotDigits);
  EXPECT_EQ(StoreDataPasswords("1234567", "", ""), PasswordStore::NotDigits);
  EXPECT_TRUE(Data().ImageArray() == before);

  // Each password is a length byte followed by six digit places; unused places hold 0 and an
  // absent password is seven 0xFF bytes.
  ASSERT_EQ(StoreDataPasswords("1234", "", ""), PasswordStore::Stored);
  const std::uint8_t* read = Image() + At(features::kReadLength);
  EXPECT_EQ(B(read, read + 7), (B{4, '1', '2', '3', '4', 0, 0}));
  const std::uint8_t* overwrite = Image() + At(features::kOverwriteLength);
  EXPECT_EQ(B(overwrite, overwrite + 7), B(7, 0xFF));
  // The model block says which passwords the data set holds.
  EXPECT_EQ(Image()[kModelBase + model_block::kState] & 0x03, 0x02);

  // An empty read password is stored as absent; the state bits go from 0x02 (read only) to 0x01
  // (overwrite only).
  ASSERT_EQ(StoreDataPasswords("", "0042", "0042"), PasswordStore::Stored);
  EXPECT_EQ(LoadDataPasswords().read, "");
  EXPECT_EQ(LoadDataPasswords().overwrite, "0042");
  EXPECT_EQ(Image()[kModelBase + model_block::kState] & 0x03, 0x01);

  // Blank places read as zeros; a length beyond six digits is no password.
  Image()[At(features::kReadLength)] = 3;
  // Three spaces within a length of 3 read back as "000".
  std::fill_n(Image() + At(features::kReadDigits), 6, ' ');
  EXPECT_EQ(LoadDataPasswords().read, "000");
  Image()[At(features::kReadLength)] = 7;
  EXPECT_EQ(LoadDataPasswords().read, "");
}

}  // namespace
}  // namespace zrp::test
