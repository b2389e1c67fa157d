/*
 * Exercises the channel store through the shared StoreTest fixture. It covers how zone headers and
 * channel records are packed in the image, how bit maps follow channels as records move, and
 * frequency and tone entry with the corrections they cause. It also covers list and text fields,
 * row copy and paste, and the queries other editors make. Most tests build channels with Fill,
 * change them through the store, then check both the store's answers and the raw image bytes. Many
 * finish with ExpectPacked. CountingObserver counts change notifications within a block, so a test
 * can tell whether the views were told.
 */
#include "editors/channel_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/channel_rules.h"
#include "core/image.h"
#include "core/zones.h"
#include "editors/fleet_list.h"
#include "editors/store_fixture.h"

namespace zrp {
namespace {

using test::ExpectPacked;
using test::ShownFrequencyOf;
using test::StoreTest;

// Bit-map fields read back 0 when on and 1 when off. A new channel has scan add on and voice
// scrambler off, as the insertion test shows.
constexpr int kOn = 0;
constexpr int kOff = 1;

// Walks every slot of the zone and keeps those the global store reports, so the result is in
// ascending order and empty when the zone holds no channel.
std::vector<int> ChannelsOf(int zone) {
  std::vector<int> out;
  for (int ch = 0; ch < zones::kMaxPerZone; ++ch)
    if (Channels().ChannelExists(zone, ch)) out.push_back(ch);
  return out;
}

// Registers itself with the global store for its lifetime, so calls counts only the
// ChannelsChanged notifications sent while the object is in scope. Declare it just before the step
// under test.
class CountingObserver : public ChannelObserver {
 public:
  CountingObserver() { Channels().AddObserver(this); }
  ~CountingObserver() override { Channels().RemoveObserver(this); }
  void ChannelsChanged() override { ++calls; }
  int calls = 0;
};

// ---- Packing --------------------------------------------------------------

TEST_F(StoreTest, DeletingTheOnlyChannelOfAZoneRemovesItAndMovesTheZonesBehind) {
  Fill(0, {0, 1});
  Fill(1, {5});
  Fill(2, {0, 2});
  // Scan add off on channel 2 of zone 2 gives that zone a bit that must follow it when its records
  // move.
  ASSERT_EQ(store.SetListValue(2, 2, kFieldScanAdd, kOff), 1);
  // The zone table holds one 16-bit offset per zone, two bytes apart, so zone 2's entry is at +4.
  const int zone2Before = GetU16(Image() + kZoneTableBase + 4);

  CountingObserver views;
  // Zone 1 holds only channel 5, so this delete must also drop the zone's header.
  EXPECT_EQ(store.DeleteChannel(1, 5), 1);

  EXPECT_FALSE(store.ZoneExists(1));
  // 0xFFFF in the zone table marks a zone that no longer exists.
  EXPECT_EQ(GetU16(Image() + kZoneTableBase + 2), 0xFFFF);
  // Zone 2 moves down by the 16-byte zone header plus the single 32-byte record that went away: 48
  // bytes.
  EXPECT_EQ(GetU16(Image() + kZoneTableBase + 4), zone2Before - 16 - 32);
  EXPECT_EQ(ChannelsOf(2), (std::vector<int>{0, 2}));
  // The record's contents moved intact, so its receive frequency still shows what Fill gave it.
  EXPECT_EQ(Text(2, 2, kFieldReceive), ShownFrequencyOf(2, 2));
  // The bits of the channels behind moved down with them.
  EXPECT_EQ(store.FieldValue(2, 0, kFieldScanAdd), kOn);
  EXPECT_EQ(store.FieldValue(2, 2, kFieldScanAdd), kOff);
  EXPECT_GT(views.calls, 0);
  ExpectPacked();
}

TEST_F(StoreTest, ThreeFullZonesLeaveNoRoomAndAFullZoneTakesNoMore) {
  // Three zones of 16 channels make 48 records. 3 × 16 header bytes plus 48 × 32 record bytes
  // leave 16 bytes of the 1600-byte area, too few for another 32-byte record.
  for (int z = 0; z < 3; ++z) FillAll(z);
  EXPECT_EQ(store.TotalChannels(), 48);
  EXPECT_EQ(store.FreeSpace(), 16);
  ExpectPacked();
  // Deleting one record frees 32 bytes, enough to add it back.
  store.DeleteChannel(1, 3);
  ASSERT_EQ(store.AddChannel(1, 3), 1);
  const ImageBytes full = Data().ImageArray();
  // Back to 16 free bytes, the add returns 0 and leaves every byte of the image as it was.
  EXPECT_EQ(store.AddChannel(1, 3), 0);
  EXPECT_EQ(Data().ImageArray(), full);

  // With room for a record, a zone of 16 channels still takes no more.
  store.DeleteChannel(2, 7);
  const ImageBytes before = Data().ImageArray();
  // Zone 2 now has room for a record, but zone 0 still holds 16 channels. The result is -1, not
  // the 0 returned for lack of room, and again nothing is written.
  EXPECT_EQ(store.AddChannel(0, 7), -1);
  EXPECT_EQ(Data().ImageArray(), before);
  // Zone 2, down to 15 channels, takes its channel back.
  EXPECT_EQ(store.AddChannel(2, 7), 1);
  ExpectPacked();
}

TEST_F(StoreTest, InsertingBetweenChannelsShiftsBothBitMapsFromItsSequenceNumber) {
  // Zone 0 gets slots 0 to 3 and 5, so channel 4 goes between existing records, at sequence number
  // 4.
  Fill(0, {0, 1, 2, 3, 5});
  Fill(1, {9});
  // Distinct bits around the insertion point.
  store.SetListValue(0, 5, kFieldScanAdd, kOff);
  store.SetListValue(0, 3, kFieldVoiceScrambler, kOn);
  store.SetListValue(1, 9, kFieldVoiceScrambler, kOn);
  // Zone 1 starts after zone 0's header and five records.
  const int zone1Before = GetU16(Image() + kZoneTableBase + 2);

  ASSERT_EQ(store.AddChannel(0, 4), 1);

  EXPECT_EQ(ChannelsOf(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Each record's first byte holds the channel number plus one, as the defaults test shows with
  // channel 3 storing 4. The fifth record, after the 16-byte header, is now the new channel 4,
  // which stores 5.
  EXPECT_EQ(Image()[kZoneAreaBase + 16 + 32 * 4], 5);  // the record stands between 4 and 6
  EXPECT_EQ(store.SequenceNumber(0, 4), 4);
  // Zone 1 starts one record, 32 bytes, later.
  EXPECT_EQ(GetU16(Image() + kZoneTableBase + 2), zone1Before + 32);
  struct Bits {
    int zone, channel, scanAdd, voiceScrambler;
  };
  // Channel 3 keeps its bits below the insertion point and the new channel 4 gets the defaults.
  // Channel 5 and zone 1's channel 9 keep their bits although their sequence numbers rose by one.
  const Bits expected[] = {{0, 3, kOn, kOn}, {0, 4, kOn, kOff}, {0, 5, kOff, kOff}, {1, 9, kOn, kOn}};
  for (const Bits& b : expected) {
    SCOPED_TRACE("zone " + std::to_string(b.zone) + " channel " + std::to_string(b.channel));
    EXPECT_EQ(store.FieldValue(b.zone, b.channel, kFieldScanAdd), b.scanAdd);
    EXPECT_EQ(store.FieldValue(b.zone, b.channel, kFieldVoiceScrambler), b.voiceScrambler);
  }
  ExpectPacked();
}

TEST_F(StoreTest, ANewChannelCarriesItsDefaults) {
  // A single channel at slot 3 makes the first record, right after the zone's 16-byte header.
  Fill(0, {3});
  const std::uint8_t* rec = Image() + kZoneAreaBase + 16;
  // The first byte is the 1-based channel number, so slot 3 gives 4.
  EXPECT_EQ(rec[0], 4);
  EXPECT_EQ(rec[15], 0xFF);
  EXPECT_EQ(rec[20], 5);
  EXPECT_EQ(Text(0, 3, kFieldPrimaryAddress), "59584");
  EXPECT_EQ(rec[25], 1);
  EXPECT_EQ(rec[26], 1);
  EXPECT_EQ(GetU16(rec + 30), 0xFE87);
  // The header of the new zone carries the default zone type, '1' at this point.
  EXPECT_EQ(Image()[kZoneAreaBase + zones::header::kType], '1');

  // Under variant 2, byte 15 of a new record defaults to 0 instead of 0xFF.
  test::UseModel(test::kVhfE, kVariant2);
  Fill(0, {3});
  EXPECT_EQ(Image()[kZoneAreaBase + 16 + 15], 0);  // system 1
}

// Removing a zone that holds channels takes their bits out of the maps, so
// that the channels of the zones behind keep theirs.
TEST_F(StoreTest, RemovingAZoneWithChannelsKeepsTheBitsOfTheZonesBehind) {
  Fill(0, {0, 1, 2});
  Fill(1, {0, 1});
  store.SetListValue(1, 1, kFieldScanAdd, kOff);
  store.SetListValue(1, 0, kFieldVoiceScrambler, kOn);

  // Adding a zone that exists starts it afresh.
  ASSERT_EQ(store.AddZone(0, '2'), 1);
  EXPECT_EQ(store.ChannelCount(0), 0);
  EXPECT_EQ(store.ZoneType(0), '2');
  // Zone 1's scan add and scrambler bits survive the removal of zone 0's three channels from the
  // maps.
  EXPECT_EQ(store.FieldValue(1, 1, kFieldScanAdd), kOff);
  EXPECT_EQ(store.FieldValue(1, 0, kFieldScanAdd), kOn);
  EXPECT_EQ(store.FieldValue(1, 0, kFieldVoiceScrambler), kOn);
  ExpectPacked();

  store.DeleteZone(0);
  store.DeleteZone(1);
  // With no zones left, the whole 1600-byte area is free again.
  EXPECT_EQ(store.FreeSpace(), 1600);
  ExpectPacked();
}

// ---- Frequencies and tones ---------------------------------------------------

TEST_F(StoreTest, FrequencyEntry) {
  // A receive frequency creates zone and channel and fills a blank transmit
  // frequency; a second one leaves a set transmit frequency alone.
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldReceive, "155.05", true), 1);
  // The blank transmit side takes the receive value, shown with five decimals.
  EXPECT_EQ(Text(1, 4, kFieldTransmit), "155.05000");
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldTransmit, "156", true), 1);
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldReceive, "155.1", true), 1);
  // The transmit value set to 156 stays when the receive side changes again.
  EXPECT_EQ(Text(1, 4, kFieldTransmit), "156.00000");

  // Clearing the transmit frequency leaves a receive-only channel whose
  // encode tone is off.
  store.SetTone(1, 4, kFieldEncode, "88.5", false);
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldTransmit, "", true), 0);
  EXPECT_EQ(Text(1, 4, kFieldTransmit), "");
  EXPECT_EQ(Text(1, 4, kFieldEncode), SignalOffText());
  // With no transmit frequency, the encode and power fields are disabled.
  EXPECT_FALSE(store.FieldEnabled(1, 4, kFieldEncode));
  EXPECT_FALSE(store.FieldEnabled(1, 4, kFieldPower));
  EXPECT_TRUE(store.ChannelExists(1, 4));

  // Outside the band: told, and stored as the range check rewrote it.
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldTransmit, "30", true), 0);
  EXPECT_EQ(Text(1, 4, kFieldTransmit), "136.00000");
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007016}));

  // Only the receive frequency creates a channel; clearing it deletes it.
  EXPECT_EQ(store.SetFrequency(1, 5, kFieldTransmit, "150", true), -1);
  // Clearing the receive side of a missing channel returns 1 and creates nothing.
  EXPECT_EQ(store.SetFrequency(1, 5, kFieldReceive, "", true), 1);
  EXPECT_FALSE(store.ChannelExists(1, 5));
  // Clearing channel 4, the zone's last channel, also removes zone 1.
  EXPECT_EQ(store.SetFrequency(1, 4, kFieldReceive, "", true), 0);
  EXPECT_FALSE(store.ZoneExists(1));
  // Zone 3 and channel 16 lie past the three zones and 16 slots, so both are refused with -1.
  EXPECT_EQ(store.SetFrequency(3, 0, kFieldReceive, "150", true), -1);
  EXPECT_EQ(store.SetFrequency(0, 16, kFieldReceive, "150", true), -1);
  ExpectPacked();
}

