/*
 * Checks the model and band catalogue, the layout of a newly built data set, and the rules for
 * changing model, band, variant and options. The tests work on the shared image through Image()
 * and compare raw byte runs with Bytes, so offsets such as kTestFreqBase and kTuningBase fix the
 * record layouts. RecordingHost registers itself as the data-set host for its lifetime and logs
 * each callback in call order. The model-change tests compare that log as a string. ScriptedPrompt
 * supplies Ok or Cancel answers and records the message ids shown.
 */
#include "core/dataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/convert.h"
#include "core/image.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

using test::MakeDataSet;

// Copies size raw image bytes from offset into a string, keeping 0x00 and 0xFF. This lets runs be
// compared against std::string(n, '\xFF').
std::string Bytes(int offset, int size) {
  return std::string(reinterpret_cast<const char*>(Image() + offset), static_cast<std::size_t>(size));
}

class RecordingHost : public DataSetHost {
 public:
  // Registers itself on construction and unregisters in the destructor, so a later test never
  // calls back into a destroyed host.
  RecordingHost() { SetHost(this); }
  ~RecordingHost() override { SetHost(nullptr); }
  void CloseAllEditors() override { log += "close;"; }
  void DataSetReplaced() override { log += "replaced;"; }
  void ResetFileNames() override { log += "names;"; }
  std::string log;
};

TEST(Catalogue, CaptionsAndBandRuns) {
  EXPECT_EQ(ModelCaption(0), "XR-4160 [VHF]: K");
  EXPECT_EQ(ModelCaption(6), "XR-4470 [UHF]: X");
  EXPECT_EQ(ModelShortCaption(4), "XR-4470: M");
  // An index past the catalogue gives an empty caption.
  EXPECT_EQ(ModelCaption(7), "");
  EXPECT_EQ(BandMarketWord(0), 0x0400);
  EXPECT_EQ(BandMarketWord(7), 0x0604);
  // Only the UHF market-K entry comes in two bands.
  for (int i = 0; i < kModelCount; ++i)
    EXPECT_EQ(kModels[i].bandEnd - kModels[i].bandFirst, i == 3 ? 2 : 1) << i;
  EXPECT_EQ(BandIndexInRange(3, 7, 0), 4);
  EXPECT_EQ(BandIndexInRange(4, 7, 0), -1);
  EXPECT_EQ(BandIndex(6, 4), 7);
  EXPECT_EQ(BandIndex(5, 0), -1);
  EXPECT_FALSE(BandIsUhf(2));
  EXPECT_TRUE(BandIsUhf(3));
  // Band code 9 is not listed, yet it gets the VHF upper limit.
  EXPECT_DOUBLE_EQ(LimitsOfBandCode(9).high, 174.0);  // unknown codes count as VHF
  EXPECT_EQ(MarketType(2), 5);
  // An unlisted market value falls back to type 2.
  EXPECT_EQ(MarketType(200), 2);
}

