// Reading an exchange file into the data set, with the report of every line
// left out and every value stored otherwise than the file wrote it.
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/exchange_names.h"
#include "core/file_checks.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"
#include "editors/exchange_file.h"
#include "editors/exchange_internal.h"
#include "editors/fleet_list.h"
#include "editors/written_values.h"

namespace zrp {

namespace fs = std::filesystem;
using namespace exchange_detail;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Lines that start with this are skipped without a note.
constexpr std::string_view kCommentLine = "//";

// Texts of the notes.
enum NoteText : int {
  kLineColumn = 18140010,
  kWholeLine = 18140011,
  kZoneOutOfRange = 18140012,
  kChannelOutOfRange = 18140013,
  kNoReceive = 18140014,
  kReceiveStoredAs = 18140015,
  kTransmitStoredAs = 18140016,
  kDecodeStoredAs = 18140017,
  kEncodeStoredAs = 18140018,
  kEncodeWithoutTransmit = 18140019,
  kChannelNotAdded = 18140020,
  kChannelAgain = 18140021,
  kCutShort = 18140022,
  kMissingFields = 18140023,
  kNoKindOfLine = 18140024,
  kEntryOutOfRange = 18140025,
  kFleetStoredAs = 18140026,
  kIdStoredAs = 18140027,
  kSectionNotRead = 18140028,
  kListNotUsed = 18140029,
  kNoColumn = 18140031,
  kBlankFrequency = 18140032,
  kNoRecordType = 18140033,
  kNotSet = 18140034,
};

// The keyword is kNoKeyword for words that are not known, and such columns never match a lookup.
// Field 0 is the line tag, so columns start at field 1.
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
  // A column past the line's end reads as empty, so a short line gives empty values instead of
  // failing.
  std::string ValueAt(const Column& c) const { return c.field < fields_.size() ? fields_[c.field] : std::string(); }
  const Column* Find(int keyword) const {
    for (const Column& c : columns_)
      if (c.keyword == keyword) return &c;
    return nullptr;
  }
  // The value of the first column with the keyword; nullopt without one.
  std::optional<std::string> Value(int keyword) const {
    const Column* c = Find(keyword);
    return c ? std::optional<std::string>(ValueAt(*c)) : std::nullopt;
  }
  // The value as a number, or -1 when missing or not a number.
  long Number(int keyword) const {
    const auto v = Value(keyword);
    // Callers subtract 1 for 0-based indexes, so a missing or non-numeric ZN becomes -2 and fails
    // the range check.
    return v ? ParseInteger(*v).value_or(-1) : -1;
  }
  // True when a column with one of the keywords lies past the line's end.
  bool LacksFieldOf(std::initializer_list<int> keywords) const {
    for (const Column& c : columns_)
      if (c.field >= fields_.size() && std::find(keywords.begin(), keywords.end(), c.keyword) != keywords.end())
        return true;
    return false;
  }
  std::size_t FieldCount() const { return fields_.size(); }
  // The fields a complete line has: as many as its header line.
  std::size_t FieldsWanted() const {
    std::size_t wanted = 0;
    // The header "$$,CNVDATA,ZN,CH,RXF,TXF,RXSIG,TXSIG" has columns at fields 2 to 7, so 8 fields
    // are wanted.
    for (const Column& c : columns_) wanted = std::max(wanted, c.field + 1);
    return wanted;
  }

 private:
  // Only references are held, so a DataLine must not outlive the header columns and the split
  // fields it was built from.
  const std::vector<Column>& columns_;
  const std::vector<std::string>& fields_;
};