TEST_F(StoreTest, SpeakerUnmuteFollowsDecodeToneAndOptionSignaling) {
  // Each case writes the unmute value and the option signaling byte straight into the record, past
  // the store. It then sets the decode tone, which makes the store correct the unmute.
  struct Case {
    int unmute;
    bool optionSignal;
    const char* decode;  // set last
    int expected;
  };
  // A value the channel's state does not allow falls to the first allowed one. With option
  // signaling and a decode tone the list is 1, 4, 5, so 2 becomes 1. With neither, only 0 remains,
  // so 3 becomes 0. An allowed value, such as 4 with a tone and option signaling, stays.
  const Case cases[] = {
      {2, true, "88.5", 1},   {2, true, "", 2},      {3, false, "", 0},    {0, false, "88.5", 1},
      {1, false, "", 0},      {4, false, "D023N", 1}, {5, true, "", 0},     {5, true, "67", 5},
      {4, true, "100", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unmute) + (c.optionSignal ? " with" : " without") + " option signaling, decode '" +
                 c.decode + "'");
    // Each case starts from a new data set and a fresh channel 0.
    test::UseModel(test::kVhfE);
    Fill(0, {0});
    std::uint8_t* rec = Image() + kZoneAreaBase + 16;
    channel_rules::SetSpeakerUnmute(rec, c.unmute);
    // The option signaling byte is '0' when on and 0xFF when off.
    rec[zones::record::kOptionSignal] = c.optionSignal ? '0' : 0xFF;
    CountingObserver views;
    store.SetTone(0, 0, kFieldDecode, c.decode, false);
    EXPECT_EQ(store.FieldValue(0, 0, kFieldUnmute), c.expected);
    // The views are told exactly when the unmute value had to change.
    EXPECT_EQ(views.calls > 0, c.expected != c.unmute);
  }

  // Clearing the option signaling corrects the unmute too.
  test::UseModel(test::kVhfE);
  Fill(0, {0});
  store.SetListValue(0, 0, kFieldOptionSignal, '0');
  // With option signaling on and no decode tone, 3 is an allowed unmute value.
  ASSERT_EQ(store.SetListValue(0, 0, kFieldUnmute, 3), 1);
  store.SetListValue(0, 0, kFieldOptionSignal, 0xFF);
  // Switching option signaling off leaves only 0, so the stored 3 is corrected.
  EXPECT_EQ(store.FieldValue(0, 0, kFieldUnmute), 0);
}

