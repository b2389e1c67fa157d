// Start-up switches: set once from the command line, read by several parts
// of the program.
#pragma once

namespace zrp {

struct StartupSwitches {
  bool supportUtility = false;  // "SupportUtility"
  bool demo = false;            // "demo": transceiver commands return at once
  bool ackWaitLong = false;     // "AckWaitLong": 60 s instead of 3 s for the mode-entry acknowledgement
  bool multiZone = false;       // "MultiZone"
  bool memmap = false;          // "memmap"
  bool developer = false;       // "DEVELOPER"
  bool alertSelect = false;     // "AlertSelect"
};

inline StartupSwitches& Switches() {
  static StartupSwitches switches;
  return switches;
}

}  // namespace zrp
