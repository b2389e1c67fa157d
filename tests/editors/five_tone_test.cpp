// The 5-tone editors on a variant-2 data set: typed texts, steps and
// choices by machine name with the bytes they store, the enable rules of
// the frames and of stun and kill codes, the row commands of the code
// lists, the system selector, and the maker tones with their period counts.
#include <gtest/gtest.h>

#include "core/language.h"
#include "edit_cases.h"
#include "support/machine_names.h"
#include "editors/five_tone_codes_model.h"
#include "editors/five_tone_system_model.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

using test::Chosen;
using test::EditCase;
using test::Stepped;
using test::Ticked;
using test::Typed;

using Bytes = std::vector<std::uint8_t>;
// Stands for 0xFF in the expected byte lists; fields show that byte as off or empty.
constexpr std::uint8_t X = 0xFF;

class FiveToneTest : public ::testing::Test {
 protected:
  // Each test starts by making a variant-2 data set. Off() is the text shown for a field set to
  // off, and prompt records any message shown.
  void SetUp() override { test::MakeDataSet(0, 0, kVariant2); }
  static std::string Off() { return Text(10300003); }
  test::ScriptedPrompt prompt;
};

TEST_F(FiveToneTest, EncodeAndDecodeSettings) {
  FiveToneCodesModel model;
  test::ExpectMachineNames(model, "five-tone");
  test::ExpectLabelled(model);
  // Code records are 32 bytes, so encode entry 3 sits at index 2. Frames are 8 bytes each, so
  // frame-2 starts at +8.
  const int encode3 = five_tone::kEncodeCodes + 2 * 32;
  // Decode entries use the same 32-byte records. Entry 2 is index 1; its reaction bytes sit at +24
  // to +28.
  const int decode2 = five_tone::kDecodeCodes + 32;
  // Worked values: "7500" stores 0x1B58 little-endian, that is 7000. "125" stores 12, shown as
  // 120, and "3000" clamps to 255, shown as 2550. "12ab" stores the digits 1, 2, 10, 11 and pads
  // the 8-byte frame with 0xFF, and nine digits keep only the first eight. The "12F" case expects
  // the bytes the case before left.
  const EditCase cases[] = {
      Typed("five-tone.delay-1", "7500", 0x1400, {0x58, 0x1B}, "7000"),
      Typed("five-tone.delay-1", "abc", 0x1400, {0x10, 0x00}, "16", {0x10, 0x00}),
      Typed("five-tone.transpond-delay", "125", 0x140A, {12}, "120"),
      Typed("five-tone.transpond-delay", "3000", 0x140A, {255}, "2550"),
      Stepped("five-tone.transpond-delay", +1, 0x140A, {0}, "0"),
      Typed("five-tone.delay-2-tone", "", 0x140B, {X}, Off(), {5}),
      Typed("five-tone.delay-2-tone", "b", 0x140B, {11}, "B"),
      Typed("five-tone.delay-2-tone", "F", 0x140B, {14}, "E"),
      Typed("five-tone.delay-2-tone", "Z", 0x140B, {14}, "E"),
      Stepped("five-tone.delay-2-tone", +1, 0x140B, {X}, Off()),
      Stepped("five-tone.delay-2-tone", +1, 0x140B, {0}, "0"),
      Stepped("five-tone.delay-3-tone", -1, 0x140C, {X}, Off(), {0}),
      Stepped("five-tone.delay-3-tone", -1, 0x140C, {14}, "E"),
      Ticked("five-tone.side-tone", true, 0x140F, {0xFE}, {0xFF}),
      Typed("five-tone.next-decode-wait-time", "35", 0x1810, {3}, "30"),
      Typed("five-tone.auto-reset-timer", "", 0x1812, {X, X}, Off(), {10, 0}),
      Typed("five-tone.auto-reset-timer", "301", 0x1812, {0x2C, 0x01}, "300"),
      Stepped("five-tone.auto-reset-timer", +1, 0x1812, {X, X}, Off()),
      Stepped("five-tone.auto-reset-timer", +1, 0x1812, {1, 0}, "1"),
      Ticked("five-tone.auto-reset-monitor", true, 0x1814, {0xF7}, {0xFF}),
      Chosen("five-tone.led-individual-call", 0, 0x1814, {0xE7}, Text(10309508)),
      // The code lists.
      Typed("five-tone.encode.3.frame-1", "12ab", encode3, {1, 2, 10, 11, X, X, X, X}, "12AB"),
      Typed("five-tone.encode.3.frame-1", "123456789", encode3, {1, 2, 3, 4, 5, 6, 7, 8}, "12345678"),
      Typed("five-tone.encode.3.frame-1", "12F", encode3, {1, 2, 3, 4, 5, 6, 7, 8}, "12345678"),
      Typed("five-tone.encode.3.frame-2", "E0", encode3 + 8, {14, 0, X, X, X, X, X, X}, "E0"),
      Chosen("five-tone.encode.3.option-2", 0, encode3 + 30, {0xFD}, Text(10300004), {0xFF}),
      Chosen("five-tone.decode.2.transpond", 5, decode2 + 28, {5}, Text(10306513)),
      Chosen("five-tone.decode.2.alert-tone-individual", 0, decode2 + 24, {0}, Text(10317502)),
      Chosen("five-tone.decode.2.alert-tone-group", 8, decode2 + 25, {8}, "8"),
      Chosen("five-tone.decode.2.led", '1', decode2 + 27, {'1'}, Text(10317505)),
  };
  test::RunCases(model, cases);

  // Stored values outside a field's range show empty and stay.
  Image()[0x140B] = 20;
  PutU16(Image() + 0x1402, 9000);
  Image()[decode2 + 26] = 7;
  EXPECT_EQ(test::ShownAt(model, "five-tone.delay-2-tone"), "");
  EXPECT_EQ(test::ShownAt(model, "five-tone.delay-2"), "");
  EXPECT_EQ(test::ShownAt(model, "five-tone.decode.2.monitor"), "");
  EXPECT_EQ(Image()[0x140B], 20);
  EXPECT_EQ(GetU16(Image() + 0x1402), 9000);
}

