// The Read and Write commands: the whole configuration memory from the
// transceiver into the scratch copy, and the data set into the transceiver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comm/radio_link.h"
#include "comm/timing.h"

namespace zrp {

inline constexpr int kBlockCount = 30;  // ceiling(7632 / 256)
inline constexpr int kExcludedFirst = 1968;
inline constexpr int kExcludedEnd = 2048;
inline constexpr int kReadPasswordAddress = 0x0770;
inline constexpr int kReadPasswordLength = 64;

// 0 success, 1 failure (reported), 2 everything was read but leaving the
// mode or closing the port failed (reported: the data is complete). What
// was read is kept as a backup (core/backups.h); a backup that cannot be
// kept is a warning, never a failure of the read.
int ReadFromTransceiver(RadioLink& link, Progress& progress);
// Makes a successful read the data set: rebuild of a foreign set, limits,
// revision check, snapshot and file names. False when the revision was newer
// and a new data set took the read data's place.
bool AdoptReadData();

// What the Write command asks of its dialog.
class WriteDialogs {
 public:
  virtual ~WriteDialogs() = default;
  // The overwrite password the transceiver asks for; nullopt for Cancel.
  virtual std::optional<std::string> AskOverwritePassword() = 0;
};

struct WriteOptions {
  bool adjustTime = false;   // set the transceiver's clock after the blocks
  bool continuous = false;   // keep the dialog open for the next transceiver
  bool verify = true;        // read the memory back and compare it with what was sent
  bool backupFirst = false;  // read the transceiver and keep a backup before writing
};
WriteOptions& CurrentWriteOptions();

// 0 success; 1 failure (reported: a block that failed after others had
// landed says that the radio is partly written; a clock that was not set
// says that the data was written; a verify that found differences names
// the first addresses, one that could not read back says that the write
// itself completed); 2 everything was written but leaving the mode or
// closing the port failed (reported). With backupFirst a backup read that
// fails, or a backup that cannot be kept, ends the command before anything
// is written. The data set is never changed except for the header stamp.
int WriteToTransceiver(RadioLink& link, WriteDialogs& dialogs, Progress& progress);

// One byte that the transceiver does not hold as it was sent.
struct Difference {
  int address;
  std::uint8_t sent;
  std::uint8_t read;
};
// The differences between what was sent and what was read back, outside
// the excluded range, in address order.
std::vector<Difference> CompareWritten(const std::uint8_t* sent, const std::uint8_t* read);
// The verify's message: how many bytes differ, the first few addresses with
// their blocks and values, and what to do.
std::string DifferencesText(const std::vector<Difference>& differences);

// Language ids of the backups and the verify.
namespace verify_text {
inline constexpr int kPhaseBackup = 18260010;
inline constexpr int kPhaseWrite = 18260011;
inline constexpr int kPhaseVerify = 18260012;
inline constexpr int kDiffers = 18260013;        // "%s": number of bytes
inline constexpr int kDifferenceLine = 18260014; // address, block, sent, read
inline constexpr int kMoreDifferences = 18260015;
inline constexpr int kDiffersAdvice = 18260016;
inline constexpr int kNotVerified = 18260017;
}  // namespace verify_text

// One WriteBlock of the Write command.
struct WriteSegment {
  int address;
  int length;
};
// The blocks the Write command sends, in order, with the excluded range cut
// out.
std::vector<WriteSegment> WriteSegments(int blockSize);

}  // namespace zrp