// A signal text as the channel editor takes it; a word that is no number
// and no DCS code (the off text of any language) means off.
std::string SignalText(const std::string& text) {
  // "88.5" and "D023N" are kept as written. A word such as "Off" becomes empty, which the channel
  // store takes as off.
  if (text.empty() || text[0] == 'D' || text[0] == 'd' || ParseDecimal(text)) return text;
  return {};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class Importer {
 public:
  explicit Importer(ImportReport* report) : report_(report) {}

  void Line(int number, const std::vector<std::string>& fields) {
    line_ = number;
    // SplitFields always returns at least one field, so fields[0] exists even for a blank line.
    if (fields[0] == kHeaderLine) {
      StartSection(fields);
    } else if (fields[0] == kDataLine) {
      const DataLine line(columns_, fields);
      if (section_ == kConventionalData) ChannelLine(line);
      // On other models the section was already noted once when its header was read, so its lines
      // are dropped without notes.
      if (section_ == kFleetList && ModelView().IsPlain()) FleetLine(line);
    } else if (!(fields.size() == 1 && fields[0].empty()) && fields[0].rfind(kCommentLine, 0) != 0) {
      Note(0, kNoKindOfLine);
    }
  }
  // The last line had no line break: the file may end in the middle of it.
  void CutShort(int number) {
    line_ = number;
    Note(0, kCutShort);
  }
  bool AnythingUsed() const { return channelsUsed_ || listUsed_; }
  void Finish() {
    // Channels may refer to fleet/ID list entries.
    if (listUsed_) Channels().RevalidateChannels();
  }

 private:
  void Note(std::size_t field, int textId, std::initializer_list<std::string> args = {}) {
    if (!report_) return;
    const std::string text = args.size() ? FormatText(Text(textId), args) : Text(textId);
    // Field indexes become 1-based columns with the tag as column 1, so ZN at field 2 is reported
    // as column 3. Field 0 means the whole line.
    report_->notes.push_back({line_, field == 0 ? 0 : static_cast<int>(field) + 1, text});
  }
  void NoteAt(const Column* c, int textId, std::initializer_list<std::string> args) {
    Note(c ? c->field : 0, textId, args);
  }

  void StartSection(const std::vector<std::string>& fields) {
    // Each header starts afresh. Data lines before any header, or under an unknown record type,
    // match neither section and are ignored.
    columns_.clear();
    section_ = kNoKeyword;
    std::string type;
    for (std::size_t i = 1; i < fields.size() && i <= kMaxColumns; ++i) {
      const int code = KeywordCode(fields[i]);
      // Codes 1 to 7 are record types; if a header names several, the last one wins. Every other
      // field, unknown words included, becomes a column.
      if (code != kNoKeyword && code <= kLastRecordType) {
        section_ = code;
        type = fields[i];
      } else {
        columns_.push_back({code, i});
      }
    }
    if (section_ == kNoKeyword) Note(0, kNoRecordType);
    else if (section_ == kFleetList && !ModelView().IsPlain()) Note(0, kListNotUsed);
    else if (section_ != kConventionalData && section_ != kFleetList) Note(0, kSectionNotRead, {type});
  }

  // A line's zone, channel or receive frequency that cannot be used: noted,
  // and the line is left out.
  bool Usable(const DataLine& line, long zone, long channel, const std::string& rx) {
    struct Check {
      int keyword;
      const char* name;
      bool ok;
      int textId;
    };
    // Checked in this order, and only the first failure is noted, so a line with both a bad zone
    // and no RXF reports only the zone.
    const Check checks[] = {
        {kZone, "ZN", zone >= 0 && zone < zones::kZoneCount, kZoneOutOfRange},
        {kChannel, "CH", channel >= 0 && channel < zones::kMaxPerZone, kChannelOutOfRange},
        {kReceive, "RXF", !rx.empty(), kNoReceive},
    };
    for (const Check& c : checks) {
      if (c.ok) continue;
      const Column* column = line.Find(c.keyword);
      if (!column) Note(0, kNoColumn, {c.name});
      else NoteAt(column, c.textId, {Quoted(line.ValueAt(*column))});
      return false;
    }
    return true;
  }

  void ChannelLine(const DataLine& line) {
    const long zone = line.Number(kZone) - 1;
    const long channel = line.Number(kChannel) - 1;
    const std::string rx = line.Value(kReceive).value_or("");
    // Missing fields are noted, but the line is still used when zone, channel and receive
    // frequency pass.
    if (line.LacksFieldOf({kZone, kChannel, kReceive, kTransmit, kReceiveSignal, kTransmitSignal}))
      Note(0, kMissingFields, {std::to_string(line.FieldCount()), std::to_string(line.FieldsWanted())});
    if (!Usable(line, zone, channel, rx)) return;
    ChannelStore& store = Channels();
    // The first usable channel line empties the whole channel store. Channels absent from the file
    // are therefore gone, while a file with no usable channel line leaves the store as it was.
    if (!channelsUsed_) store.ClearAll();
    channelsUsed_ = true;
    const int z = static_cast<int>(zone);
    const int ch = static_cast<int>(channel);
    // A repeated zone and channel is applied again, so the later line wins. The note names the
    // previous line, and the map is moved on so a third repeat names the second.
    const auto [earlier, first] = channelLines_.try_emplace({z, ch}, line_);
    if (!first) {
      Note(0, kChannelAgain, {std::to_string(earlier->second)});
      earlier->second = line_;
    }
    // The receive frequency first, whatever its column: it creates the
    // channel, and the transmit frequency it leaves behind must not depend
    // on the order of the columns.
    store.SetFrequency(z, ch, kFieldReceive, rx, false);
    // When the receive frequency creates no channel, the line's other columns are not applied.
    if (!store.ChannelExists(z, ch)) {
      Note(0, kChannelNotAdded);
      return;
    }
    const std::string shownRx = *store.FieldText(z, ch, kFieldReceive);
    if (!FrequencyStoredAsWritten(rx, shownRx)) NoteAt(line.Find(kReceive), kReceiveStoredAs, {Quoted(rx), shownRx});
    const bool receiveOnly = line.Value(kTransmit).value_or("").empty();
    // Columns are applied in header order, so two TXF columns both store and the last one stays.
    for (const Column& c : line.Columns()) {
      const std::string value = line.ValueAt(c);
      switch (c.keyword) {
        case kTransmit: {
          store.SetFrequency(z, ch, kFieldTransmit, value, false);
          const std::string shown = *store.FieldText(z, ch, kFieldTransmit);
          if (!FrequencyStoredAsWritten(value, shown))
            NoteAt(&c, kTransmitStoredAs, {Quoted(value), shown.empty() ? Text(kBlankFrequency) : shown});
          break;
        }
        case kReceiveSignal:
          store.SetTone(z, ch, kFieldDecode, SignalText(value), false);
          NoteTone(c, value, *store.FieldText(z, ch, kFieldDecode), kDecodeStoredAs);
          break;
        case kTransmitSignal:
          // A receive-only channel gets no encode tone. A written tone is noted only when it is
          // not the off text.
          store.SetTone(z, ch, kFieldEncode, receiveOnly ? std::string() : SignalText(value), false);
          if (receiveOnly && !ToneStoredAsWritten(value, SignalOffText()))
            NoteAt(&c, kEncodeWithoutTransmit, {Quoted(value)});
          else if (!receiveOnly)
            NoteTone(c, value, *store.FieldText(z, ch, kFieldEncode), kEncodeStoredAs);
          break;
        default: break;
      }
    }
  }

  void NoteTone(const Column& c, const std::string& value, const std::string& shown, int textId) {
    if (!ToneStoredAsWritten(value, shown)) NoteAt(&c, textId, {Quoted(value), shown});
  }

  void FleetLine(const DataLine& line) {
    // Without a NUM column every line writes entry 0, each one overwriting the one before.
    const long entry = line.Value(kNumber) ? line.Number(kNumber) - 1 : 0;
    if (line.LacksFieldOf({kNumber, kFleet, kId}))
      Note(0, kMissingFields, {std::to_string(line.FieldCount()), std::to_string(line.FieldsWanted())});
    if (entry < 0 || entry >= kFleetListEntries) {
      NoteAt(line.Find(kNumber), kEntryOutOfRange, {Quoted(line.Value(kNumber).value_or(""))});
      return;
    }
    // The first usable list line erases the whole list, just as the first channel line clears the
    // channels.
    if (!listUsed_) EraseFleetList();
    listUsed_ = true;
    const FleetIdPair pair = FleetListEntry(static_cast<int>(entry));
    for (const Column& c : line.Columns()) {
      const std::string written = line.ValueAt(c);
      // Values are cut to 14 characters before storing, but the note compares the full written
      // text, so a cut value gets a note.
      const std::string value = written.substr(0, kFleetTextLength);
      if (c.keyword == kFleet) {
        StoreFleet(pair, value);
        NoteListValue(c, written, FleetText(pair), kFleetStoredAs);
      }
      if (c.keyword == kId) {
        StoreId(pair, value);
        NoteListValue(c, written, IdText(pair), kIdStoredAs);
      }
    }
  }

  // A fleet or ID the entry holds otherwise than written: "0" and words for
  // "all" stored as "all" count as written.
  void NoteListValue(const Column& c, const std::string& written, const std::string& shown, int textId) {
    if (written == shown) return;
    const auto number = ParseInteger(written);
    // With "all" shown, written "0" or "000", or any word starting with A or a, counts as written.
    const bool all = shown == Text(kAllTextId) &&
                     ((number && *number == 0 && written.find_first_not_of("0") == std::string::npos) ||
                      (!written.empty() && (written[0] == 'A' || written[0] == 'a')));
    if (all) return;
    const auto storedNumber = ParseInteger(shown);
    // "007" stored as "7" is not noted, but "+7" is, because of the digits-only test.
    if (number && storedNumber && *number == *storedNumber && written.find_first_not_of("0123456789") == std::string::npos)
      return;  // leading zeros
    NoteAt(&c, textId, {Quoted(written), shown.empty() ? Text(kNotSet) : Quoted(shown)});
  }

  ImportReport* report_;
  int line_ = 0;
  std::vector<Column> columns_;
  int section_ = kNoKeyword;
  bool channelsUsed_ = false;
  bool listUsed_ = false;
  std::map<std::pair<int, int>, int> channelLines_;  // (zone, channel) -> the line that set it
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Both LF and CRLF endings give the same lines.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final line break adds no empty last line, so "a\nb\n" gives "a" and "b".
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string ValueOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  // Everything after the first '='; a line without '=' gives an empty value, which then differs
  // from the band or language in use.
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

}  // namespace

std::string ImportNote::Shown() const {
  if (column == 0) return FormatText(Text(kWholeLine), {std::to_string(line), text});
  return FormatText(Text(kLineColumn), {std::to_string(line), std::to_string(column), text});
}

std::vector<std::string> ImportReport::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(notes.size());
  for (const ImportNote& n : notes) lines.push_back(n.Shown());
  return lines;
}

