// Reading a CHIRP-layout CSV file into the channel list: the rows the radio
// can hold, in Location order, and a note for every row left out or stored
// otherwise than written.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv.h"
#include "editors/chirp_csv_internal.h"
#include "editors/csv_text.h"

namespace zrp {

namespace fs = std::filesystem;
using namespace chirp_detail;

namespace {

// Texts of the problems and notes.
enum ChirpText : int {
  kNoFrequencyColumn = 18280001,
  kUnclosedQuote = 18280002,
  kTextAfterQuote = 18280003,
  kNoFrequency = 18280010,
  kNotMegahertz = 18280011,
  kReceiveOutOfBand = 18280012,
  kTransmitOutOfBand = 18280013,
  kReceiveOffRaster = 18280014,
  kTransmitOffRaster = 18280015,
  kUnknownDuplex = 18280016,
  kBadOffset = 18280017,
  kUnsupportedToneMode = 18280018,
  kUnsupportedCrossMode = 18280019,
  kBadTone = 18280020,
  kBadDcsCode = 18280021,
  kBadPolarity = 18280022,
  kUnsupportedMode = 18280023,
  kUnknownPower = 18280024,
  kPriorityScan = 18280025,
  kUnknownSkip = 18280026,
  kRadioFull = 18280027,
  kZoneFull = 18280028,
  kBadLocation = 18280029,
  kLocationAgain = 18280030,
  kTooManyFields = 18280031,
  kEncodeWithoutTransmit = 18280032,
  kReplaceList = 18280041,
  kReplaceZone = 18280042,
  kRasterVhf = 18280044,
  kRasterUhf = 18280045,
  kMissingFields = 18140023,
};

// The columns the reader uses.
enum Column : int {
  kLocation,
  kFrequency,
  kDuplex,
  kOffset,
  kTone,
  kRTone,
  kCTone,
  kDtcs,
  kPolarity,
  kRxDtcs,
  kCross,
  kMode,
  kPower,
  kSkip,
  kColumnCount
};
// The names must stay in the same order as Column, because columns_ and note texts index this
// array by Column.
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "Location", "Frequency", "Duplex",     "Offset",    "Tone", "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "Power",     "Skip"};

// A value of the file as a note quotes it: shown safely, and cut when long.
std::string Quoted(std::string_view value) {
  // Example: a 50-character value is shown as its first 40 characters passed through SafeText,
  // plus "...", all inside quotes.
  constexpr std::size_t kLongest = 40;
  std::string shown = SafeText(value.substr(0, kLongest));
  if (value.size() > kLongest) shown += "...";
  return "\"" + shown + "\"";
}

// A whole-number Location; nullopt for anything else.
std::optional<long> WholeNumber(std::string_view text) {
  // Accepts an optional sign followed by one to nine digits. Examples: "+12" gives 12 and "-3" is
  // accepted, while "+" and "1.0" give nullopt.
  if (text.empty()) return std::nullopt;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size() || text.size() - i > 9) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  return ParseInteger(text[0] == '+' ? text.substr(1) : text);
}

// A DCS code of one to three octal digits.
std::optional<int> DcsCode(std::string_view text) {
  // Reads octal digits. Example: "023" gives 2 × 8 + 3 = 19, while "8" and "0231" are rejected.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int code = 0;
  for (char c : text) {
    if (c < '0' || c > '7') return std::nullopt;
    code = code * 8 + (c - '0');
  }
  return code;
}

std::string DcsText(int code, char polarity) {
  // Writes the code back as three octal digits plus a polarity letter. Example: 19 with 'R'
  // becomes "D023I"; any polarity other than 'R' gives 'N'.
  std::string s = "D";
  s.push_back(static_cast<char>('0' + ((code >> 6) & 7)));
  s.push_back(static_cast<char>('0' + ((code >> 3) & 7)));
  s.push_back(static_cast<char>('0' + (code & 7)));
  s.push_back(polarity == 'R' ? 'I' : 'N');
  return s;
}

// What a row's Power says, before the file's highest power is known.
struct Power {
  enum Kind { Absent, High, Low, Watts, Unknown } kind = Absent;
  double watts = 0;
};

// Spaces are removed and the text is lowercased before matching. Empty text stays Absent. "h" or
// "hi…" means High, and "l", "m", "lo…", "mid…" or "med…" means Low.
Power ReadPower(std::string_view text) {
  Power p;
  if (text.empty()) return p;
  std::string lower;
  for (char c : text)
    if (c != ' ') lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  const auto starts = [&](std::string_view w) { return lower.rfind(w, 0) == 0; };
  if (lower == "h" || starts("hi")) {
    p.kind = Power::High;
  } else if (lower == "l" || lower == "m" || starts("lo") || starts("mid") || starts("med")) {
    p.kind = Power::Low;  // below the highest level
  } else {
    // "5W", "0.5W", "500mW", "50".
    std::size_t digits = lower.find_first_not_of("0123456789.");
    const std::string number = lower.substr(0, digits);
    const std::string unit = digits == std::string::npos ? "" : lower.substr(digits);
    const auto value = number.empty() ? std::nullopt : ParseDecimal(number);
    if (value && std::count(number.begin(), number.end(), '.') <= 1 && (unit.empty() || unit == "w" || unit == "mw")) {
      p.kind = Power::Watts;
      p.watts = unit == "mw" ? *value / 1000.0 : *value;
    } else {
      p.kind = Power::Unknown;
    }
  }
  return p;
}

// One row on its way to a channel.
struct Row {
  ChirpChannel channel;
  Power power;
  // Set only when the Location cell is non-empty and a valid whole number. Unnumbered rows are
  // placed after the numbered ones.
  bool numbered = false;
  long location = 0;
  std::size_t order = 0;                     // position among the file's rows
  std::vector<ImportNote> notes;             // kept only when the row is stored
};

// Built once from the header row, then Read is called for each later record in file order. The
// Location map and the notes of rows left out carry over from row to row, so the first row to
// claim a Location keeps it.
class ChirpReader {
 public:
  ChirpReader(const CsvRecord& header, const FrequencyRange& band) : band_(band) {
    columns_.fill(-1);
    // Header cells are matched trimmed and case-insensitively. If a column name appears twice, the
    // first cell wins.
    for (std::size_t i = 0; i < header.fields.size(); ++i)
      for (int c = 0; c < kColumnCount; ++c)
        if (columns_[c] < 0 && SameWord(Trimmed(header.fields[i]), kColumnNames[c])) columns_[c] = static_cast<int>(i);
    width_ = header.fields.size();
    // The band limits are converted from megahertz to hertz, rounded.
    lowHz_ = static_cast<std::uint64_t>(std::llround(band.low * 1e6));
    highHz_ = static_cast<std::uint64_t>(std::llround(band.high * 1e6));
  }
  bool HasFrequency() const { return columns_[kFrequency] >= 0; }

