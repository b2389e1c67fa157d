// The channel list as a CHIRP-layout CSV file: one header line naming the
// columns, then one row a channel. The reader finds its columns by name in
// any order and ignores the ones it does not use; the writer puts every
// column of the layout in its usual order, so that programs reading that
// layout take the file.
//
// Import: rows are placed in the order of their Location numbers into zones
// 1-3, channels 1-16 (or into one chosen zone), closing gaps. Duplex and
// Offset give the transmit frequency ("off": receive only), the tone columns
// the decode and encode signalling, Mode the width (FM wide, NFM narrow),
// Power high or low, Skip the scan add. A row the radio cannot hold is left
// out and named in the import report with its line and reason; a file
// without any usable row changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/exchange_file.h"

namespace zrp {

enum ChirpImportResult : int {
  kChirpImported = 0,
  kChirpNotOpened = 1,
  kChirpRejected = 2,        // no channel CSV, or not valid CSV: the reason was shown
  kChirpNothingUsable = 3,   // no row could be stored: nothing changed
  kChirpDeclined = 4,        // the user kept the channel list
};

// One row as the radio will hold it.
struct ChirpChannel {
  int line = 0;             // the row's first line in the file
  std::uint32_t rxHz = 0;
  std::uint32_t txHz = 0;   // 0: receive only
  std::string decode;       // signal texts as the channel editor takes them ("88.5", "D023N"); empty: off
  std::string encode;
  bool wide = true;
  bool high = true;
  bool scan = true;
};

struct ChirpImportOptions {
  int zone = -1;            // 0..2: only this zone is replaced; -1: the whole channel list
  bool askFirst = false;    // ask before replacing channels the data set holds
};

// The channels of a CSV text that the current model can hold, in the order
// they will be stored, at most `capacity` of them; every row left out or
// changed is noted in the report. Nullopt when the text is no channel CSV
// or not valid CSV; `problem` then says why (in the user's language).
std::optional<std::vector<ChirpChannel>> ReadChirpChannels(std::string_view text, int capacity,
                                                           ImportReport* report, std::string* problem = nullptr);

// Replaces the channel list (zone -1) or one zone's channels with these.
void StoreChirpChannels(const std::vector<ChirpChannel>& channels, int zone);

// Reads a CSV text or file into the current data set; shows its own
// messages (a rejected file, the question before replacing channels).
int ImportChirpText(std::string_view text, const ChirpImportOptions& options, ImportReport* report = nullptr);
int ImportChirpFile(const std::filesystem::path& path, const ChirpImportOptions& options,
                    ImportReport* report = nullptr);

// The CSV text of the current data set's channels (CRLF line ends), and
// the file written as a whole or not at all.
std::string BuildChirpCsv();
ExportFileResult WriteChirpFile(const std::filesystem::path& path);

// Files of this kind: the extension (without dot), a test, and a path with
// ".csv" appended when its extension is another.
inline constexpr const char* kChirpExtension = "csv";
bool HasChirpExtension(const std::filesystem::path& path);
std::filesystem::path WithChirpExtension(std::filesystem::path path);

namespace chirp_text {
inline constexpr int kFileKind = 18280043;     // the file dialogs' filter
inline constexpr int kNothingUsable = 18280040;
}  // namespace chirp_text

}  // namespace zrp
