// Language file reader.
#include <cstdint>
#include <string_view>

#include "core/language.h"
#include "core/prompt.h"

namespace {

class Silent final : public zrp::Prompt {
 public:
  zrp::Answer Ask(const zrp::Message& m) override { return zrp::NegativeAnswer(m.buttons); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  zrp::SetPrompt(&silent);  // a failed load shows a message
  zrp::Language language;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (language.LoadText(text, "English")) {
    (void)language.Text(0);
    (void)language.LanguageName(language.CurrentColumn());
  }
  return 0;
}
