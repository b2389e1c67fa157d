#include "core/safe_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zrp {
namespace {

TEST(SafeText, EscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* name;
    std::string raw;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"plain text and backslash", "ZRP417E \\ ok", "ZRP417E \\ ok"},
      {"escape sequence", "\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"line ends and tabs", "a\r\nb\tc", "a\\x0D\\x0Ab\\x09c"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7F"},
      {"UTF-8 stays", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x93\xbb", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x93\xbb"},
      {"C1 control sequence introducer", "\xc2\x9b" "2J", "\\u009B2J"},
      {"direction override", "abc\xe2\x80\xaexe.tad", "abc\\u202Exe.tad"},
      {"not UTF-8", "\xff\x80\xfe", "\\xFF\\x80\\xFE"},
      {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"cut short at the end", "ok\xe2\x82", "ok\\xE2\\x82"},
      {"lead byte before ASCII", "\xc3" "A", "\\xC3A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafeText(c.raw), c.shown);
  }
}

TEST(SafeText, FieldsReadErasedAndNulBytesAsPadding) {
  const std::vector<std::uint8_t> serial{'4', '1', 0xFF, '7', 0x1B, ' ', 0x00, 0xFF};
  // The erased 0xFF between '1' and '7' reads as a blank; the blank, NUL and 0xFF after the escape
  // byte are trailing padding and dropped, so an all-erased field gives empty text.
  EXPECT_EQ(FieldText(serial), "41 7\\x1B");
  EXPECT_EQ(FieldText(std::vector<std::uint8_t>(8, 0xFF)), "");
}

}  // namespace
}  // namespace zrp
