// Program mode: identification, block reads and writes of the configuration
// memory and the tuning area, the overwrite and message passwords, the
// clock, and the service reads of the radio information.
#pragma once

#include "sim/mode.h"

namespace zrp::sim {

class ProgramMode : public ModeBase {
 public:
  ProgramMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings);
  std::string_view EntryWord() const override { return "PROGRAM"; }

 private:
  void StartSession() override;
  Result ReadBlock(Channel& ch, const Received& r);
  Result WriteBlock(Channel& ch, const Received& r);
  Result OverwritePassword(Channel& ch, const Received& r);
  Result MessagePassword(Channel& ch, const Received& r);
  Result SetClock(Channel& ch, const Received& r);
  Result Abort(Channel& ch, const Received& r);
  Result FirmwareChecksum(Channel& ch, const Received& r);
  Result BootInfo(Channel& ch, const Received& r);

  // Hang-up fault: checked when a block command arrives and when one is done.
  Result BlockArrived(Channel& ch);
  Result BlockDone(Channel& ch);

  int reads_ = 0;         // 'S' blocks in this session
  int writes_ = 0;        // 'X'/'Z' blocks in this session
  int blocksDone_ = 0;    // both together
  bool passwordAccepted_ = false;
};

}  // namespace zrp::sim