TEST_F(FiveToneTest, FramesNeedTheFrameBefore) {
  FiveToneCodesModel model;
  const int encode1 = five_tone::kEncodeCodes;
  // Writes 17 bytes from encode code 1's start. Frame 1 holds 1 and 2, frame 2 at +8 holds 3, and
  // frame 3 at +16 begins with 4.
  std::copy_n(Bytes{1, 2, X, X, X, X, X, X, 3, X, X, X, X, X, X, X, 4}.begin(), 17, Image() + encode1);
  EXPECT_TRUE(test::EnabledAt(model, "five-tone.encode.1.frame-2"));
  EXPECT_TRUE(test::EnabledAt(model, "five-tone.encode.1.frame-3"));
  // Emptying frame 1 disables frames 2 and 3 together.
  model.EncodeGrid().StoreText(1, 1, "");
  EXPECT_FALSE(test::EnabledAt(model, "five-tone.encode.1.frame-2"));
  EXPECT_FALSE(test::EnabledAt(model, "five-tone.encode.1.frame-3"));
  EXPECT_EQ(model.EncodeGrid().StoreText(1, 2, "5"), CellStore::Unchanged) << "a disabled frame takes nothing";
  EXPECT_EQ(Image()[encode1 + 8], 3) << "the later frames keep their digits";
  EXPECT_EQ(Image()[encode1 + 16], 4);
  EXPECT_EQ(test::ShownAt(model, "five-tone.encode.1.frame-2"), "3");
  // Frame 3 follows frame 2 alone only while frame 1 holds a digit.
  model.EncodeGrid().StoreText(1, 1, "7");
  // Frame 2 is emptied directly in the image while frame 1 holds 7.
  Image()[encode1 + 8] = X;
  EXPECT_FALSE(test::EnabledAt(model, "five-tone.encode.1.frame-3"));
  EXPECT_TRUE(test::EnabledAt(model, "five-tone.encode.1.frame-2"));
}

TEST_F(FiveToneTest, StunAndKillCodesReactWithNothingElse) {
  FiveToneCodesModel codes;
  DecodeConfigurationModel config;
  config.SelectDecode(3);
  // Byte 30 of decode code 4, at index 3. In the cases below, '1' and 0xFF leave the reactions
  // editable, while '0' and '2' disable them.
  const int remote = five_tone::kDecodeCodes + 3 * 32 + 30;
  struct Case {
    std::uint8_t remote;
    bool reactions;
  };
  const Case cases[] = {{'0', false}, {'1', true}, {'2', false}, {0xFF, true}};
  const char* reactions[] = {"alert-tone-individual", "alert-tone-group", "monitor", "led"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    Image()[remote] = c.remote;
    for (const char* r : reactions) {
      EXPECT_EQ(test::EnabledAt(codes, std::string("five-tone.decode.4.") + r), c.reactions) << r;
      EXPECT_EQ(test::EnabledAt(config, std::string("decode-configuration.") + r), c.reactions) << r;
    }
    // The emergency choice follows the same rule, while transpond and remote stay editable
    // throughout.
    EXPECT_EQ(test::EnabledAt(config, "decode-configuration.emergency"), c.reactions);
    EXPECT_TRUE(test::EnabledAt(config, "decode-configuration.transpond"));
    EXPECT_TRUE(test::EnabledAt(config, "decode-configuration.remote"));
  }
  // Choosing Stun in the configuration disables them at once; the stored
  // reactions stay.
  Image()[remote] = 0xFF;
  const auto place = FindRowByName(config, "decode-configuration.remote");
  ASSERT_TRUE(place);
  // Storing '0' through the configuration succeeds and writes the byte. The following store, to
  // the now disabled LED, is refused.
  EXPECT_TRUE(config.StoreValue(place->tab, place->row, '0'));
  EXPECT_EQ(Image()[remote], '0');
  const auto led = FindRowByName(config, "decode-configuration.led");
  EXPECT_FALSE(config.StoreValue(led->tab, led->row, '1'));
}