  // The row as a channel; nullopt (with a note) when it cannot be stored.
  std::optional<Row> Read(const CsvRecord& record, std::size_t order) {
    // Get and NoteOf read the current record through this pointer, so it must be set before either
    // is used.
    record_ = &record;
    Row row;
    row.order = order;
    row.channel.line = record.line;
    // A row with more cells than the header is left out. A row with fewer cells is only noted, and
    // its missing cells read as empty.
    if (record.fields.size() > width_) {
      Fail(kTooManyFields, {std::to_string(record.fields.size()), std::to_string(width_)});
      return std::nullopt;
    }
    if (record.fields.size() < width_)
      row.notes.push_back(NoteOf(kMissingFields, {std::to_string(record.fields.size()), std::to_string(width_)}));
    if (columns_[kLocation] >= 0 && !Get(kLocation).empty()) {
      const auto location = WholeNumber(Get(kLocation));
      if (!location) {
        Fail(kBadLocation, {Quoted(Get(kLocation))});
        return std::nullopt;
      }
      row.numbered = true;
      row.location = *location;
    }
    // Each check notes its own reason and stops the row. Frequencies must run before Signalling,
    // because Signalling tests txHz.
    if (!Mode(row.channel) || !Frequencies(row.channel) || !Signalling(row)) return std::nullopt;
    // A location belongs to the first row that could use it.
    if (row.numbered) {
      // try_emplace keeps the first line for each Location. On a repeat, that earlier line is
      // quoted in the note.
      const auto [earlier, first] = locations_.try_emplace(row.location, record.line);
      if (!first) {
        Fail(kLocationAgain, {std::to_string(row.location), std::to_string(earlier->second)});
        return std::nullopt;
      }
    }
    // Power is only classified here, and an unknown power is noted but the row is kept. High or
    // low is decided later by SettlePower.
    row.power = ReadPower(Get(kPower));
    if (row.power.kind == Power::Unknown) row.notes.push_back(NoteOf(kUnknownPower, {Quoted(Get(kPower))}));
    ScanAdd(row);
    return row;
  }

