/*
 * Converts between editor text and the packed forms used in the image: BCD frequencies, signalling
 * words and packed digit strings, along with helpers that clamp and step field values.
 * ParseDecimal, FormatDecimal and FormatFrequency all share one file-wide decimal separator, set
 * directly or from the C locale. The frequency range is likewise one shared object, which
 * SetFrequencyRange fills and CheckFrequencyRange reads.
 */
#include "core/convert.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "core/language.h"

namespace zrp {

// ---- Locale -------------------------------------------------------------

namespace {
char g_separator = '.';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void SetDecimalSeparator(char separator) { g_separator = separator ? separator : '.'; }
char DecimalSeparator() { return g_separator; }

void TakeDecimalSeparatorFromLocale() {
  const std::lconv* lc = std::localeconv();
  // Only the first character of the current C locale's decimal point is taken.
  SetDecimalSeparator(lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.');
}

std::string LocaliseDecimal(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '.', g_separator);
  return out;
}

std::optional<double> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string buf;
  bool seenPoint = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') buf.push_back('-');
    ++i;
  }
  bool digits = false;
  // Leading blanks and one sign are skipped. Digits and at most one point ('.' or the separator)
  // are gathered, and the first other character ends the scan, so trailing text is ignored: with
  // ',' as separator, " 12,5 MHz" gives 12.5. The buffer always holds '.', as from_chars does not
  // follow the locale.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      buf.push_back(c);
      digits = true;
    } else if (!seenPoint && (c == '.' || c == g_separator)) {
      buf.push_back('.');
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value);
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<long> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // from_chars rejects a leading '+', so one is skipped here; trailing text is ignored and
  // overflow gives none.
  if (i < text.size() && text[i] == '+') ++i;
  long value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::string FormatDecimal(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return LocaliseDecimal(buf);
}

// ---- Frequencies --------------------------------------------------------

int StepHz(std::uint8_t code) {
  static constexpr int kSteps[] = {1250, 2500, 5000, 6250, 7500, 10000, 12500, 15000};
  // Codes are ASCII digits: '3' gives 6250, and any code outside '0'-'7' gives 0.
  if (code < '0' || code > '7') return 0;
  return kSteps[code - '0'];
}

FrequencyRange& CurrentFrequencyRange() {
  static FrequencyRange range;
  return range;
}

void SetFrequencyRange(double low, double high, bool isUhf) {
  FrequencyRange& r = CurrentFrequencyRange();
  r.low = low;
  r.high = high;
  r.isUhf = isUhf ? 1 : 0;
  r.fineStep = 0;
}

bool FrequencyIsEmpty(const std::uint8_t* f) {
  return f[0] == 0xFF && f[1] == 0xFF && f[2] == 0xFF && f[3] == 0xFF;
}

namespace {
// The 8 digits of a field, most significant first.
std::array<int, 8> FieldDigits(const std::uint8_t* f) {
  // Byte 3 is most significant and each byte yields its high nibble first, so bytes 00 50 62 14
  // give the digits 1 4 6 2 5 0 0 0.
  std::array<int, 8> d{};
  for (int b = 0; b < 4; ++b) {
    d[2 * b] = f[3 - b] >> 4;
    d[2 * b + 1] = f[3 - b] & 0x0F;
  }
  return d;
}
}  // namespace

std::string FormatFrequency(const std::uint8_t* f) {
  if (FrequencyIsEmpty(f)) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto d = FieldDigits(f);
  std::string s;
  for (int i = 0; i < 8; ++i) {
    // The separator goes after three digits, so 14625000 shows as "146.25000" before its leading
    // zeros are removed; nibbles above 9 show as hex letters.
    if (i == 3) s.push_back(g_separator);
    s.push_back(kHex[d[i]]);
  }
  const auto first = s.find_first_not_of('0');
  return first == std::string::npos ? std::string() : s.substr(first);
}

std::uint32_t FrequencyHz(const std::uint8_t* f) {
  if (FrequencyIsEmpty(f)) return 0;
  std::uint32_t v = 0;
  // The digits count 10 Hz units and nibbles above 9 are read as 9, so 14625000 gives 146250000
  // Hz.
  for (int digit : FieldDigits(f)) v = v * 10 + static_cast<std::uint32_t>(std::min(digit, 9));
  return v * 10;
}

void PutFrequencyHz(std::uint8_t* f, std::uint32_t hz) {
  // This is the inverse of FieldDigits: 146250000 Hz gives 00 50 62 14. Anything below 10 Hz is
  // dropped, and digits past the eighth are lost.
  std::uint32_t v = hz / 10;
  for (int b = 0; b < 4; ++b) {
    const std::uint32_t lo = v % 10;
    v /= 10;
    const std::uint32_t hi = v % 10;
    v /= 10;
    f[b] = static_cast<std::uint8_t>((hi << 4) | lo);
  }
}

