// Tuning data transfer: the transceiver's 80-byte alignment area at 0x1F00,
// read into the tuning buffer and written back from it in program mode,
// with the unit record of the transceiver the data came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comm/radio_link.h"
#include "comm/timing.h"
#include "core/tuningfile.h"

namespace zrp {

inline constexpr int kTuningAddress = 0x1F00;

using TuningBytes = std::array<std::uint8_t, kTuningBufferSize>;
using UnitRecord = std::array<std::uint8_t, kUnitRecordSize>;

// The identity check of the tuning transfers, also used by flash mode: a
// foreign transceiver (compared on the first 8 identity bytes) is accepted;
// any other must be a catalogue model, market and band.
bool TuningIdentityAccepted(const std::uint8_t* identity);

// Reads the tuning area into `tuning` and the transceiver's unit record into
// `unit` (both zeroed first). 0 success; 1 failure (reported); 2 leaving
// program mode or closing the port failed at the end (the data is complete).
int ReadTuningData(RadioLink& link, TuningBytes& tuning, UnitRecord& unit, Progress& progress);

// Writes `tuning` into the transceiver after asking, every time, whether
// the data (from the transceiver with unit record `storedUnit`) belongs to
// the one connected. 0 success; 1 failure (reported) or the question
// cancelled; 2 leaving program mode or closing the port failed at the end.
int WriteTuningData(RadioLink& link, const TuningBytes& tuning, const UnitRecord& storedUnit, Progress& progress);

// A unit record as text: its runs of printable characters joined by "/".
std::string UnitRecordText(const UnitRecord& unit);

}  // namespace zrp