  // The notes of the rows left out, in the order found.
  std::vector<ImportNote>& Notes() { return notes_; }
  ImportNote NoteOf(int textId, std::initializer_list<std::string> args) const {
    // Notes always use the current record's line and column 0, and the text is formatted only when
    // arguments are given.
    return {record_->line, 0, args.size() ? FormatText(Text(textId), args) : Text(textId)};
  }

 private:
  std::string_view Get(Column c) const {
    const int at = columns_[c];
    // An absent column, or a cell past the end of a short row, reads as empty.
    if (at < 0 || static_cast<std::size_t>(at) >= record_->fields.size()) return {};
    return Trimmed(record_->fields[static_cast<std::size_t>(at)]);
  }
  // Notes why the row is left out; false.
  bool Fail(int textId, std::initializer_list<std::string> args) {
    notes_.push_back(NoteOf(textId, args));
    return false;
  }

  // A frequency the radio can tune: in its band and on its raster.
  bool Tunable(std::uint64_t hz, bool receive) {
    // The band check includes both limits.
    if (hz < lowHz_ || hz > highHz_) {
      Fail(receive ? kReceiveOutOfBand : kTransmitOutOfBand,
           {MegahertzText(hz), FormatDecimal(band_.low, 3), FormatDecimal(band_.high, 3)});
      return false;
    }
    // Multiples of 6.25 kHz or 5 kHz pass in any band, and multiples of 2.5 kHz pass only outside
    // UHF. Example: 145007500 is off both finer steps but is a multiple of 2500, so it is accepted
    // only in VHF.
    const bool onRaster = hz % 6250 == 0 || hz % 5000 == 0 || (!band_.isUhf && hz % 2500 == 0);
    if (!onRaster) {
      Fail(receive ? kReceiveOffRaster : kTransmitOffRaster,
           {MegahertzText(hz), Text(band_.isUhf ? kRasterUhf : kRasterVhf)});
      return false;
    }
    return true;
  }

  // Duplex "off" means receive only and empty means simplex. "+" and "-" add or subtract Offset,
  // and "split" uses Offset as the transmit frequency. Example: 145.600 with "-" and 0.600 gives
  // 145.000.
  bool Frequencies(ChirpChannel& ch) {
    const std::string_view rxText = Get(kFrequency);
    if (rxText.empty()) return Fail(kNoFrequency, {});
    const auto rx = ParseMegahertz(rxText);
    if (!rx) return Fail(kNotMegahertz, {Quoted(rxText)});
    if (!Tunable(*rx, true)) return false;
    ch.rxHz = static_cast<std::uint32_t>(*rx);

    const std::string_view duplex = Get(kDuplex);
    if (SameWord(duplex, "off")) {
      ch.txHz = 0;
      return true;
    }
    if (duplex.empty()) {
      ch.txHz = ch.rxHz;
      return true;
    }
    if (duplex != "+" && duplex != "-" && !SameWord(duplex, "split"))
      return Fail(kUnknownDuplex, {Quoted(duplex)});
    const auto offset = ParseMegahertz(Get(kOffset));
    if (!offset) return Fail(kBadOffset, {Quoted(Get(kOffset))});
    std::uint64_t tx = *offset;
    if (duplex == "+") tx = *rx + *offset;
    // An offset larger than the receive frequency gives 0 instead of wrapping, and Tunable then
    // judges 0 against the band.
    if (duplex == "-") tx = *offset > *rx ? 0 : *rx - *offset;
    if (!Tunable(tx, false)) return false;
    ch.txHz = static_cast<std::uint32_t>(tx);
    return true;
  }

  bool Mode(ChirpChannel& ch) {
    const std::string_view mode = Get(kMode);
    // An empty Mode is taken as FM, which means wide.
    if (mode.empty() || SameWord(mode, "FM")) ch.wide = true;
    else if (SameWord(mode, "NFM")) ch.wide = false;
    else return Fail(kUnsupportedMode, {Quoted(mode)});
    return true;
  }

