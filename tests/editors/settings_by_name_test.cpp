// Settings changed by name behave as typed into their editor: clamped,
// stepped, refused with a reason, and with their effects on other editors.
#include "editors/settings_by_name.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zrp
