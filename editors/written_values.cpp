/*
 * Compares the text a user or file wrote for a tone or frequency with the text of what was stored,
 * ignoring form. The written side is trimmed and capitalised, with commas made into points; the
 * stored side is used as it is. Off, DCS codes and decimal numbers are matched separately, and
 * numbers are compared as whole counts of a unit.
 */
#include "editors/written_values.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "core/convert.h"

namespace zrp {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Commas become points, so the later decimal check sees only one separator form.
std::string Capitals(std::string_view text) {
  std::string out;
  for (char c : text) out.push_back(c == ',' ? '.' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

// A plain decimal number and nothing else ("88", "88.5", ".5"); nullopt for
// anything more or less.
std::optional<double> StrictDecimal(std::string_view text) {
  // The text needs at least one digit and at most one point or locale separator. Signs, exponents
  // and spaces are rejected. Example: ".5" passes, while "-1" and "." fail.
  bool digits = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits = true;
    else if ((c == '.' || c == DecimalSeparator()) && !point) point = true;
    else return std::nullopt;
  }
  if (!digits) return std::nullopt;
  return ParseDecimal(text);
}

// The number in units of `unit` when it is a whole number of them.
std::optional<long long> WholeUnits(double value, double unit) {
  // Example: 88.5 / 0.1 gives 885, within 1e-6 of a whole number. 88.55 gives 885.5, which yields
  // nullopt.
  const double units = value / unit;
  const double rounded = std::round(units);
  // A huge typed number has no whole count of units worth comparing.
  if (!std::isfinite(rounded) || std::fabs(rounded) > 1e15) return std::nullopt;
  if (std::fabs(units - rounded) > 1e-6) return std::nullopt;
  return static_cast<long long>(rounded);
}

}  // namespace

bool ToneStoredAsWritten(std::string_view written, std::string_view stored) {
  const std::string t = Capitals(Trimmed(written));
  // Empty text or the off word matches only when the stored text equals the off text exactly.
  if (t.empty() || t == Capitals(SignalOffText())) return stored == SignalOffText();
  // A DCS code is 'D' followed by three octal digits and an optional N or I, with N taken when it
  // is missing. Example: "d023" becomes "D023N".
  if (t[0] == 'D') {
    if (t.size() != 4 && t.size() != 5) return false;
    for (std::size_t i = 1; i <= 3; ++i)
      if (t[i] < '0' || t[i] > '7') return false;
    const char polarity = t.size() == 5 ? t[4] : 'N';
    if (polarity != 'N' && polarity != 'I') return false;
    return t.substr(0, 4) + polarity == stored;
  }
  const auto value = StrictDecimal(t);
  const auto shown = StrictDecimal(stored);
  if (!value || !shown) return false;
  // A written tone that is not a whole number of tenths never matches.
  const auto tenths = WholeUnits(*value, 0.1);
  return tenths && tenths == WholeUnits(*shown, 0.1);
}

bool FrequencyStoredAsWritten(std::string_view written, std::string_view stored) {
  const std::string t = Capitals(Trimmed(written));
  // When either side is empty, they match only if both are empty.
  if (t.empty() || stored.empty()) return t.empty() && stored.empty();
  const auto value = StrictDecimal(t);
  const auto shown = StrictDecimal(stored);
  if (!value || !shown) return false;
  // Counts units of 0.00001. Example: "146.52" gives 14652000, which must equal the stored text's
  // count.
  const auto units = WholeUnits(*value, 0.00001);
  return units && units == WholeUnits(*shown, 0.00001);
}

}  // namespace zrp
