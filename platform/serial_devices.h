// What a technician needs to know about the serial devices of the machine:
// which port number each has in the program, its driver, the group that
// owns it, whether this user may open it and, if not, what to do. The
// command line's `ports` and the desktop's computer information show it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zrp {

enum class DeviceAccess {
  Allowed,
  JoinGroup,       // the user is not in the owning group
  LogInAgain,      // in the group, but this session started before
  AskAdministrator // no group gives access
};

struct SerialDeviceInfo {
  int port = 0;          // the program's port number (COMn)
  std::string device;    // "/dev/ttyUSB0"
  std::string driver;    // "ftdi_sio", "" when unknown
  std::string group;     // owning group's name, "" when unknown
  DeviceAccess access = DeviceAccess::Allowed;
};

// The devices in the order of the program's port numbers.
std::vector<SerialDeviceInfo> DescribeSerialDevices();

// What the user can do about a device this session may not open (a
// language text naming the device and its group); empty when allowed.
std::string AccessAdvice(const SerialDeviceInfo& device);

// How a device's access is judged: may this process open it, is the user a
// member of the owning group at all (in the group database), and does this
// session carry that group.
DeviceAccess JudgeAccess(bool mayOpen, bool groupGivesAccess, bool userListedInGroup, bool sessionHasGroup);

}  // namespace zrp
