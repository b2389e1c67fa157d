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
#include "core/safe_text.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

// Keyword codes: the record types, then the column keywords.
enum Keyword : int {
  kNoKeyword = 0,
  kConventionalData = 1,
  kFleetList = 4,
  kLastRecordType = 7,
  kZone = 8,
  kChannel = 9,
  kReceive = 11,
  kTransmit = 12,
  kReceiveSignal = 13,
  kTransmitSignal = 14,
  kNumber = 20,
  kFleet = 26,
  kId = 27,
};
constexpr std::array<std::string_view, 28> kKeywords = {
    "",    "CNVDATA", "LTRDATA", "REPDATA", "FLTLIST", "FLTST", "5TONESEL", "5TONEST", "ZN",   "CH",
    "GID", "RXF",     "TXF",     "RXSIG",   "TXSIG",   "ENCID", "DECID",    "TEL",     "AREA", "HOME",
    "NUM", "STS",     "NAME",    "INH",     "CODE",    "MSG",   "FLEET",    "ID",
};

constexpr int kMaxColumns = 128;
constexpr std::size_t kFleetTextLength = 14;
constexpr std::string_view kHeaderLine = "$$";
constexpr std::string_view kDataLine = "$";
constexpr std::string_view kBandKey = "[Radio Band]";
constexpr std::string_view kLanguageKey = "[Language]";

int KeywordCode(std::string_view text) {
  for (std::size_t i = 1; i < kKeywords.size(); ++i)
    if (kKeywords[i] == text) return static_cast<int>(i);
  return kNoKeyword;
}

std::string BandLabel() { return ModelView().IsUhf() ? "UHF" : "VHF"; }
std::string LanguageInUse() {
  const Language& l = Language::Instance();
  return l.LanguageName(l.CurrentColumn());
}

// ---- Export -------------------------------------------------------------------

// The conventional channel list: every existing channel whose receive
// frequency is set, zone by zone.
void WriteChannels(std::string& out) {
  ChannelStore& store = Channels();
  bool first = true;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    for (int ch = 0; ch < zones::kMaxPerZone; ++ch) {
      if (!store.ChannelExists(z, ch)) continue;
      if (first) {
        out += "\n// Conventional Data\n$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG\n";
        first = false;
      }
      const std::string rx = *store.FieldText(z, ch, kFieldReceive);
      if (rx.empty()) continue;
      out += FormatText("%s,%s,%d,%d,%s,%s,%s,%s\n",
                        {std::string(kDataLine), "", std::to_string(z + 1), std::to_string(ch + 1), rx,
                         *store.FieldText(z, ch, kFieldTransmit), *store.FieldText(z, ch, kFieldDecode),
                         *store.FieldText(z, ch, kFieldEncode)});
    }
  }
}

void WriteFleetList(std::string& out) {
  out += "\n// UnitRelay ID List\n$$,FLTLIST,NUM,FLEET,ID\n";
  for (int k = 0; k < kFleetListEntries; ++k) {
    const FleetIdPair entry = FleetListEntry(k);
    const std::string fleet = FleetText(entry);
    if (fleet.empty()) continue;
    out += FormatText("%s,%s,%d,%s,%s\n", {std::string(kDataLine), "", std::to_string(k + 1), fleet, IdText(entry)});
  }
}

// ---- Import -------------------------------------------------------------------

struct Column {
  int keyword;
  std::size_t field;  // position in the header and data lines
};

// One data line seen through the columns of the last header line.
class DataLine {
 public:
  DataLine(const std::vector<Column>& columns, const std::vector<std::string>& fields)
      : columns_(columns), fields_(fields) {}
  const std::vector<Column>& Columns() const { return columns_; }
  std::string ValueAt(const Column& c) const { return c.field < fields_.size() ? fields_[c.field] : std::string(); }
  // The value of the first column with the keyword; nullopt without one.
  std::optional<std::string> Value(int keyword) const {
    for (const Column& c : columns_)
      if (c.keyword == keyword) return ValueAt(c);
    return std::nullopt;
  }
  // The value as a number, or -1 when missing or not a number.
  long Number(int keyword) const {
    const auto v = Value(keyword);
    return v ? ParseInteger(*v).value_or(-1) : -1;
  }

 private:
  const std::vector<Column>& columns_;
  const std::vector<std::string>& fields_;
};

// A signal text as the channel editor takes it; a word that is no number
// and no DCS code (the off text of any language) means off.
std::string SignalText(const std::string& text) {
  if (text.empty() || text[0] == 'D' || text[0] == 'd' || ParseDecimal(text)) return text;
  return {};
}

class Importer {
 public:
  void Line(const std::vector<std::string>& fields) {
    if (fields[0] == kHeaderLine) {
      StartSection(fields);
    } else if (fields[0] == kDataLine) {
      const DataLine line(columns_, fields);
      if (section_ == kConventionalData) ChannelLine(line);
      if (section_ == kFleetList && ModelView().IsPlain()) FleetLine(line);
    }
  }
  void Finish() {
    // Channels may refer to fleet/ID list entries.
    if (listUsed_) Channels().RevalidateChannels();
  }

 private:
  void StartSection(const std::vector<std::string>& fields) {
    columns_.clear();
    section_ = kNoKeyword;
    for (std::size_t i = 1; i < fields.size() && i <= kMaxColumns; ++i) {
      const int code = KeywordCode(fields[i]);
      if (code != kNoKeyword && code <= kLastRecordType) section_ = code;
      else columns_.push_back({code, i});
    }
  }

