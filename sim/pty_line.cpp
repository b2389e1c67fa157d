/*
 * Simulates the programming cable's transceiver end as the master side of a pseudo-terminal that
 * is put in raw, non-blocking mode, with a symbolic link that can give the slave a fixed name.
 * Read waits on the master and on the stop pipe together. It stamps each chunk with the line
 * settings the PC has made, and pushes rxDone_ forward by the chunk's wire time. Write starts no
 * earlier than rxDone_ and txDone_ and paces bytes by the current rate. Drain lets the PC empty
 * the slave's queue before Close removes the link and the master.
 */
#include "sim/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zrp::sim {

namespace {

// Read end is polled by Read and Pause; the write end is used only by the signal handler. Both
// stay -1 until Install, and poll ignores a negative descriptor.
int g_stopPipe[2] = {-1, -1};
volatile sig_atomic_t g_stopRequested = 0;

// Only a flag store and write() happen here, both usable inside a handler. The result is ignored:
// the pipe is non-blocking, and a full pipe already wakes every poll.
void OnStopSignal(int) {
  g_stopRequested = 1;
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &b, 1);
}

struct RateEntry {
  speed_t speed;
  int baud;
};
// Any speed missing from this table reads back as baud 0, and IsKnownRate rejects any rate missing
// from it.
constexpr RateEntry kRates[] = {
    {B50, 50},       {B75, 75},       {B110, 110},     {B134, 134},     {B150, 150},
    {B200, 200},     {B300, 300},     {B600, 600},     {B1200, 1200},   {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},   {B9600, 9600},   {B19200, 19200}, {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

int BaudOf(speed_t speed) {
  for (const RateEntry& r : kRates)
    if (r.speed == speed) return r.baud;
  return 0;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// For example, 9600 baud with 7 data bits, even parity and 1 stop bit gives "@9600:7E1". An
// unknown rate gives "@?", and when Is8N2 holds the tag is only the rate.
std::string LineSettings::Tag() const {
  std::string tag = baud > 0 ? "@" + std::to_string(baud) : "@?";
  if (!Is8N2()) tag += ":" + std::to_string(dataBits) + parity + std::to_string(stopBits);
  return tag;
}

bool IsKnownRate(int baud) {
  return std::any_of(std::begin(kRates), std::end(kRates), [&](const RateEntry& r) { return r.baud == baud; });
}

// ---- StopSignal -----------------------------------------------------------

bool StopSignal::Install(std::string& error) {
  // Non-blocking, so the handler's write can never stall the signalled thread.
  if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = SystemError("pipe");
    return false;
  }
  // sa_flags stays 0, so an interrupted poll returns EINTR, which Read treats as a timeout.
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

int StopSignal::Fd() { return g_stopPipe[0]; }
bool StopSignal::Requested() { return g_stopRequested != 0; }

// ---- PtyLine --------------------------------------------------------------

PtyLine::~PtyLine() { Close(); }

bool PtyLine::Create(std::string& error) {
  // O_NOCTTY keeps the master from becoming this process's controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) {
    error = SystemError("posix_openpt");
    return false;
  }
  // The slave cannot be opened before both calls succeed. On failure master_ stays open until
  // Close or the destructor.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = SystemError("grantpt/unlockpt");
    return false;
  }
  const char* name = ::ptsname(master_);
  if (!name) {
    error = SystemError("ptsname");
    return false;
  }
  slavePath_ = name;
  // The master and the slave share one set of line settings: raw, so that
  // no byte is translated or echoed until the PC sets the line up itself.
  termios t{};
  if (::tcgetattr(master_, &t) != 0) {
    error = SystemError("tcgetattr");
    return false;
  }
  ::cfmakeraw(&t);
  if (::tcsetattr(master_, TCSANOW, &t) != 0) {
    error = SystemError("tcsetattr");
    return false;
  }
  // Non-blocking, so a read or write that finds nothing to do returns EAGAIN instead of hanging
  // the loop.
  const int flags = ::fcntl(master_, F_GETFL);
  ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  return true;
}

bool PtyLine::Link(const std::string& path, std::string& error) {
  struct stat st {};
  // lstat judges the link itself, so a dangling link is still recognised and replaced.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = path + " exists and is not a symbolic link";
      return false;
    }
    ::unlink(path.c_str());
  }
  if (::symlink(slavePath_.c_str(), path.c_str()) != 0) {
    error = SystemError(("symlink " + path).c_str());
    return false;
  }
  linkPath_ = path;
  return true;
}

void PtyLine::Close() {
  if (!linkPath_.empty()) {
    // Only our own link goes; another simulator may have taken the name over.
    char target[4096];
    // readlink does not terminate the text, so only the n bytes it returns are compared.
    const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_) ::unlink(linkPath_.c_str());
    linkPath_.clear();
  }
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
}

