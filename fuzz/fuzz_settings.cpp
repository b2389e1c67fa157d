// Settings documents (YAML and JSON): the reader, then the first settings
// stored by name into a new data set. The first byte picks the format.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/settings_document.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "editors/settings_by_name.h"
#include "fuzz/fuzz_support.h"

namespace {

using zrp::fuzz::AnswerOk;
using zrp::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnswerOk answer;
  static const zrp::ImageBytes fresh = [] {
    zrp::SetPrompt(&answer);
    zrp::WriteDefaultModelIdentity(zrp::Image());
    zrp::NewDataSet();
    zrp::Switches().multiZone = true;
    return zrp::Data().ImageArray();
  }();
  if (size == 0) return 0;
  const auto format = data[0] & 1 ? zrp::cli::DocumentFormat::Json : zrp::cli::DocumentFormat::Yaml;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const zrp::cli::SettingsDocument doc = zrp::cli::ReadSettingsDocument(text, format);
  // A document either reads or names its problems, never both.
  Check(doc.Ok() == !doc.settings.empty());
  if (!doc.Ok()) return 0;
  zrp::Data().ImageArray() = fresh;
  zrp::Channels().Reset();
  // A handful of names is enough to reach every editor's store; the whole
  // apply lists every editor several times and would slow each run down.
  std::size_t stored = 0;
  for (const zrp::SettingLine& s : doc.settings) {
    if (++stored > 4) break;
    const zrp::ImageBytes before = zrp::Data().ImageArray();
    const zrp::SetOutcome r = zrp::SetByName(s.name, s.value);
    // A refused value stores nothing.
    if (r.kind == zrp::SetOutcome::Kind::Refused) Check(zrp::Data().ImageArray() == before);
  }
  return 0;
}
