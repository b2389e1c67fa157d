// Settings changed by name behave as typed into their editor: clamped,
// stepped, refused with a reason, and with their effects on other editors;
// a whole document of them is stored in any order, every refusal by line.
#include "editors/settings_by_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language.h"
#include "core/switches.h"
#include "store_fixture.h"

namespace zrp {
namespace {

using Kind = SetOutcome::Kind;

std::string Shown(const std::string& name) {
  for (const NamedValue& v : AllNamedValues())
    if (v.name == name) return v.value;
  return "<not listed>";
}

TEST(SettingsByName, StoreAsTheEditorsDo) {
  test::ScriptedPrompt prompt;
  test::UseModel(test::kVhfE);
  struct Case {
    const char* name;
    const char* value;
    Kind kind;
    const char* shown;  // nullptr: not checked
  };
  const Case cases[] = {
      {"optional-features.tot", "37", Kind::Adjusted, "30"},       // lowered to its step of 15
      {"optional-features.tot", "99999", Kind::Adjusted, "1200"},  // clamped
      {"optional-features.tot", "60", Kind::Stored, "60"},
      {"optional-features.mic-sense", "nonsense", Kind::Refused, nullptr},
      {"optional-features.vox-function", "maybe", Kind::Refused, nullptr},
      {"channels.1.3.rx-frequency", "150", Kind::Stored, "150.00000"},  // creates the channel
      {"channels.1.3.tx-frequency", "151.0125", Kind::Stored, "151.01250"},
      {"channels.2.1.rx-frequency", "152", Kind::Stored, "152.00000"},  // any zone, whatever the zone mode
      {"channels.1.3.vox", "On", Kind::Refused, nullptr},  // VOX is off for the whole radio
      {"optional-features.vox-function", "On", Kind::Stored, "On"},
      {"channels.1.3.vox", "On", Kind::Stored, "On"},
      // Turning VOX off in optional features switches the channels' VOX off.
      {"optional-features.vox-function", "Off", Kind::Stored, "Off"},
      {"channels.1.3.vox", "Off", Kind::Refused, nullptr},
      {"channels.1.4.compander", "On", Kind::Refused, nullptr},  // no such channel yet
      {"channels.4.1.rx-frequency", "150", Kind::Refused, nullptr},
      {"model.model", "XR-4470", Kind::Refused, nullptr},
      {"no-such-editor.thing", "1", Kind::Refused, nullptr},
      {"test-frequency.table.1.receive", "150.5", Kind::Stored, "150.50000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    const ImageBytes before = Data().ImageArray();
    const SetOutcome r = SetByName(c.name, c.value);
    EXPECT_EQ(r.kind, c.kind) << r.reason;
    if (c.kind == Kind::Refused) {
      EXPECT_FALSE(r.reason.empty());
      EXPECT_EQ(Data().ImageArray(), before) << "a refused value changed the data set";
    }
    if (c.shown) {
      EXPECT_EQ(Shown(c.name), c.shown);
    }
  }
}

// ---- A whole document: any order, every refusal by its line ------------

std::vector<SettingLine> Lines(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  std::vector<SettingLine> lines;
  int n = 0;
  for (const auto& [name, value] : pairs) lines.push_back({name, value, ++n});
  return lines;
}

TEST(ApplySettings, StoresInAnyOrderWhatWaitsForAnotherSetting) {
  test::ScriptedPrompt prompt;
  test::UseModel(test::kVhfE);
  // Channel fields before the channel's receive frequency, the channel's VOX
  // before the radio's VOX function, settings switched off shown as they are.
  const ApplyResult r = ApplySettings(Lines({{"channels.2.4.vox", "On"},
                                             {"channels.2.4.tx-frequency", "151.0125"},
                                             {"optional-features.vox-function", "On"},
                                             {"channels.2.4.rx-frequency", "150.5"},
                                             {"optional-features.tot", "60"},
                                             {"model.model", Shown("model.model").c_str()}}));
  for (const AppliedLine& a : r.refused) ADD_FAILURE() << a.setting.name << ": " << a.outcome.reason;
  EXPECT_EQ(Shown("channels.2.4.rx-frequency"), "150.50000");
  EXPECT_EQ(Shown("channels.2.4.tx-frequency"), "151.01250");
  EXPECT_EQ(Shown("channels.2.4.vox"), "On");
  EXPECT_EQ(Shown("optional-features.vox-function"), "On");
}

TEST(ApplySettings, ReportsEveryLineThatCannotBeStored) {
  test::ScriptedPrompt prompt;
  test::UseModel(test::kVhfE);
  struct Case {
    const char* name;
    const char* value;
    bool refused;  // false: adjusted
  };
  const Case cases[] = {
      {"optional-features.tot", "37", false},       // stored as 30
      {"optional-features.mic-sense", "loud", true},  // not one of the list
      {"no-such-editor.thing", "1", true},
      {"optional-features.no-such-row", "1", true},
      {"model.model", "XR-4470 [UHF]: E", true},  // another model than the file's
      {"channels.1.5.compander", "On", true},     // the channel is never made
      {"optional-features.tot", "90", true},      // given a second time
      {"decode-configuration.9.remote", "0", true},  // there are 8 decode codes
  };
  std::vector<SettingLine> lines;
  for (const Case& c : cases) lines.push_back({c.name, c.value, static_cast<int>(lines.size()) + 1});
  const ApplyResult r = ApplySettings(lines);
  std::vector<int> refused, adjusted;
  for (const AppliedLine& a : r.refused) {
    EXPECT_FALSE(a.outcome.reason.empty());
    refused.push_back(a.setting.line);
  }
  for (const AppliedLine& a : r.adjusted) adjusted.push_back(a.setting.line);
  EXPECT_EQ(refused, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(adjusted, (std::vector<int>{1}));
  EXPECT_EQ(Shown("optional-features.tot"), "30");
  EXPECT_FALSE(r.Ok());
}

// Each decode code's configuration has names of its own, and the word a
// field shows for 0 ("All") is taken back as 0.
TEST(ApplySettings, ReachesEveryRecordOfAPagedEditorAndWordsForZero) {
  test::ScriptedPrompt prompt;
  test::UseModel(test::kVhfE, kVariant2);
  const ApplyResult r = ApplySettings(Lines({{"five-tone.decode.6.frame-1", "12345"},
                                             {"decode-configuration.6.remote", Text(10317506).c_str()}}));
  for (const AppliedLine& a : r.refused) ADD_FAILURE() << a.setting.name << ": " << a.outcome.reason;
  EXPECT_EQ(Shown("decode-configuration.6.remote"), Text(10317506));
  EXPECT_EQ(Shown("decode-configuration.1.remote"), Shown("decode-configuration.2.remote"));
  EXPECT_EQ(Shown("decode-configuration.6.decode-number"), "<not listed>");

  test::UseModel(test::kVhfK);
  ASSERT_TRUE(ApplySettings(Lines({{"unit-relay.target-id", "1234"}})).Ok());
  const ApplyResult all = ApplySettings(Lines({{"unit-relay.target-fleet", "All"}, {"unit-relay.target-id", "All"}}));
  for (const AppliedLine& a : all.refused) ADD_FAILURE() << a.setting.name << ": " << a.outcome.reason;
  EXPECT_EQ(Shown("unit-relay.target-fleet"), "All");
  EXPECT_EQ(Shown("unit-relay.target-id"), "All");
  // A word the field does not show for 0 is still refused, and nothing changed.
  const ImageBytes before = Data().ImageArray();
  EXPECT_FALSE(ApplySettings(Lines({{"unit-relay.target-id", "Every"}})).Ok());
  EXPECT_EQ(Data().ImageArray(), before);
}

}  // namespace
}  // namespace zrp