int EncodeFrequency(std::string_view text, bool isUhf, std::uint8_t* field) {
  const auto mhz = ParseDecimal(text);
  if (!mhz || *mhz == 0.0) return -1;
  // Eight digits of 10 Hz hold up to 999.9999 MHz; anything else cannot be stored.
  if (*mhz < 0.0 || *mhz >= 1000.0) return -1;
  std::uint32_t hz = static_cast<std::uint32_t>(*mhz * 1000000.0 + 0.5);
  if (hz == 0) return -1;

  struct Candidate {
    std::uint32_t step;
    std::uint8_t code;
  };
  static constexpr Candidate kUhf[] = {{6250, '3'}, {5000, '2'}};
  static constexpr Candidate kVhf[] = {{6250, '3'}, {5000, '2'}, {2500, '1'}};
  const Candidate* begin = isUhf ? std::begin(kUhf) : std::begin(kVhf);
  const Candidate* end = isUhf ? std::end(kUhf) : std::end(kVhf);

  int code = -1;
  // The first step that divides the frequency sets the code, and 6250 is tried before 5000: 146.51
  // MHz divides by 5000 but not by 6250, so it gets '2'.
  for (const Candidate* c = begin; c != end; ++c)
    if (hz % c->step == 0) {
      code = c->code;
      break;
    }
  // When no step fits, the frequency is lowered to a multiple of 5000 Hz and gets '3' if that is
  // also a multiple of 6250: on UHF, 446.0025 MHz becomes 446 MHz with '3'.
  if (code < 0) {
    hz -= hz % 5000;
    code = (hz % 6250 == 0) ? '3' : '2';
  }
  PutFrequencyHz(field, hz);
  return code;
}

bool CheckFrequencyRange(std::string& text) {
  if (text.empty()) return true;
  const FrequencyRange& r = CurrentFrequencyRange();
  const double value = ParseDecimal(text).value_or(0.0);
  const double plausibleMax = r.isUhf ? 550.0 : 280.0;
  const double plausibleMin = r.isUhf ? 327.0 : 100.0;
  // Unparsable text counts as 0. A value outside the plausible span for the band type is replaced
  // by the nearer range end and rejected. A plausible value is rewritten with six decimals and
  // accepted only inside the range: on UHF with 400-470, "480" fails as "480.000000" and "300"
  // becomes the low end.
  if (value > plausibleMax) {
    text = FormatDecimal(r.high, 6);
    return false;
  }
  if (value < plausibleMin) {
    text = FormatDecimal(r.low, 6);
    return false;
  }
  text = FormatDecimal(value, 6);
  return value >= r.low && value <= r.high;
}

// ---- Signalling words ---------------------------------------------------

