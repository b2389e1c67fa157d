/*
 * Turns CSV text into records with the line each starts on, and writes fields and records back as
 * CSV. ParseCsv strips a leading byte-order mark and hands the rest to one CsvReader, which walks
 * the text once with a single position and line counter. ReadRecord splits a record at commas and
 * passes quoted fields to ReadQuoted. On the first malformed record, reading stops and the error
 * is recorded in the result. CsvField and CsvLine form the writing side: they quote only what
 * needs quoting and end each record with CRLF.
 */
#include "editors/csv_text.h"

namespace zrp {

namespace {

// The UTF-8 byte-order mark, compared byte for byte at the start of the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Walks the text once, keeping the line count across line breaks inside
// quoted fields.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  CsvText Read() {
    CsvText out;
    while (at_ < text_.size()) {
      CsvRecord record;
      record.line = line_;
      // On an error the records collected so far are returned along with the error and its line.
      if (!ReadRecord(record.fields, out)) return out;
      // A line with nothing on it is no record.
      if (!(record.fields.size() == 1 && record.fields[0].empty() && !quotedEmpty_))
        out.records.push_back(std::move(record));
    }
    return out;
  }

 private:
  bool AtLineEnd() const { return at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r'); }
  void SkipLineEnd() {
    // CRLF is consumed as one break, and a lone CR or LF is also one break, so each advances the
    // line count by exactly one.
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  bool ReadRecord(std::vector<std::string>& fields, CsvText& out) {
    // Reset for every record and set only when the first field is a quoted empty "", so a line
    // holding just "" is kept as a record with one empty field, while a truly blank line is
    // dropped by Read.
    quotedEmpty_ = false;
    for (;;) {
      std::string field;
      if (at_ < text_.size() && text_[at_] == '"') {
        if (!ReadQuoted(field, out)) return false;
        if (fields.empty() && field.empty()) quotedEmpty_ = true;
      } else {
        // An unquoted field runs up to the next comma or line break; quotes met inside it are kept
        // as plain text.
        const std::size_t end = text_.find_first_of(",\r\n", at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        field.assign(text_.substr(at_, stop - at_));
        at_ = stop;
      }
      fields.push_back(std::move(field));
      // Text that ends without a line break still completes its last record; "a," at the very end
      // yields two fields, the second empty.
      if (at_ >= text_.size()) return true;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (AtLineEnd()) {
        SkipLineEnd();
        return true;
      }
      // A closing quote followed by anything else, as in "ab"c, makes the record invalid.
      out.error = CsvError::TextAfterQuote;
      out.errorLine = line_;
      return false;
    }
  }

  // From the opening quote to the closing one; "" stands for one quote.
  bool ReadQuoted(std::string& field, CsvText& out) {
    // An unclosed quote is reported at the line where the field opened, not at the end of the
    // text, which may be many lines later.
    const int opened = line_;
    ++at_;
    for (;;) {
      const std::size_t quote = text_.find('"', at_);
      if (quote == std::string_view::npos) {
        out.error = CsvError::UnclosedQuote;
        out.errorLine = opened;
        return false;
      }
      // A CR counts as a break only when no LF follows it, so a CRLF inside the field adds one
      // line, not two.
      for (std::size_t i = at_; i < quote; ++i) {
        // CRLF inside a field counts as one line break.
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line_;
      }
      field.append(text_.substr(at_, quote - at_));
      at_ = quote + 1;
      // Two quotes in a row stand for one quote inside the field, and scanning continues for the
      // real closing quote.
      if (at_ < text_.size() && text_[at_] == '"') {
        field.push_back('"');
        ++at_;
        continue;
      }
      return true;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  bool quotedEmpty_ = false;
};

}  // namespace

CsvText ParseCsv(std::string_view text) {
  // The mark is removed before the reader starts, so it neither becomes part of the first field
  // nor shifts any line numbers.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return CsvReader(text).Read();
}

std::string CsvField(std::string_view value) {
  // Example: say "hi" is written as "say ""hi""", and a value with a leading or trailing blank is
  // also put in quotes.
  const bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(',');
    out += CsvField(fields[i]);
  }
  // An empty field list, or a single empty field, gives a bare CRLF, which ParseCsv skips as a
  // blank line.
  out += "\r\n";
  return out;
}

}  // namespace zrp
