/*
 * Loads the language file into a map from id to per-column texts and serves the texts of one
 * column. LoadLanguage finds the file through SearchFolders and LoadFile reads it whole. LoadText
 * then splits it into records, takes the column names and font line from the header, stores the
 * first record of each id, checks every required id and selects the column. Each load starts with
 * Reset, which keeps only the id display switch, the search and remembered folders and the
 * substitutes. Failures set the error code and show a stop box through the current prompt.
 */
#include "core/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/prompt.h"

#ifndef ZRP_DATA_DIR
// Used when the build gives no data folder; InstalledDataFolders always lists it last.
#define ZRP_DATA_DIR "/usr/local/share/zrp417e"
#endif

namespace zrp {

namespace fs = std::filesystem;

const LanguageRow& LanguageRowOf(int settingValue) {
  for (const LanguageRow& row : kLanguageTable)
    if (row.settingValue == settingValue) return row;
  return kLanguageTable[0];
}

// Candidates are listed in order of preference and each slot ends with an empty face, the system
// default; slot 2 tries a symbol-charset face first.
const std::array<std::vector<FontCandidate>, 4> kFontSlots{{
    {{"Arial", 8.3, false}, {"", 8.3, false}},
    {{"Courier", 13, false}, {"Courier New", 17, false}, {"", 17, false}},
    {{"PGM Symbols LCD Fonts 111D", 13, true}, {"Courier", 13, false}, {"Courier New", 17, false},
     {"", 17, false}},
    {{kFontLineFace, 14, false}, {"Arial", 14, false}, {"", 14, false}},
}};

// Built once on first use; bounds are inclusive, so {10001001, 10001009} demands nine ids.
const std::vector<IdRange>& RequiredIdRanges() {
  static const std::vector<IdRange> kRanges{
      {10000001, 10000001}, {10001001, 10001009}, {10001011, 10001013}, {10001101, 10001112},
      {10002001, 10002020}, {10002501, 10002501}, {10003001, 10003009}, {10003101, 10003110},
      {10003201, 10003201}, {10003301, 10003318}, {10003401, 10003406}, {10003501, 10003506},
      {10003601, 10003603}, {10003701, 10003703}, {10003801, 10003805}, {10003901, 10003903},
      {10004001, 10004005}, {10005001, 10005006}, {10005501, 10005505}, {10006001, 10006003},
      {10007001, 10007073}, {10100001, 10100003}, {10101001, 10101006}, {10102001, 10102005},
      {10103001, 10103007}, {10104001, 10104002}, {10200001, 10200008}, {10200101, 10200105},
      {10300001, 10300008}, {10301000, 10301003}, {10303000, 10303000}, {10303101, 10303104},
      {10304000, 10304031}, {10304501, 10304503}, {10305000, 10305018}, {10305500, 10305527},
      {10305601, 10305623}, {10306000, 10306004}, {10306101, 10306148}, {10306501, 10306546},
      {10306701, 10306703}, {10307000, 10307000}, {10307101, 10307108}, {10307501, 10307533},
      {10307801, 10307801}, {10308000, 10308002}, {10308101, 10308114}, {10308501, 10308506},
      {10309000, 10309003}, {10309101, 10309119}, {10309501, 10309508}, {10310000, 10310003},
      {10310101, 10310117}, {10310501, 10310516}, {10311000, 10311004}, {10311101, 10311140},
      {10311501, 10311507}, {10312000, 10312002}, {10312101, 10312140}, {10312501, 10312510},
      {10313000, 10313003}, {10313101, 10313118}, {10313501, 10313507}, {10314000, 10314000},
      {10314101, 10314105}, {10315000, 10315000}, {10316000, 10316003}, {10316101, 10316120},
      {10316501, 10316510}, {10317000, 10317000}, {10317101, 10317119}, {10317501, 10317507},
      {10318000, 10318000}, {10318101, 10318115}, {10401001, 10401005}, {10402001, 10402006},
      {10403001, 10403003}, {10404001, 10404002}, {10405001, 10405002}, {10406000, 10406009},
      {10406101, 10406101}, {10407000, 10407015}, {10407050, 10407057}, {10407501, 10407534},
      {10408001, 10408022}, {10408501, 10408551}, {10501001, 10501001}, {10502000, 10502007},
      {10503001, 10503002}, {10504001, 10504003}, {10505001, 10505001}, {10505101, 10505102},
      {10506001, 10506003}, {10506101, 10506106}, {10601001, 10601002}, {10602001, 10602002},
      {10603001, 10603004}, {10604001, 10604003}, {10701001, 10701001}, {18900001, 18900001},
      {19000001, 19000002},
  };
  return kRanges;
}

// Expands the ranges into single ids in ascending order; for example {10000001, 10000001} gives
// one id and {10001001, 10001009} gives nine.
std::vector<int> RequiredIds() {
  std::vector<int> ids;
  for (const IdRange& r : RequiredIdRanges())
    for (int id = r.first; id <= r.last; ++id) ids.push_back(id);
  return ids;
}

namespace {

// Only spaces and tabs are stripped, so a line feed at either end of a record stays in it.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Splits the file into records: a record ends at a carriage return followed
// by a line feed; a bare line feed stays inside the record. The records are
// views into the text and are trimmed of blanks.
std::vector<std::string_view> Records(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // No CRLF remains, so this is the last record; a lone trailing carriage return is dropped from
    // it.
    if (end == std::string_view::npos) {
      std::string_view last = text.substr(start);
      if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
      out.push_back(Trim(last));
      break;
    }
    out.push_back(Trim(text.substr(start, end - start)));
    // When the text ends right after a CRLF, start reaches the size and no empty record is added.
    start = end + 2;
  }
  return out;
}

// Everything before the first comma, or the whole record when it has none.
std::string_view KeyOf(std::string_view record) { return record.substr(0, record.find(',')); }

// The id of a text record's key: "^#" and exactly eight digits; -1 otherwise.
int IdOfKey(std::string_view key) {
  // Example: "^#10000001" gives 10000001, while "^#1000001" or "^#1000000a" give -1; eight digits
  // keep the id below 10^8, well inside int.
  if (key.size() != 10 || key[0] != '^' || key[1] != '#') return -1;
  int id = 0;
  for (char c : key.substr(2)) {
    if (c < '0' || c > '9') return -1;
    id = id * 10 + (c - '0');
  }
  return id;
}

// A field as stored: the key as it is; a text trimmed, its enclosing
// quotes removed with a doubled quote read as one, and "\t" read as a tab.
// One pass that copies the runs between special characters whole: the
// reader is fed large files and fuzzed, so it avoids work per character.
std::string StoredField(std::string_view f, bool key) {
  if (!key) f = Trim(f);
  const bool quoted = !key && f.size() >= 2 && f.front() == '"' && f.back() == '"';
  if (quoted) f = f.substr(1, f.size() - 2);
  const char* special = quoted ? "\\\"" : "\\";
  std::string out;
  out.reserve(f.size());
  std::size_t k = 0;
  while (k < f.size()) {
    const std::size_t next = f.find_first_of(special, k);
    if (next == std::string_view::npos) {
      out.append(f.substr(k));
      break;
    }
    out.append(f.substr(k, next - k));
    // A quote pairs with a following quote and a backslash with a following t; an unpaired special
    // character is copied as it is. Example: a""b gives a"b, a\tb gives a, tab, b, and a\nb stays
    // unchanged. In an unquoted field quotes are not special and are copied verbatim.
    const bool pair = next + 1 < f.size() && f[next + 1] == (f[next] == '"' ? '"' : 't');
    out.push_back(pair && f[next] == '\\' ? '\t' : f[next]);
    k = next + (pair ? 2 : 1);
  }
  return out;
}

// Quotes a field only when it holds a quote, comma, CR or LF, and doubles each quote inside it.
std::string QuoteForDump(const std::string& field) {
  if (field.find_first_of("\",\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += "\"\"";
    else out.push_back(c);
  }
  out += '"';
  return out;
}

}  // namespace

std::vector<std::string> SplitLanguageRecord(std::string_view record) {
  // A comma ends a field unless the field so far holds an odd number of
  // double quotes (the comma belongs to a quoted text).
  std::vector<std::string> fields;
  std::size_t start = 0;
  bool open = false;
  // Example: ^#10000001,"a,b",c gives three fields, the key, a,b and c, because the inner comma
  // comes while open is true.
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] == '"') {
      open = !open;
    } else if (record[i] == ',' && !open) {
      // fields.empty() marks the first field as the key, which is kept untrimmed and its quotes
      // untouched.
      fields.push_back(StoredField(record.substr(start, i - start), fields.empty()));
      start = i + 1;
    }
  }
  // The field after the last comma is always added, so a record without a comma gives one field
  // and a trailing comma gives an empty last field.
  fields.push_back(StoredField(record.substr(start), fields.empty()));
  return fields;
}

