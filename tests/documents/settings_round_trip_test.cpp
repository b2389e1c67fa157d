// The settings of any data set, written as a document and applied to a new
// data set of the same model, give back every byte an editor shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cli/settings_document.h"
#include "core/catalogue.h"
#include "core/switches.h"
#include "editors/data_set_compare.h"
#include "editors/listing_document.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"
#include "support/workout.h"

namespace zrp {
namespace {

using cli::DocumentFormat;

// A model index into kModels and the variant byte its data set is built with.
struct ModelCase {
  int model;
  std::uint8_t variant;
};

// multiZone is a global switch, so each test turns it on and TearDown turns it off again before
// the next test.
class SettingsRoundTrip : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override { Switches().multiZone = true; }
  void TearDown() override { Switches().multiZone = false; }
  // A fresh default data set of the model, on its first band, with the channel list reset; it is
  // called once for the source and once for the target.
  void NewOfTheModel() {
    const ModelCase c = GetParam();
    test::MakeDataSet(c.model, kModels[static_cast<std::size_t>(c.model)].bandFirst, c.variant);
    Channels().Reset();
  }
  test::ScriptedPrompt prompt;
};

// YAML in the listing's order, JSON in reverse order: a setting that waits
// for another is stored once that one is, whatever the order.
TEST_P(SettingsRoundTrip, ReproducesEverythingShown) {
  for (const DocumentFormat format : {DocumentFormat::Yaml, DocumentFormat::Json}) {
    SCOPED_TRACE(format == DocumentFormat::Yaml ? "YAML" : "JSON, reversed");
    // The engine is made anew each pass, so YAML and JSON both start from the same workout; e.g.
    // model 2 seeds with 62 plus its variant.
    std::mt19937 random(static_cast<unsigned>(GetParam().model * 31 + GetParam().variant));
    NewOfTheModel();
    test::WorkoutDataSet(random);
    const ImageBytes source = Data().ImageArray();
    const std::vector<NamedValue> shown = AllNamedValues();
    const std::string text = cli::WriteSettingsDocument(ListSections({}), format, "radio.dat");

    NewOfTheModel();
    // The fresh data set must differ from the worked-out one, or matching them afterwards would
    // prove nothing.
    ASSERT_NE(source, Data().ImageArray()) << "the workout changed nothing";
    cli::SettingsDocument doc = cli::ReadSettingsDocument(text, format);
    ASSERT_TRUE(doc.Ok()) << doc.problems.front().line << ": " << doc.problems.front().message;
    // Each value an editor shows gives exactly one setting; the count is checked before any
    // reversal.
    ASSERT_EQ(doc.settings.size(), shown.size());
    if (format == DocumentFormat::Json) std::reverse(doc.settings.begin(), doc.settings.end());
    // Any setting refused is reported with its document line and reason, and none may come back
    // adjusted.
    const ApplyResult result = ApplySettings(doc.settings);
    for (const AppliedLine& r : result.refused)
      ADD_FAILURE() << "line " << r.setting.line << ": " << r.setting.name << " = " << r.setting.value << ": "
                    << r.outcome.reason;
    EXPECT_TRUE(result.adjusted.empty());

    // Shown values compare by position, since both lists come from AllNamedValues in the same
    // order.
    const std::vector<NamedValue> after = AllNamedValues();
    ASSERT_EQ(after.size(), shown.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, shown[i].value) << after[i].name;
    // Besides the shown values, the whole image must match byte for byte; each differing range is
    // reported with its addresses and block.
    const Comparison differences = CompareImages(source, Data().ImageArray());
    EXPECT_TRUE(differences.settings.empty());
    for (const ByteRangeDifference& b : differences.bytes)
      ADD_FAILURE() << "bytes " << AddressText(b.first) << "-" << AddressText(b.last) << " (" << b.block << ") differ";
  }
}

// Models 0 to 6 plain, plus the other variants of models 0, 2 and 5.
INSTANTIATE_TEST_SUITE_P(EveryModel, SettingsRoundTrip,
                         ::testing::Values(ModelCase{0, kVariantPlain}, ModelCase{1, kVariantPlain},
                                           ModelCase{2, kVariantPlain}, ModelCase{3, kVariantPlain},
                                           ModelCase{4, kVariantPlain}, ModelCase{5, kVariantPlain},
                                           ModelCase{6, kVariantPlain}, ModelCase{0, kVariant0},
                                           ModelCase{2, kVariant2}, ModelCase{5, kVariant2}),
                         [](const auto& info) {
                           // Gives test names such as model2_ followed by the variant as a number.
                           return "model" + std::to_string(info.param.model) + "_variant" +
                                  std::to_string(info.param.variant);
                         });

}  // namespace
}  // namespace zrp
