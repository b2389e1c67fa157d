// Conversions between the texts the user sees and the bytes of the radio
// data: packed-BCD frequencies with their step codes, signalling words
// (CTCSS tones and DCS codes), packed digit strings, and the clamping and
// spinning helpers the editors share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrp {

// ---- Locale -------------------------------------------------------------
// Decimal numbers are shown and parsed with the decimal separator of the
// user's locale. The program sets it once at start-up (from the C locale);
// it is '.' until then.
void SetDecimalSeparator(char separator);
char DecimalSeparator();
// Takes the separator from the process's current C locale (LC_NUMERIC).
void TakeDecimalSeparatorFromLocale();
// Replaces '.' by the locale's decimal separator.
std::string LocaliseDecimal(std::string_view text);
// Parses a leading decimal number (blanks skipped, either '.' or the locale
// separator accepted); nullopt when the text holds no number.
std::optional<double> ParseDecimal(std::string_view text);
// Parses a leading integer; nullopt when there is none.
std::optional<long> ParseInteger(std::string_view text);
// printf "%.*f" with the locale separator.
std::string FormatDecimal(double value, int decimals);

// ---- Frequencies --------------------------------------------------------
inline constexpr int kFrequencyBytes = 4;
using FrequencyBytes = std::array<std::uint8_t, kFrequencyBytes>;

// Step codes are ASCII digits '0'..'7'; 0xFF means no frequency.
inline constexpr std::uint8_t kNoStep = 0xFF;
// Step of a step code in hertz (0 for an unknown code).
int StepHz(std::uint8_t stepCode);

struct FrequencyRange {
  int isUhf = 0;
  int fineStep = 0;  // 1.25 kHz raster: never enabled
  double low = 136.0;
  double high = 174.0;
};
FrequencyRange& CurrentFrequencyRange();
void SetFrequencyRange(double lowMHz, double highMHz, bool isUhf);

bool FrequencyIsEmpty(const std::uint8_t* field);
// "155.05000": 8 digits, separator after the third, leading zeros removed.
// An empty field gives the empty text.
std::string FormatFrequency(const std::uint8_t* field);
// Encodes a text in MHz onto the band's raster. Returns the step code, or -1
// for empty text, zero, or a value that does not fit the field (field
// untouched then).
int EncodeFrequency(std::string_view text, bool isUhf, std::uint8_t* field);
// Hertz held in a field (0 when empty).
std::uint32_t FrequencyHz(const std::uint8_t* field);
// Writes hertz (rounded down to 10 Hz) into a field.
void PutFrequencyHz(std::uint8_t* field, std::uint32_t hz);
// Rewrites the text ("%.6f", or a band limit when implausible); true when the
// value lies within the current band (empty text is fine).
bool CheckFrequencyRange(std::string& text);

// ---- Signalling words ---------------------------------------------------
inline constexpr std::uint16_t kSignalOff = 0xFFFF;
inline constexpr int kSignalListSize = 206;
inline constexpr int kCtcssCount = 39;
inline constexpr int kDcsCount = 83;
extern const std::array<std::string_view, kCtcssCount> kCtcssTones;
extern const std::array<std::string_view, kDcsCount> kDcsCodes;

// The off text (language id 10300001).
std::string SignalOffText();
std::string FormatSignal(std::uint16_t word);
std::uint16_t EncodeSignal(std::string_view text);
std::string NormaliseSignalText(std::string_view text);
// Index 0 is the off text; others the list entry with the locale separator.
std::string SignalListText(int index);
// The list index whose text equals a word's text, or -1 when not listed.
int SignalListIndex(std::uint16_t word);

// ---- Packed digit strings -----------------------------------------------
enum class DigitAlphabet { Dtmf, Hex };
struct PackedDigits {
  std::vector<std::uint8_t> bytes;
  int count = 0;
};
PackedDigits PackDigits(std::string_view text, int byteCount, DigitAlphabet alphabet);
// Writes packed digits into place (byteCount bytes at dest); returns the count.
int PackDigitsInto(std::string_view text, std::uint8_t* dest, int byteCount, DigitAlphabet alphabet);
std::string UnpackDigits(const std::uint8_t* bytes, int byteCount, int digitCount,
                         DigitAlphabet alphabet);
// Value of one character in an alphabet, or -1 when it is not part of it.
int DigitValue(char c, DigitAlphabet alphabet);

// ---- Clamping and stepping ----------------------------------------------
// Parse, clamp to [min,max], lower to a multiple of step and write back.
long ClampInteger(std::string& text, long max, long min, long step);
double ClampDecimal(std::string& text, double max, double min, double resolution);
long SpinValue(long value, long max, long min, long step, int direction);
// Steps through the extra values first (in order), then on by step.
long SpinValueWithList(long value, long max, long min, long step, int direction,
                       const std::vector<long>& extraValues);
// Steps each of the four 4-bit digits selected by the mask separately.
long SpinNibble(long value, long max, long min, std::uint16_t mask, int direction);
int CycleIndex(int index, int count, bool backwards);

// ---- Tone decoder bounds ------------------------------------------------
// A tone decoder bounds a tone (stored in 0.1 Hz) by two period counts,
// 120000000 / (tone × factor), truncated; a count that does not fit the
// 16-bit word (or a zero tone) gives 0xFFFF.
std::uint16_t TonePeriodCount(std::uint16_t tone, double factor);

}  // namespace zrp
