// Turning the command-line options into the transceiver's identity, product
// information and, for a programmed transceiver, its memory.
#pragma once

#include <string>

#include "sim/options.h"
#include "sim/transceiver.h"

namespace zrp::sim {

// `present` names the state files that were loaded. False with a reason when
// the options do not describe a transceiver (wrong usage).
bool ApplyOptions(Transceiver& t, const Options& options, unsigned present, std::string& error);

}  // namespace zrp::sim