TEST(Catalogue, ValidateModelBlock) {
  struct Case {
    int model, band;
    std::uint8_t byte12, byte13;
    bool valid;
    const char* why;
  };
  // Byte 12 holds the variant in its low nibble. A cleared bit 4 or 5 turns an option on, and bits
  // 6-7 must stay set, so 0xC0 is variant 0 with both options on. Variant 2 is accepted only on
  // markets E and X. Byte 13 must stay 0xFF.
  const Case cases[] = {
      {0, 0, 0xFF, 0xFF, true, "plain VHF K"},
      {0, 0, 0xF0, 0xFF, true, "variant 0"},
      {0, 0, 0xC0, 0xFF, true, "variant 0 with both options on"},
      {0, 0, 0xF2, 0xFF, false, "variant 2 on market K"},
      {2, 2, 0xF2, 0xFF, true, "variant 2 on market E"},
      {6, 7, 0xF2, 0xFF, true, "variant 2 on market X"},
      {0, 0, 0xF5, 0xFF, false, "variant 5"},
      {0, 0, 0x3F, 0xFF, false, "bits 6-7 clear"},
      {0, 0, 0xFF, 0x00, false, "byte 13 not erased"},
      {3, 4, 0xFF, 0xFF, true, "UHF K on 400-470"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::uint8_t block[16];
    std::memset(block, 0xFF, sizeof block);
    WriteModelIdentity(block, c.model, c.band);
    block[12] = c.byte12;
    block[13] = c.byte13;
    EXPECT_EQ(ValidateModelBlock(block), c.valid);
  }
  std::uint8_t block[16];
  std::memset(block, 0xFF, sizeof block);
  WriteModelIdentity(block, 0, 0);
  // Band byte 7 is a UHF band placed under a VHF model identifier.
  block[model_block::kBand] = 7;  // VHF identifier with a UHF band
  EXPECT_FALSE(ValidateModelBlock(block));
  WriteModelIdentity(block, 0, 0);
  block[9] = 0x00;  // identifier must be followed by 0xFF 0xFF
  EXPECT_FALSE(ValidateModelBlock(block));
}

// Expected default texts per band: test row 1 receive, row 3 transmit, tuning point 2 receive and
// point 5 transmit.
struct BandFrequencies {
  int model, band;
  const char* test1rx;
  const char* test3tx;
  const char* tuning2rx;
  const char* tuning5tx;
};

class NewDataSetTest : public ::testing::TestWithParam<BandFrequencies> {};

TEST_P(NewDataSetTest, HoldsHeaderModelAndFrequencyDefaults) {
  const BandFrequencies p = GetParam();
  MakeDataSet(p.model, p.band);
  // The 16 header bytes are the tag, the version, 0xFF, then "100". The next 16 stay erased.
  EXPECT_EQ(Bytes(kHeaderBase, 16), std::string("ZRP417EV1.10\xFF" "100", 16));
  EXPECT_EQ(Bytes(kHeaderBase + 16, 16), std::string(16, '\xFF'));
  EXPECT_EQ(ModelIndex(Image() + kModelBase), p.model);
  // Bits 0-1 of the state byte are set while both state flags are off.
  EXPECT_EQ(Image()[kModelBase + model_block::kState] & 0x03, 0x03);  // state flags off
  EXPECT_TRUE(ValidateModelBlock(Image() + kModelBase));

  EXPECT_EQ(GetTestFrequency(0, Direction::Receive), p.test1rx);
  EXPECT_EQ(GetTestFrequency(2, Direction::Transmit), p.test3tx);
  // Test-frequency records are 10 bytes with step codes at bytes 8-9. Only rows 0-5 are filled in
  // a new set.
  EXPECT_EQ(Image()[kTestFreqBase + 8], '3');
  for (int row = 6; row < kTestFrequencyCount; ++row) {
    EXPECT_FALSE(TestFrequencyIsSet(row, Direction::Receive)) << row;
    EXPECT_FALSE(TestFrequencyIsSet(row, Direction::Transmit)) << row;
  }
  EXPECT_EQ(GetTuningPoint(1, Direction::Receive), p.tuning2rx);
  EXPECT_EQ(GetTuningPoint(4, Direction::Transmit), p.tuning5tx);
  // The fifth point's step codes take bytes 48-49; the rest of the block stays erased.
  EXPECT_EQ(Image()[kTuningBase + 48], '3');
  // Tuning points also take 10 bytes each, so points 0-4 end at byte 49 and the remaining 30 bytes
  // stay 0xFF.
  EXPECT_EQ(Bytes(kTuningBase + 50, 30), std::string(30, '\xFF'));

  EXPECT_EQ(Bytes(BlockBase(Block::Message), 64), std::string(64, '\0'));
  EXPECT_EQ(Bytes(BlockBase(Block::MessagePassword), 64), std::string(64, '\0'));
  EXPECT_EQ(Bytes(BlockBase(Block::MessagePassword) + 64, 16), std::string(16, '\xFF'));
  // Regions no editor owns stay erased.
  EXPECT_EQ(Bytes(0, 320), std::string(320, '\xFF'));
  EXPECT_EQ(Bytes(BlockBase(Block::Spare368), 16), std::string(16, '\xFF'));
  EXPECT_FALSE(Data().IsModified());
}

// One case per band index. Model 3 appears twice because it covers bands 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    EveryBand, NewDataSetTest,
    ::testing::Values(BandFrequencies{0, 0, "155.05000", "173.90000", "145.55000", "173.90000"},
                      BandFrequencies{1, 1, "155.05000", "173.90000", "145.55000", "173.90000"},
                      BandFrequencies{2, 2, "155.05000", "173.90000", "145.55000", "173.90000"},
                      BandFrequencies{3, 3, "485.05000", "519.90000", "467.55000", "519.90000"},
                      BandFrequencies{3, 4, "435.05000", "469.90000", "417.55000", "469.90000"},
                      BandFrequencies{4, 5, "435.05000", "469.90000", "417.55000", "469.90000"},
                      BandFrequencies{5, 6, "435.05000", "469.90000", "417.55000", "469.90000"},
                      BandFrequencies{6, 7, "485.05000", "519.90000", "467.55000", "519.90000"}));