  void ChannelLine(const DataLine& line) {
    const long zone = line.Number(kZone) - 1;
    const long channel = line.Number(kChannel) - 1;
    const std::string rx = line.Value(kReceive).value_or("");
    if (zone < 0 || zone >= zones::kZoneCount || channel < 0 || channel >= zones::kMaxPerZone || rx.empty()) return;
    ChannelStore& store = Channels();
    if (!channelsUsed_) store.ClearAll();
    channelsUsed_ = true;
    const int z = static_cast<int>(zone);
    const int ch = static_cast<int>(channel);
    // The receive frequency first, whatever its column: it creates the
    // channel, and the transmit frequency it leaves behind must not depend
    // on the order of the columns.
    store.SetFrequency(z, ch, kFieldReceive, rx, false);
    if (!store.ChannelExists(z, ch)) return;
    const bool receiveOnly = line.Value(kTransmit).value_or("").empty();
    for (const Column& c : line.Columns()) {
      const std::string value = line.ValueAt(c);
      switch (c.keyword) {
        case kTransmit: store.SetFrequency(z, ch, kFieldTransmit, value, false); break;
        case kReceiveSignal: store.SetTone(z, ch, kFieldDecode, SignalText(value), false); break;
        case kTransmitSignal:
          store.SetTone(z, ch, kFieldEncode, receiveOnly ? std::string() : SignalText(value), false);
          break;
        default: break;
      }
    }
  }

  void FleetLine(const DataLine& line) {
    const long entry = line.Value(kNumber) ? line.Number(kNumber) - 1 : 0;
    if (entry < 0 || entry >= kFleetListEntries) return;
    if (!listUsed_) EraseFleetList();
    listUsed_ = true;
    const FleetIdPair pair = FleetListEntry(static_cast<int>(entry));
    for (const Column& c : line.Columns()) {
      const std::string value = line.ValueAt(c).substr(0, kFleetTextLength);
      if (c.keyword == kFleet) StoreFleet(pair, value);
      if (c.keyword == kId) StoreId(pair, value);
    }
  }

  std::vector<Column> columns_;
  int section_ = kNoKeyword;
  bool channelsUsed_ = false;
  bool listUsed_ = false;
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string ValueOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

bool HasItmExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".itm";
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::string BuildExportText() {
  // A comma as decimal separator would split every frequency in two.
  const char separator = DecimalSeparator();
  if (separator == ',') SetDecimalSeparator('.');
  std::string out = std::string(kExchangeFileTag) + "\n";
  out += "[Export Info]=" + std::string(kProductName) + " " + Text(10001003) + "\n";
  out += "[Radio Type]=CONV\n";
  out += std::string(kBandKey) + "=" + BandLabel() + "\n";
  out += std::string(kLanguageKey) + "=" + LanguageInUse() + "\n";
  WriteChannels(out);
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

int ImportText(std::string_view contents) {
  const std::vector<std::string_view> lines = SplitLines(contents);
  if (lines.empty() || lines[0] != kExchangeFileTag) {
    ShowError(10007014);
    return kImportRejected;
  }
  std::size_t i = 1;
  std::string bandWarning;
  std::string languageWarning;
  for (; i < lines.size() && SplitFields(lines[i])[0] != kHeaderLine; ++i) {
    const std::string_view line = lines[i];
    if (line.find(kBandKey) != std::string_view::npos && ValueOf(line) != BandLabel())
      bandWarning = Text(10101005) + "\n";
    if (line.find(kLanguageKey) != std::string_view::npos && ValueOf(line) != LanguageInUse())
      languageWarning = FormatText("%s : %s\n", {Text(10101006), SafeText(ValueOf(line))});
  }
  if (!bandWarning.empty() || !languageWarning.empty()) {
    const std::string question =
        FormatText("%s\n\n%s%s\n%s", {Text(10101003), bandWarning, languageWarning, Text(10101004)});
    if (!AskOkCancel(0, question)) return kImportRejected;
  }
  Importer importer;
  for (; i < lines.size(); ++i) importer.Line(SplitFields(lines[i]));
  importer.Finish();
  return kImported;
}

int ReadImportFile(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  if (const std::error_code error = ReadWholeFile(path, bytes)) {
    ShowError(0, CannotOpenText(path, error));
    return kImportNotOpened;
  }
  return ImportText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

fs::path WithExportExtension(fs::path path) {
  if (!HasItmExtension(path)) path += ".itm";
  return path;
}

bool ExportCommand(FileDialogs& dialogs) {
  ExchangeFileNames& names = ExchangeFiles();
  const auto chosen = dialogs.AskSavePath(Text(10101002), "itm", names.ExportFolder(), names.exportName);
  if (!chosen) return false;
  const fs::path path = WithExportExtension(*chosen);
  const ExportFileResult r = WriteExportFile(path);
  if (r.code != kExportWritten) {
    ShowError(0, CannotSaveText(path, r.error));
    return false;
  }
  names.exportFolder = path.parent_path();
  names.exportName = path.filename().string();
  return true;
}

bool ImportCommand(FileDialogs& dialogs) {
  if (!AskSaveIfModified(dialogs)) return false;
  ExchangeFileNames& names = ExchangeFiles();
  const auto path = dialogs.AskOpenPath(Text(10101001), "itm", names.ImportFolder());
  if (!path || !HasItmExtension(*path)) return false;
  if (ReadImportFile(*path) != kImported) return false;
  names.importFolder = path->parent_path();
  CurrentHost().CloseAllEditors();
  CurrentHost().DataSetReplaced();
  return true;
}

}  // namespace zrp
