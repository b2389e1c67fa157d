/*
 * Builds the exchange file's text from the current data set and saves it, either as an .itm file
 * or as a CHIRP CSV file. BuildExportText writes the tag line and the information lines. It then
 * adds the conventional channel section, and the fleet/ID list section on plain models only.
 * WriteExportFile saves that text in one write. ExportCommand picks the format from the extension
 * of the chosen path and remembers the folder and name only after a successful write. SplitFields
 * is also used by the import to cut lines into fields.
 */
#include "editors/exchange_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>

#include "core/atomic_file.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/exchange_names.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"
#include "editors/exchange_internal.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace fs = std::filesystem;
using namespace exchange_detail;

namespace {

// ---- Export -------------------------------------------------------------------

// The conventional channel list: every existing channel whose receive
// frequency is set, zone by zone.
void WriteChannels(std::string& out) {
  ChannelStore& store = Channels();
  bool first = true;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    for (int ch = 0; ch < zones::kMaxPerZone; ++ch) {
      if (!store.ChannelExists(z, ch)) continue;
      // The comment and header come with the first existing channel, before its receive frequency
      // is checked.
      if (first) {
        out += "\n// Conventional Data\n$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n";
        first = false;
      }
      const std::string rx = *store.FieldText(z, ch, kFieldReceive);
      if (rx.empty()) continue;
      // Zone and channel are written 1-based after an empty second field, so zone index 0, channel
      // index 4 gives "$,,1,5,..." followed by RXF, TXF, RXSIG and TXSIG.
      out += FormatText("%s,%s,%d,%d,%s,%s,%s,%s\n",
                        {std::string(kDataLine), "", std::to_string(z + 1), std::to_string(ch + 1), rx,
                         *store.FieldText(z, ch, kFieldTransmit), *store.FieldText(z, ch, kFieldDecode),
                         *store.FieldText(z, ch, kFieldEncode)});
    }
  }
}

// The section's empty line, comment and header come with its first entry,
// as the channels' do: an empty list writes nothing.
void WriteFleetList(std::string& out) {
  bool first = true;
  for (int k = 0; k < kFleetListEntries; ++k) {
    const FleetIdPair entry = FleetListEntry(k);
    const std::string fleet = FleetText(entry);
    // Entries whose fleet text is empty are skipped, but the NUM column keeps the entry's own
    // 1-based position, so entry numbers can have gaps.
    if (fleet.empty()) continue;
    if (first) {
      out += "\n// UnitRelay ID List\n$$,FLTLIST,NUM,FLEET,ID\n";
      first = false;
    }
    out += FormatText("%s,%s,%d,%s,%s\n", {std::string(kDataLine), "", std::to_string(k + 1), fleet, IdText(entry)});
  }
}


}  // namespace

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  // One field more than there are commas, empty fields included: "a,,b" gives three fields, and an
  // empty line gives one empty field, so callers can always read the first field.
  fields.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1);
  for (;;) {
    const std::size_t comma = line.find(',');
    // With no comma left, substr takes the rest of the line as the last field.
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::string BuildExportText() {
  // A comma as decimal separator would split every frequency in two.
  const char separator = DecimalSeparator();
  // The separator is switched before WriteChannels formats the frequencies and put back
  // afterwards, so "146,52" is written as "146.52" and the user's setting is left as it was.
  if (separator == ',') SetDecimalSeparator('.');
  std::string out = std::string(kExchangeFileTag) + "\n";
  out += "[Export Info]=" + std::string(kProductName) + " " + Text(10001003) + "\n";
  out += "[Radio Type]=CONV\n";
  out += std::string(kBandKey) + "=" + BandLabel() + "\n";
  out += std::string(kLanguageKey) + "=" + LanguageInUse() + "\n";
  WriteChannels(out);
  // The list is only written where the import also reads it, on plain models.
  if (ModelView().IsPlain()) WriteFleetList(out);
  SetDecimalSeparator(separator);
  return out;
}

ExportFileResult WriteExportFile(const fs::path& path) {
  const std::string text = BuildExportText();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::error_code error = WriteFileAtomically(path, std::span<const std::uint8_t>(bytes, text.size()));
  if (error) return {kExportNotWritten, error};
  return {};
}

fs::path WithExportExtension(fs::path path) {
  // The extension check ignores case, so "A.ITM" is kept and "list.txt" becomes "list.txt.itm".
  if (!HasItmExtension(path)) path += ".itm";
  return path;
}

bool ExportCommand(FileDialogs& dialogs) {
  ExchangeFileNames& names = ExchangeFiles();
  const auto chosen = dialogs.AskSavePathOf({{Text(10101002), "itm"}, {Text(chirp_text::kFileKind), kChirpExtension}},
                                            names.ExportFolder(), names.exportName);
  if (!chosen) return false;
  const bool csv = HasChirpExtension(*chosen);
  const fs::path path = csv ? *chosen : WithExportExtension(*chosen);
  // A CSV path is used exactly as chosen; any other path is forced to .itm.
  const ExportFileResult r = csv ? WriteChirpFile(path) : WriteExportFile(path);
  if (r.code != kExportWritten) {
    ShowError(0, CannotSaveText(path, r.error));
    return false;
  }
  // Only a written file updates the remembered folder and name that the next dialog starts from.
  names.exportFolder = path.parent_path();
  names.exportName = path.filename().string();
  return true;
}

}  // namespace zrp
