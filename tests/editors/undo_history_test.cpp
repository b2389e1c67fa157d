// The edit history: steps keep only the bytes they changed and take the
// image back and forth exactly; an unrecorded change never puts the history
// out of step with the image; the data set's history starts over when the
// data set is replaced.
#include <gtest/gtest.h>

#include <string>

#include "core/dataset.h"
#include "core/image.h"
#include "editors/settings_by_name.h"
#include "editors/undo_history.h"
#include "store_fixture.h"

namespace zrp::test {
namespace {

ImageBytes Filled(std::uint8_t value) {
  ImageBytes image;
  image.fill(value);
  return image;
}

struct Edit {
  const char* what;
  std::vector<std::pair<int, std::uint8_t>> bytes;  // address, new value
};

TEST(UndoHistoryTest, EveryStepUndoesAndRedoesToIdenticalBytes) {
  const Edit edits[] = {
      {"one byte", {{0x180, 7}}},
      {"first and last byte", {{0, 1}, {kImageSize - 1, 2}}},
      {"runs close together", {{100, 1}, {102, 2}, {107, 3}}},
      {"runs far apart", {{200, 1}, {4000, 2}, {7000, 3}}},
      {"a byte set back to its old value", {{0x180, kErased}}},
  };
  UndoHistory history;
  ImageBytes image = Filled(kErased);
  history.Reset(image);
  std::vector<ImageBytes> states{image};
  for (const Edit& e : edits) {
    for (const auto& [address, value] : e.bytes) image[static_cast<std::size_t>(address)] = value;
    EXPECT_TRUE(history.Record(image, {0, e.what})) << e.what;
    states.push_back(image);
  }
  EXPECT_FALSE(history.Record(image, {0, "nothing"})) << "a record without a change is no step";
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    SCOPED_TRACE(edits[i - 1].what);
    ASSERT_NE(history.UndoName(), nullptr);
    EXPECT_EQ(history.UndoName()->text, edits[i - 1].what);
    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(image, states[i - 1]);
  }
  EXPECT_FALSE(history.Undo(image));
  for (std::size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE(edits[i - 1].what);
    ASSERT_TRUE(history.Redo(image));
    EXPECT_EQ(image, states[i]);
  }
  EXPECT_FALSE(history.Redo(image));
}

TEST(UndoHistoryTest, NewStepAfterUndoDropsTheRedoSide) {
  UndoHistory history;
  ImageBytes image = Filled(0);
  history.Reset(image);
  for (std::uint8_t v : {1, 2, 3}) {
    image[10] = v;
    history.Record(image, {0, "step " + std::to_string(v)});
  }
  history.Undo(image);
  history.Undo(image);
  EXPECT_EQ(history.RedoCount(), 2u);
  image[20] = 9;
  ASSERT_TRUE(history.Record(image, {0, "other"}));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.UndoCount(), 2u);
  history.Undo(image);
  EXPECT_EQ(image[20], 0);
  EXPECT_EQ(image[10], 1);
}

TEST(UndoHistoryTest, UnrecordedChangeBecomesAStepOfItsOwn) {
  UndoHistory history;
  ImageBytes image = Filled(0);
  history.Reset(image);
  image[5] = 1;
  history.Record(image, {0, "recorded"});
  history.Undo(image);
  ASSERT_TRUE(history.CanRedo());

  // A change that no one recorded: undone first, under the general name,
  // and what could be redone before it is gone.
  image[6] = 2;
  EXPECT_TRUE(history.HasUnrecordedChange(image));
  EXPECT_FALSE(history.Redo(image));
  EXPECT_EQ(image[5], 0) << "the dropped step is not redone over the unrecorded change";
  ASSERT_NE(history.UndoName(), nullptr);
  EXPECT_EQ(history.UndoName()->textId, undo_text::kChange);
  image[7] = 3;
  ASSERT_TRUE(history.Undo(image));
  EXPECT_EQ(image[7], 0);
  EXPECT_EQ(image[6], 2) << "the two unrecorded changes are two steps";
  ASSERT_TRUE(history.Undo(image));
  EXPECT_EQ(image, Filled(0));
}

