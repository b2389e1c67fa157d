// The channel edit editor's model over the channel store: every row by its
// machine name, the bytes each input leaves in the data set, the rows shown
// per model type, a channel that does not exist yet, and moving between
// channels and zones.
#include "editors/channel_edit_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "core/switches.h"
#include "core/zones.h"
#include "model_cases.h"
#include "support/data_sets.h"
#include "support/machine_names.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

using test::Chosen;
using test::ModelCase;
using test::Stepped;
using test::Ticked;
using test::Typed;

// Zone 1 is the first in the zone area; channel 1 its first record.
constexpr int kHeader = kZoneAreaBase;
constexpr int kRecord = kZoneAreaBase + zones::kHeaderSize;
constexpr int At(int byte) { return kRecord + byte; }
constexpr int kOptionBits = At(zones::record::kOptionBits);
constexpr int kScanAdd = zones::bit_map::kScanAdd;
constexpr int kVoiceScrambler = zones::bit_map::kVoiceScrambler;
constexpr int kVoxFunction = 0x19F;
constexpr int Scrambler(int code) { return channel_rules::kScramblerTable + 2 * (code - 1); }

// A new channel's option bits, low byte first: VOX on, speaker unmute 0,
// wide, power high; everything else off.
constexpr std::uint8_t kBitsLow = 0x87;
constexpr std::uint8_t kBitsHigh = 0xFE;

class ChannelEditTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kVariantPlain); }
  void TearDown() override { Switches().multiZone = false; }

  // A VHF data set (136-174 MHz) whose first channel receives and sends on
  // 145.5 MHz; the view shows it.
  void Use(std::uint8_t variant) {
    Switches().multiZone = false;
    test::MakeDataSet(0, 0, variant);
    Channels().Reset();
    ApplyFrequencyLimits();
    SetDecimalSeparator('.');
    ASSERT_EQ(Channels().SetFrequency(0, 0, kFieldReceive, "145.5", false), 1);
    model.Show(0, 0);
    model.updated = [this](ChannelEditUpdate u) { updates.push_back(u); };
  }
  test::RowAt Row(const char* name) const { return test::FindRow(model, name); }
  bool Enabled(const char* name) const { return model.Enabled(Row(name).tab, Row(name).row); }
  bool Shown(const char* name) const { return model.Shown(Row(name).tab, Row(name).row); }
  std::string Text(const char* name) const { return model.Text(Row(name).tab, Row(name).row); }
  bool Apply(const char* name, const test::Input& input) { return test::Apply(model, Row(name), input); }

  test::ScriptedPrompt prompt;
  ChannelEditModel model;
  std::vector<ChannelEditUpdate> updates;
};

