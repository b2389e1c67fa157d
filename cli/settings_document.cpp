/*
 * Turns listed settings sections into a YAML or JSON document, and reads such a document back into
 * a flat list of name, value and line, plus problems. YAML is loaded whole with yaml-cpp and
 * walked recursively by Flatten. JSON is parsed through nlohmann's SAX interface by JsonCollector,
 * which keeps the joined key prefixes and finds each key's line by scanning the raw text in step
 * with the parser. Both readers limit nesting to kDeepest and the count to kMostSettings.
 * ReadSettingsDocument drops every setting once any problem is recorded.
 */
#include "cli/settings_document.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "cli/json_output.h"
#include "core/language.h"

namespace zrp::cli {

namespace {

// Ids of the texts looked up through Text().
constexpr int kHeader = 18300010;
constexpr int kApplyHint = 18300011;
constexpr int kNotAMapping = 18300012;
constexpr int kListValue = 18300013;
constexpr int kNoSettings = 18300014;
constexpr int kNotYaml = 18300015;
constexpr int kNotJson = 18300016;
constexpr int kKeyNotText = 18300017;
constexpr int kTooDeep = 18300018;
constexpr int kTooMany = 18300019;

// Deeper nesting than any machine name has is a mistake, and a document
// nested without end must not exhaust the stack.
constexpr int kDeepest = 16;
// Far more than every setting of a data set; aliases of aliases in YAML
// could otherwise multiply a small document into millions of lines.
constexpr std::size_t kMostSettings = 100000;

// "" with "tot" gives "tot"; "optional-features" with "tot" gives "optional-features.tot".
std::string Joined(const std::string& prefix, const std::string& key) {
  return prefix.empty() ? key : prefix + "." + key;
}

// ---- YAML --------------------------------------------------------------------

std::string WriteYaml(const std::vector<ListedSection>& sections, std::string_view source) {
  YAML::Emitter out;
  // Every string is emitted double-quoted by default. Keys override this with YAML::Auto below.
  out.SetStringFormat(YAML::DoubleQuoted);
  out << YAML::Comment(FormatText(Text(kHeader), {std::string(source)})) << YAML::Newline;
  out << YAML::Comment(Text(kApplyHint)) << YAML::Newline;
  out << YAML::BeginMap;
  for (const ListedSection& section : sections) {
    const std::vector<NamedValue> values = NamedValues(section);
    // A section without named values gets no title comment either.
    if (values.empty()) continue;
    out << YAML::Newline << YAML::Comment(section.title);
    for (const NamedValue& v : values) {
      // Names are plain; values always quoted, so that "On", "No" or "010"
      // stay texts for every YAML reader.
      out << YAML::Key << YAML::Auto << v.name << YAML::Value << v.value;
      if (!v.label.empty()) out << YAML::Comment(v.label);
    }
  }
  out << YAML::EndMap << YAML::Newline;
  return out.c_str();
}

// The root map is walked at depth 0. A map value at depth d is refused when d ≥ 16, so the root
// plus 16 nested levels are accepted. Example: "a: {b: 1}" recurses with prefix "a" at depth 1 and
// yields the setting "a.b".
void Flatten(const YAML::Node& node, const std::string& prefix, int depth, SettingsDocument& doc) {
  for (const auto& pair : node) {
    // Once kTooMany is the last problem, every enclosing level also stops at its next pair,
    // because each one checks the same list.
    if (!doc.problems.empty() && doc.problems.back().message == Text(kTooMany)) return;
    const int line = pair.first.Mark().line + 1;
    // A non-scalar key is reported and skipped, and the walk goes on with the next pair.
    if (!pair.first.IsScalar()) {
      doc.problems.push_back({line, Text(kKeyNotText)});
      continue;
    }
    const std::string name = Joined(prefix, pair.first.Scalar());
    const YAML::Node& value = pair.second;
    if (value.IsMap()) {
      if (depth >= kDeepest) doc.problems.push_back({line, Text(kTooDeep)});
      else Flatten(value, name, depth + 1, doc);
    } else if (value.IsSequence()) {
      doc.problems.push_back({line, FormatText(Text(kListValue), {name})});
    } else if (doc.settings.size() >= kMostSettings) {
      doc.problems.push_back({line, Text(kTooMany)});
      return;
    } else {
      // A value that is neither map, list nor scalar, such as a null from "tot:", is stored as an
      // empty text.
      doc.settings.push_back({name, value.IsScalar() ? value.Scalar() : std::string(), line});
    }
  }
}

void ReadYaml(std::string_view text, SettingsDocument& doc) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    doc.problems.push_back({e.mark.is_null() ? 0 : e.mark.line + 1, FormatText(Text(kNotYaml), {e.msg})});
    return;
  }
  // An empty or comment-only document adds nothing here. ReadSettingsDocument then reports it as
  // having no settings.
  if (!root || root.IsNull()) return;
  if (!root.IsMap()) {
    doc.problems.push_back({root.Mark().line + 1, Text(kNotAMapping)});
    return;
  }
  // Exceptions thrown while walking the nodes are reported in the same way as load errors.
  try {
    Flatten(root, {}, 0, doc);
  } catch (const YAML::Exception& e) {
    doc.problems.push_back({e.mark.is_null() ? 0 : e.mark.line + 1, FormatText(Text(kNotYaml), {e.msg})});
  }
}

// ---- JSON --------------------------------------------------------------------