int ImportText(std::string_view contents, ImportReport* report) {
  // Common editors on Windows begin a UTF-8 file with a byte-order mark.
  if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark) contents.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string_view> lines = SplitLines(contents);
  // The tag must be the whole first line, after the byte-order mark and a trailing CR are removed.
  if (lines.empty() || lines[0] != kExchangeFileTag) {
    ShowError(10007014);
    return kImportRejected;
  }
  std::size_t i = 1;
  std::string bandWarning;
  std::string languageWarning;
  // The information block runs up to the first line whose first field is "$$", so a key is found
  // anywhere on any line before the first header.
  for (; i < lines.size() && lines[i].substr(0, lines[i].find(',')) != kHeaderLine; ++i) {
    const std::string_view line = lines[i];
    if (line.find(kBandKey) != std::string_view::npos && ValueOf(line) != BandLabel())
      bandWarning = Text(10101005) + "\n";
    if (line.find(kLanguageKey) != std::string_view::npos && ValueOf(line) != LanguageInUse())
      languageWarning = FormatText("%s : %s\n", {Text(10101006), SafeText(ValueOf(line))});
  }
  if (!bandWarning.empty() || !languageWarning.empty()) {
    const std::string question =
        FormatText("%s\n\n%s%s\n%s", {Text(10101003), bandWarning, languageWarning, Text(10101004)});
    // Cancelling here rejects the file before anything in the data set has changed.
    if (!AskOkCancel(0, question)) return kImportRejected;
  }
  Importer importer(report);
  // lines[i] is file line i + 1, so note line numbers match what a text editor shows.
  for (; i < lines.size(); ++i) importer.Line(static_cast<int>(i) + 1, SplitFields(lines[i]));
  // lines cannot be empty here, because the tag check above passed.
  if (!contents.empty() && contents.back() != '\n' && !lines.back().empty())
    importer.CutShort(static_cast<int>(lines.size()));
  importer.Finish();
  // Set even when nothing was used, so the caller can tell an empty import from one that did
  // something.
  if (report) report->imported = importer.AnythingUsed();
  return importer.AnythingUsed() ? kImported : kImportNothingFound;
}