const std::array<std::string_view, kCtcssCount> kCtcssTones{
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9",
    "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};

const std::array<std::string_view, kDcsCount> kDcsCodes{
    "023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072", "073", "074",
    "114", "115", "116", "125", "131", "132", "134", "143", "152", "155", "156", "162", "165", "172",
    "174", "205", "223", "226", "243", "244", "245", "251", "261", "263", "265", "271", "306", "311",
    "315", "331", "343", "346", "351", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "464", "465", "466", "503", "506", "516", "532", "546", "565", "606", "612", "624", "627",
    "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

std::string SignalOffText() { return Text(10300001); }

std::string FormatSignal(std::uint16_t w) {
  if (w == kSignalOff) return SignalOffText();
  // With bit 0x2000 clear the word is a tone in tenths, so 885 gives "88.5". Otherwise bits 8-6,
  // 5-3 and 2-0 give three octal digits, and bit 0x8000 picks 'I'.
  if ((w & 0x2000) == 0) return FormatDecimal(w * 0.1, 1);
  std::string s = "D";
  s.push_back(static_cast<char>('0' + ((w >> 6) & 7)));
  s.push_back(static_cast<char>('0' + ((w >> 3) & 7)));
  s.push_back(static_cast<char>('0' + (w & 7)));
  s.push_back((w & 0x8000) ? 'I' : 'N');
  return s;
}

std::string NormaliseSignalText(std::string_view text) {
  if (text.empty()) return {};
  // Missing digits become '0', each digit is clamped into '0'-'7', and only an uppercase fifth 'I'
  // means inverted: "d18" becomes "D170N".
  if (text[0] == 'D' || text[0] == 'd') {
    std::string s = "D";
    for (std::size_t i = 1; i <= 3; ++i) {
      char c = i < text.size() ? text[i] : '0';
      if (c < '0') c = '0';
      if (c > '7') c = '7';
      s.push_back(c);
    }
    s.push_back(text.size() > 4 && text[4] == 'I' ? 'I' : 'N');
    return s;
  }
  const double value = ParseDecimal(text).value_or(0.0);
  // Clamp before converting: a huge typed number must not overflow.
  const long tenths = static_cast<long>(std::clamp(value * 10.0, 670.0, 2541.0));
  return FormatDecimal(tenths / 10.0, 1);
}

std::uint16_t EncodeSignal(std::string_view text) {
  if (text.empty() || text == SignalOffText()) return kSignalOff;
  const std::string n = NormaliseSignalText(text);
  if (n[0] == 'D') {
    const int code = ((n[1] - '0') << 6) | ((n[2] - '0') << 3) | (n[3] - '0');
    // "D023N" gives code 19 and 0x0800 + 19 + 0x2000 = 0x2813, which FormatSignal reads back as
    // "D023N"; an 'I' adds 0x8000.
    return static_cast<std::uint16_t>(0x0800 + code + (n[4] == 'I' ? 0xA000 : 0x2000));
  }
  const double value = ParseDecimal(n).value_or(0.0);
  return static_cast<std::uint16_t>(static_cast<long>(value * 10.0 + 0.5));
}

std::string SignalListText(int index) {
  // Index 0 and any out-of-range index give the off text. Then come the tones, then each DCS code
  // normal, then each inverted: kCtcssCount + 1 is "D023N" and kCtcssCount + kDcsCount + 1 is
  // "D023I".
  if (index <= 0 || index >= kSignalListSize) return SignalOffText();
  if (index <= kCtcssCount) return LocaliseDecimal(kCtcssTones[index - 1]);
  const int dcs = index - kCtcssCount - 1;
  const bool inverted = dcs >= kDcsCount;
  return "D" + std::string(kDcsCodes[dcs % kDcsCount]) + (inverted ? "I" : "N");
}

int SignalListIndex(std::uint16_t word) {
  // Matching is by text, so the off word finds index 0 and a word whose text is not listed gives
  // -1.
  const std::string text = FormatSignal(word);
  for (int i = 0; i < kSignalListSize; ++i)
    if (SignalListText(i) == text) return i;
  return -1;
}

// ---- Packed digit strings -----------------------------------------------

int DigitValue(char c, DigitAlphabet alphabet) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'D') return c - 'A' + 10;
  if (alphabet == DigitAlphabet::Hex) {
    if (c == 'E' || c == 'F') return c - 'A' + 10;
  } else {
    if (c == '*') return 14;
    if (c == '#') return 15;
  }
  return -1;
}

int PackDigitsInto(std::string_view text, std::uint8_t* dest, int byteCount, DigitAlphabet alphabet) {
  std::fill(dest, dest + byteCount, std::uint8_t{0xFF});
  const int count = static_cast<int>(std::min<std::size_t>(text.size(), 2u * byteCount));
  for (int i = 0; i < count; ++i) {
    int v = DigitValue(text[i], alphabet);
    // A character with no value in the alphabet is packed as the low 4 bits of its code.
    if (v < 0) v = static_cast<unsigned char>(text[i]) & 0x0F;
    std::uint8_t& b = dest[i / 2];
    // The first digit goes in the low nibble and unused nibbles stay 0xF. DTMF "12#" in two bytes
    // gives 21 FF and returns 3, so without the count '#' cannot be told from padding.
    b = (i % 2 == 0) ? static_cast<std::uint8_t>((b & 0xF0) | v)
                     : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
  }
  return count;
}

PackedDigits PackDigits(std::string_view text, int byteCount, DigitAlphabet alphabet) {
  PackedDigits out;
  out.bytes.assign(static_cast<std::size_t>(byteCount), 0xFF);
  out.count = PackDigitsInto(text, out.bytes.data(), byteCount, alphabet);
  return out;
}

std::string UnpackDigits(const std::uint8_t* bytes, int byteCount, int digitCount,
                         DigitAlphabet alphabet) {
  static constexpr char kDtmf[] = "0123456789ABCD*#";
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char* chars = alphabet == DigitAlphabet::Dtmf ? kDtmf : kHex;
  const int count = std::clamp(digitCount, 0, 2 * byteCount);
  std::string s;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i / 2];
    s.push_back(chars[(i % 2 == 0) ? (b & 0x0F) : (b >> 4)]);
  }
  return s;
}