TEST_F(StoreTest, ADecodeToneIsCopiedToAnUnsetEncodeToneOnlyWhenEditing) {
  Fill(0, {0, 1});
  // With the last argument true, the decode tone is also copied to the unset encode tone.
  store.SetTone(0, 0, kFieldDecode, "D023N", true);
  // The decode tone is kept as a 16-bit code at its record offset.
  EXPECT_EQ(GetU16(Image() + kZoneAreaBase + 16 + zones::record::kDecode), 0x2813);
  EXPECT_EQ(Text(0, 0, kFieldEncode), "D023N");
  store.SetTone(0, 0, kFieldDecode, "88.5", true);
  EXPECT_EQ(Text(0, 0, kFieldEncode), "D023N");  // the encode tone was set
  // Without editing, channel 1's unset encode tone stays off.
  store.SetTone(0, 1, kFieldDecode, "88.5", false);
  EXPECT_EQ(Text(0, 1, kFieldEncode), SignalOffText());
}

// ---- Fields -------------------------------------------------------------------

TEST_F(StoreTest, ListFieldsStoreTheirValuesAndShowTheirTexts) {
  Fill(0, {0});
  std::uint8_t* rec = Image() + kZoneAreaBase + 16;
  struct Case {
    int field;
    int value;
    const char* text;
  };
  // A PTT ID value packs the selection character in the low byte and the entry number times 256
  // above it. '3' + 256 × 2 shows Entry 2, while '1' alone shows EOT.
  const Case cases[] = {
      {kFieldPower, 0, "Low"},
      {kFieldWidth, 1, "Middle (20 kHz)"},
      {kFieldPttId, '3' + 256 * 2, "Entry 2"},
      {kFieldPttId, '1', "EOT"},
      {kFieldSystemReference, 2, "System 3"},
      {kFieldOptionSignal, '4', "MDC-1200"},  // shown, though never offered
      {kFieldAutodial, 8, "8"},
      {kFieldVox, kOff, "Off"},
      {kFieldScanAdd, kOff, "No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // SetListValue returns 1 for a stored value, and FieldValue gives the same integer back.
    ASSERT_EQ(store.SetListValue(0, 0, c.field, c.value), 1);
    EXPECT_EQ(store.FieldValue(0, 0, c.field), c.value);
    EXPECT_EQ(Text(0, 0, c.field), c.text);
  }
  // PTT ID: the number goes to the next byte, 255 when there is none.
  EXPECT_EQ(rec[zones::record::kPttIdNumber], 0xFF);
  // A value that the field does not have is refused and stores nothing.
  EXPECT_EQ(store.SetListValue(0, 0, kFieldWidth, 3), 0);
  // '3' without an entry number is refused too.
  EXPECT_EQ(store.SetListValue(0, 0, kFieldPttId, '3'), 0);
  EXPECT_EQ(store.FieldValue(0, 0, kFieldWidth), 1);
  // The receive frequency is not a list field, so the result is -1.
  EXPECT_EQ(store.SetListValue(0, 0, kFieldReceive, 1), -1);
  // A stored value outside the list shows as an empty field.
  rec[zones::record::kBusyLockout] = '7';
  EXPECT_EQ(Text(0, 0, kFieldBusyLockout), "");
  // A slot without a channel has no text at all, rather than an empty one.
  EXPECT_FALSE(store.FieldText(0, 1, kFieldPower).has_value());
}

TEST_F(StoreTest, ValueListsFollowTheModelAndTheChannel) {
  // Collects the values of the list offered for channel 0 of zone 0, in the order offered.
  auto values = [&](int field) {
    std::vector<int> v;
    for (const ListEntry& e : store.ValueList(0, 0, field)) v.push_back(e.value);
    return v;
  };
  struct Case {
    int model;
    std::uint8_t variant;
    int field;
    std::vector<int> offered;
  };
  // Width values are 2 for wide, 1 for middle and 0 for narrow, and the kVhfK model offers no
  // middle width. The option signaling and busy lockout values offered vary with model and
  // variant.
  const Case cases[] = {
      {test::kVhfE, kVariantPlain, kFieldWidth, {2, 1, 0}},
      {test::kVhfK, kVariantPlain, kFieldWidth, {2, 0}},
      {test::kVhfE, kVariantPlain, kFieldOptionSignal, {0xFF, '0', '1', '2', '3', '5'}},
      {test::kVhfK, kVariant0, kFieldOptionSignal, {0xFF, '0'}},
      {test::kVhfE, kVariant2, kFieldBusyLockout, {0xFF, '0', '1', '2'}},
      {test::kVhfE, kVariant0, kFieldBusyLockout, {0xFF, '0', '1', '2', '3'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + " variant " + std::to_string(c.variant) + " field " +
                 std::to_string(c.field));
    test::UseModel(c.model, c.variant);
    Fill(0, {0});
    EXPECT_EQ(values(c.field), c.offered);
  }
  EXPECT_EQ(store.ValueList(0, 0, kFieldWidth).front().Text(), "Wide (25 kHz)");
  // Sixteen system references are offered.
  EXPECT_EQ(store.ValueList(0, 0, kFieldSystemReference).size(), 16u);

  // Speaker unmute by decode tone and option signaling.
  test::UseModel(test::kVhfE);
  Fill(0, {0});
  // Without option signaling or a decode tone, speaker unmute offers only 0.
  EXPECT_EQ(values(kFieldUnmute), (std::vector<int>{0}));
  store.SetListValue(0, 0, kFieldOptionSignal, '0');
  EXPECT_EQ(values(kFieldUnmute), (std::vector<int>{0, 2, 3}));
  store.SetTone(0, 0, kFieldDecode, "88.5", false);
  EXPECT_EQ(values(kFieldUnmute), (std::vector<int>{1, 4, 5}));
}

TEST_F(StoreTest, PrimaryAddressAndScramblerCode) {
  Fill(0, {0});
  // Address digits are hexadecimal; lower case is accepted and shown as upper case.
  EXPECT_EQ(store.SetFromText(0, 0, kFieldPrimaryAddress, "a1e"), 1);
  EXPECT_EQ(Text(0, 0, kFieldPrimaryAddress), "A1E");
  const std::uint8_t* rec = Image() + kZoneAreaBase + 16;
  // The record keeps the digit count, then two digits per byte with the first digit in the low
  // nibble. F fills an unused nibble and 0xFF the unused bytes, so A, 1, E gives 0x1A, 0xFE, 0xFF.
  EXPECT_EQ(rec[zones::record::kAddressLength], 3);
  EXPECT_EQ(rec[zones::record::kAddressDigits], 0x1A);
  EXPECT_EQ(rec[zones::record::kAddressDigits + 1], 0xFE);
  EXPECT_EQ(rec[zones::record::kAddressDigits + 2], 0xFF);
  // An address containing F is refused, and the old address stays.
  EXPECT_EQ(store.SetFromText(0, 0, kFieldPrimaryAddress, "12F"), 0);
  EXPECT_EQ(Text(0, 0, kFieldPrimaryAddress), "A1E");
  // An empty address is accepted and stores 0xFF as the digit count.
  EXPECT_EQ(store.SetFromText(0, 0, kFieldPrimaryAddress, ""), 1);
  EXPECT_EQ(rec[zones::record::kAddressLength], 0xFF);

  // Codes 1 and 5 usable, 9 too; the others not.
  for (int code : {5, 9}) PutU16(Image() + channel_rules::kScramblerTable + 2 * (code - 1), 0);
  // Code 4 is not usable, so the result is 0 and the shown code stays 1.
  EXPECT_EQ(store.SetFromText(0, 0, kFieldScramblerCode, "4"), 0);
  EXPECT_EQ(Text(0, 0, kFieldScramblerCode), "1");
  EXPECT_EQ(store.SetFromText(0, 0, kFieldScramblerCode, "5"), 1);
  // Stepping skips the unusable codes 6 to 8 and wraps past the end and the start of the range.
  EXPECT_EQ(store.StepScramblerCode(0, 0, +1), 1);
  EXPECT_EQ(Text(0, 0, kFieldScramblerCode), "9");
  EXPECT_EQ(store.StepScramblerCode(0, 0, +1), 1);
  EXPECT_EQ(Text(0, 0, kFieldScramblerCode), "1");
  EXPECT_EQ(store.StepScramblerCode(0, 0, -1), 1);
  EXPECT_EQ(Text(0, 0, kFieldScramblerCode), "9");
}

TEST_F(StoreTest, FieldsAreEnabledByTheSettingsTheyDependOn) {
  Fill(0, {0});
  // Clearing the transmit frequency disables PTT ID but not the decode tone, while slot 1, which
  // has no channel, has decode disabled.
  store.SetFrequency(0, 0, kFieldTransmit, "", false);
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldPttId));
  EXPECT_TRUE(store.FieldEnabled(0, 0, kFieldDecode));
  EXPECT_FALSE(store.FieldEnabled(0, 1, kFieldDecode));

  // Vox depends on the image byte at 0x19F: 0xFF disables it and 2 enables it.
  Image()[0x19F] = 0xFF;
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldVox));
  Image()[0x19F] = 2;
  EXPECT_TRUE(store.FieldEnabled(0, 0, kFieldVox));

  // Activity detection needs man-down detection (or stationary or motion
  // detection with their option flag) switched on.
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldActivity));
  Image()[0x60F] = '1';
  Image()[0x63B] = 0xFF & ~0x40;  // stationary detect on, option A off
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldActivity));
  // Clearing bit 0x10 of the model block's variant byte completes the condition.
  Image()[kModelBase + model_block::kVariant] &= ~0x10;
  EXPECT_TRUE(store.FieldEnabled(0, 0, kFieldActivity));

  EXPECT_TRUE(store.FieldEnabled(0, 0, kFieldData));
  // Under variant 0, the data and paging fields are disabled.
  test::UseModel(test::kVhfE, kVariant0);
  Fill(0, {0});
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldData));
  EXPECT_FALSE(store.FieldEnabled(0, 0, kFieldPaging));
}

