// Settings documents of a full data set (48 channels, every editor): the
// document written as YAML and as JSON, and read and applied to a new data
// set of the same model. Prints the figures; the goal is under 50 ms each.
//
//   zrp417e-settings-bench [--runs N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/full_data_set.h"
#include "bench/measure.h"
#include "cli/settings_document.h"
#include "core/convert.h"
#include "core/language.h"
#include "core/switches.h"
#include "editors/listing_document.h"
#include "editors/settings_by_name.h"

using zrp::bench::Measure;
using zrp::cli::DocumentFormat;

int main(int argc, char** argv) {
  int runs = 10;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  const auto language = std::filesystem::canonical("/proc/self/exe").parent_path() / "zrp417e.lng";
  if (!zrp::Language::Instance().LoadFile(language.string(), "English")) {
    std::fprintf(stderr, "cannot load %s\n", language.string().c_str());
    return 1;
  }
  zrp::SetDecimalSeparator('.');
  zrp::Switches().multiZone = true;
  // A new data set of the model the full one has.
  zrp::bench::FortyEightChannels();
  zrp::NewDataSet();
  zrp::Channels().Reset();
  const zrp::ImageBytes fresh = zrp::Data().ImageArray();
  if (!zrp::bench::FortyEightChannels()) {
    std::fprintf(stderr, "could not make 48 channels\n");
    return 1;
  }
  // Some channel fields besides the frequencies, so that apply has work in
  // every channel.
  for (int zone = 1; zone <= 3; ++zone)
    for (int ch = 1; ch <= 16; ++ch) {
      const std::string c = "channels." + std::to_string(zone) + "." + std::to_string(ch) + ".";
      zrp::SetByName(c + "tx-frequency", "151");
      zrp::SetByName(c + "compander", "On");
    }
  const zrp::ImageBytes full = zrp::Data().ImageArray();

  for (const DocumentFormat format : {DocumentFormat::Yaml, DocumentFormat::Json}) {
    const char* name = format == DocumentFormat::Yaml ? "YAML" : "JSON";
    std::string doc;
    Measure((std::string("settings, full data set, ") + name).c_str(), runs, 50,
            [&] { doc = zrp::cli::WriteSettingsDocument(zrp::ListSections({}), format, "bench.dat"); });
    std::size_t refused = 0, count = 0;
    Measure((std::string("apply to a new data set, ") + name).c_str(), runs, 50, [&] {
      zrp::Data().ImageArray() = fresh;
      zrp::Channels().Reset();
      const zrp::cli::SettingsDocument read = zrp::cli::ReadSettingsDocument(doc, format);
      count = read.settings.size();
      refused = zrp::ApplySettings(read.settings).refused.size();
    });
    std::printf("  (%zu bytes, %zu settings, %zu refused, %s)\n", doc.size(), count, refused,
                zrp::Data().ImageArray() == full ? "every byte as the source" : "bytes differ from the source");
    zrp::Data().ImageArray() = full;
  }
  return 0;
}