// ---- Clamping and stepping ----------------------------------------------

long ClampInteger(std::string& text, long max, long min, long step) {
  // With crossed limits nothing is clamped and the text is left unchanged.
  if (min > max) return ParseInteger(text).value_or(0);
  // Unparsable text becomes min. The value is rounded down to a multiple of step counted from
  // zero, then raised one step if that falls below min: min 5, max 100, step 10 turns "7" into 10.
  long v = std::clamp(ParseInteger(text).value_or(min), min, max);
  if (step > 1) {
    v -= v % step;
    if (v < min) v += step;
  }
  text = std::to_string(v);
  return v;
}

double ClampDecimal(std::string& text, double max, double min, double resolution) {
  if (min > max) return ParseDecimal(text).value_or(0.0);
  int decimals = 0;
  long scale = 1;
  // The resolution sets the decimals: 0.5 gives one decimal, scale 10 and step 5, so "7.3" with
  // range 0-10 becomes "7.0". The 0.01 offsets absorb binary error such as 72.999.
  while (resolution * scale < 1.0 - 1e-9 && decimals < 9) {
    scale *= 10;
    ++decimals;
  }
  const double v = std::clamp(ParseDecimal(text).value_or(min), min, max);
  const long scaled = static_cast<long>(v * scale + 0.01);
  const long res = std::max(1L, static_cast<long>(resolution * scale + 0.01));
  long lowered = scaled - scaled % res;
  const long minScaled = static_cast<long>(std::ceil(min * scale - 0.01));
  if (lowered < minScaled) lowered += res;
  const double out = static_cast<double>(lowered) / scale;
  text = FormatDecimal(out, decimals);
  return out;
}

long SpinValue(long value, long max, long min, long step, int direction) {
  if (step <= 0) step = 1;
  if (direction > 0) {
    // Stepping up from max, or from outside the range, wraps to min; otherwise the result is
    // capped at max. With range 0-10 and step 3, 9 goes to 10 and 10 goes to 0; stepping down
    // mirrors this.
    if (value < min || value >= max) return min;
    return std::min(value + step, max);
  }
  if (direction < 0) {
    if (value > max || value <= min) return max;
    return std::max(value - step, min);
  }
  return value;
}

long SpinValueWithList(long value, long max, long min, long step, int direction,
                       const std::vector<long>& extra) {
  // The extra values sit beyond max. Going up, max leads to the first extra, each extra to the
  // next and the last to min; going down runs backwards. With extra {255} and range 0-10, 10 goes
  // up to 255 and 255 up to 0.
  if (extra.empty()) return SpinValue(value, max, min, step, direction);
  const auto it = std::find(extra.begin(), extra.end(), value);
  if (direction > 0) {
    if (it != extra.end()) return (it + 1 != extra.end()) ? *(it + 1) : min;
    if (value < min) return min;
    if (value >= max) return extra.front();
    return std::min(value + step, max);
  }
  if (direction < 0) {
    if (it != extra.end()) return (it != extra.begin()) ? *(it - 1) : max;
    if (value > max) return max;
    if (value <= min) return extra.back();
    return std::max(value - step, min);
  }
  return value;
}

long SpinNibble(long value, long max, long min, std::uint16_t mask, int direction) {
  static constexpr std::uint16_t kMasks[] = {0x000F, 0x00F0, 0x0F00, 0xF000};
  static constexpr long kIncrements[] = {1, 16, 256, 4096};
  long increment = 1;
  // An unknown mask steps by 1 and mask 0x00F0 steps by 16; passing max wraps to min and passing
  // min wraps to max.
  for (int i = 0; i < 4; ++i)
    if (mask == kMasks[i]) increment = kIncrements[i];
  const long result = value + (direction > 0 ? increment : direction < 0 ? -increment : 0);
  if (result > max) return min;
  if (result < min) return max;
  return result;
}

int CycleIndex(int index, int count, bool backwards) {
  if (count < 2) return index;
  // With two entries the index toggles in either direction, and any index but 0 goes to 0.
  if (count == 2) return index == 0 ? 1 : 0;
  return backwards ? (index + count - 1) % count : (index + 1) % count;
}

std::uint16_t TonePeriodCount(std::uint16_t tone, double factor) {
  // Tone 0 and counts of 65535 or more give 0xFFFF; tone 1000 with factor 2 gives 60000.
  if (tone == 0) return 0xFFFF;
  const double count = 120000000.0 / (tone * factor);
  return count >= 65535.0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(count);
}

}  // namespace zrp
