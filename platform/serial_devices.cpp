/*
 * Describes each listed serial device for the user: its port number, its kernel driver, the group
 * owning the device node, and whether this process may open it. DescribeSerialDevices gathers the
 * facts from stat, the group and password databases and the session's groups. JudgeAccess turns
 * them into one verdict, and AccessAdvice turns the verdict into a language text.
 */
#include "platform/serial_devices.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/language.h"
#include "platform/posix_serial_line.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

std::string DriverOf(const std::string& device) {
  // The driver is the last component of the sysfs link target, so a target ending in
  // drivers/ftdi_sio gives 'ftdi_sio'; a missing link gives an empty name.
  const fs::path sys = fs::path("/sys/class/tty") / fs::path(device).filename() / "device" / "driver";
  std::error_code ec;
  const fs::path target = fs::read_symlink(sys, ec);
  return ec ? std::string() : target.filename().string();
}

bool UserListedIn(const group& g) {
  const passwd* pw = ::getpwuid(::getuid());
  if (!pw) return false;
  if (pw->pw_gid == g.gr_gid) return true;
  for (char** m = g.gr_mem; m && *m; ++m)
    if (std::string(*m) == pw->pw_name) return true;
  return false;
}

bool SessionHas(gid_t gid) {
  if (::getegid() == gid) return true;
  // A size of 0 returns the number of supplementary groups; only the entries the second call
  // reports are searched, and a failure of -1 searches none.
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(got, 0), gid) != groups.begin() + std::max(got, 0);
}

}  // namespace

std::string AccessAdvice(const SerialDeviceInfo& d) {
  constexpr int kJoinGroup = 18240027;
  constexpr int kLogInAgain = 18240028;
  constexpr int kAskAdministrator = 18240029;
  switch (d.access) {
    case DeviceAccess::Allowed: return {};
    case DeviceAccess::JoinGroup: return FormatText(Text(kJoinGroup), {d.device, d.group, d.group});
    case DeviceAccess::LogInAgain: return FormatText(Text(kLogInAgain), {d.device, d.group});
    case DeviceAccess::AskAdministrator: return FormatText(Text(kAskAdministrator), {d.device});
  }
  return {};
}

// The checks run in order and the first that decides wins, so a user not listed in a group that
// grants access is told to join, whatever the session holds.
DeviceAccess JudgeAccess(bool mayOpen, bool groupGivesAccess, bool userListedInGroup, bool sessionHasGroup) {
  if (mayOpen) return DeviceAccess::Allowed;
  if (!groupGivesAccess) return DeviceAccess::AskAdministrator;
  if (!userListedInGroup) return DeviceAccess::JoinGroup;
  // In the group and still refused: something else stands in the way.
  return sessionHasGroup ? DeviceAccess::AskAdministrator : DeviceAccess::LogInAgain;
}

std::vector<SerialDeviceInfo> DescribeSerialDevices() {
  std::vector<SerialDeviceInfo> out;
  int port = 0;
  for (const std::string& device : ListSerialDevices()) {
    SerialDeviceInfo info;
    info.port = ++port;
    info.device = device;
    info.driver = DriverOf(device);
    struct stat st {};
    const bool known = ::stat(device.c_str(), &st) == 0;
    bool listed = false, session = false;
    if (known) {
      if (const group* g = ::getgrgid(st.st_gid)) {
        info.group = g->gr_name;
        listed = UserListedIn(*g);
      }
      session = SessionHas(st.st_gid);
    }
    // Group access needs both the read and the write bit plus a known group name; a device whose
    // stat fails counts as having neither.
    const bool groupRw = known && (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
    info.access = JudgeAccess(::access(device.c_str(), R_OK | W_OK) == 0, groupRw && !info.group.empty(), listed,
                              session);
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace zrp