TEST_F(StoreTest, VariantNormalisationCorrectsChannelsAndTellsTheViews) {
  Fill(0, {0, 1});
  store.SetListValue(0, 0, kFieldOptionSignal, '5');
  store.SetTone(0, 1, kFieldDecode, "88.5", false);
  // Switches the variant to 0 under the existing channels, keeping the upper nibble at 0xF0.
  Image()[kModelBase + model_block::kVariant] = 0xF0 | kVariant0;
  CountingObserver views;
  store.NormaliseForVariant();
  // Option signaling '5' is not offered under variant 0 and falls back to 0xFF. The channel with a
  // decode tone has its unmute corrected to 1.
  EXPECT_EQ(store.FieldValue(0, 0, kFieldOptionSignal), 0xFF);
  EXPECT_EQ(store.FieldValue(0, 1, kFieldUnmute), 1);
  // The whole pass sends one notification. A second pass finds nothing to correct and sends none.
  EXPECT_EQ(views.calls, 1);
  store.NormaliseForVariant();
  EXPECT_EQ(views.calls, 1);
}

// ---- Rows -------------------------------------------------------------------

TEST_F(StoreTest, PastingPastRowSixteenWritesOnlyTheRowsThatExist) {
  Fill(0, {0, 1, 3, 4});  // rows 1, 2, 4, 5; row 3 empty
  store.SetListValue(0, 1, kFieldScanAdd, kOff);
  store.SetListValue(0, 0, kFieldVoiceScrambler, kOn);
  Fill(1, {0, 15});
  // Copies rows 1 to 5 of zone 0. Rows are 1-based, so this takes channels 0 to 4, with slot 2
  // empty.
  store.CopyRows(0, 1, 5);

  // Pasting at row 14 leaves room for three rows, so rows 4 and 5 of the copy fall past row 16 and
  // are dropped.
  EXPECT_EQ(store.PasteRows(1, 14), 1);

  // Rows 14 and 15 take rows 1 and 2; row 16 takes the empty row 3.
  EXPECT_EQ(ChannelsOf(1), (std::vector<int>{0, 13, 14}));
  EXPECT_EQ(Text(1, 13, kFieldReceive), ShownFrequencyOf(0, 0));
  EXPECT_EQ(Text(1, 14, kFieldReceive), ShownFrequencyOf(0, 1));
  // The channel column shows the 1-based target row, not the source's number.
  EXPECT_EQ(Text(1, 13, kFieldChannel), "14");
  EXPECT_EQ(store.FieldValue(1, 13, kFieldVoiceScrambler), kOn);
  EXPECT_EQ(store.FieldValue(1, 14, kFieldScanAdd), kOff);
  // Channel 0 lay outside the pasted rows and keeps its own bits.
  EXPECT_EQ(store.FieldValue(1, 0, kFieldScanAdd), kOn);
  EXPECT_EQ(store.FieldValue(1, 0, kFieldVoiceScrambler), kOff);
  ExpectPacked();

  // A selection is filled with the copied rows over and over.
  store.CopyRows(0, 2, 2);
  // Pasting one copied row into rows 3 to 5 of zone 2 repeats it three times, creating channels 2
  // to 4.
  EXPECT_EQ(store.PasteRows(2, 3, 5), 1);
  EXPECT_EQ(ChannelsOf(2), (std::vector<int>{2, 3, 4}));
  for (int ch : {2, 3, 4}) EXPECT_EQ(Text(2, ch, kFieldReceive), ShownFrequencyOf(0, 1));
  ExpectPacked();

  // Deleting rows 1 to 3 removes channel 2, the only channel there, and returns 1. A second pass
  // finds nothing and returns 0.
  EXPECT_EQ(store.DeleteRows(2, 1, 3), 1);
  EXPECT_EQ(store.DeleteRows(2, 1, 3), 0);
  EXPECT_EQ(ChannelsOf(2), (std::vector<int>{3, 4}));
}