// NewDataSet closes editors before anything else and resets file names. It keeps model 5 and
// variant 2 but erases the state byte and other data back to 0xFF.
TEST(DataSet, NewDataSetKeepsModelAndResetsEverythingElse) {
  RecordingHost host;
  MakeDataSet(5, 6, kVariant2);
  Image()[kModelBase + model_block::kState] = 0xFC;  // both state flags on
  Image()[100] = 0x12;
  NewDataSet();
  EXPECT_EQ(host.log.substr(0, 6), "close;");
  EXPECT_NE(host.log.find("names;"), std::string::npos);
  EXPECT_EQ(ModelView().Variant(), kVariant2);
  EXPECT_EQ(ModelView().Index(), 5);
  EXPECT_EQ(Image()[kModelBase + model_block::kState], 0xFF);
  EXPECT_EQ(Image()[100], 0xFF);
}

TEST(DataSet, ModifiedIsAByteComparison) {
  MakeDataSet(0, 0);
  EXPECT_FALSE(Data().IsModified());
  // Flipping a bit marks the set modified, and restoring the byte clears it again, so no separate
  // dirty flag is kept.
  const std::uint8_t old = Image()[kTestFreqBase];
  Image()[kTestFreqBase] = static_cast<std::uint8_t>(old ^ 1);
  EXPECT_TRUE(Data().IsModified());
  Image()[kTestFreqBase] = old;
  EXPECT_FALSE(Data().IsModified());
}

// With the tag wiped, the image is rebuilt around the model it still names, including that band's
// default frequencies.
TEST(DataSet, ForeignDataSetIsRebuiltAroundItsModel) {
  MakeDataSet(4, 5);
  std::memset(Image() + kHeaderBase, 0x00, 7);
  Image()[kZoneAreaBase] = 0x42;
  RebuildIfForeign(false);
  EXPECT_EQ(Bytes(kHeaderBase, 7), "ZRP417E");
  EXPECT_EQ(ModelView().Index(), 4);
  EXPECT_EQ(GetTestFrequency(0, Direction::Receive), "435.05000");

  // A data set that carries the tag is left alone.
  Image()[1000] = 0x42;
  RebuildIfForeign(true);
  EXPECT_EQ(Image()[1000], 0x42);
}

