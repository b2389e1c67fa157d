// What the shell's completion script asks the program, so that a new
// command or option is completed without touching the script:
//   --completion-data           one line a command: its name and options; an
//                               option that takes a value ends in "=" and
//                               the kind of value ("=" alone: a file name)
//   --completion-data KIND      the values of that kind, one a line
#include <cstdio>
#include <set>
#include <string>

#include "cli/cli.h"
#include "core/catalogue.h"
#include "platform/posix_serial_line.h"

namespace zrp::cli {

namespace {

// Options whose values are not file names.
struct ValueKind {
  std::string_view option;
  std::string_view kind;
};
constexpr ValueKind kValueKinds[] = {
    {"--port", "device"}, {"--model", "model"}, {"--band", "band"}, {"--zone", "zone"}};

std::string_view KindOf(std::string_view option) {
  for (const ValueKind& v : kValueKinds)
    if (v.option == option) return v.kind;
  return {};
}

void PrintOption(const OptionSpec& o) {
  std::printf(" %.*s", static_cast<int>(o.name.size()), o.name.data());
  if (!o.takesValue) return;
  const std::string_view kind = KindOf(o.name);
  std::printf("=%.*s", static_cast<int>(kind.size()), kind.data());
}

}  // namespace

std::vector<ModelAndBand> ModelsAndBands() {
  std::vector<ModelAndBand> out;
  for (int i = 0; i < kModelCount; ++i) {
    const ModelInfo& m = kModels[i];
    const std::string model = std::string(m.displayName) + ":" + std::string(m.marketLetter.substr(1));
    for (int b = m.bandFirst; b < m.bandEnd; ++b) {
      std::string band(BandText(b));
      if (const auto unit = band.find(" MHz"); unit != std::string::npos) band.erase(unit);
      out.push_back({model, band});
    }
  }
  return out;
}

int PrintCompletionData(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::printf("zrp417e-cli --help --version\n");
    for (const Command& c : Commands()) {
      std::printf("%.*s", static_cast<int>(c.name.size()), c.name.data());
      for (const OptionSpec& o : c.options) PrintOption(o);
      for (const OptionSpec& o : kCommonOptions) PrintOption(o);
      std::printf("\n");
    }
    return kExitOk;
  }
  if (args.size() > 1) return kExitUsage;
  std::set<std::string> values;
  const std::string& kind = args.front();
  if (kind == "device") {
    for (const std::string& d : ListSerialDevices()) std::printf("%s\n", d.c_str());
    return kExitOk;
  }
  if (kind == "zone") {
    for (int zone = 1; zone <= 3; ++zone) std::printf("%d\n", zone);
    return kExitOk;
  }
  if (kind != "model" && kind != "band") return kExitUsage;
  for (const ModelAndBand& m : ModelsAndBands()) values.insert(kind == "model" ? m.model : m.band);
  for (const std::string& v : values) std::printf("%s\n", v.c_str());
  return kExitOk;
}

}  // namespace zrp::cli