  // A CTCSS tone of a column as the radio holds it.
  std::optional<std::string> Tone(Column c) {
    const auto tenths = ParseTenths(Get(c));
    // Accepts 670..2541 tenths, that is 67.0 to 254.1. Example: "100" gives 1000, which is stored
    // as "100.0".
    if (!tenths || *tenths < 670 || *tenths > 2541) {
      Fail(kBadTone, {std::string(kColumnNames[c]), Quoted(Get(c))});
      return std::nullopt;
    }
    return TenthsText(*tenths);
  }
  // A DCS code of a column with the polarity letter of the other column.
  std::optional<std::string> Dcs(Column c, char polarity) {
    const auto code = DcsCode(Get(c));
    if (!code) {
      Fail(kBadDcsCode, {std::string(kColumnNames[c]), Quoted(Get(c))});
      return std::nullopt;
    }
    return DcsText(*code, polarity);
  }

  // Tone, TSQL, DTCS and Cross with CrossMode: the encode (transmit) and
  // decode (receive) signalling.
  bool Signalling(Row& row) {
    // Tone sets encode from rToneFreq, TSQL sets both ways from cToneFreq, and DTCS sets both ways
    // from DtcsCode. Cross reads CrossMode as "tx->rx", where each part is Tone, DTCS or empty.
    // For example, "DTCS->Tone" takes the encode code from DtcsCode and the decode tone from
    // cToneFreq.
    ChirpChannel& ch = row.channel;
    const std::string_view mode = Get(kTone);
    // An empty Tone column leaves both decode and encode off.
    if (mode.empty()) return true;
    enum Kind { kNone, kCtcss, kDcs };
    Kind tx = kNone;
    Kind rx = kNone;
    Column txTone = kRTone;
    Column rxTone = kCTone;
    Column rxCode = kDtcs;
    if (SameWord(mode, "Tone")) {
      tx = kCtcss;
    } else if (SameWord(mode, "TSQL")) {
      tx = rx = kCtcss;
      txTone = kCTone;
    } else if (SameWord(mode, "DTCS")) {
      tx = rx = kDcs;
    } else if (SameWord(mode, "Cross")) {
      const std::string_view cross = Get(kCross);
      const std::size_t arrow = cross.find("->");
      const auto kindOf = [](std::string_view part) -> std::optional<Kind> {
        if (part.empty()) return kNone;
        if (SameWord(part, "Tone")) return kCtcss;
        if (SameWord(part, "DTCS")) return kDcs;
        return std::nullopt;
      };
      const auto t = arrow == std::string_view::npos ? std::nullopt : kindOf(cross.substr(0, arrow));
      const auto r = arrow == std::string_view::npos ? std::nullopt : kindOf(cross.substr(arrow + 2));
      if (!t || !r || (*t == kNone && *r == kNone)) return Fail(kUnsupportedCrossMode, {Quoted(cross)});
      tx = *t;
      rx = *r;
      // Files without a receive code column use the one code both ways.
      if (columns_[kRxDtcs] >= 0) rxCode = kRxDtcs;
    } else {
      return Fail(kUnsupportedToneMode, {Quoted(mode)});
    }

    // The polarity is checked only when a DCS side is used, and an empty cell means "NN". It must
    // be exactly two N or R letters, transmit first. Example: "nr" becomes "NR", giving a normal
    // encode and an inverted decode.
    std::string polarity = "NN";
    if (tx == kDcs || rx == kDcs) {
      const std::string_view p = Get(kPolarity);
      if (!p.empty()) {
        polarity.clear();
        for (char c : p) polarity.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
      if (polarity.size() != 2 || (polarity[0] != 'N' && polarity[0] != 'R') ||
          (polarity[1] != 'N' && polarity[1] != 'R'))
        return Fail(kBadPolarity, {Quoted(p)});
    }
    // An empty string means off, and nullopt means a tone failed and has already been noted.
    // Encode is checked first, so only one bad tone is reported per row.
    std::optional<std::string> encode = std::string();
    std::optional<std::string> decode = std::string();
    if (tx == kCtcss) encode = Tone(txTone);
    if (tx == kDcs) encode = Dcs(kDtcs, polarity[0]);
    if (!encode) return false;
    if (rx == kCtcss) decode = Tone(rxTone);
    if (rx == kDcs) decode = Dcs(rxCode, polarity[1]);
    if (!decode) return false;
    ch.decode = *decode;
    // On a receive-only channel the encode is dropped, with a note only when the file actually
    // gave one.
    if (ch.txHz != 0) ch.encode = *encode;
    else if (!encode->empty()) row.notes.push_back(NoteOf(kEncodeWithoutTransmit, {*encode}));
    return true;
  }

  void ScanAdd(Row& row) {
    const std::string_view skip = Get(kSkip);
    // "S" takes the channel out of scan. "P" and any other text are noted, and the channel stays
    // in scan.
    row.channel.scan = !SameWord(skip, "S");
    if (SameWord(skip, "P")) row.notes.push_back(NoteOf(kPriorityScan, {}));
    else if (!skip.empty() && !SameWord(skip, "S")) row.notes.push_back(NoteOf(kUnknownSkip, {Quoted(skip)}));
  }

  const FrequencyRange& band_;
  std::array<int, kColumnCount> columns_{};
  std::size_t width_ = 0;
  std::uint64_t lowHz_ = 0;
  std::uint64_t highHz_ = 0;
  const CsvRecord* record_ = nullptr;
  std::map<long, int> locations_;  // Location -> the line that gave it
  std::vector<ImportNote> notes_;
};

// High power for the rows at the file's highest power (or named High, or
// giving none), low power for every lower one.
void SettlePower(std::vector<Row>& rows) {
  // Only rows that give watts set the highest value, and a row exactly at that value counts as
  // high. Example: the rows 5W, 1W, "Low" and empty become high, low, low and high. With no watt
  // values, every row that is not Low is high.
  double highest = 0;
  for (const Row& r : rows)
    if (r.power.kind == Power::Watts) highest = std::max(highest, r.power.watts);
  for (Row& r : rows) {
    const Power& p = r.power;
    r.channel.high = p.kind == Power::Watts ? p.watts >= highest : p.kind != Power::Low;
  }
}

std::string ProblemText(const CsvText& csv) {
  // Every parse error other than an unclosed quote is reported as text after a quote, with its
  // line.
  const int id = csv.error == CsvError::UnclosedQuote ? kUnclosedQuote : kTextAfterQuote;
  return FormatText(Text(id), {std::to_string(csv.errorLine)});
}

}  // namespace

// Parses the text, reads each row after the header, orders the rows and cuts them to capacity. It
// then settles power and collects all notes sorted by line. SettlePower runs after the cut, so the
// highest power counts only stored rows.
std::optional<std::vector<ChirpChannel>> ReadChirpChannels(std::string_view text, int capacity, ImportReport* report,
                                                           std::string* problem) {
  const CsvText csv = ParseCsv(text);
  const auto reject = [&](std::string why) -> std::optional<std::vector<ChirpChannel>> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // These three rejections leave the report untouched and set problem only when one is given.
  if (csv.error != CsvError::None) return reject(ProblemText(csv));
  if (csv.records.empty()) return reject(Text(kNoFrequencyColumn));
  ChirpReader reader(csv.records.front(), CurrentFrequencyRange());
  if (!reader.HasFrequency()) return reject(Text(kNoFrequencyColumn));

  std::vector<Row> rows;
  for (std::size_t i = 1; i < csv.records.size(); ++i)
    if (auto row = reader.Read(csv.records[i], i)) rows.push_back(std::move(*row));
  // Numbered rows by their Location, then the ones without, as they came.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Negative Locations are accepted and sort before positive ones.
    if (a.numbered != b.numbered) return a.numbered;
    return a.numbered && a.location < b.location;
  });
  std::vector<ImportNote> notes = std::move(reader.Notes());
  const int perZone = zones::kMaxPerZone;
  // A negative capacity counts as 0. Each row past the capacity gets a zone-full note when the
  // capacity equals the per-zone count, and a radio-full note otherwise.
  if (rows.size() > static_cast<std::size_t>(std::max(capacity, 0))) {
    for (std::size_t i = static_cast<std::size_t>(std::max(capacity, 0)); i < rows.size(); ++i)
      notes.push_back({rows[i].channel.line, 0,
                       capacity == perZone ? Text(kZoneFull) : Text(kRadioFull)});
    rows.resize(static_cast<std::size_t>(std::max(capacity, 0)));
  }
  SettlePower(rows);
  std::vector<ChirpChannel> channels;
  channels.reserve(rows.size());
  for (Row& r : rows) {
    // The notes of stored rows are added only here, so a row cut for capacity reports only its
    // full note.
    notes.insert(notes.end(), r.notes.begin(), r.notes.end());
    channels.push_back(std::move(r.channel));
  }
  if (report) {
    // stable_sort keeps, within one line, the order in which the notes were made.
    std::stable_sort(notes.begin(), notes.end(), [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    report->notes.insert(report->notes.end(), notes.begin(), notes.end());
  }
  return channels;
}

// With zone -1, the whole list is cleared and row i goes to zone i / kMaxPerZone, channel i %
// kMaxPerZone. Otherwise everything goes into the given zone. Rows beyond the capacity are
// ignored.
void StoreChirpChannels(const std::vector<ChirpChannel>& channels, int zone) {
  ChannelStore& store = Channels();
  if (zone < 0) store.ClearAll();
  else store.AddZone(zone, store.ZoneType(zone));
  const std::size_t capacity = static_cast<std::size_t>(zone < 0 ? zones::kMaxChannels : zones::kMaxPerZone);
  for (std::size_t i = 0; i < channels.size() && i < capacity; ++i) {
    const ChirpChannel& c = channels[i];
    const int z = zone < 0 ? static_cast<int>(i) / zones::kMaxPerZone : zone;
    const int ch = static_cast<int>(i) % zones::kMaxPerZone;
    // Receive must be set first, because only a receive frequency can create a channel. A
    // receive-only channel then gets an empty transmit text.
    store.SetFrequency(z, ch, kFieldReceive, MegahertzText(c.rxHz), false);
    store.SetFrequency(z, ch, kFieldTransmit, c.txHz ? MegahertzText(c.txHz) : std::string(), false);
    store.SetTone(z, ch, kFieldDecode, c.decode, false);
    if (c.txHz) store.SetTone(z, ch, kFieldEncode, c.encode, false);
    // The list values match the export: width 2 is wide and 0 narrow, power 1 is high and 0 low,
    // scan add 0 is scanned and 1 skipped.
    store.SetListValue(z, ch, kFieldWidth, c.wide ? 2 : 0);
    store.SetListValue(z, ch, kFieldPower, c.high ? 1 : 0);
    store.SetListValue(z, ch, kFieldScanAdd, c.scan ? 0 : 1);
  }
}

int ImportChirpText(std::string_view text, const ChirpImportOptions& options, ImportReport* report) {
  ImportReport local;
  // Without a caller's report, a local one collects the notes.
  ImportReport& r = report ? *report : local;
  const int capacity = options.zone < 0 ? zones::kMaxChannels : zones::kMaxPerZone;
  std::string problem;
  // If the user declines, only the notes this import added are removed from a shared report.
  const std::size_t notesBefore = r.notes.size();
  const auto channels = ReadChirpChannels(text, capacity, &r, &problem);
  r.imported = false;
  if (!channels) {
    ShowError(0, problem);
    return kChirpRejected;
  }
  // An empty result shows no message here and leaves the channels unchanged.
  if (channels->empty()) return kChirpNothingUsable;
  ChannelStore& store = Channels();
  // The question counts the whole list, or only the chosen zone.
  const int held = options.zone < 0 ? store.TotalChannels() : store.ChannelCount(options.zone);
  if (options.askFirst && held > 0) {
    const std::string count = std::to_string(channels->size());
    const std::string question =
        options.zone < 0 ? FormatText(Text(kReplaceList), {std::to_string(held), count, r.file})
                         : FormatText(Text(kReplaceZone), {std::to_string(options.zone + 1), count, r.file});
    if (!AskOkCancel(0, question)) {
      // Kept as it was: nothing to report.
      r.notes.resize(notesBefore);
      return kChirpDeclined;
    }
  }
  StoreChirpChannels(*channels, options.zone);
  // imported is set only after the channels are stored.
  r.imported = true;
  return kChirpImported;
}

// Reads the whole file, or shows why it cannot be opened and returns kChirpNotOpened. The file
// name is put into the report for the replace question. The bytes are passed on as text unchanged.
int ImportChirpFile(const fs::path& path, const ChirpImportOptions& options, ImportReport* report) {
  std::vector<std::uint8_t> bytes;
  if (const std::error_code error = ReadWholeFile(path, bytes)) {
    ShowError(0, CannotOpenText(path, error));
    return kChirpNotOpened;
  }
  ImportReport local;
  ImportReport& r = report ? *report : local;
  r.file = path.filename().string();
  return ImportChirpText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options, &r);
}

}  // namespace zrp
