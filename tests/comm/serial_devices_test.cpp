// What the program tells a user about a serial device they may not open.
#include "platform/serial_devices.h"

#include <gtest/gtest.h>

namespace zrp {
namespace {

TEST(SerialDevices, AccessAdviceFollowsTheGroups) {
  struct Case {
    bool mayOpen, groupGivesAccess, listed, session;
    DeviceAccess expected;
  };
  const Case cases[] = {
      {true, false, false, false, DeviceAccess::Allowed},          // root, or a world-writable device
      {false, true, false, false, DeviceAccess::JoinGroup},        // the usual dialout case
      {false, true, true, false, DeviceAccess::LogInAgain},        // added, but this session is older
      {false, true, true, true, DeviceAccess::AskAdministrator},   // in the group and still refused
      {false, false, false, false, DeviceAccess::AskAdministrator} // no group may write to it
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgeAccess(c.mayOpen, c.groupGivesAccess, c.listed, c.session), c.expected)
        << c.mayOpen << c.groupGivesAccess << c.listed << c.session;
}

TEST(SerialDevices, EveryListedDeviceHasItsPortNumber) {
  int expected = 0;
  for (const SerialDeviceInfo& d : DescribeSerialDevices()) {
    EXPECT_EQ(d.port, ++expected);
    EXPECT_EQ(d.device.rfind("/dev/tty", 0), 0u) << d.device;
  }
}

}  // namespace
}  // namespace zrp