TEST_F(StoreTest, PastedFrequenciesGoThroughTheBandCheckOfTheDataSet) {
  // Rows copied from a VHF data set, pasted into a UHF 450-520 one.
  Fill(0, {0, 1, 2});
  store.SetFrequency(0, 1, kFieldTransmit, "", false);  // receive only
  store.CopyRows(0, 1, 3);
  // Index of the UHF 450 model in kModels.
  constexpr int kUhf450 = 3;
  // Builds a new data set for that model from a cleared image, with the plain variant.
  Data().ClearImage();
  WriteModelIdentity(Image() + kModelBase, kUhf450, kModels[kUhf450].bandFirst);
  Image()[kModelBase + model_block::kVariant] = 0xF0 | kVariantPlain;
  NewDataSet();  // the copy outlives the data set
  // A channel inside the new band at slot 5, copied later.
  ASSERT_EQ(store.SetFrequency(0, 5, kFieldReceive, "455.5", false), 1);
  prompt.shown.clear();

  // Rows 1 to 3 land on channels 0 to 2.
  ASSERT_EQ(store.PasteRows(0, 1), 1);
  // Stored as typing stores them, with the band message once for each side.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007015, 10007016}));
  // The copied VHF frequencies lie below 450 MHz and are raised to the band edge.
  for (int ch : {0, 1, 2}) EXPECT_EQ(Text(0, ch, kFieldReceive), "450.00000") << ch;
  EXPECT_EQ(Text(0, 0, kFieldTransmit), "450.00000");
  EXPECT_EQ(Text(0, 1, kFieldTransmit), "");  // still receive only
  ExpectPacked();

  // Rows of the data set's own band paste without a word.
  prompt.shown.clear();
  // Row 6 is channel 5, inside the band, pasted at row 8, channel 7.
  store.CopyRows(0, 6, 6);
  ASSERT_EQ(store.PasteRows(0, 8), 1);
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(Text(0, 7, kFieldReceive), Text(0, 5, kFieldReceive));
}

