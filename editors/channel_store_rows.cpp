// Copying, pasting and deleting rows of channels.
#include "editors/channel_store.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/prompt.h"
#include "core/language.h"

#include "editors/channel_store_internal.h"

namespace zrp {

using namespace store_detail;

// ---- Rows ---------------------------------------------------------------------------

void ChannelStore::CopyRows(int zone, int firstRow, int lastRow) {
  // Rows are clamped to 1..16 and put in order, and the clipboard is replaced even when no row
  // holds a channel.
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  clipboard_ = ChannelClipboard{firstRow, lastRow, true, {}};
  for (int row = firstRow; row <= lastRow; ++row) {
    ChannelClipboard::Row r;
    // Row r is channel r - 1. A missing channel keeps the default Row, which pastes as a deletion.
    if (const std::uint8_t* rec = Record(zone, row - 1)) {
      const int seq = SequenceNumber(zone, row - 1);
      r.exists = true;
      std::copy_n(rec, kRecordSize, r.record.begin());
      r.scanAdd = static_cast<std::uint8_t>(GetBit(zones::bit_map::kScanAdd, seq));
      r.voiceScrambler = static_cast<std::uint8_t>(GetBit(zones::bit_map::kVoiceScrambler, seq));
    }
    clipboard_.rows.push_back(r);
  }
}

int ChannelStore::PasteRows(int zone, int firstRow, int lastRow) {
  if (!clipboard_.valid || clipboard_.rows.empty() || !ValidZone(zone)) return kNotPossible;
  const int copied = static_cast<int>(clipboard_.rows.size());
  // A valid range pastes that many rows and repeats the copied rows cyclically; otherwise exactly
  // the copied count is pasted. Two copied rows A and B over rows 3..7 paste A, B, A, B, A.
  const int rows = lastRow >= firstRow && lastRow > 0 ? lastRow - firstRow + 1 : copied;
  int result = kDone;
  bool outOfBand[2] = {false, false};  // receive, transmit
  for (int i = 0; i < rows && result == kDone; ++i) {
    const int target = firstRow + i;
    if (target < 1) continue;
    if (target > kMaxPerZone) break;
    const int channel = target - 1;
    const ChannelClipboard::Row& src = clipboard_.rows[i % copied];
    // The target is always cleared first, so a row copied without a channel deletes the target's
    // channel.
    DeleteChannel(zone, channel);
    if (!src.exists) continue;
    int r = AddChannel(zone, channel);
    // DeleteChannel may just have removed the zone as empty, making AddChannel fail; the zone is
    // then recreated with the default type. A zone that still fails is removed again.
    if (r == kNotPossible && !ZoneExists(zone)) {
      r = AddZone(zone, defaultZoneType_);
      if (r == kDone) r = AddChannel(zone, channel);
      if (r != kDone) DeleteEmptyZone(zone);
    }
    if (r != kDone) {
      // For the caller, kNotPossible becomes kNoRoom. The loop stops at the first failure and
      // earlier rows stay pasted.
      result = r == kNotPossible ? kNoRoom : r;
      break;
    }
    std::uint8_t* rec = Record(zone, channel);
    std::copy(src.record.begin(), src.record.end(), rec);
    // The copied record keeps its source number, so it is rewritten to the target row.
    rec[record::kNumber] = static_cast<std::uint8_t>(target);
    const int seq = SequenceNumber(zone, channel);
    // The copied bits overwrite the defaults that AddChannel inserted at this position.
    SetBit(zones::bit_map::kScanAdd, seq, src.scanAdd);
    SetBit(zones::bit_map::kVoiceScrambler, seq, src.voiceScrambler);
    ApplyFixUps(rec);
    // The rows may come from a data set of another band: each frequency
    // goes through the band check as if it had been typed.
    for (const bool receive : {true, false}) {
      const std::uint8_t* freq = rec + (receive ? record::kReceive : record::kTransmit);
      if (FrequencyIsEmpty(freq)) continue;
      std::string checked = FormatFrequency(freq);
      if (!CheckFrequencyRange(checked)) outOfBand[receive ? 0 : 1] = true;
      WriteFrequency(rec, receive, checked, false);
    }
  }
  // Views are notified once for the whole paste, even after a failure.
  Notify();
  // One message for each kind, however many rows it concerned.
  for (const bool receive : {true, false})
    if (outOfBand[receive ? 0 : 1]) ShowError(BandMessage(receive));
  return result;
}

int ChannelStore::DeleteRows(int zone, int firstRow, int lastRow) {
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  int result = 0;
  for (int row = firstRow; row <= lastRow; ++row)
    if (DeleteChannel(zone, row - 1) == kDone) result = 1;
  return result;
}

std::string ChannelStore::CopyAsText(int zone, int firstRow, int lastRow, bool withTitle) const {
  firstRow = ClampRow(firstRow);
  lastRow = ClampRow(lastRow);
  if (lastRow < firstRow) std::swap(firstRow, lastRow);
  const auto columns = GridColumns(ModelView().Variant());
  std::string out;
  if (withTitle) {
    // The labels are tab-separated, with no tab before the first one.
    for (const GridColumn& c : columns) out += (&c == columns.data() ? "" : "\t") + zrp::Text(c.labelId);
    out += '\n';
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    if (row != firstRow) out += '\n';
    out += std::to_string(row);
    // The row header column is skipped because the row number is written directly; a missing
    // channel gives empty cells.
    for (const GridColumn& c : columns.subspan(1)) out += '\t' + FieldText(zone, row - 1, c.field).value_or("");
  }
  return out;
}

}  // namespace zrp
