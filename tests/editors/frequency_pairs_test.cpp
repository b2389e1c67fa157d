// The test frequency and tuning point grids over a real default data set:
// typed frequencies with the bytes they leave, out-of-band values refused
// with the message of their column, the transmit cell that waits for a
// receive frequency, copy, paste and delete of whole entries, and the
// defaults that come back when no receive frequency is left.
#include "editors/frequency_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/convert.h"
#include "core/image.h"
#include "support/data_sets.h"
#include "support/machine_names.h"
#include "support/scripted_prompt.h"

namespace zrp {
namespace {

constexpr int kRx = 1;
constexpr int kTx = 2;

class FrequencyPairsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDataSet(0, 0);  // VHF 136-174 MHz
    ApplyFrequencyLimits();
    SetDecimalSeparator('.');
    defaults = Data().ImageArray();
  }
  static const std::uint8_t* Entry(int row) { return Image() + kTestFreqBase + 10 * (row - 1); }
  static bool EntryErased(int row) {
    return std::all_of(Entry(row), Entry(row) + 10, [](std::uint8_t b) { return b == 0xFF; });
  }
  static std::vector<std::uint8_t> Bytes(int address, int count) {
    return {Image() + address, Image() + address + count};
  }
  bool TestBlockIsDefault() const {
    return std::memcmp(Image() + kTestFreqBase, defaults.data() + kTestFreqBase, 160) == 0;
  }
  test::ScriptedPrompt prompt;
  TestFrequencyGrid grid;
  ImageBytes defaults{};
};

TEST_F(FrequencyPairsTest, TypedFrequenciesAreEncodedOrRefused) {
  struct Case {
    int row;
    int column;
    const char* typed;
    CellStore result;
    std::vector<std::uint8_t> entry;  // the 10 bytes after the store
    std::vector<int> messages;
    const char* rx;  // texts shown afterwards
    const char* tx;
  };
  const std::vector<std::uint8_t> empty(10, 0xFF);
  const Case cases[] = {
      // A new receive frequency gives the transmit frequency too.
      {8, kRx, "150.0125", CellStore::Stored,
       {0x50, 0x12, 0x00, 0x15, 0x50, 0x12, 0x00, 0x15, '3', '3'}, {}, "150.01250", "150.01250"},
      {8, kTx, "151.0075", CellStore::Stored,
       {0x50, 0x12, 0x00, 0x15, 0x50, 0x07, 0x10, 0x15, '3', '1'}, {}, "150.01250", "151.00750"},
      // Outside the band: refused, the receive message for the receive
      // column and the transmit message for the transmit column.
      {8, kRx, "180", CellStore::Refused,
       {0x50, 0x12, 0x00, 0x15, 0x50, 0x07, 0x10, 0x15, '3', '1'}, {10007015}, "150.01250", "151.00750"},
      {8, kTx, "30", CellStore::Refused,
       {0x50, 0x12, 0x00, 0x15, 0x50, 0x07, 0x10, 0x15, '3', '1'}, {10007016}, "150.01250", "151.00750"},
      {8, kRx, "0", CellStore::Refused,
       {0x50, 0x12, 0x00, 0x15, 0x50, 0x07, 0x10, 0x15, '3', '1'}, {10007015}, "150.01250", "151.00750"},
      // An empty transmit frequency leaves the receive frequency.
      {8, kTx, "", CellStore::Stored,
       {0x50, 0x12, 0x00, 0x15, 0xFF, 0xFF, 0xFF, 0xFF, '3', 0xFF}, {}, "150.01250", ""},
      // An empty receive frequency empties the entry.
      {8, kRx, "", CellStore::Stored, empty, {}, "", ""},
      // The transmit cell of an entry without receive frequency takes nothing.
      {8, kTx, "150", CellStore::Unchanged, empty, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.column == kRx ? " rx" : " tx"));
    prompt.shown.clear();
    EXPECT_EQ(grid.StoreText(c.row, c.column, c.typed), c.result);
    EXPECT_EQ(Bytes(kTestFreqBase + 10 * (c.row - 1), 10), c.entry);
    EXPECT_EQ(prompt.Ids(), c.messages);
    EXPECT_EQ(grid.CellText(c.row, kRx), c.rx);
    EXPECT_EQ(grid.CellText(c.row, kTx), c.tx);
  }
  // Nothing outside the test frequency block changed.
  test::ExpectUnchangedOutside(defaults, Block::TestFrequencies);
}

