// Language file reader: every rule of the reader on inputs of about a
// kilobyte. The full table of required ids would need a file of 50 kB for
// a load to succeed; with one required id the fuzzer reaches the success
// path (columns, lookups) on small inputs and runs fast.
#include <cstdint>
#include <cstdlib>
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
  static const std::vector<zrp::IdRange> required{{zrp::kFirstTextId, zrp::kFirstTextId}};
  zrp::SetPrompt(&silent);  // a failed load shows a message
  zrp::Language language;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (language.LoadText(text, "English", required)) {
    if (!language.Has(zrp::kFirstTextId)) std::abort();
    if (language.CurrentColumn() < 0 || language.CurrentColumn() >= language.ColumnCount()) std::abort();
    (void)language.Text(0);
    (void)language.LanguageName(language.CurrentColumn());
  } else if (language.Error() == zrp::kLanguageOk) {
    if (language.ColumnCount() != 0) std::abort();  // the only failure without an error code
  }
  return 0;
}