TEST_F(FiveToneTest, DecodeConfigurationShowsOneCodeAtATime) {
  DecodeConfigurationModel config;
  test::ExpectMachineNames(config, "decode-configuration");
  test::ExpectLabelled(config);
  // The decode number clamps to 8, so typing "9" selects code 8, whose frame 1 lies at 7 * 32.
  // Stepping wraps, from 8 up to 1 and from 1 down to 8. After "5", writes go to index 4, at 4 *
  // 32, and Decode() returns that 0-based 4.
  const EditCase cases[] = {
      Typed("decode-configuration.decode-number", "9", 0, {}, "8"),
      Typed("decode-configuration.frame-1", "0a", five_tone::kDecodeCodes + 7 * 32, {0, 10, X}, "0A"),
      Stepped("decode-configuration.decode-number", +1, 0, {}, "1"),
      Stepped("decode-configuration.decode-number", -1, 0, {}, "8"),
      Typed("decode-configuration.decode-number", "5", 0, {}, "5"),
      Chosen("decode-configuration.emergency", '1', five_tone::kDecodeCodes + 4 * 32 + 29, {'1'}, Text(10317502)),
      Chosen("decode-configuration.transpond", 0xFF, five_tone::kDecodeCodes + 4 * 32 + 28, {X}, Text(10300001),
             {3}),
  };
  test::RunCases(config, cases);
  EXPECT_EQ(config.Decode(), 4);
}

TEST_F(FiveToneTest, RowsCopyPasteAndClear) {
  FiveToneCodesModel model;
  RecordGrid& decode = model.DecodeGrid();
  std::uint8_t* d1 = Image() + five_tone::kDecodeCodes;
  std::uint8_t* d3 = d1 + 2 * 32;
  // Code 1 gets bytes that are easy to trace: i % 15 in the first 24, and the index itself from
  // byte 24 on, so byte 31 holds 31. Code 3 starts filled with 0x55.
  for (int i = 0; i < 32; ++i) d1[i] = static_cast<std::uint8_t>(i < 24 ? i % 15 : i);
  std::fill(d3, d3 + 32, std::uint8_t{0x55});
  const ImageBytes start = Data().ImageArray();

  // Nothing has been copied yet, so there is nothing to paste.
  EXPECT_FALSE(decode.CanPaste());
  EXPECT_TRUE(decode.CopyRows(1, 1));
  EXPECT_EQ(Data().ImageArray(), start) << "copying changes nothing";
  EXPECT_TRUE(decode.PasteRows(3, 3));
  EXPECT_TRUE(std::equal(d1, d1 + 32, d3));

  // Deleting sets the 24 frame bytes to 0xFF and bytes 24 to 30 to the values listed. Byte 31
  // keeps the 31 pasted from code 1.
  EXPECT_TRUE(decode.DeleteRows(3, 3));
  Bytes cleared(24, X);
  cleared.insert(cleared.end(), {1, 2, '0', '0', X, X, X, 31});
  EXPECT_EQ(Bytes(d3, d3 + 32), cleared) << "the cleared entry, not all 0xFF; byte 31 stays";

  RecordGrid& encode = model.EncodeGrid();
  std::uint8_t* e2 = Image() + five_tone::kEncodeCodes + 32;
  std::fill(e2, e2 + 32, std::uint8_t{0x21});
  // Clearing encode code 2 sets its 24 frame bytes to 0xFF and changes byte 30 from 0x21 to 0x2F.
  // The other bytes keep 0x21.
  EXPECT_TRUE(encode.ClearRows(2, 2, 1));
  Bytes encodeCleared(24, X);
  encodeCleared.insert(encodeCleared.end(), {0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x2F, 0x21});
  EXPECT_EQ(Bytes(e2, e2 + 32), encodeCleared);
  EXPECT_FALSE(encode.ClearRows(2, 2, 1)) << "already cleared";
}

