/*
 * Drives a serial device through POSIX terminal calls and lists the ports the machine has. Open
 * takes the device for itself with flock and TIOCEXCL and records the kernel's frame-error and
 * break counters. Apply then sets raw mode, speed and framing and raises DTR. Write and Read loop
 * over the non-blocking descriptor and wait in WaitFor, which also watches the stop wake-up
 * descriptor, so a stop request ends a wait early. LineErrorFree compares the counters with the
 * last ones seen, ListSerialDevices orders USB, ACM and built-in ports, and PosixPortNamer maps a
 * 1-based port number onto that order.
 */
#include "platform/posix_serial_line.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "comm/interrupt.h"
#include "platform/stop_signals.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

// Any rate not listed gives 0, which Apply treats as unsupported.
speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

// ioctl reports these codes when the device has no modem control lines, for example on a
// pseudo-terminal.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

// Waits up to `ms` for `events` on the device or for a stop request: 1 the
// device is ready (revents set), 0 time-out, -1 stop requested, -2 failure.
int WaitFor(int fd, short events, int ms, short& revents) {
  while (true) {
    if (InterruptPending()) return -1;
    // When StopWakeFd is negative, only the device is polled (count 1).
    pollfd p[2] = {{fd, events, 0}, {StopWakeFd(), POLLIN, 0}};
    const nfds_t count = p[1].fd >= 0 ? 2 : 1;
    // A signal (EINTR) restarts the wait with the full ms again; Read bounds this with its own
    // deadline.
    const int r = ::poll(p, count, ms);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -2;
    }
    if (count == 2 && p[1].revents) {
      // A stop that the exchange already acted on leaves nothing to wake.
      DrainStopWake();
      if (InterruptPending()) return -1;
      // A stop wake-up that is already drained and has no device event goes back to waiting
      // instead of reporting a time-out.
      if (!p[0].revents) continue;
    }
    if (r == 0) return 0;
    revents = p[0].revents;
    return 1;
  }
}

// Gives the device's group name for a permission message, so the user knows which group to join;
// it falls back to the numeric gid, and gives an empty string if stat fails.
std::string GroupOf(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
  return std::to_string(st.st_gid);
}

}  // namespace

PosixSerialLine::~PosixSerialLine() { Close(); }

OpenResult PosixSerialLine::Open(const std::string& device) {
  Close();
  struct stat st {};
  // stat runs before open so that a missing path and a permission problem on the path are reported
  // apart from open failures.
  if (::stat(device.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {OpenError::NotFound, device};
    if (errno == EACCES) return {OpenError::NoPermission, GroupOf(device)};
    return {OpenError::Other, std::strerror(errno)};
  }
  // O_NONBLOCK stops open from waiting for carrier and makes read and write return EAGAIN instead
  // of blocking, which Write and Read turn into WaitFor calls; O_NOCTTY keeps the port from
  // becoming the controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == EACCES || err == EPERM) return {OpenError::NoPermission, GroupOf(device)};
    if (err == EBUSY) return {OpenError::Busy, device};
    if (err == ENOENT || err == ENXIO || err == ENODEV) return {OpenError::NotFound, device};
    return {OpenError::Other, std::strerror(err)};
  }
  // Rejects regular files and other non-terminal devices that opened successfully.
  if (!::isatty(fd)) {
    ::close(fd);
    return {OpenError::NotSerial, device};
  }
  // No other program may use the port while we hold it: the kernel's
  // exclusive mode keeps ordinary users out, the lock every other
  // well-behaved program (ourselves included) too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {OpenError::Busy, device};
  }
  ::ioctl(fd, TIOCEXCL);
  // The counters at open become the baseline, so the first LineErrorFree reports only errors after
  // Open; without TIOCGICOUNT they stay 0.
  fd_ = fd;
  frameErrors_ = 0;
  breaks_ = 0;
  serial_icounter_struct counts{};
  if (::ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
    frameErrors_ = counts.frame;
    breaks_ = counts.brk;
  }
  return {};
}