void PtyLine::Drain(int timeoutMs) {
  if (master_ < 0) return;
  pollfd p{master_, 0, 0};
  // POLLHUP is reported even with no events asked, and it means the PC has closed the slave.
  if (::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP)) return;  // nobody there to read
  // The bytes wait in the slave's input queue; a descriptor of our own on the
  // slave shows how many are left. The first pause lets the last write reach
  // that queue.
  const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) return;
  constexpr int kStepMs = 5;
  int quiet = 0;
  // Stops after two 5 ms checks in a row with an empty queue, or at the time limit. With 100 ms
  // that is at most 20 checks.
  for (int waited = 0; waited < timeoutMs && quiet < 2; waited += kStepMs) {
    ::usleep(kStepMs * 1000);
    int pending = 0;
    if (::ioctl(slave, FIONREAD, &pending) != 0) break;
    quiet = pending == 0 ? quiet + 1 : 0;
  }
  ::close(slave);
}

LineSettings PtyLine::Settings() const {
  LineSettings s;
  termios t{};
  // A closed line or a failed query gives a default-constructed LineSettings.
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) return s;
  s.baud = BaudOf(::cfgetospeed(&t));
  switch (t.c_cflag & CSIZE) {
    case CS5: s.dataBits = 5; break;
    case CS6: s.dataBits = 6; break;
    case CS7: s.dataBits = 7; break;
    // CS8 falls under default.
    default: s.dataBits = 8; break;
  }
  s.parity = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 'O' : 'E') : 'N';
  s.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return s;
}

ReadStatus PtyLine::Read(Chunk& chunk, int timeoutMs) {
  chunk.bytes.clear();
  pollfd fds[2] = {{master_, POLLIN, 0}, {StopSignal::Fd(), POLLIN, 0}};
  const int r = ::poll(fds, 2, timeoutMs);
  // Checked first, so a stop wins even when bytes arrived in the same wake-up.
  if (StopSignal::Requested()) return ReadStatus::Stopped;
  if (r < 0) return errno == EINTR ? ReadStatus::Timeout : ReadStatus::Failed;
  if (r == 0) return ReadStatus::Timeout;
  if (fds[0].revents & POLLIN) {
    std::uint8_t buf[512];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      chunk.bytes.assign(buf, buf + n);
      chunk.settings = Settings();
      const auto now = Clock::now();
      // Example: 10 bytes at once move rxDone_ 10 byte times past now, or past the old rxDone_ if
      // that is later. With pacing off the byte time is 0, so rxDone_ just follows now.
      rxDone_ = std::max(rxDone_, now) + n * ByteTime(chunk.settings.baud);
      return ReadStatus::Data;
    }
    // A read of 0 or an error such as EIO falls through to NoPeer.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadStatus::Timeout;
    // EIO (or end of file): no process has the slave open.
    return ReadStatus::NoPeer;
  }
  if (fds[0].revents & (POLLHUP | POLLERR)) return ReadStatus::NoPeer;
  return ReadStatus::Timeout;
}

std::chrono::nanoseconds PtyLine::ByteTime(int baud) const {
  if (!pacing_ || baud <= 0) return std::chrono::nanoseconds(0);
  // Integer nanoseconds, truncated.
  return std::chrono::nanoseconds(1'000'000'000LL * kBitsPerByte / baud);
}

bool PtyLine::Write(std::span<const std::uint8_t> bytes) {
  // The rate is read at each write, so a change the PC makes takes effect on the next reply.
  const auto byteTime = ByteTime(Settings().baud);
  // Sending starts after the PC's last byte and our previous reply could both have left the
  // virtual wire.
  auto due = std::max({Clock::now(), rxDone_, txDone_});
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Every byte whose wire time is over goes out; then wait for the next.
    std::size_t ready = sent;
    const auto now = Clock::now();
    // A byte is ready once the wire time it would take has passed. With pacing off the byte time
    // is 0, so every byte is ready at once and goes out in one write.
    while (ready < bytes.size() && due + byteTime <= now) {
      due += byteTime;
      ++ready;
    }
    if (ready == sent) {
      const auto wake = due + byteTime;
      // The absolute wake time assumes steady_clock counts from the same origin as
      // CLOCK_MONOTONIC.
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch()).count();
      timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
      // A sleep cut short goes round again and simply finds no byte ready yet.
      continue;
    }
    while (sent < ready) {
      const ssize_t n = ::write(master_, bytes.data() + sent, ready - sent);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // The kernel buffer is full. The loop waits up to 2 s for room and returns false if none
      // comes.
      if (n < 0 && errno == EAGAIN) {
        // The PC does not take bytes off the line: give up after a while.
        pollfd p{master_, POLLOUT, 0};
        if (::poll(&p, 1, 2000) <= 0) return false;
        continue;
      }
      return false;
    }
  }
  // due has advanced one byte time per byte, so this is when the last byte finishes on the wire.
  txDone_ = due;
  return true;
}

bool PtyLine::Pause(int ms) {
  pollfd p{StopSignal::Fd(), POLLIN, 0};
  ::poll(&p, 1, ms);
  // False once the stop flag is set, whether the wait ran out or the pipe woke it.
  return !StopSignal::Requested();
}

}  // namespace zrp::sim