Language& Language::Instance() {
  static Language language;
  return language;
}

// Sets aside what must outlive a load, replaces the object with a default one and puts it back;
// the path, error, columns, fonts and texts are cleared.
void Language::Reset() {
  const bool idDisplay = idDisplay_;
  const fs::path remembered = rememberedFolder_;
  std::vector<fs::path> folders = std::move(searchFolders_);
  std::map<int, int> substitutes = std::move(substitutes_);
  *this = Language();
  substitutes_ = std::move(substitutes);
  idDisplay_ = idDisplay;
  rememberedFolder_ = remembered;
  searchFolders_ = std::move(folders);
}

std::vector<fs::path> InstalledDataFolders(const fs::path& programFolder) {
  std::vector<fs::path> folders;
  // Example: a program in /opt/x/bin gives /opt/x/share/zrp417e; an empty program folder leaves
  // only the built-in folder.
  if (!programFolder.empty()) folders.push_back((programFolder / ".." / "share" / "zrp417e").lexically_normal());
  folders.emplace_back(ZRP_DATA_DIR);
  return folders;
}

std::vector<fs::path> Language::SearchFolders() const {
  std::vector<fs::path> folders = searchFolders_;
  // Folders set by SetSearchFolders replace the whole default list; only the remembered folder is
  // still added after them.
  if (!folders.empty()) {
    if (!rememberedFolder_.empty()) folders.push_back(rememberedFolder_);
    return folders;
  }
  std::error_code ec;
  // When the executable's link cannot be read, the program folder stays empty, and only the
  // built-in data folder is added, after the working folder.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path program = ec ? fs::path() : exe.parent_path();
  if (!program.empty()) folders.push_back(program);
  // The data folder beside the program comes before the working folder, the
  // one of the build's prefix after it.
  const std::vector<fs::path> installed = InstalledDataFolders(program);
  if (installed.size() > 1) folders.push_back(installed.front());
  const fs::path cwd = fs::current_path(ec);
  if (!ec) folders.push_back(cwd);
  folders.push_back(installed.back());
  // Each non-empty PATH entry becomes a folder; empty entries between colons are skipped.
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) folders.emplace_back(std::string(dir));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (!rememberedFolder_.empty()) folders.push_back(rememberedFolder_);
  return folders;
}

