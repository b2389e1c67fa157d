// Writing the channel list as a CHIRP-layout CSV file, and the numbers and
// words the reader and the writer share.
#include "editors/chirp_csv.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/zones.h"
#include "editors/channel_store.h"
#include "editors/chirp_csv_internal.h"
#include "editors/csv_text.h"

namespace zrp {

namespace fs = std::filesystem;
using namespace chirp_detail;

// ---- Shared ------------------------------------------------------------------

std::string_view chirp_detail::Trimmed(std::string_view text) {
  // Only spaces and tabs are trimmed; a carriage return or other whitespace stays in the text.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool chirp_detail::SameWord(std::string_view a, std::string_view b) {
  // Strings of different lengths never match; otherwise letters are compared after tolower.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

namespace {

// Digits, then optionally a point (or comma) and more digits: the whole
// part and the decimals as written. False for anything else.
bool SplitDecimal(std::string_view text, std::string_view& whole, std::string_view& decimals) {
  // The split happens at the first '.' or ','. Examples: "145.5" gives "145" and "5"; ",5" and
  // "145." are accepted; "." and "" are rejected; "1.2.3" fails because "2.3" is not all digits.
  text = Trimmed(text);
  const std::size_t point = text.find_first_of(".,");
  whole = text.substr(0, point);
  decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return !(whole.empty() && decimals.empty()) && digits(whole) && digits(decimals) &&
         !(point != std::string_view::npos && decimals.empty() && whole.empty());
}

}  // namespace

// Converts decimal megahertz text to hertz. Example: "145.5" becomes 145 × 1000000 + 500000 =
// 145500000.
std::optional<std::uint64_t> chirp_detail::ParseMegahertz(std::string_view text) {
  std::string_view whole, decimals;
  if (!SplitDecimal(text, whole, decimals)) return std::nullopt;
  // Leading zeros are dropped, so "0145" counts as three digits, and an all-zero whole part
  // becomes empty, which is 0.
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.size() > 6) return std::nullopt;  // a million megahertz and more: no frequency
  std::uint64_t hz = 0;
  for (char c : whole) hz = hz * 10 + static_cast<std::uint64_t>(c - '0');
  std::uint64_t fraction = 0;
  // Exactly six decimals are used, padded with zeros. Example: "0145.0000005" takes fraction 0,
  // then its seventh decimal '5' rounds the result up to 145000001.
  for (std::size_t i = 0; i < 6; ++i) fraction = fraction * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  hz = hz * 1000000 + fraction;
  // Below the hertz: rounded.
  if (decimals.size() > 6 && decimals[6] >= '5') ++hz;
  return hz;
}

std::string chirp_detail::MegahertzText(std::uint64_t hz) {
  // The output always has six decimals. Example: 145500000 becomes "145.500000".
  std::string fraction = std::to_string(hz % 1000000);
  return std::to_string(hz / 1000000) + "." + std::string(6 - fraction.size(), '0') + fraction;
}

// Parses tone text into tenths. Examples: "88.5" gives 885, "88.50" gives 885, "88" gives 880, and
// "88.55" gives nullopt.
std::optional<int> chirp_detail::ParseTenths(std::string_view text) {
  std::string_view whole, decimals;
  if (!SplitDecimal(text, whole, decimals)) return std::nullopt;
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.size() > 5) return std::nullopt;
  // Decimals after the first must be zeros: the radio holds tenths.
  if (decimals.size() > 1 && decimals.substr(1).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
  int tenths = 0;
  for (char c : whole) tenths = tenths * 10 + (c - '0');
  return tenths * 10 + (decimals.empty() ? 0 : decimals[0] - '0');
}

std::string chirp_detail::TenthsText(int tenths) {
  // Example: 885 becomes "88.5".
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

bool HasChirpExtension(const fs::path& path) {
  // The extension is compared case-insensitively, so ".CSV" also counts.
  return SameWord(path.extension().string(), std::string(".") + kChirpExtension);
}

fs::path WithChirpExtension(fs::path path) {
  // The extension is appended, not replaced: "list.txt" becomes "list.txt.csv".
  if (!HasChirpExtension(path)) path += std::string(".") + kChirpExtension;
  return path;
}

// ---- Export ------------------------------------------------------------------

namespace {

// The cells of one row, addressed by column name.
class RowCells {
 public:
  // Holds one empty cell per kLayout column, in layout order.
  RowCells() : cells_(kLayout.size()) {}
  std::string& operator[](std::string_view column) {
    // The column is found by a linear search of kLayout, so the name must be one of kLayout's
    // names.
    const auto at = std::find(kLayout.begin(), kLayout.end(), column);
    return cells_[static_cast<std::size_t>(at - kLayout.begin())];
  }
  const std::vector<std::string>& Cells() const { return cells_; }

 private:
  std::vector<std::string> cells_;
};

// A signal of the channel store as the file writes it.
struct Signal {
  enum Kind { None, Ctcss, Dcs } kind = None;
  std::string value;  // "88.5" or "023"
  char polarity = 'N';
};

// A five-character text starting with 'D' is DCS: its three code digits are kept, and a final 'I'
// becomes polarity 'R'. For example, "D023I" gives code "023" with polarity R. Any other text that
// parses as tenths becomes CTCSS, and everything else means no signal.
Signal SignalOf(const std::string& shown) {
  Signal s;
  if (shown.empty() || shown == SignalOffText()) return s;
  if (shown[0] == 'D' && shown.size() == 5) {
    s.kind = Signal::Dcs;
    s.value = shown.substr(1, 3);
    s.polarity = shown[4] == 'I' ? 'R' : 'N';
    return s;
  }
  if (const auto tenths = ParseTenths(shown)) {
    s.kind = Signal::Ctcss;
    s.value = TenthsText(*tenths);
  }
  return s;
}

// Tone, the tone columns and CrossMode for a channel's encode (transmit)
// and decode (receive) signalling.
void WriteSignalling(RowCells& row, const Signal& tx, const Signal& rx) {
  // Default values are written first so that unused tone columns still hold a value. DtcsPolarity
  // is always two letters, transmit first and then receive.
  row["rToneFreq"] = row["cToneFreq"] = "88.5";
  row["DtcsCode"] = row["RxDtcsCode"] = "023";
  row["CrossMode"] = "Tone->Tone";
  row["DtcsPolarity"] = std::string{tx.kind == Signal::Dcs ? tx.polarity : 'N', rx.kind == Signal::Dcs ? rx.polarity : 'N'};
  // Encode-only CTCSS becomes Tone, equal CTCSS both ways becomes TSQL, and equal DCS both ways
  // becomes DTCS. Every other mix becomes Cross. For example, a decode-only 100.0 gives CrossMode
  // "->Tone" with cToneFreq 100.0.
  if (tx.kind == Signal::None && rx.kind == Signal::None) return;
  if (tx.kind == Signal::Ctcss && rx.kind == Signal::None) {
    row["Tone"] = "Tone";
    row["rToneFreq"] = tx.value;
    return;
  }
  if (tx.kind == Signal::Ctcss && rx.kind == Signal::Ctcss && tx.value == rx.value) {
    row["Tone"] = "TSQL";
    row["rToneFreq"] = row["cToneFreq"] = tx.value;
    return;
  }
  if (tx.kind == Signal::Dcs && rx.kind == Signal::Dcs && tx.value == rx.value) {
    row["Tone"] = "DTCS";
    row["DtcsCode"] = row["RxDtcsCode"] = tx.value;
    return;
  }
  const auto part = [](const Signal& s) -> std::string {
    return s.kind == Signal::Ctcss ? "Tone" : s.kind == Signal::Dcs ? "DTCS" : "";
  };
  row["Tone"] = "Cross";
  row["CrossMode"] = part(tx) + "->" + part(rx);
  if (tx.kind == Signal::Ctcss) row["rToneFreq"] = tx.value;
  if (tx.kind == Signal::Dcs) row["DtcsCode"] = tx.value;
  if (rx.kind == Signal::Ctcss) row["cToneFreq"] = rx.value;
  if (rx.kind == Signal::Dcs) row["RxDtcsCode"] = rx.value;
}

// The frequency of a field as the store shows it, in hertz (0 when blank).
std::uint64_t HzOf(const std::string& shown) { return shown.empty() ? 0 : ParseMegahertz(shown).value_or(0); }

std::string StepText(std::uint64_t hz) {
  // Checks 6.25 kHz before 5 kHz. Example: 145012500 is a multiple of 6250 (23202 steps), so the
  // result is "6.25".
  if (hz % 6250 == 0) return "6.25";
  if (hz % 5000 == 0) return "5.00";
  return "2.50";
}

}  // namespace

// Writes the header line and then one row per channel, zone by zone. Location numbers run from 1
// over the exported rows only, so a channel without a receive frequency uses no number.
std::string BuildChirpCsv() {
  std::vector<std::string> header(kLayout.begin(), kLayout.end());
  std::string out = CsvLine(header);
  const ChannelStore& store = Channels();
  int location = 1;
  for (int z = 0; z < zones::kZoneCount; ++z) {
    for (int ch = 0; ch < zones::kMaxPerZone; ++ch) {
      if (!store.ChannelExists(z, ch)) continue;
      const std::uint64_t rx = HzOf(*store.FieldText(z, ch, kFieldReceive));
      if (rx == 0) continue;
      const std::uint64_t tx = HzOf(*store.FieldText(z, ch, kFieldTransmit));
      RowCells row;
      row["Location"] = std::to_string(location++);
      row["Frequency"] = MegahertzText(rx);
      row["Offset"] = MegahertzText(0);
      // No transmit frequency gives Duplex "off", and an equal one leaves Duplex empty with Offset
      // 0. A difference above kLargestRepeaterOffsetHz gives "split", with the transmit frequency
      // itself in Offset. Example: receive 145.600 and transmit 145.000 give "-" and "0.600000".
      if (tx == 0) {
        row["Duplex"] = "off";
      } else if (tx != rx) {
        const std::uint64_t offset = tx > rx ? tx - rx : rx - tx;
        const bool split = offset > kLargestRepeaterOffsetHz;
        row["Duplex"] = split ? "split" : tx > rx ? "+" : "-";
        row["Offset"] = MegahertzText(split ? tx : offset);
      }
      WriteSignalling(row, SignalOf(*store.FieldText(z, ch, kFieldEncode)),
                      SignalOf(*store.FieldText(z, ch, kFieldDecode)));
      // The 20 kHz width of some markets is nearer to wide than to narrow.
      row["Mode"] = store.FieldValue(z, ch, kFieldWidth).value_or(2) == 0 ? "NFM" : "FM";
      // The step is judged from the receive frequency only.
      row["TStep"] = StepText(rx);
      // A missing width counts as wide (2), a missing scan add as scanned (0), and a missing power
      // as high (1).
      row["Skip"] = store.FieldValue(z, ch, kFieldScanAdd).value_or(0) == 0 ? "" : "S";
      row["Power"] = store.FieldValue(z, ch, kFieldPower).value_or(1) == 0 ? "Low" : "High";
      out += CsvLine(row.Cells());
    }
  }
  return out;
}

ExportFileResult WriteChirpFile(const fs::path& path) {
  // The whole text is built before anything is written. A write error returns kExportNotWritten
  // with its error code, and a default result means success.
  const std::string text = BuildChirpCsv();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (const std::error_code error = WriteFileAtomically(path, std::span<const std::uint8_t>(bytes, text.size())))
    return {kExportNotWritten, error};
  return {};
}

}  // namespace zrp
