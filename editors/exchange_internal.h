// What the export and the import of the exchange file share: the keywords
// of the header lines, the line tags and the information block's keys.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "core/language.h"

namespace zrp::exchange_detail {

// Keyword codes: the record types, then the column keywords.
enum Keyword : int {
  kNoKeyword = 0,
  kConventionalData = 1,
  kFleetList = 4,
  kLastRecordType = 7,
  kZone = 8,
  kChannel = 9,
  kReceive = 11,
  kTransmit = 12,
  kReceiveSignal = 13,
  kTransmitSignal = 14,
  kNumber = 20,
  kFleet = 26,
  kId = 27,
};
inline constexpr std::array<std::string_view, 28> kKeywords = {
    "",    "CNVDATA", "LTRDATA", "REPDATA", "FLTLIST", "FLTST", "5TONESEL", "5TONEST", "ZN",   "CH",
    "GID", "RXF",     "TXF",     "RXSIG",   "TXSIG",   "ENCID", "DECID",    "TEL",     "AREA", "HOME",
    "NUM", "STS",     "NAME",    "INH",     "CODE",    "MSG",   "FLEET",    "ID",
};

inline constexpr int kMaxColumns = 128;
inline constexpr std::size_t kFleetTextLength = 14;
inline constexpr std::string_view kHeaderLine = "$$";
inline constexpr std::string_view kDataLine = "$";
inline constexpr std::string_view kBandKey = "[Radio Band]";
inline constexpr std::string_view kLanguageKey = "[Language]";

inline int KeywordCode(std::string_view text) {
  for (std::size_t i = 1; i < kKeywords.size(); ++i)
    if (kKeywords[i] == text) return static_cast<int>(i);
  return kNoKeyword;
}

inline std::string BandLabel() { return ModelView().IsUhf() ? "UHF" : "VHF"; }
inline std::string LanguageInUse() {
  const Language& l = Language::Instance();
  return l.LanguageName(l.CurrentColumn());
}

inline bool HasItmExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".itm";
}

}  // namespace zrp::exchange_detail
