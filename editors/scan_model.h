// The scan information editor: priority scan, revert channel, dropout and
// dwell times and the two scan flags on the first page; the voting scan
// values on a second page, which only some markets have. Which page can be
// edited follows the default zone type of the channel store: a priority
// zone edits the first page, a voting zone the second.
#pragma once

#include "editors/table_rows.h"

namespace zrp {

namespace scan_text {
inline constexpr int kTitle = 10308000;
inline constexpr int kPriorityPage = 10308001;
inline constexpr int kVotingPage = 10308002;
inline constexpr int kNoSuchChannel = 10007049;
}  // namespace scan_text

class ScanModel final : public TableEditor {
 public:
  ScanModel();

  // Whether the data set's market has the voting page.
  static bool HasVotingPage();

  // Rows of the first page.
  enum PriorityRow {
    kPriority,
    kPriorityChannel,
    kRevertChannel,
    kDropoutDelay,
    kDwellTime,
    kLookbackA,
    kLookbackB,
    kStopTone,
    kPowerOnScan,
  };
  // Rows of the second page.
  enum VotingRow { kVotingLinkDelay, kVotingDropoutDelay, kVotingDwellDelay, kQuickLevel, kStandardLevel };
};

}  // namespace zrp