// Returns true when nothing is open. Exclusive mode is released before the close, and closing the
// descriptor also releases the flock.
bool PosixSerialLine::Close() {
  if (fd_ < 0) return true;
  ::ioctl(fd_, TIOCNXCL);
  const int r = ::close(fd_);
  fd_ = -1;
  return r == 0;
}

// Queue sizes are not set here; the call only reports whether a port is open.
bool PosixSerialLine::SetQueueSizes(int, int) { return fd_ >= 0; }

// Callers check that fd_ is open before calling this; on a device without modem lines, a failure
// counts as success.
bool PosixSerialLine::ModemLine(int request, int bits) {
  if (::ioctl(fd_, request, &bits) == 0) return true;
  // A pseudo-terminal has no modem lines: nothing to set there.
  return NoModemLines(errno);
}

bool PosixSerialLine::Apply(const LineParameters& p) {
  if (fd_ < 0) return false;
  const speed_t speed = SpeedOf(p.baud);
  if (speed == 0) return false;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  // Clears size, parity, stop bits and hardware flow control before setting them from p: for
  // example 7E1 gives CS7|PARENB, and 8O2 gives CS8|CSTOPB|PARENB|PARODD; any parity letter other
  // than E or O means none.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem status lines and CREAD turns the receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag |= p.dataBits == 7 ? CS7 : CS8;
  if (p.stopBits == 2) t.c_cflag |= CSTOPB;
  if (p.parity == 'E' || p.parity == 'e') t.c_cflag |= PARENB;
  if (p.parity == 'O' || p.parity == 'o') t.c_cflag |= PARENB | PARODD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With VMIN and VTIME both 0, read returns at once with whatever is there; all waiting is done
  // by poll in WaitFor.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  // What was written before goes out at the old rate.
  if (::tcsetattr(fd_, TCSADRAIN, &t) != 0) return false;
  // DTR is raised only after the new settings are in effect.
  return ModemLine(TIOCMBIS, TIOCM_DTR);
}

bool PosixSerialLine::DropRts() { return fd_ >= 0 && ModemLine(TIOCMBIC, TIOCM_RTS); }

// Discards bytes that were received but not yet read, for example stale replies before a new
// request.
bool PosixSerialLine::PurgeReceive() { return fd_ >= 0 && ::tcflush(fd_, TCIFLUSH) == 0; }

// Loops until every byte is written, continuing at the offset after a partial write; each time the
// device is full, it waits up to 5 s for room, and this limit applies per wait, not to the whole
// write.
LineStatus PosixSerialLine::Write(const std::uint8_t* data, std::size_t length) {
  if (fd_ < 0) return LineStatus::Error;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd_, data + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      short revents = 0;
      const int r = WaitFor(fd_, POLLOUT, 5000, revents);
      if (r == 0) return LineStatus::Timeout;
      if (r == -1) return LineStatus::Interrupted;
      if (r > 0 && (revents & (POLLHUP | POLLERR))) return LineStatus::HungUp;
      continue;
    }
    // EIO, ENXIO and ENODEV mean the device has gone away, for example an unplugged USB adapter.
    return (errno == EIO || errno == ENXIO || errno == ENODEV) ? LineStatus::HungUp : LineStatus::Error;
  }
  return LineStatus::Ok;
}