TEST_F(ChannelEditTest, EveryRowStoresThroughTheChannelStore) {
  const std::string on = zrp::Text(10300006), off = zrp::Text(10300007);
  const std::vector<ModelCase> cases = {
      // Frequencies: either decimal point; the transmit side keeps its own.
      {"channel-edit.rx-frequency", {}, Typed("155,05"), At(1),
       {0x00, 0x50, 0x50, 0x15, 0x00, 0x00, 0x55, 0x14, '3'}, "155.05000"},
      // Outside the band: reported, and stored as the band limit.
      {"channel-edit.rx-frequency", {}, Typed("300"), At(1),
       {0x00, 0x00, 0x40, 0x17, 0x00, 0x00, 0x55, 0x14, '3'}, "174.00000"},
      // A receive-only channel: the encode tone goes with the transmit side.
      {"channel-edit.tx-frequency", {{At(13), {0x75, 0x03}}}, Typed(""), At(5),
       {0xFF, 0xFF, 0xFF, 0xFF, '3', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
      // A decode tone is copied to the unset encode tone, and speaker unmute
      // follows it (0 becomes 1).
      {"channel-edit.qt-dqt-decode", {}, Typed("88.5"), At(11),
       {0x75, 0x03, 0x75, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x95, 0x85, 0xF4, 0xFF, 0x01, 0x01, 0xFF,
        0xFF, 0xFF, 0x97, kBitsHigh},
       "88.5"},
      {"channel-edit.qt-dqt-encode", {}, Typed("d023n"), At(13), {0x13, 0x28}, "D023N"},
      {"channel-edit.tx-power", {}, Chosen(0), kOptionBits, {kBitsLow, 0xF6}, zrp::Text(10305602)},
      {"channel-edit.busy-channel-lockout", {}, Chosen('1'), At(16), {'1'}, zrp::Text(10305615)},
      {"channel-edit.ptt-id", {}, Chosen('3' + 256 * 2), At(17), {'3', 2, 0xFF}, zrp::Text(10305623) + " 2"},
      {"channel-edit.autodial-list", {}, Chosen(5), At(25), {5}, "5"},
      // Check boxes: ticked is on, stored as a clear bit.
      {"channel-edit.scan-add", {}, Ticked(false), kScanAdd, {0xFF}, zrp::Text(10300005)},
      {"channel-edit.vox", {{kVoxFunction, {'0'}}}, Ticked(false), kOptionBits, {0x8F, kBitsHigh}, off},
      {"channel-edit.paging", {}, Ticked(true), kOptionBits, {kBitsLow, 0xBE}, on},
      {"channel-edit.voice-scrambler", {}, Ticked(true), kVoiceScrambler, {0xFE}, on},
      // Data on a channel that is not a data channel goes off as asked.
      {"channel-edit.data", {{At(31), {0xDE}}}, Ticked(false), kOptionBits, {kBitsLow, kBitsHigh}, off},
      // On the zone's data channel it stays on, or is put back on.
      {"channel-edit.data", {{kHeader + zones::header::kDataChannel, {1}}, {At(31), {0xDE}}}, Ticked(false),
       kOptionBits, {kBitsLow, 0xDE}, on},
      {"channel-edit.data", {{kHeader + zones::header::kDataChannel, {1}}}, Ticked(false), kOptionBits,
       {kBitsLow, 0xDE}, on},
      // Scrambler codes: only codes with a frequency; the old code stays.
      {"channel-edit.scrambler-code", {}, Typed("5"), At(26), {1}, "1"},
      {"channel-edit.scrambler-code", {{Scrambler(5), {0x00, 0x10}}}, Typed("5"), At(26), {5}, "5"},
      {"channel-edit.scrambler-code", {{Scrambler(5), {0x00, 0x10}}}, Typed("40"), At(26), {1}, "1"},
      {"channel-edit.scrambler-code", {{Scrambler(4), {0x00, 0x10}}}, Stepped(+1), At(26), {4}, "4"},
      // Down from 1 wraps round to the highest usable code.
      {"channel-edit.scrambler-code", {{Scrambler(3), {0x00, 0x10}}, {Scrambler(9), {0x00, 0x10}}}, Stepped(-1),
       At(26), {9}, "9"},
  };
  test::RunCases(model, cases);
}

TEST_F(ChannelEditTest, RefusedValuesAreReported) {
  const struct {
    const char* row;
    std::vector<test::Poke> before;
    test::Input input;
    int message;
  } cases[] = {
      {"channel-edit.rx-frequency", {}, Typed("300"), 10007015},
      {"channel-edit.tx-frequency", {}, Typed("120"), 10007016},
      {"channel-edit.scrambler-code", {}, Typed("5"), channel_edit_text::kScramblerCodeNotSet},
      {"channel-edit.data", {{kHeader + zones::header::kDataChannel, {1}}}, Ticked(false),
       channel_edit_text::kDataChannelStaysOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    prompt.shown.clear();
    for (const test::Poke& p : c.before) test::Put(p);
    Apply(c.row, c.input);
    EXPECT_EQ(prompt.Ids(), std::vector<int>{c.message});
  }
  // Values that are taken say nothing.
  prompt.shown.clear();
  Apply("channel-edit.rx-frequency", Typed("150"));
  Apply("channel-edit.data", Ticked(true));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(ChannelEditTest, RowsShownFollowTheModelTypeAndTheZoneSwitch) {
  const struct {
    const char* row;
    bool plain, variant2;
  } rows[] = {
      {"channel-edit.zone-type", false, false},
      {"channel-edit.zone", false, false},
      {"channel-edit.channel", true, true},
      {"channel-edit.rx-frequency", true, true},
      {"channel-edit.busy-channel-lockout", true, true},
      {"channel-edit.option-signaling", true, false},
      {"channel-edit.speaker-unmute", true, false},
      {"channel-edit.ptt-id", true, false},
      {"channel-edit.autodial-list", true, false},
      {"channel-edit.data", true, false},
      {"channel-edit.paging", true, false},
      {"channel-edit.ptt-id-pause", true, false},
      {"channel-edit.ptt-id-mute", true, false},
      {"channel-edit.system-reference", false, true},
      {"channel-edit.primary-address", false, true},
      {"channel-edit.lone-worker", true, true},
      {"channel-edit.scrambler-code", true, true},
  };
  for (const std::uint8_t variant : {kVariantPlain, kVariant2}) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    Use(variant);
    for (const auto& r : rows) EXPECT_EQ(Shown(r.row), variant == kVariant2 ? r.variant2 : r.plain) << r.row;
  }
  // The 5-tone type's own rows store as the others do.
  const std::vector<ModelCase> cases = {
      {"channel-edit.primary-address", {}, Typed("12ab"), At(20), {4, 0x21, 0xBA, 0xFF, 0xFF}, "12AB"},
      {"channel-edit.system-reference", {}, Chosen(6), At(15), {6}, zrp::Text(10305610) + " 7"},
  };
  test::RunCases(model, cases);

  Switches().multiZone = true;
  EXPECT_TRUE(Shown("channel-edit.zone-type"));
  EXPECT_TRUE(Shown("channel-edit.zone"));
  EXPECT_EQ(Text("channel-edit.zone-type"), zrp::Text(10305003));
  test::ExpectMachineNames(model, "channel-edit");
}

TEST_F(ChannelEditTest, AChannelWithoutARecordStartsFromItsReceiveFrequency) {
  model.Show(0, 4);
  for (int row = 0; row < model.RowCount(0); ++row) {
    const RowSpec spec = model.Row(0, row);
    SCOPED_TRACE(spec.name);
    const bool always = spec.name == "channel-edit.zone-type" || spec.name == "channel-edit.zone" ||
                        spec.name == "channel-edit.channel" || spec.name == "channel-edit.rx-frequency";
    EXPECT_EQ(model.Enabled(0, row), always);
    if (spec.kind == ControlKind::CheckBox || spec.kind == ControlKind::List) {
      EXPECT_EQ(model.Value(0, row), std::nullopt);
    }
  }
  EXPECT_EQ(Text("channel-edit.channel"), "5");
  EXPECT_EQ(Text("channel-edit.rx-frequency"), "");

  // Nothing but the receive frequency makes the channel.
  const ImageBytes before = Data().ImageArray();
  EXPECT_FALSE(Apply("channel-edit.tx-frequency", Typed("150")));
  EXPECT_FALSE(Apply("channel-edit.tx-power", Chosen(0)));
  EXPECT_FALSE(Apply("channel-edit.vox", Ticked(false)));
  EXPECT_FALSE(Apply("channel-edit.scrambler-code", Stepped(+1)));
  EXPECT_TRUE(Data().ImageArray() == before);
  EXPECT_TRUE(prompt.shown.empty());

  EXPECT_TRUE(Apply("channel-edit.rx-frequency", Typed("150.0125")));
  EXPECT_TRUE(Channels().ChannelExists(0, 4));
  EXPECT_EQ(Text("channel-edit.tx-frequency"), "150.01250");
  EXPECT_TRUE(Enabled("channel-edit.tx-frequency"));
  EXPECT_TRUE(Enabled("channel-edit.tx-power"));
  EXPECT_EQ(updates, std::vector<ChannelEditUpdate>{ChannelEditUpdate::ReloadRow});
  EXPECT_EQ(model.Value(Row("channel-edit.scan-add").tab, Row("channel-edit.scan-add").row), 1);  // new: scan add on

  // VOX needs the VOX function of the optional features.
  Image()[kVoxFunction] = 0xFF;
  EXPECT_FALSE(Enabled("channel-edit.vox"));
  Image()[kVoxFunction] = '0';
  EXPECT_TRUE(Enabled("channel-edit.vox"));

  // An empty receive frequency deletes the channel again.
  EXPECT_TRUE(Apply("channel-edit.rx-frequency", Typed("")));
  EXPECT_FALSE(Channels().ChannelExists(0, 4));
  EXPECT_FALSE(Enabled("channel-edit.tx-frequency"));
}

TEST_F(ChannelEditTest, ChannelsAndZonesWrapAndSayHowTheyMoved) {
  using U = ChannelEditUpdate;
  const test::RowAt channel = Row("channel-edit.channel");
  struct Move {
    const char* what;
    std::function<void()> move;
    int zone, channel;
    std::vector<U> told;
  };
  const Move moves[] = {
      {"down from 1", [&] { model.Step(channel.tab, channel.row, -1); }, 0, 15, {U::MoveToRow}},
      {"up from 16", [&] { model.StepChannel(+1); }, 0, 0, {U::MoveToRow}},
      {"typed 20", [&] { model.StoreText(channel.tab, channel.row, "20"); }, 0, 15, {U::MoveToRow}},
      {"typed 0", [&] { model.StoreText(channel.tab, channel.row, "0"); }, 0, 0, {U::MoveToRow}},
      {"typed the same", [&] { model.StoreText(channel.tab, channel.row, "1"); }, 0, 0, {}},
      // Without the MultiZone switch the zone stays the first.
      {"zone up, one zone", [&] { model.StepZone(+1); }, 0, 0, {}},
      {"zone 3 shown, one zone", [&] { model.Show(2, 6); }, 0, 6, {}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    updates.clear();
    const ImageBytes before = Data().ImageArray();
    m.move();
    EXPECT_EQ(model.Zone(), m.zone);
    EXPECT_EQ(model.Channel(), m.channel);
    EXPECT_EQ(updates, m.told);
    EXPECT_TRUE(Data().ImageArray() == before) << "moving changes no data";
  }

  Switches().multiZone = true;
  const test::RowAt zone = Row("channel-edit.zone");
  const Move zoneMoves[] = {
      {"zone down from 1", [&] { model.Step(zone.tab, zone.row, -1); }, 2, 6, {U::SwitchZone}},
      {"zone up from 3", [&] { model.StepZone(+1); }, 0, 6, {U::SwitchZone}},
      {"zone typed 9", [&] { model.StoreText(zone.tab, zone.row, "9"); }, 2, 6, {U::SwitchZone}},
      {"shown, -1 keeps", [&] { model.Show(-1, 3); }, 2, 3, {}},
  };
  for (const Move& m : zoneMoves) {
    SCOPED_TRACE(m.what);
    updates.clear();
    m.move();
    EXPECT_EQ(model.Zone(), m.zone);
    EXPECT_EQ(model.Channel(), m.channel);
    EXPECT_EQ(updates, m.told);
  }
  EXPECT_EQ(Text("channel-edit.zone"), "3");
  EXPECT_EQ(Text("channel-edit.channel"), "4");
}

}  // namespace
}  // namespace zrp