TEST(UndoHistoryTest, KnowsWhichBytesAStepTouches) {
  UndoHistory history;
  ImageBytes image = Filled(0);
  history.Reset(image);
  image[kModelBase + 3] = 1;
  history.Record(image, {0, "model"});
  image[kModelBase + 40] = 1;
  history.Record(image, {0, "elsewhere"});
  const int end = kModelBase + BlockSize(Block::Model);
  EXPECT_FALSE(history.UndoTouches(kModelBase, end));
  history.Undo(image);
  EXPECT_TRUE(history.UndoTouches(kModelBase, end));
  EXPECT_TRUE(history.RedoTouches(end, end + 40));
  EXPECT_FALSE(history.RedoTouches(kModelBase, end));
}

TEST(UndoHistoryTest, NamesAsTheEditMenuShowsThem) {
  const struct {
    StepName name;
    std::string shown;
  } cases[] = {
      {{10305502, {}}, "Receive Frequency"},  // a unit in brackets goes
      {{10003105, {}}, "Import"},              // mnemonic and "..." go
      {{0, "R&&D:"}, "R&D"},
      {{0, "Tx\nPower"}, "Tx Power"},
      {{}, "Change"},
      {{0, "[MHz]"}, "[MHz]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownStepName(c.name), c.shown) << c.name.textId << " " << c.name.text;
}

// ---- The data set's history ---------------------------------------------

class DataSetHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseModel(kVhfK);
    History().Reset();
  }
};

TEST_F(DataSetHistoryTest, TenThousandFieldStepsUndoneClearTheModifiedMark) {
  constexpr int kSteps = 10000;
  const ImageBytes saved = Data().ImageArray();
  for (int i = 0; i < kSteps; ++i) {
    const SetOutcome r = SetByName("optional-features.tot", i % 2 == 0 ? "30" : "45");
    ASSERT_NE(r.kind, SetOutcome::Kind::Refused) << r.reason;
    ASSERT_TRUE(History().Record({10306101, {}})) << "step " << i;
  }
  EXPECT_TRUE(Data().IsModified());
  EXPECT_EQ(History().Steps().UndoCount(), static_cast<std::size_t>(kSteps));
  // Each step holds its few changed bytes, not a copy of the image.
  EXPECT_LT(History().Steps().MemoryBytes(), 5u * 1024 * 1024);
  for (int i = 0; i < kSteps; ++i) ASSERT_TRUE(History().Undo());
  EXPECT_FALSE(Data().IsModified());
  EXPECT_EQ(Data().ImageArray(), saved);
  EXPECT_FALSE(History().Undo());
  ASSERT_TRUE(History().Redo());
  EXPECT_TRUE(Data().IsModified());
}

TEST_F(DataSetHistoryTest, ReplacedDataSetStartsTheHistoryOver) {
  ASSERT_NE(SetByName("optional-features.tot", "30").kind, SetOutcome::Kind::Refused);
  ASSERT_TRUE(History().Record());
  ASSERT_TRUE(History().Steps().CanUndo());

  // A new data set: nothing of the old one can be undone into it. A change
  // made before the history looks again is still a step of its own.
  NewDataSet();
  const ImageBytes fresh = Data().ImageArray();
  ASSERT_NE(SetByName("optional-features.tot", "45").kind, SetOutcome::Kind::Refused);
  ASSERT_TRUE(History().Record());
  EXPECT_EQ(History().Steps().UndoCount(), 1u);
  ASSERT_TRUE(History().Undo());
  EXPECT_EQ(Data().ImageArray(), fresh);
  EXPECT_FALSE(History().Undo());

  // The same after a load or a read (the scratch copy installed).
  Data().ScratchArray() = Data().ImageArray();
  InstallScratchAsDataSet(DataSource::File);
  EXPECT_FALSE(History().Steps().CanUndo());
  EXPECT_FALSE(History().Steps().CanRedo());
}

TEST_F(DataSetHistoryTest, ModelChangeIsAStepNotAReplacement) {
  const ImageBytes before = Data().ImageArray();
  ModelSelection s;
  s.modelIndex = 3;
  s.bandIndex = 4;
  ApplyModelChangeMask(s, kChangeRebuild);
  ASSERT_TRUE(History().Record({undo_text::kModelChange, {}}));
  const ImageBytes after = Data().ImageArray();
  ASSERT_TRUE(History().Undo());
  EXPECT_EQ(Data().ImageArray(), before);
  ASSERT_TRUE(History().Redo());
  EXPECT_EQ(Data().ImageArray(), after);
}

}  // namespace
}  // namespace zrp::test