// One deadline covers the whole request, and received counts the bytes even when the result is not
// Ok: for example, with length 10 and 100 ms, if 4 bytes arrive in time the result is Timeout with
// received 4.
LineStatus PosixSerialLine::Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs,
                                 std::size_t& received) {
  received = 0;
  if (fd_ < 0) return LineStatus::Error;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (received < length) {
    // The remaining time is computed again on each pass, so all the waits share one budget.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return LineStatus::Timeout;
    short revents = 0;
    const int r = WaitFor(fd_, POLLIN, static_cast<int>(left), revents);
    if (r == -2) return LineStatus::Error;
    if (r == -1) return LineStatus::Interrupted;
    if (r == 0) {
      // A wake-up for a stop already acted on may have used up the wait.
      if (Clock::now() < deadline) continue;
      return LineStatus::Timeout;
    }
    if (revents & POLLIN) {
      const ssize_t n = ::read(fd_, data + received, length - received);
      if (n > 0) {
        received += static_cast<std::size_t>(n);
        continue;
      }
      // poll reported the device readable, so a read of 0 bytes here means end of file, not an
      // empty buffer.
      if (n == 0) return LineStatus::HungUp;  // readable but nothing there: the device is gone
      if (errno == EINTR || errno == EAGAIN) continue;
      return (errno == EIO || errno == ENXIO || errno == ENODEV) ? LineStatus::HungUp : LineStatus::Error;
    }
    // Pending data is read before a hang-up is reported, because POLLIN is handled first.
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) return LineStatus::HungUp;
  }
  return LineStatus::Ok;
}

// Any terminal device counts, pseudo-terminals included.
bool PosixSerialLine::IsRs232() { return fd_ >= 0 && ::isatty(fd_); }

// True when no new frame errors or breaks have occurred since Open or the last call; the baseline
// is then updated, so each error is reported only once.
bool PosixSerialLine::LineErrorFree() {
  if (fd_ < 0) return false;
  serial_icounter_struct counts{};
  // Drivers without error counters (pseudo-terminals, some adapters) report none.
  if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return true;
  const bool clean = counts.frame == frameErrors_ && counts.brk == breaks_;
  frameErrors_ = counts.frame;
  breaks_ = counts.brk;
  return clean;
}

// If /sys/class/tty cannot be read, ec is set, the loop does nothing, and the list is empty.
std::vector<std::string> ListSerialDevices() {
  std::vector<std::string> usb, acm, builtin;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ttyUSB", 0) == 0) {
      usb.push_back(name);
    } else if (name.rfind("ttyACM", 0) == 0) {
      acm.push_back(name);
    } else if (name.rfind("ttyS", 0) == 0 || name.rfind("ttyAMA", 0) == 0) {
      // Built-in port nodes exist whether or not a UART is there.
      std::ifstream type(entry.path() / "type");
      int t = 0;
      // The type file holds the port type of the UART, and 0 means no UART is behind the node.
      if (type >> t && t != 0) builtin.push_back(name);
    }
  }
  // Compares the text before the first digit, then the number after it, so ttyUSB2 comes before
  // ttyUSB10, which a plain string compare would reverse.
  auto natural = [](const std::string& a, const std::string& b) {
    const auto digits = [](const std::string& s) { return s.find_first_of("0123456789"); };
    const std::string pa = a.substr(0, digits(a)), pb = b.substr(0, digits(b));
    if (pa != pb) return pa < pb;
    const auto na = digits(a) == std::string::npos ? 0 : std::stoul(a.substr(digits(a)));
    const auto nb = digits(b) == std::string::npos ? 0 : std::stoul(b.substr(digits(b)));
    return na < nb;
  };
  std::vector<std::string> all;
  // USB adapters come first, then ACM devices, then built-in ports, each group sorted naturally.
  for (auto* group : {&usb, &acm, &builtin}) {
    std::sort(group->begin(), group->end(), natural);
    for (const std::string& name : *group) all.push_back("/dev/" + name);
  }
  return all;
}

// Port numbers are 1-based indexes into ListSerialDevices; for example, 5 with three devices found
// gives "COM5".
std::string PosixPortNamer::DeviceForPort(int number) {
  const auto devices = ListSerialDevices();
  if (number >= 1 && number <= static_cast<int>(devices.size())) return devices[number - 1];
  return "COM" + std::to_string(number);
}

}  // namespace zrp