TEST(DataSet, RevisionCheck) {
  struct Case {
    char revision;
    DataSource source;
    bool accepted;
    int message;
  };
  // Revisions '0' and '1' pass without a message. Any other value is rejected with a message that
  // depends on where the data came from. Rejection rebuilds the set: the revision returns to '1',
  // byte 1000 is erased, and the model index is kept.
  const Case cases[] = {
      {'1', DataSource::File, true, 0},
      {'0', DataSource::File, true, 0},
      {'2', DataSource::File, false, 10007046},
      {'9', DataSource::Transceiver, false, 10007047},
      {'A', DataSource::File, false, 10007046},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision);
    test::ScriptedPrompt prompt;
    MakeDataSet(2, 2);
    Image()[kHeaderBase + header_block::kRevision] = static_cast<std::uint8_t>(c.revision);
    Image()[1000] = 0x42;
    EXPECT_EQ(CheckRevision(c.source), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(prompt.shown.empty());
      EXPECT_EQ(Image()[1000], 0x42);
    } else {
      ASSERT_EQ(prompt.Ids(), std::vector<int>{c.message});
      EXPECT_EQ(Image()[kHeaderBase + header_block::kRevision], '1');
      EXPECT_EQ(Image()[1000], 0xFF);
      EXPECT_EQ(ModelView().Index(), 2);  // the model identity stays
    }
  }
}

TEST(DataSet, TestFrequencyAccessors) {
  MakeDataSet(0, 0);
  // Sets the VHF 136-174 range so the frequency texts below encode.
  SetFrequencyRange(136, 174, false);
  // Receive into an empty record also fills the transmit side.
  SetTestFrequency(9, Direction::Receive, "150.0075");
  EXPECT_EQ(GetTestFrequency(9, Direction::Transmit), "150.00750");
  EXPECT_EQ(Image()[kTestFreqBase + 90 + 9], '1');
  // With a transmit value present only the receive side changes.
  SetTestFrequency(9, Direction::Receive, "151");
  EXPECT_EQ(GetTestFrequency(9, Direction::Receive), "151.00000");
  EXPECT_EQ(GetTestFrequency(9, Direction::Transmit), "150.00750");
  // A text that does not encode empties the whole record.
  SetTestFrequency(9, Direction::Transmit, "");
  EXPECT_EQ(Bytes(kTestFreqBase + 90, 10), std::string(10, '\xFF'));
  // "0" does not encode, so tuning point 0 is emptied and its receive side reads as unset.
  SetTuningPoint(0, Direction::Transmit, "0");
  EXPECT_FALSE(TuningPointIsSet(0, Direction::Receive));
  // Out-of-range records are ignored.
  SetTestFrequency(16, Direction::Receive, "150");
  EXPECT_EQ(GetTuningPoint(5, Direction::Receive), "");
}

class ModelChangeTest : public ::testing::Test {
 protected:
  test::ScriptedPrompt prompt;
  RecordingHost host;
};

TEST_F(ModelChangeTest, BandOnlyChangeClearsChannelsAndKeepsSettings) {
  // Band 3 to band 4 on the same model is a band-only change. It asks one Ok/Cancel question,
  // message 10007017, with default button 1.
  MakeDataSet(3, 3);  // UHF K, 450-520
  host.log.clear();
  Image()[kZoneTableBase] = 0x10;
  Image()[kZoneAreaBase + 5] = 0x33;
  Image()[kFreeChannelWords] = 0x00;
  Image()[BlockBase(Block::Optional)] = 0x5A;
  ModelSelection sel = CurrentSelection();
  sel.bandIndex = 4;  // 400-470
  EXPECT_EQ(WorkOutModelChange(sel).mask, kChangeBand);
  prompt.answers = {Answer::Ok};
  ASSERT_TRUE(ApplyModelChange(sel));
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007017});
  EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(prompt.shown[0].defaultButton, 1);  // Cancel is the default
  // Channel data is erased (zone table, zone area and free-channel words), while the optional
  // block keeps its 0x5A. Test frequencies and tuning points move to the 400-470 defaults.
  EXPECT_EQ(ModelView().BandCode(), 7);
  EXPECT_EQ(Image()[kZoneTableBase], 0xFF);
  EXPECT_EQ(Image()[kZoneAreaBase + 5], 0xFF);
  EXPECT_EQ(Image()[kFreeChannelWords], 0xFF);
  EXPECT_EQ(Image()[BlockBase(Block::Optional)], 0x5A);
  EXPECT_EQ(GetTestFrequency(0, Direction::Receive), "435.05000");
  EXPECT_EQ(GetTuningPoint(4, Direction::Receive), "469.95000");
  EXPECT_DOUBLE_EQ(CurrentFrequencyRange().low, 400.0);
  // The host sees exactly three calls in this order: close editors, reset names, then data set
  // replaced.
  EXPECT_EQ(host.log, "close;names;replaced;");
}