TEST_F(FiveToneTest, SystemParameters) {
  FiveToneSystemModel model;
  test::ExpectMachineNames(model, "five-tone-system");
  test::ExpectLabelled(model);
  // System 3 is index 2, and system records are 32 bytes, so s3 is kSystems + 64.
  model.SelectSystem(2);
  const int s3 = five_tone::kSystems + 2 * 32;
  // Worked values: the tone period clamps to the range 20 to 255. "700" as the receive gap stores
  // 0x0280 little-endian, that is 640. An encode pause of "0" stores 0xFFFF, shown as Off, and
  // "999" clamps to 300.
  const EditCase cases[] = {
      Typed("five-tone-system.tone-period", "10", s3 + 1, {20}, "20"),
      Typed("five-tone-system.tone-period", "300", s3 + 1, {255}, "255"),
      Stepped("five-tone-system.tone-period", +1, s3 + 1, {20}, "20"),
      Typed("five-tone-system.receive-gap-period", "700", s3 + 14, {0x80, 0x02}, "640"),
      Typed("five-tone-system.min-mute-tone-period", "7", s3 + 12, {20, 0}, "20"),
      Typed("five-tone-system.group-tone", "B", s3 + 5, {11}, "B"),
      Typed("five-tone-system.group-tone", "", s3 + 5, {X}, Text(10300001)),
      Typed("five-tone-system.repeat-tone", "o", s3 + 6, {X}, Text(10300001)),
      Typed("five-tone-system.repeat-tone", "9", s3 + 6, {9}, "9"),
      Typed("five-tone-system.encode-pause-time", "0", s3 + 16, {X, X}, Off(), {30, 0}),
      Typed("five-tone-system.encode-pause-time", "999", s3 + 16, {0x2C, 0x01}, "300"),
      Chosen("five-tone-system.standard", 4, s3, {4}, Text(10316505)),
      Chosen("five-tone-system.mute-monitor-tone", 12, s3 + 4, {12}, "C"),
      Ticked("five-tone-system.automatic-close-3", true, s3 + 9, {0xFB}, {0xFF}),
      Ticked("five-tone-system.receive-group-digit-8", false, s3 + 7, {0x80}, {0x00}),
      Ticked("five-tone-system.decode-code-1", false, s3 + 8, {0xFF}, {0xFE}),
      Chosen("five-tone-system.pressing-ptt-monitor", 0, s3 + 20, {0xFE}, Text(10306507), {0xFF}),
      Ticked("five-tone-system.releasing-ptt-encode-off", true, s3 + 20, {0xFA}),
      Chosen("five-tone-system.releasing-ptt-encode-code", '0', s3 + 19, {'0'}, Text(10316510)),
      Chosen("five-tone-system.pressing-ptt-encode-code", 31, s3 + 18, {31}, Text(10306539)),
      Chosen("five-tone-system.keys.power-on.monitor", 2, s3 + 24, {0xFB}, Text(10306506), {0xFF}),
      Chosen("five-tone-system.keys.function-key-2.monitor", 0, s3 + 24, {0xF9}, Text(10306507)),
      Chosen("five-tone-system.keys.channel-change.encode-code", 0, s3 + 25, {0}, Text(10306508)),
  };
  test::RunCases(model, cases);

  // Power-on has no encode code, channel change no monitor.
  FieldGrid& keys = model.KeysGrid();
  EXPECT_EQ(keys.EditorOf(3, 1), CellEditor::None);
  EXPECT_EQ(keys.EditorOf(4, 2), CellEditor::None);
  // A keys cell without an editor refuses a value and returns Unchanged.
  EXPECT_EQ(keys.StoreValue(4, 2, 0), CellStore::Unchanged);

  // Another system shows its own values.
  model.SelectSystem(0);
  // System index 0 shows its own tone period, 40, not system 3's value.
  EXPECT_EQ(test::ShownAt(model, "five-tone-system.tone-period"), "40");
  // An out-of-range system number clamps to the last index, 15, which is shown as system 16.
  model.SelectSystem(99);
  EXPECT_EQ(model.System(), 15);
  EXPECT_EQ(FiveToneSystemModel::Systems().at(15).Shown(), Text(10305610) + " 16");
}