TEST_F(FrequencyPairsTest, TheTransmitCellOfAnEmptyEntryIsEditedThroughItsReceiveCell) {
  EXPECT_EQ(grid.EditTarget({8, kTx}), (GridCell{8, kRx}));
  EXPECT_EQ(grid.EditTarget({1, kTx}), (GridCell{1, kTx}));
}

TEST_F(FrequencyPairsTest, CopyPasteAndDeleteWorkOnWholeEntries) {
  EXPECT_FALSE(grid.CanPaste());
  ASSERT_TRUE(grid.CopyRows(1, 3));
  EXPECT_TRUE(grid.CanPaste());
  // Pasting at entry 15 writes two entries and stops after entry 16.
  ASSERT_TRUE(grid.PasteRows(15, 15));
  EXPECT_EQ(Bytes(kTestFreqBase + 140, 20), Bytes(kTestFreqBase, 20));
  EXPECT_EQ(Bytes(kTuningBase, 10), std::vector<std::uint8_t>(defaults.begin() + kTuningBase,
                                                              defaults.begin() + kTuningBase + 10));
  // Delete empties the selected entries.
  ASSERT_TRUE(grid.DeleteRows(2, 3));
  EXPECT_TRUE(EntryErased(2));
  EXPECT_TRUE(EntryErased(3));
  EXPECT_FALSE(EntryErased(1));
  // The Delete key on one transmit cell empties that frequency only.
  ASSERT_TRUE(grid.ClearRows(1, 1, kTx));
  EXPECT_EQ(grid.CellText(1, kRx), "155.05000");
  EXPECT_EQ(grid.CellText(1, kTx), "");
}

TEST_F(FrequencyPairsTest, NoReceiveFrequencyLeftBringsTheDefaultsBack) {
  struct Step {
    const char* what;
    std::function<void(TestFrequencyGrid&)> run;
  };
  const Step steps[] = {
      {"delete all", [](TestFrequencyGrid& g) { g.DeleteRows(1, 16); }},
      {"Delete key on all", [](TestFrequencyGrid& g) { g.ClearRows(1, 16, kRx); }},
      {"empty the last receive frequency",
       [](TestFrequencyGrid& g) {
         g.DeleteRows(2, 16);
         g.StoreText(1, kRx, "150");
         g.StoreText(1, kRx, "");
       }},
      {"paste empty entries over the rest",
       [](TestFrequencyGrid& g) {
         g.DeleteRows(2, 16);
         g.CopyRows(9, 16);
         g.StoreText(1, kRx, "150");
         g.PasteRows(1, 1);
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    test::MakeDataSet(0, 0);
    s.run(grid);
    EXPECT_TRUE(TestBlockIsDefault());
  }
  // One receive frequency left is enough.
  test::MakeDataSet(0, 0);
  grid.DeleteRows(2, 16);
  EXPECT_FALSE(TestBlockIsDefault());
  EXPECT_EQ(grid.CellText(1, kRx), "155.05000");
}

TEST_F(FrequencyPairsTest, TuningPointsStoreThroughTheirRecords) {
  TuningPointGrid tuning;
  EXPECT_EQ(tuning.RowCount(), 6);
  EXPECT_EQ(tuning.CellText(5, kRx), "173.95000");
  EXPECT_EQ(tuning.StoreText(2, kTx, "146.5"), CellStore::Stored);
  EXPECT_EQ(Bytes(kTuningBase + 14, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x65, 0x14}));
  EXPECT_EQ(Image()[kTuningBase + 19], '3');
  EXPECT_EQ(tuning.StoreText(2, kTx, "400"), CellStore::Refused);
  EXPECT_EQ(prompt.Ids(), std::vector<int>{10007016});
  // An emptied point is not refilled and its transmit cell waits.
  EXPECT_EQ(tuning.StoreText(3, kRx, ""), CellStore::Stored);
  EXPECT_EQ(tuning.CellText(3, kTx), "");
  EXPECT_EQ(tuning.EditTarget({3, kTx}), (GridCell{3, kRx}));
  // The test frequencies are another block.
  EXPECT_TRUE(TestBlockIsDefault());
}

TEST_F(FrequencyPairsTest, EveryColumnHasAMachineName) {
  TestFrequencyModel model;
  test::ExpectMachineNames(model, "test-frequency");
}

}  // namespace
}  // namespace zrp
