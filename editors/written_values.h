// Whether a value was stored as the user typed it, or as a file wrote it,
// apart from its form. The channel editors and the import use these to say
// when the data set holds something else than what was written.
#pragma once

#include <string_view>

namespace zrp {

// A tone text and the text of the tone stored: true when both name the same
// tone or code. Case, a comma for the point, trailing zeros ("88.50") and a
// DCS code without its polarity (normal) do not count; "300" stored as
// 254.1, "D023I" stored as D023N or "XYZ" stored as off do.
bool ToneStoredAsWritten(std::string_view written, std::string_view stored);

// A frequency text and the text of the frequency stored: true when both are
// the same number of megahertz to the 10 Hz the field holds. An empty text
// matches only a blank frequency.
bool FrequencyStoredAsWritten(std::string_view written, std::string_view stored);

}  // namespace zrp