TEST_F(StoreTest, PastedChannelsLoseReferencesTheDataSetCannotServe) {
  // Each case copies a channel whose scrambler code 7 and PTT ID entry 3 are usable. It then
  // changes what the data set offers before pasting into row 2.
  struct Case {
    const char* what;
    std::uint8_t pttFeature;  // image 0x1A4
    bool entryExists;         // fleet/ID list entry 3
    bool keepsPttId;
  };
  const Case cases[] = {
      {"PTT ID list not in use", '0', true, false},
      {"entry missing", '1', false, false},
      {"entry present", '1', true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::UseModel(test::kVhfE);
    Fill(0, {0});
    // Word 6 of the scrambler table belongs to code 7.
    PutU16(Image() + channel_rules::kScramblerTable + 2 * 6, 0);  // code 7 usable
    Image()[0x1A4] = '1';
    store.SetFromText(0, 0, kFieldScramblerCode, "7");
    store.SetListValue(0, 0, kFieldPttId, '3' + 256 * 3);
    store.CopyRows(0, 1, 1);
    // Code 7 becomes unusable before the paste, so every case expects code 1.
    PutU16(Image() + channel_rules::kScramblerTable + 2 * 6, 0xFFFF);
    Image()[0x1A4] = c.pttFeature;
    if (c.entryExists) Image()[kFleetListBase + 4 * 2] = 5;

    ASSERT_EQ(store.PasteRows(0, 2), 1);
    EXPECT_EQ(Text(0, 1, kFieldScramblerCode), "1");
    // The PTT ID survives only when the list is in use and the entry exists; otherwise it falls to
    // 0xFF.
    EXPECT_EQ(store.FieldValue(0, 1, kFieldPttId), c.keepsPttId ? '3' + 256 * 3 : 0xFF);
    // Row 2 is the second record, 32 bytes after the first, and its spare PTT ID byte is 0xFF in
    // every case.
    EXPECT_EQ(Image()[kZoneAreaBase + 16 + 32 + zones::record::kPttIdSpare], 0xFF);
  }
}

TEST_F(StoreTest, CopyAsTextGivesTheGridColumns) {
  // Only slot 1 exists, so row 1 gives its number and eight empty columns while row 2 gives all
  // nine grid columns. A filled channel of this model shows 140.50000 on both sides.
  Fill(0, {1});
  store.SetTone(0, 1, kFieldDecode, "88.5", false);
  EXPECT_EQ(store.CopyAsText(0, 1, 2, false), "1\t\t\t\t\t\t\t\t\n2\t140.50000\t140.50000\t88.5\tOff\tHigh\tWide (25 kHz)\tYes\tOff");
  // With titles, the first line names the columns.
  const std::string titled = store.CopyAsText(0, 2, 2, true);
  EXPECT_EQ(titled.substr(0, titled.find('\n')),
            "No.\tReceive Frequency [MHz]\tTransmit Frequency [MHz]\tQT/DQT Decode\tQT/DQT Encode\tTransmit "
            "Power\tWide/Narrow\tScan Add\tOption Signaling");
}

// ---- Zones and queries of other editors ------------------------------------------

TEST_F(StoreTest, ZoneTypeAndTheQueriesOfOtherEditors) {
  Fill(0, {0});
  CountingObserver views;
  // Setting a zone's type returns true, makes that type the default for new zones and notifies
  // once.
  EXPECT_TRUE(store.SetZoneType(0, '3'));
  EXPECT_EQ(store.ZoneType(0), '3');
  EXPECT_EQ(store.DefaultZoneType(), '3');
  EXPECT_EQ(Text(0, 0, kFieldZoneType), "Voting Scan with Talkback");
  EXPECT_EQ(views.calls, 1);
  // The same type again is no change and '4' is refused, so both return false.
  EXPECT_FALSE(store.SetZoneType(0, '3'));
  EXPECT_FALSE(store.SetZoneType(0, '4'));
  // A new zone takes the default type.
  Fill(2, {0, 1});
  EXPECT_EQ(store.ZoneType(2), '3');

  EXPECT_TRUE(store.AnyShortVotingZone());
  Fill(0, {1});
  EXPECT_FALSE(store.AnyShortVotingZone());

  EXPECT_FALSE(store.AnyChannelWithPttId('1'));
  store.SetListValue(2, 1, kFieldPttId, '2');
  EXPECT_TRUE(store.AnyChannelWithPttId('1'));

  EXPECT_FALSE(store.ScanKeyFunctionAssigned());
  Image()[0x400 + 5 * 2] = 52;  // the press function of the third key
  EXPECT_TRUE(store.ScanKeyFunctionAssigned());
}

}  // namespace
}  // namespace zrp
