// The serial devices of the machine: ports.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "core/language.h"
#include "platform/serial_devices.h"

namespace zrp::cli {

namespace {

// Implements ports: it lists the devices from DescribeSerialDevices as a table of COM number,
// device, driver, group and whether access is allowed. An empty driver or group shows as "-". Each
// non-empty access advice is printed after the whole table. Finding no devices is not an error: a
// note is printed and the exit status is kExitOk.
int Ports(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const std::vector<SerialDeviceInfo> devices = DescribeSerialDevices();
  if (devices.empty()) {
    Say(text::kNoPorts);
    return kExitOk;
  }
  std::printf("%-6s %-16s %-12s %-10s %s\n", Text(text::kPortColumn).c_str(), Text(text::kDeviceColumn).c_str(),
              Text(text::kDriverColumn).c_str(), Text(text::kGroupColumn).c_str(), Text(text::kAccessColumn).c_str());
  for (const SerialDeviceInfo& d : devices)
    std::printf("COM%-3d %-16s %-12s %-10s %s\n", d.port, d.device.c_str(), d.driver.empty() ? "-" : d.driver.c_str(),
                d.group.empty() ? "-" : d.group.c_str(),
                Text(d.access == DeviceAccess::Allowed ? text::kYes : text::kNo).c_str());
  for (const SerialDeviceInfo& d : devices)
    if (const std::string advice = AccessAdvice(d); !advice.empty()) SayText(advice);
  return kExitOk;
}

}  // namespace

std::vector<Command> PortCommands() {
  return {
      {"ports", text::kHelpPorts, {}, Ports},
  };
}

}  // namespace zrp::cli