TEST_F(FiveToneTest, ScanConfigurationsFollowTheMonitorFunction) {
  FiveToneSystemModel model;
  const auto scan = FindRowByName(model, "five-tone-system.scan-configuration");
  const auto monitor = FindRowByName(model, "five-tone-system.monitor-function");
  ASSERT_TRUE(scan && monitor);
  const auto offered = [&] {
    std::vector<int> values;
    for (const ValueEntry& e : model.Entries(scan->tab, scan->row)) values.push_back(e.value);
    return values;
  };
  // With monitor function '0', six scan configurations are offered, '0' to '5'.
  ASSERT_TRUE(model.StoreValue(monitor->tab, monitor->row, '0'));
  EXPECT_EQ(offered(), (std::vector<int>{'0', '1', '2', '3', '4', '5'}));
  EXPECT_TRUE(model.StoreValue(scan->tab, scan->row, '4'));
  // With '1', '2' and '4' are no longer offered. The stored '4' stays at kSystems + 2 but reads as
  // no value, and '2' cannot be stored.
  ASSERT_TRUE(model.StoreValue(monitor->tab, monitor->row, '1'));
  EXPECT_EQ(offered(), (std::vector<int>{'0', '1', '3', '5'}));
  EXPECT_EQ(model.Value(scan->tab, scan->row), std::nullopt) << "'4' stays stored but shows empty";
  EXPECT_EQ(Image()[five_tone::kSystems + 2], '4');
  EXPECT_FALSE(model.StoreValue(scan->tab, scan->row, '2'));
}

TEST_F(FiveToneTest, MakerTonesRewriteTheirPeriodCountsAndWarnWhenClose) {
  MakerToneModel model;
  test::ExpectMachineNames(model, "five-tone-maker-tone");
  test::ExpectLabelled(model);
  const auto tone = [&](int j) { return GetU16(Image() + five_tone::kMakerTones + 2 * j); };
  const auto counts = [&](int j) {
    const std::uint8_t* p = Image() + five_tone::kMakerCounts + 4 * j;
    return std::pair<int, int>(GetU16(p), GetU16(p + 2));
  };
  // Tone j's row name ends in the j-th character of "0123456789abcde", so tones 0 to 14 map to 0
  // to e.
  const auto row = [&](int j) { return FindRowByName(model, std::string("five-tone-maker-tone.tone-") + "0123456789abcde"[j])->row; };

  PutU16(Image() + five_tone::kMakerTones, 1000);
  // Typing "815" stores 8150. The two counts are 120000000 divided by the tone times 0.975 and by
  // the tone times 1.025, truncated: for 8150 they are 15101 and 14364.
  EXPECT_TRUE(model.StoreText(0, row(0), "815"));
  EXPECT_EQ(tone(0), 8150);
  EXPECT_EQ(counts(0), (std::pair<int, int>(static_cast<int>(120000000 / (8150 * 0.975)),
                                            static_cast<int>(120000000 / (8150 * 1.025)))));
  EXPECT_TRUE(prompt.shown.empty());

  // Within 6 % of tone 0: stored, with the warning.
  EXPECT_TRUE(model.StoreText(0, row(1), "840"));
  // 8400 lies about 3.1 % above 8150, inside the 6 % band, so the value is stored and the warning
  // is shown with an exclamation icon.
  EXPECT_EQ(tone(1), 8400);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{five_tone::kCloseToneWarning});
  EXPECT_EQ(prompt.shown[0].icon, Icon::Exclamation);

  prompt.shown.clear();
  EXPECT_TRUE(model.StoreText(0, row(14), "5000"));
  EXPECT_EQ(model.Text(0, row(14)), "3000");
  // Spinning wraps at the ends and never warns.
  EXPECT_TRUE(model.Step(0, row(14), +1));
  // Stepping up from the top wraps to the raw 3000 and recomputes the counts: 120000000 / 2925
  // truncates to 41025.
  EXPECT_EQ(tone(14), 3000);
  EXPECT_EQ(counts(14).first, static_cast<int>(120000000 / (3000 * 0.975)));
  // Stepping tone 1 down moves it by 10 raw units, from 8400 to 8390. It is still close to tone 0,
  // yet no warning appears.
  EXPECT_TRUE(model.Step(0, row(1), -1));
  EXPECT_EQ(tone(1), 8390);
  EXPECT_TRUE(prompt.shown.empty());
  // Text that is not a number is refused, and tone 2 keeps showing 954.
  EXPECT_FALSE(model.StoreText(0, row(2), "abc"));
  EXPECT_EQ(model.Text(0, row(2)), "954");
}

}  // namespace
}  // namespace zrp
