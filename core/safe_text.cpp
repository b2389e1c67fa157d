#include "core/safe_text.h"

namespace zrp {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char b) {
  out += "\\x";
  out.push_back(kHexDigits[b >> 4]);
  out.push_back(kHexDigits[b & 0x0F]);
}

void AppendCodeEscape(std::string& out, char32_t c) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHexDigits[(c >> shift) & 0x0F]);
}

// Characters that are valid but invisible, and change how the rest of the
// line is shown.
bool Invisible(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The length of the well-formed UTF-8 sequence at `s` (2 to 4) with its
// code point, or 0 when the bytes there are not one.
std::size_t Utf8Sequence(std::string_view s, char32_t& code) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t length;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, min = 0x80, code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, min = 0x800, code = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, min = 0x10000, code = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = code << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string SafeText(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = b >= 0x80 ? Utf8Sequence(raw.substr(i), code) : 0;
    if (length == 0) {
      AppendByteEscape(out, b);
      ++i;
    } else {
      if (Invisible(code)) AppendCodeEscape(out, code);
      else out.append(raw.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string SafeText(std::span<const std::uint8_t> raw) {
  return SafeText(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::string FieldText(std::span<const std::uint8_t> field) {
  std::string text;
  text.reserve(field.size());
  for (std::uint8_t b : field) text.push_back(b == 0xFF || b == 0x00 ? ' ' : static_cast<char>(b));
  text.erase(text.find_last_not_of(' ') + 1);
  return SafeText(text);
}

}  // namespace zrp