TEST_F(ModelChangeTest, MarketChangeOrVariantTwoRebuildsTheDataSet) {
  struct Case {
    int fromModel, fromBand;
    std::uint8_t fromVariant;
    int toModel, toBand;
    std::uint8_t toVariant;
  };
  // A market change, or moving into or out of variant 2, rebuilds the whole set. So the optional
  // block loses its mark and the result counts as unmodified.
  const Case cases[] = {
      {0, 0, kVariantPlain, 1, 1, kVariantPlain},  // market K to M
      {2, 2, kVariantPlain, 2, 2, kVariant2},      // to variant 2
      {2, 2, kVariant2, 2, 2, kVariant0},          // from variant 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toModel);
    MakeDataSet(c.fromModel, c.fromBand, c.fromVariant);
    Image()[BlockBase(Block::Optional)] = 0x5A;
    ModelSelection sel{c.toModel, c.toBand, c.toVariant, false, false};
    const ModelChange change = WorkOutModelChange(sel);
    EXPECT_EQ(change.mask, kChangeRebuild);
    EXPECT_EQ(change.messageId, 10007013);
    prompt.answers = {Answer::Ok};
    ASSERT_TRUE(ApplyModelChange(sel));
    EXPECT_EQ(ModelView().Index(), c.toModel);
    EXPECT_EQ(ModelView().Variant(), c.toVariant);
    EXPECT_TRUE(ValidateModelBlock(Image() + kModelBase));
    EXPECT_NE(Image()[BlockBase(Block::Optional)], 0x5A);
    EXPECT_FALSE(Data().IsModified());
  }
}

TEST_F(ModelChangeTest, CancelLeavesEverythingAsItWas) {
  MakeDataSet(0, 0);
  host.log.clear();
  Image()[BlockBase(Block::Optional)] = 0x5A;
  const ImageBytes before = Data().ImageArray();
  ModelSelection sel = CurrentSelection();
  sel.modelIndex = 1;
  sel.bandIndex = 1;
  prompt.answers = {Answer::Cancel};
  // Cancel on the question leaves every image byte unchanged and makes no host callback.
  EXPECT_FALSE(ApplyModelChange(sel));
  EXPECT_EQ(Data().ImageArray(), before);
  EXPECT_EQ(host.log, "");
}

TEST_F(ModelChangeTest, VariantAndOptionChangesAskNothing) {
  MakeDataSet(2, 2, kVariantPlain);
  Image()[BlockBase(Block::Optional)] = 0x5A;
  ModelSelection sel = CurrentSelection();
  sel.variant = kVariant0;
  sel.optionB = true;
  // The mask is the sum of the two change flags, and neither kind of change asks anything.
  EXPECT_EQ(WorkOutModelChange(sel).mask, kChangeVariant + kChangeOptionFlags);
  ASSERT_TRUE(ApplyModelChange(sel));
  EXPECT_TRUE(prompt.shown.empty());
  // 0xD0 is variant 0 in the low nibble, bit 4 set (option A off), bit 5 clear (option B on), and
  // bits 6-7 set.
  EXPECT_EQ(Image()[kModelBase + model_block::kVariant], 0xD0);  // option B on: bit 5 clear
  EXPECT_TRUE(ModelView().OptionB());
  EXPECT_FALSE(ModelView().OptionA());
  EXPECT_TRUE(ValidateModelBlock(Image() + kModelBase));
  // No question, no change: same selection gives an empty mask.
  EXPECT_EQ(WorkOutModelChange(CurrentSelection()).mask, 0);
}

}  // namespace
}  // namespace zrp