std::string WriteJson(const std::vector<ListedSection>& sections) {
  // ordered_json keeps insertion order. A name repeated in a later section overwrites the value
  // but keeps the first position.
  Json doc = Json::object();
  for (const ListedSection& section : sections)
    for (const NamedValue& v : NamedValues(section)) doc[v.name] = v.value;
  return JsonText(doc);
}

int LineAt(std::string_view text, std::size_t position) {
  position = std::min(position, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// Finds, from `from`, the next string that is an object key (a string
// followed by ':'), the way the parser meets them; its position, or npos.
std::size_t NextKey(std::string_view text, std::size_t& from) {
  std::size_t i = from;
  while (i < text.size()) {
    if (text[i] != '"') {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    ++i;
    std::size_t j = i;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) ++j;
    // A string not followed by ':' is a value and is passed over. After a key, `from` moves past
    // the colon for the next search.
    if (j < text.size() && text[j] == ':') {
      from = j + 1;
      return start;
    }
  }
  from = text.size();
  return std::string_view::npos;
}

// Collects the values of nested objects under their joined keys.
class JsonCollector final : public nlohmann::json_sax<Json> {
 public:
  JsonCollector(std::string_view text, SettingsDocument& doc) : text_(text), doc_(doc) {}

  bool null() override { return Value({}); }
  bool boolean(bool b) override { return Value(b ? "true" : "false"); }
  bool number_integer(number_integer_t n) override { return Value(std::to_string(n)); }
  bool number_unsigned(number_unsigned_t n) override { return Value(std::to_string(n)); }
  // The raw text is kept, so "1.50" stays "1.50" and is not reformatted.
  bool number_float(number_float_t, const string_t& raw) override { return Value(raw); }
  bool string(string_t& s) override { return Value(s); }
  bool binary(binary_t&) override { return Value({}); }

  bool start_object(std::size_t) override {
    // The first object is the document root, which adds no prefix.
    if (depth_ == 0 && !started_) {
      started_ = true;
      ++depth_;
      return true;
    }
    // The root brings depth_ to 1, and nested objects are refused once depth_ reaches 16, so the
    // root plus 15 nested levels are accepted.
    if (depth_ >= kDeepest) return Problem(Text(kTooDeep));
    prefixes_.push_back(Joined(Prefix(), key_));
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    // Ending the root finds prefixes_ empty and pops nothing.
    if (!prefixes_.empty()) prefixes_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    // A top-level array is not a mapping. A nested one is reported as a list value under its
    // joined name.
    if (depth_ == 0) return Problem(Text(kNotAMapping));
    return Problem(FormatText(Text(kListValue), {Joined(Prefix(), key_)}));
  }
  bool end_array() override { return true; }
  bool key(string_t& k) override {
    key_ = k;
    const std::size_t at = NextKey(text_, cursor_);
    if (at == std::string_view::npos) {
      line_ = 0;
      return true;
    }
    // Lines are counted on from the previous key: keys come in text order.
    line_ = countedLine_ + LineAt(text_.substr(counted_, at - counted_), at - counted_) - 1;
    countedLine_ = line_;
    counted_ = at;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    doc_.problems.push_back({LineAt(text_, position), FormatText(Text(kNotJson), {e.what()})});
    // Returning false ends the parse.
    return false;
  }

 private:
  std::string Prefix() const { return prefixes_.empty() ? std::string() : prefixes_.back(); }
  bool Value(std::string value) {
    // A scalar at depth 0 means the whole document is a single value, not a mapping.
    if (depth_ == 0) return Problem(Text(kNotAMapping));
    if (doc_.settings.size() >= kMostSettings) return Problem(Text(kTooMany));
    doc_.settings.push_back({Joined(Prefix(), key_), std::move(value), line_});
    return true;
  }
  // Returning false stops the SAX parse, so a JSON document yields at most one problem.
  bool Problem(std::string message) {
    doc_.problems.push_back({line_ ? line_ : 1, std::move(message)});
    return false;
  }

  std::string_view text_;
  SettingsDocument& doc_;
  std::vector<std::string> prefixes_;
  std::string key_;
  std::size_t cursor_ = 0;
  std::size_t counted_ = 0;  // the lines before this offset are counted
  int countedLine_ = 1;
  int line_ = 0;
  int depth_ = 0;
  bool started_ = false;
};

void ReadJson(std::string_view text, SettingsDocument& doc) {
  JsonCollector collector(text, doc);
  // With strict set to true, anything after the top-level value is a parse error.
  Json::sax_parse(text.begin(), text.end(), &collector, nlohmann::detail::input_format_t::json, true);
}

}  // namespace

std::string WriteSettingsDocument(const std::vector<ListedSection>& sections, DocumentFormat format,
                                  std::string_view source) {
  // The source is used only in the YAML header.
  return format == DocumentFormat::Json ? WriteJson(sections) : WriteYaml(sections, source);
}

SettingsDocument ReadSettingsDocument(std::string_view text, DocumentFormat format) {
  SettingsDocument doc;
  if (format == DocumentFormat::Json) ReadJson(text, doc);
  else ReadYaml(text, doc);
  // Any problem empties the settings, so a partly read document is never applied.
  if (!doc.problems.empty()) doc.settings.clear();
  else if (doc.settings.empty()) doc.problems.push_back({0, Text(kNoSettings)});
  return doc;
}

}  // namespace zrp::cli
