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
// mode or closing the port failed (reported: the data is complete).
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
  bool adjustTime = false;  // set the transceiver's clock after the blocks
  bool continuous = false;  // keep the dialog open for the next transceiver
};
WriteOptions& CurrentWriteOptions();

// 0 success; 1 failure (reported: a block that failed after others had
// landed says that the radio is partly written; a clock that was not set
// says that the data was written); 2 everything was written but leaving the
// mode or closing the port failed (reported).
int WriteToTransceiver(RadioLink& link, WriteDialogs& dialogs, Progress& progress);

// One WriteBlock of the Write command.
struct WriteSegment {
  int address;
  int length;
};
// The blocks the Write command sends, in order, with the excluded range cut
// out.
std::vector<WriteSegment> WriteSegments(int blockSize);

}  // namespace zrp
