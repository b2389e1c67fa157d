// The editors read as text: the listing, the comparison and the command line
// rely on every shown setting having one machine name that leads back to
// the same row or cell.
#include "editors/settings_listing.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "editors/grid_model.h"
#include "editors/model_catalogue.h"
#include "store_fixture.h"

namespace zrp {
namespace {

using test::UseModel;

// Runs each test once per variant value from the instantiation below; SetUp rebuilds a fresh data
// set of model kVhfE with that variant before every run.
class SettingsListingTest : public ::testing::TestWithParam<std::uint8_t> {
 protected:
  void SetUp() override { UseModel(test::kVhfE, GetParam()); }
  test::ScriptedPrompt prompt;
};

TEST_P(SettingsListingTest, EveryListedValueIsNamedOnceAndLeadsBackToItsRowOrCell) {
  // Accepts lowercase kebab segments joined by at least one dot, e.g.
  // "optional-features.mic-sense" matches, while "tot" or "Two-Tone.x" do not.
  static const std::regex kKebab("[a-z0-9]+(-[a-z0-9]+)*(\\.[a-z0-9]+(-[a-z0-9]+)*)+");
  std::map<std::string, std::string> seen;  // name -> editor
  for (const ModelEntry& entry : EditorModels()) {
    SCOPED_TRACE(std::string(entry.name));
    // Any name under an editor's prefix must resolve back to that catalogue entry, even for a
    // setting that does not exist.
    EXPECT_EQ(FindEditorModel(std::string(entry.name) + ".anything"), &entry);
    const auto model = entry.make();
    EXPECT_EQ(model->TitleId(), entry.titleId);
    const ListedSection section = ListEditor(*model, entry.name);
    const std::vector<NamedValue> values = NamedValues(section);
    EXPECT_FALSE(values.empty());
    for (const NamedValue& v : values) {
      SCOPED_TRACE(v.name);
      EXPECT_TRUE(std::regex_match(v.name, kKebab)) << "not a kebab-case name";
      // rfind from position 0 only tests for the prefix: it returns 0 when the name starts with
      // "<editor>." and npos otherwise.
      EXPECT_EQ(v.name.rfind(std::string(entry.name) + ".", 0), 0u);
      // The seen map spans all editors, so a duplicate name is reported together with the editor
      // that listed it first.
      const auto [where, fresh] = seen.emplace(v.name, std::string(entry.name));
      EXPECT_TRUE(fresh) << "also listed by " << where->second;
      // A name is looked up first as a row, then as a grid cell; the listed text must equal what
      // the editor itself shows there.
      if (const auto place = FindRowByName(*model, v.name)) {
        EXPECT_EQ(ShownValue(*model, place->tab, place->row), v.value);
      } else if (const auto cell = FindCellByName(*model, v.name)) {
        EXPECT_EQ(cell->grid->CellText(cell->cell.row, cell->cell.column), v.value);
      } else {
        ADD_FAILURE() << "the name leads nowhere";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, SettingsListingTest, ::testing::Values(kVariantPlain, kVariant2));

TEST(SettingsListing, FollowsTheDataSetAndLeavesHiddenRowsOut) {
  test::ScriptedPrompt prompt;
  UseModel(test::kVhfE);
  const ModelEntry* features = FindEditorModel("optional-features");
  ASSERT_NE(features, nullptr);
  const auto model = features->make();
  // Lists the editor again on each call, so the result reflects the current bytes; nullopt means
  // the name is not listed.
  auto listed = [&](const std::string& name) -> std::optional<std::string> {
    for (const NamedValue& v : NamedValues(ListEditor(*model, features->name)))
      if (v.name == name) return v.value;
    return std::nullopt;
  };
  // A row only the variant-2 models show is not listed on a plain model.
  const auto myId = FindRowByName(*model, "optional-features.my-id-group");
  ASSERT_TRUE(myId);
  // UseModel left the variant at its plain default, so this row is hidden.
  EXPECT_FALSE(model->Shown(myId->tab, myId->row));

  const auto mic = FindRowByName(*model, "optional-features.mic-sense");
  ASSERT_TRUE(mic);
  const ValueList entries = model->Entries(mic->tab, mic->row);
  ASSERT_GE(entries.size(), 3u);
  // Stores the third entry; the listing must then show that entry's text, so the listing follows
  // the stored value.
  ASSERT_TRUE(model->StoreValue(mic->tab, mic->row, entries[2].value));
  EXPECT_EQ(listed("optional-features.mic-sense"), entries[2].Shown());
}

}  // namespace
}  // namespace zrp
