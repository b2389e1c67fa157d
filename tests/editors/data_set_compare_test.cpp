// Comparing two data sets: exactly the settings that differ, by name, and
// the bytes no editor shows; the current data set is left as it was.
#include "editors/data_set_compare.h"

#include <gtest/gtest.h>

#include "core/dataset.h"
#include "editors/model_catalogue.h"
#include "store_fixture.h"

namespace zrp {
namespace {

class CompareTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UseModel(test::kVhfE); }

  // Stores the third entry of a list row through its editor.
  static void PickThirdEntry(std::string_view name) {
    const auto model = FindEditorModel(name)->make();
    const auto place = FindRowByName(*model, name);
    ASSERT_TRUE(place);
    const ValueList entries = model->Entries(place->tab, place->row);
    ASSERT_GE(entries.size(), 3u);
    ASSERT_TRUE(model->StoreValue(place->tab, place->row, entries[2].value));
  }

  test::ScriptedPrompt prompt;
};

TEST_F(CompareTest, NamesExactlyWhatDiffers) {
  ASSERT_EQ(Channels().SetFrequency(0, 2, kFieldReceive, "150", false), 1);
  const ImageBytes before = Data().ImageArray();
  EXPECT_TRUE(CompareImages(before, before).Equal());

  // One channel and one optional feature.
  ASSERT_EQ(Channels().SetFrequency(0, 2, kFieldReceive, "151", false), 1);
  PickThirdEntry("optional-features.mic-sense");
  Image()[BlockBase(Block::Spare368) + 3] ^= 0x5A;  // a byte no editor shows
  const ImageBytes after = Data().ImageArray();

  const Comparison c = CompareImages(before, after);
  ASSERT_EQ(c.settings.size(), 2u);
  EXPECT_EQ(c.settings[0].name, "optional-features.mic-sense");
  EXPECT_EQ(c.settings[0].section, "optional-features");
  EXPECT_NE(c.settings[0].ours, c.settings[0].theirs);
  EXPECT_EQ(c.settings[1].name, "channels.1.3.rx-frequency");
  EXPECT_EQ(c.settings[1].ours, "150.00000");
  EXPECT_EQ(c.settings[1].theirs, "151.00000");
  ASSERT_EQ(c.bytes.size(), 1u);
  EXPECT_EQ(c.bytes[0].first, BlockBase(Block::Spare368) + 3);
  EXPECT_EQ(c.bytes[0].last, c.bytes[0].first);
  EXPECT_EQ(c.bytes[0].block, "spare");

  // Comparing never changes the data set.
  EXPECT_EQ(Data().ImageArray(), after);
}

TEST_F(CompareTest, ABlockWhoseEditorsShowNothingIsComparedByteByByte) {
  const ImageBytes before = Data().ImageArray();
  ImageBytes other = before;
  // Two runs in the last, unused bytes of the DTMF block, with an equal byte
  // between them.
  const int end = BlockBase(Block::Dtmf) + BlockSize(Block::Dtmf);
  other[end - 1] ^= 1;
  other[end - 2] ^= 1;
  other[end - 4] ^= 1;
  const Comparison c = CompareImages(before, other);
  ASSERT_TRUE(c.settings.empty()) << c.settings[0].name << " shows them";
  ASSERT_EQ(c.bytes.size(), 2u);
  EXPECT_EQ(c.bytes[0].first, end - 4);
  EXPECT_EQ(c.bytes[1].first, end - 2);
  EXPECT_EQ(c.bytes[1].last, end - 1);
}

}  // namespace
}  // namespace zrp
