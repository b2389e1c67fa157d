// Faults the transceiver can be told to show, so that the PC side's error
// paths can be exercised: silence, wrong acknowledgements, junk before an
// acknowledgement, a pulled cable, a bad unit record, refused passwords and
// a memory byte that silently keeps its old value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrp::sim {

// Protocol steps a fault can be attached to.
enum class Step {
  Program, Identify, Product, Unit, Read, Write, Leave, Password, Clock, Abort,
  // Test mode ("TUNING ") and its adjustment commands.
  Tuning, Channel, Signalling, Spacing, Msk, Squelch, Power, BeatShift, Compander, Transmit, TestInfo,
  Frequencies, OpenPoint, ClosePoint, Values, StepValue, Apply, Current, Sine, Auto, Status, Reading,
  // Flash mode ("FLASH"), the service reads of program mode and the message password check.
  Flash, Version, Word, Erase, Chunk, Checksum, Commit, Boot, MessagePassword,
  Count
};

std::string_view StepName(Step step);

enum class FaultKind { Silent, Nak, Junk };

struct StepFault {
  FaultKind kind = FaultKind::Silent;
  Step step = Step::Program;
  int index = -1;       // occurrence in the session (block number for read/write); -1 = every one
  int junkCount = 3;    // junk faults only
  std::string text;     // as given, for the log
};

// What applies to one occurrence of a step.
struct StepFaults {
  const StepFault* silent = nullptr;
  const StepFault* nak = nullptr;
  const StepFault* junk = nullptr;
};

struct Faults {
  std::vector<StepFault> steps;
  int hangupAfterBlocks = -1;  // -1 = no hang-up
  int hangupAfterReads = -1;   // the same, counting block reads only
  bool badUnit = false;
  bool refusePassword = false;
  std::vector<int> stuckBytes;  // memory addresses whose byte no write changes

  // True when a write leaves the byte at `address` as it was.
  bool Stuck(int address) const;

  StepFaults For(Step step, int occurrence) const;
};

// Adds one "--fault" value; false with a reason when it is malformed.
bool ParseFault(std::string_view text, Faults& faults, std::string& error);

}  // namespace zrp::sim