// The first regular file with the language file name, in search order, or an empty path; an error
// while testing a candidate counts as not found.
fs::path Language::Locate() const {
  for (const fs::path& folder : SearchFolders()) {
    std::error_code ec;
    const fs::path candidate = folder / kLanguageFileName;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

bool Language::LoadLanguage(std::string_view languageName) {
  const fs::path path = Locate();
  // Reset clears any earlier texts, so after a failure Text gives empty strings.
  if (path.empty()) {
    Reset();
    error_ = kLanguageNotFound;
    ReportLoadError();
    return false;
  }
  return LoadFile(path, languageName);
}

bool Language::LoadFile(const fs::path& path, std::string_view languageName) {
  std::ifstream in(path, std::ios::binary);
  std::string contents;
  if (in) {
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A stream that never opened, or failed for a reason other than reaching the end, counts as
  // unreadable.
  if (!in && !in.eof()) {
    Reset();
    path_ = path;
    error_ = kLanguageUnreadable;
    ReportLoadError();
    return false;
  }
  const bool ok = LoadText(contents, languageName);
  // Set after LoadText because LoadText begins with Reset, which clears the path.
  path_ = path;
  return ok;
}

bool Language::LoadText(std::string_view contents, std::string_view languageName) {
  return LoadText(contents, languageName, RequiredIdRanges());
}

bool Language::LoadText(std::string_view contents, std::string_view languageName,
                        const std::vector<IdRange>& required) {
  Reset();
  // Records are views into contents; everything kept is copied into strings, so contents need not
  // outlive this call.
  const std::vector<std::string_view> records = Records(contents);

  auto fail = [this](int code) {
    error_ = code;
    ReportLoadError();
    return false;
  };

  // Header pass: the column names and the font line, from the beginning up
  // to the first other record after both have been seen.
  bool haveLanguage = false, haveFont = false;
  for (const std::string_view record : records) {
    const std::string_view key = KeyOf(record);
    if (haveLanguage && haveFont) break;
    // The key only has to contain the marker, and only the first record of each kind is taken.
    if (!haveLanguage && key.find("*Language") != std::string_view::npos) {
      auto fields = SplitLanguageRecord(record);
      // The key field is dropped; the remaining fields give one language name or font per column,
      // in column order.
      columns_.assign(fields.begin() + 1, fields.end());
      headerLine_ = record;
      haveLanguage = true;
    } else if (!haveFont && key.find("*Font") != std::string_view::npos) {
      auto fields = SplitLanguageRecord(record);
      fonts_.assign(fields.begin() + 1, fields.end());
      fontLine_ = record;
      haveFont = true;
    }
  }
  if (!haveLanguage || !haveFont) return fail(kLanguageHeaderMissing);

  // Record pass: text records anywhere in the file; the first record of an
  // id wins.
  for (const std::string_view record : records) {
    if (record.empty()) continue;
    const std::string_view key = KeyOf(record);
    // A quote in any key fails the whole load, even on a record that is not a text record.
    if (key.find('"') != std::string_view::npos) return fail(kLanguageBadKey);
    const int id = IdOfKey(key);
    // Records without a valid id, the header lines among them, are skipped, and a later record of
    // an id already stored is ignored.
    if (id < 0 || texts_.count(id)) continue;
    auto fields = SplitLanguageRecord(record);
    // After the key is dropped, element n is the text for column n.
    fields.erase(fields.begin());
    texts_.emplace(id, std::move(fields));
  }

  // Only the first missing id in ascending order is kept for MissingId.
  for (const IdRange& range : required)
    for (int id = range.first; id <= range.last; ++id)
      if (!texts_.count(id)) {
        missingId_ = id;
        return fail(kLanguageIdMissing);
      }

  // With id display on, each load that passes the checks also writes the dump into the working
  // folder; its result is not checked.
  if (idDisplay_) WriteDump(fs::current_path() / kLanguageDumpName);

  // A language line with only its key gives no column; the load then returns false without
  // selecting one.
  if (columns_.empty()) return false;
  SelectColumn(languageName);
  error_ = kLanguageOk;
  return true;
}

void Language::SelectColumn(std::string_view name) {
  const int c = ColumnOf(name);
  // A name matching no column selects column 0.
  column_ = c < 0 ? 0 : c;
}

// Id 0 stands for kFirstTextId. A substitute applies only when its target text is loaded;
// otherwise the original id is looked up. An unknown id gives an empty string even in id display
// mode, and so does a record with fewer fields than the column. Example: with id display on,
// Text(10000001) gives "ID:10000001".
std::string Language::Text(int id) const {
  if (id == 0) id = kFirstTextId;
  if (!substitutes_.empty()) {
    const auto s = substitutes_.find(id);
    if (s != substitutes_.end() && texts_.count(s->second)) id = s->second;
  }
  const auto it = texts_.find(id);
  if (it == texts_.end()) return {};
  if (idDisplay_) return "ID:" + std::to_string(id);
  const auto& texts = it->second;
  return column_ < static_cast<int>(texts.size()) ? texts[column_] : std::string();
}

std::string Language::LanguageName(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column] : std::string();
}

std::string Language::FontName(int column) const {
  return column >= 0 && column < static_cast<int>(fonts_.size()) ? fonts_[column] : std::string();
}

int Language::ColumnOf(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Language::LoadErrorText() const {
  if (error_ == kLanguageOk) return {};
  // Every code other than not found, unreadable included, maps to the damaged text.
  return error_ == kLanguageNotFound ? kLanguageMissingText : kLanguageDamagedText;
}

void Language::ReportLoadError() const {
  if (error_ == kLanguageOk) return;
  Message m;
  m.text = LoadErrorText();
  m.buttons = Buttons::Ok;
  m.icon = Icon::Stop;
  m.captionId = 0;
  CurrentPrompt().Ask(m);
}

// Matches the name against the fixed table, not the file's column names; an unmatched name gives
// the first row's value.
int Language::LanguageSettingOf(std::string_view name) const {
  for (const LanguageRow& row : kLanguageTable)
    if (row.name == name) return row.settingValue;
  return kLanguageTable[0].settingValue;
}

// Writes the two header lines as read, then one line per id in ascending id order, each column's
// text quoted when needed, every line ending in CRLF; ids are written as bare numbers, without ^#.
bool Language::WriteDump(const fs::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << headerLine_ << "\r\n" << fontLine_ << "\r\n";
  for (const auto& [id, texts] : texts_) {
    out << id;
    for (const std::string& t : texts) out << ',' << QuoteForDump(t);
    out << "\r\n";
  }
  // The stream state covers every earlier write, so any failed write gives false.
  return static_cast<bool>(out);
}

// Example: _DB, _db and _Db match; db and _dbx do not.
bool ArgumentsRequestIdDisplay(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.size() == 3 && a[0] == '_' && std::tolower(static_cast<unsigned char>(a[1])) == 'd' &&
        std::tolower(static_cast<unsigned char>(a[2])) == 'b')
      return true;
  }
  return false;
}

std::string Text(int id) { return Language::Instance().Text(id); }

// Example: "Open %s" with a.dat gives "Open a.dat", and "Saved" gives "Saved a.dat"; only %s is
// looked for here.
std::string TextWithArgument(int id, const std::string& argument) {
  const std::string text = Text(id);
  if (text.find("%s") != std::string::npos) return FormatText(text, {argument});
  return text + " " + argument;
}

// Each %s, %d, %u or %i takes the next argument as text, and once the arguments run out such
// placeholders vanish. Any other character after %, and a % at the very end, are copied as they
// are. Example: "%d of %d%%" with {"3"} gives "3 of %".
std::string FormatText(std::string_view format, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      const char k = format[i + 1];
      if (k == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if (k == 's' || k == 'd' || k == 'u' || k == 'i') {
        if (next != args.end()) out += *next++;
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace zrp