int ReadImportFile(const fs::path& path, ImportReport* report) {
  std::vector<std::uint8_t> bytes;
  if (const std::error_code error = ReadWholeFile(path, bytes)) {
    ShowError(0, CannotOpenText(path, error));
    return kImportNotOpened;
  }
  if (report) report->file = path.filename().string();
  return ImportText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), report);
}

bool ImportCommand(FileDialogs& dialogs, ImportReport* report) {
  // Declining to save pending changes ends the command before any dialog opens.
  if (!AskSaveIfModified(dialogs)) return false;
  ExchangeFileNames& names = ExchangeFiles();
  const auto path = dialogs.AskOpenPathOf(
      {{Text(10101001), "itm"}, {Text(chirp_text::kFileKind), kChirpExtension}}, names.ImportFolder());
  if (!path) return false;
  if (HasChirpExtension(*path)) {
    const int result = ImportChirpFile(*path, {.zone = -1, .askFirst = true}, report);
    if (result == kChirpNothingUsable) ShowWarning(chirp_text::kNothingUsable);
    if (result != kChirpImported) return false;
  } else {
    // A path that is neither CSV nor .itm ends the command without a message.
    if (!HasItmExtension(*path)) return false;
    const int result = ReadImportFile(*path, report);
    if (result == kImportNothingFound) ShowWarning(import_text::kNothingFound);
    if (result != kImported) return false;
  }
  // Only after a successful import is the folder remembered, every editor closed and the host told
  // that the data set was replaced.
  names.importFolder = path->parent_path();
  CurrentHost().CloseAllEditors();
  CurrentHost().DataSetReplaced();
  return true;
}

}  // namespace zrp
