// Comma-separated text as spreadsheets and other programs write it: fields
// in double quotes may hold commas, quotes (doubled) and line breaks; lines
// end with CRLF, LF or CR; a UTF-8 byte-order mark before the first line is
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrp {

// One record: its fields and the line of the text it starts on (1 for the
// first line).
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

enum class CsvError {
  None,
  UnclosedQuote,   // the text ends inside a quoted field
  TextAfterQuote,  // a closing quote is followed by something other than a comma or a line end
};

struct CsvText {
  std::vector<CsvRecord> records;  // empty lines are left out
  CsvError error = CsvError::None;
  int errorLine = 0;  // the line the fault was found on
};

// Splits the text into records. After an error the records read so far are
// kept, but the text as a whole is not valid.
CsvText ParseCsv(std::string_view text);

// A field as written into a record: in quotes, with quotes doubled, when it
// holds a comma, a quote, a line break or blanks at either end.
std::string CsvField(std::string_view value);
// A record's fields joined by commas, ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace zrp
