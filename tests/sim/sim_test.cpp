// The virtual transceiver driven over its pseudo-terminal with plain termios,
// the way a serial programming cable is driven: mode entry and line rates,
// identification and the scramble key, block reads and writes, passwords,
// faults, the byte log, the state folder and the process's life cycle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

// Passed to posix_spawn so the simulator inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kSyn = 0x16;
// Size of the transceiver's configuration memory: the last block read, 0x1D00 plus 208, ends
// exactly here.
constexpr int kImageSize = 7632;

// The characters of s without a terminating zero, as they go on the wire.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<std::string> Lines(const fs::path& p) {
  // A missing file yields no lines, so log checks simply fail instead of throwing.
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines)
    if (l == wanted) return true;
  return false;
}

// The simulator as a child process; killed when the test ends.
class Sim {
 public:
  explicit Sim(std::vector<std::string> args) {
    int out[2];
    // If the pipe cannot be made, pid_ and out_ stay -1 and SlavePath() returns empty, which
    // Start() asserts on.
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, where Output() reads the "PTY" line and
    // usage text.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    args.insert(args.begin(), ZRP_SIM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, ZRP_SIM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~Sim() {
    // The process is killed and reaped only while Wait() has not yet collected its status.
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  // Everything the simulator writes to standard output, up to its end or the time-out.
  std::string Output(int timeoutMs = 3000) {
    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls in 20 ms steps until end-of-file, a complete newline-ended line starting with "PTY ",
    // or the deadline.
    while (Clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Stopping at the "PTY" line leaves the simulator's later output unread, so SlavePath() gets
      // just that line.
      if (!text.empty() && text.back() == '\n' && text.rfind("PTY ", 0) == 0) break;
    }
    return text;
  }
  // The slave path from the "PTY <path>" line.
  std::string SlavePath() {
    const std::string line = Output();
    if (line.rfind("PTY ", 0) != 0 || line.back() != '\n') return {};
    // Drops the four-character "PTY " prefix and the final newline: 5 characters less than the
    // line.
    return line.substr(4, line.size() - 5);
  }
  // Exit status, or nullopt while it still runs after the time-out.
  std::optional<int> Wait(int timeoutMs = 3000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!status_) {
      int raw = 0;
      // An exit gives its code, and a signal gives 128 plus its number, so a kill shows up as a
      // value above 128.
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      else if (Clock::now() > deadline) return std::nullopt;
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }
  // Sends SIGTERM and waits up to 3 s; nullopt means the simulator did not end in time.
  std::optional<int> Terminate() {
    ::kill(pid_, SIGTERM);
    return Wait();
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::optional<int> status_;
};

// The PC's end of the line: the slave with raw termios at a chosen rate.
class Port {
 public:
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. A failed
  // open leaves fd_ at -1, which IsOpen() reports.
  explicit Port(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~Port() { Close(); }
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // XOR key applied to every byte sent and received once Identify() has agreed on it.
  std::uint8_t key = 0;

  // The default is 8 data bits, no parity and two stop bits (CSTOPB). cfmakeraw turns off all line
  // processing; CLOCAL ignores modem lines and CREAD enables the receiver.
  void Set(speed_t speed, tcflag_t size = CS8, tcflag_t parity = 0, tcflag_t stop = CSTOPB) {
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= size | parity | stop | CREAD | CLOCAL;
    ::tcsetattr(fd_, TCSANOW, &t);
  }
  void Write(Bytes b) {
    // The vector is taken by value, so scrambling does not touch the caller's bytes.
    for (std::uint8_t& x : b) x ^= key;
    ASSERT_EQ(::write(fd_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  void Write(std::uint8_t b) { Write(Bytes{b}); }
  // Up to n bytes, fewer when the time-out passes first.
  Bytes Read(std::size_t n, int timeoutMs = 2000) {
    Bytes got;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // One deadline covers all the polls, so a slow trickle of bytes cannot stretch the wait beyond
    // timeoutMs.
    while (got.size() < n) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      std::uint8_t buf[512];
      // Reads no more than is still wanted, so any later bytes stay queued for the next Read().
      const ssize_t r = ::read(fd_, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.insert(got.end(), buf, buf + r);
    }
    // Received bytes are descrambled with the same key.
    for (std::uint8_t& x : got) x ^= key;
    return got;
  }
  // A one-byte answer, or -1 when none comes.
  int Answer(int timeoutMs = 2000) {
    const Bytes b = Read(1, timeoutMs);
    return b.empty() ? -1 : b[0];
  }

 private:
  int fd_;
};

class SimTest : public ::testing::Test {
 protected:
  // Starts the simulator with a log in the test folder and opens its line.
  void Start(std::vector<std::string> args) {
    // The wire log always goes to the test folder, where Lines() and WaitForLog() read it.
    args.insert(args.end(), {"--log", Log().string()});
    sim_.emplace(args);
    const std::string path = sim_->SlavePath();
    ASSERT_FALSE(path.empty());
    port_.emplace(path);
    ASSERT_TRUE(port_->IsOpen()) << path;
  }
  Sim& sim() { return *sim_; }
  Port& port() { return *port_; }
  fs::path Log() const { return dir / "wire.log"; }
  // Waits until the log holds a line; the simulator writes it as things happen.
  bool WaitForLog(const std::string& line, int times = 1) {
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
      const auto lines = Lines(Log());
      // Counts exact whole-line matches, so times=2 waits for a second occurrence of the same
      // event.
      if (std::count(lines.begin(), lines.end(), line) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  fs::path State() const { return dir / "state"; }

  // "PROGRAM" at 9600, 0x16, the switch to 19200, 0x06.
  void Enter() {
    port().Set(B9600);
    port().Write(Text("PROGRAM"));
    ASSERT_EQ(port().Answer(), kSyn);
    port().Set(B19200);
    ASSERT_EQ(port().Answer(), kAck);
  }
  // Identify with key byte R; afterwards the port scrambles with the agreed key.
  Bytes Identify(std::uint8_t r) {
    // Identify is 0x02, answered with 48 identity bytes.
    port().Write(0x02);
    const Bytes identity = port().Read(48);
    EXPECT_EQ(identity.size(), 48u);
    port().Write(r);
    // The key is set only after this exchange, so R and the ACKs around it travel plain.
    port().Write(kAck);
    EXPECT_EQ(port().Answer(), kAck);
    std::uint8_t sum = 0;
    for (std::size_t i = 32; i < 44 && i < identity.size(); ++i) sum = static_cast<std::uint8_t>(sum + identity[i]);
    // Key = (sum of identity bytes 32-43, mod 256) XOR R. For example, a sum of 165 with R=0x3C
    // gives 0x99.
    port().key = static_cast<std::uint8_t>(sum ^ r);
    return identity;
  }
  // 'S' block read: the code byte and the data as sent, then the acknowledgements.
  Bytes ReadBlock(int address, int length, int replyLength) {
    // Only the low byte of the length is sent, so a 256-byte block goes out as 00.
    port().Write(Bytes{'S', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
                       static_cast<std::uint8_t>(length & 0xFF)});
    // replyLength is the caller's expectation: 2 bytes for a compressed run, or 1 plus length for
    // an 'X' reply.
    const Bytes reply = port().Read(static_cast<std::size_t>(replyLength));
    port().Write(kAck);
    EXPECT_EQ(port().Answer(), kAck);
    return reply;
  }
  void Leave() {
    port().Write('E');
    ASSERT_EQ(port().Answer(), kAck);
  }

  zrp::test::TempDir dir;
  std::optional<Sim> sim_;
  std::optional<Port> port_;
};

// ---- Mode entry and line settings ------------------------------------------

TEST_F(SimTest, ProgramIsAnsweredOnlyAtTheListeningRateWith8N2) {
  struct Case {
    const char* listen;
    speed_t right;
  };
  // Each listening rate is tried with the other rate, with 19200, and with its own rate but one
  // stop bit, none of which may be answered.
  for (const Case c : {Case{"9600", B9600}, Case{"4800", B4800}}) {
    SCOPED_TRACE(c.listen);
    Start({"--listen-baud", c.listen});
    // (A pseudo-terminal always reports 8 data bits without parity, so
    // only the rate and the stop bits can be got wrong here.)
    struct Wrong {
      speed_t speed;
      tcflag_t stop;
    };
    const Wrong wrongs[] = {
        {c.right == B9600 ? speed_t{B4800} : speed_t{B9600}, CSTOPB},  // another rate
        {B19200, CSTOPB},
        {c.right, 0},  // one stop bit
    };
    for (const Wrong& w : wrongs) {
      port().Set(w.speed, CS8, 0, w.stop);
      port().Write(Text("PROGRAM"));
      EXPECT_EQ(port().Answer(250), -1);
    }
    port().Set(c.right);
    port().Write(Text("PROGRAM"));
    ASSERT_EQ(port().Answer(), kSyn);
    // The acknowledgement waits for the PC to move the line to 19200.
    EXPECT_EQ(port().Answer(300), -1);
    port().Set(B19200);
    EXPECT_EQ(port().Answer(), kAck);
    Leave();

    const auto log = Lines(Log());
    // Rejected bytes are logged as "PC?" with the line settings they arrived at, and the accepted
    // entry as "PC>".
    EXPECT_TRUE(HasLine(log, "PC? 50 52 4F 47 52 41 4D @19200"));
    EXPECT_TRUE(HasLine(log, "PC? 50 52 4F 47 52 41 4D " + std::string(c.right == B9600 ? "@9600:8N1" : "@4800:8N1")));
    EXPECT_TRUE(HasLine(log, std::string("PC> 50 52 4F 47 52 41 4D @") + c.listen));
    EXPECT_TRUE(HasLine(log, std::string("TX> 16 @") + c.listen));
    EXPECT_TRUE(HasLine(log, "TX> 06 @19200"));
    // Both are dropped so that the next case spawns its own simulator and pseudo-terminal;
    // removing the log keeps the line checks to that case.
    sim_.reset();
    port_.reset();
    fs::remove(Log());
  }
}

TEST_F(SimTest, CommandsAtTheWrongRateAreIgnoredButLeavingIsAlsoTakenAt9600) {
  Start({});
  Enter();
  port().Set(B9600);
  // In program mode, a command at 9600 is ignored.
  port().Write('P');
  EXPECT_EQ(port().Answer(300), -1);
  // Leaving, unlike other commands, is still taken at 9600.
  port().Write('E');
  EXPECT_EQ(port().Answer(), kAck);
  // Out of program mode: a command is not answered, a new entry is.
  port().Set(B19200);
  port().Write('P');
  EXPECT_EQ(port().Answer(300), -1);
  Enter();
  EXPECT_TRUE(HasLine(Lines(Log()), "PC> 45 @9600"));
}

// ---- Identification, key and the service reads ------------------------------

TEST_F(SimTest, IdentityFollowsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    Bytes first16;
  };
  const Bytes ff4{0xFF, 0xFF, 0xFF, 0xFF};
  // Builds the first 16 identity bytes: the 8-character identifier, two 0xFF, market at 10, band
  // at 11, then bytes 12 and 14 with 0xFF between and after.
  auto block = [](const char* id, std::uint8_t market, std::uint8_t band, std::uint8_t b12, std::uint8_t b14) {
    Bytes b = Text(id);
    b.insert(b.end(), {0xFF, 0xFF, market, band, b12, 0xFF, b14, 0xFF});
    return b;
  };
  // Model names are taken with any spacing and case. The market and band bytes follow the model
  // suffix and --band, byte 12 follows --variant and the option flags, and byte 14 follows the
  // password options.
  const Case cases[] = {
      {{}, block("PXR 4160", 0, 4, 0xFF, 0xFF)},
      {{"--model", " xr-4470 : k ", "--band", "400-470"}, block("PXR 4470", 0, 7, 0xFF, 0xFF)},
      {{"--model", "XR-4470:X"}, block("PXR 4470", 4, 6, 0xFF, 0xFF)},
      {{"--model", "XR-4160:E", "--variant", "2", "--option-a"}, block("PXR 4160", 3, 4, 0xE2, 0xFF)},
      {{"--model", "XR-4160:M", "--option-b", "--read-password", "1"}, block("PXR 4160", 1, 4, 0xDF, 0xFE)},
      {{"--overwrite-password", "12"}, block("PXR 4160", 0, 4, 0xFF, 0xFD)},
  };
  for (const Case& c : cases) {
    // Labels each case by the value of its first option.
    SCOPED_TRACE(c.args.empty() ? "defaults" : c.args[1]);
    Start(c.args);
    Enter();
    const Bytes identity = Identify(0);
    EXPECT_EQ(Bytes(identity.begin(), identity.begin() + 16), c.first16);
    sim_.reset();
    port_.reset();
  }
  Start({"--foreign", "7321"});
  Enter();
  const Bytes identity = Identify(0);
  Bytes foreign = Text("PZN7321 ");
  foreign.insert(foreign.end(), ff4.begin(), ff4.end());
  // A foreign transceiver is checked only on its identifier and the four 0xFF after it.
  EXPECT_EQ(Bytes(identity.begin(), identity.begin() + 12), foreign);
}

TEST_F(SimTest, KeyIsSeedXorRAndScramblesEverythingAfterTheIdentifyAck) {
  Start({"--key-seed", "165", "--firmware", "FW2.5", "--lacks-option-b"});
  Enter();
  const Bytes identity = Identify(0x3C);
  std::uint8_t sum = 0;
  for (int i = 32; i < 44; ++i) sum = static_cast<std::uint8_t>(sum + identity[i]);
  // --key-seed fixes the sum of identity bytes 32-43, which is why the key can be worked out in
  // advance: 165 ^ 0x3C = 0x99.
  EXPECT_EQ(sum, 165);
  ASSERT_EQ(port().key, 165 ^ 0x3C);

  port().Write('P');
  const Bytes product = port().Read(12);
  ASSERT_EQ(product.size(), 12u);
  // The firmware name is padded with spaces to 8 bytes.
  EXPECT_EQ(Bytes(product.begin(), product.begin() + 8), Text("FW2.5   "));
  EXPECT_EQ(product[8] & 0x30, 0x20);
  port().Write(kAck);
  EXPECT_EQ(port().Answer(), kAck);

  port().Write(Text("URK"));
  // The unit record is 34 bytes: 'U', 32 data bytes, and a checksum equal to their sum mod 256.
  const Bytes unit = port().Read(34);
  ASSERT_EQ(unit.size(), 34u);
  EXPECT_EQ(unit[0], 'U');
  std::uint8_t check = 0;
  for (int i = 1; i <= 32; ++i) check = static_cast<std::uint8_t>(check + unit[i]);
  EXPECT_EQ(unit[33], check);
  port().Write(kAck);
  EXPECT_EQ(port().Answer(), kAck);
  Leave();

  // The log holds plain values: the key byte itself and the ACKs around it are plain on the wire too.
  const auto log = Lines(Log());
  // The key byte 0x3C is logged as sent, and the 'P' that follows appears descrambled as 50.
  EXPECT_TRUE(HasLine(log, "PC> 3C @19200"));
  EXPECT_TRUE(HasLine(log, "## key 99"));
  EXPECT_TRUE(HasLine(log, "PC> 50 @19200"));
  EXPECT_TRUE(HasLine(log, "PC> 55 52 4B @19200"));
  EXPECT_TRUE(HasLine(log, "PC> 45 @19200"));
}

// ---- Block reads and writes ------------------------------------------------

TEST_F(SimTest, BlockReadsAreCompressedForRunsAndSentWholeOtherwise) {
  Start({"--programmed"});
  Enter();
  const Bytes identity = Identify(0);
  // Erased area: a run of 0xFF goes out as a code byte and one value.
  const Bytes run = ReadBlock(0x0000, 256, 2);
  ASSERT_EQ(run.size(), 2u);
  // Any code byte other than 'X' marks the compressed form; the log shows it as 5A.
  EXPECT_NE(run[0], 'X');
  EXPECT_EQ(run[1], 0xFF);
  EXPECT_EQ(port().Answer(200), -1);  // and nothing more
  // Block 1 holds the model block at 352: the transceiver's identity.
  const Bytes mixed = ReadBlock(0x0100, 256, 257);
  ASSERT_EQ(mixed.size(), 257u);
  EXPECT_EQ(mixed[0], 'X');
  // The model block at 352 lies 96 bytes into the block at 256; one more is added for the code
  // byte.
  EXPECT_EQ(Bytes(mixed.begin() + 1 + 96, mixed.begin() + 1 + 112), Bytes(identity.begin(), identity.begin() + 16));
  // The tuning area and the last, short block.
  EXPECT_EQ(ReadBlock(0x1F00, 80, 81).size(), 81u);
  // 0x1D00 + 208 = 7632, the end of memory, so this last block is short.
  EXPECT_EQ(ReadBlock(0x1D00, 208, 209).size(), 209u);
  Leave();
  const auto log = Lines(Log());
  EXPECT_TRUE(HasLine(log, "PC> 53 00 00 00 @19200"));
  EXPECT_TRUE(HasLine(log, "TX> 5A FF @19200"));
  EXPECT_TRUE(HasLine(log, "PC> 53 1D 00 D0 @19200"));
}

TEST_F(SimTest, NoCompressSendsRunsWhole) {
  Start({"--no-compress"});
  Enter();
  Identify(0);
  const Bytes reply = ReadBlock(0x0000, 256, 257);
  ASSERT_EQ(reply.size(), 257u);
  EXPECT_EQ(reply[0], 'X');
  // With --no-compress even an all-0xFF block comes back whole, behind an 'X'.
  EXPECT_EQ(Bytes(reply.begin() + 1, reply.end()), Bytes(256, 0xFF));
}

TEST_F(SimTest, WritesLandInTheStateFolderAndSurviveARestart) {
  Start({"--state", State().string(), "--key-seed", "7"});
  Enter();
  Identify(0x55);  // a non-zero key: the written data must come out descrambled
  // An 'X' write of 0xB0 = 176 bytes at 0x0700, followed by the data itself.
  Bytes x{'X', 0x07, 0x00, 0xB0};
  for (int i = 0; i < 0xB0; ++i) x.push_back(static_cast<std::uint8_t>(i));
  port().Write(x);
  EXPECT_EQ(port().Answer(), kAck);
  // A run write: 208 zero bytes from 0x1D00 to the end of memory, given by one value byte.
  port().Write(Bytes{'Z', 0x1D, 0x00, 0xD0, 0x00});
  EXPECT_EQ(port().Answer(), kAck);
  // The 80 bytes at 0x1F00 are beyond the configuration memory and land in tuning.bin instead of
  // memory.bin.
  port().Write(Bytes{'Z', 0x1F, 0x00, 0x50, 0x00});
  EXPECT_EQ(port().Answer(), kAck);
  // The clock command '_' carries six bytes that clock.txt shows as a timestamp.
  port().Write(Bytes{'_', 25, 3, 9, 14, 5, 59});
  EXPECT_EQ(port().Answer(), kAck);
  Leave();
  // Terminating with status 0 makes the simulator write its state files completely before they are
  // read.
  ASSERT_EQ(sim().Terminate(), 0);

  const Bytes memory = zrp::test::ReadBytes(State() / "memory.bin");
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(kImageSize));
  for (int i = 0; i < 0xB0; ++i) ASSERT_EQ(memory[0x700 + i], i) << i;
  EXPECT_EQ(memory[0x7B0], 0xFF);  // behind the written block: untouched
  EXPECT_EQ(Bytes(memory.begin() + 0x1D00, memory.end()), Bytes(208, 0x00));
  EXPECT_EQ(zrp::test::ReadBytes(State() / "tuning.bin"), Bytes(80, 0x00));
  EXPECT_EQ(Lines(State() / "clock.txt"), std::vector<std::string>{"2025-03-09T14:05:59"});
  const auto log = Lines(Log());
  EXPECT_TRUE(HasLine(log, "PC> 5A 1D 00 D0 00 @19200"));
  // The log shows the clock bytes in hex: 25 as 19 and 59 as 3B.
  EXPECT_TRUE(HasLine(log, "PC> 5F 19 03 09 0E 05 3B @19200"));

  // A restart with the same folder serves what was written.
  port_.reset();
  // The restart on the same folder serves the written bytes instead of --programmed's defaults.
  Start({"--state", State().string(), "--programmed"});
  Enter();
  Identify(0);
  const Bytes back = ReadBlock(0x0700, 0xB0, 0xB1);
  ASSERT_EQ(back.size(), 0xB1u);
  // Byte i was written as i, so offset 0x42 holds 0x42; the extra 1 skips the code byte.
  EXPECT_EQ(back[1 + 0x42], 0x42);
}

// ---- Passwords --------------------------------------------------------------

TEST_F(SimTest, OverwritePasswordIsComparedAsDigitsPaddedWithZero) {
  struct Case {
    std::vector<std::string> args;
    Bytes sent;
    int answer;
  };
  // Digits padded with zeros to six bytes, the form the held password is compared against.
  const Bytes digits12{'1', '2', 0, 0, 0, 0};
  const Bytes empty(6, 0xFF);
  // Padding with 0xFF instead of zeros is refused; an empty held password matches only six 0xFF;
  // and the refuse-password fault refuses even the right digits.
  const Case cases[] = {
      {{"--overwrite-password", "12"}, digits12, kAck},
      {{"--overwrite-password", "12"}, Bytes{'1', '2', 0xFF, 0xFF, 0xFF, 0xFF}, kNak},
      {{"--overwrite-password", "12"}, empty, kNak},
      {{"--overwrite-password", "123456"}, Text("123456"), kAck},
      {{"--overwrite-password", ""}, empty, kAck},
      {{"--overwrite-password", "12", "--fault", "refuse-password"}, digits12, kNak},
      {{}, digits12, kAck},  // no password held: anything goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.sent));
    Start(c.args);
    Enter();
    Identify(0x77);
    // The overwrite-password command is 0x03 followed by six password bytes.
    Bytes command{0x03};
    command.insert(command.end(), c.sent.begin(), c.sent.end());
    port().Write(command);
    EXPECT_EQ(port().Answer(), c.answer);
    sim_.reset();
    port_.reset();
  }
}

TEST_F(SimTest, MessagePasswordCheckUsesThePasswordRecordInMemory) {
  Start({});
  Enter();
  Identify(0);
  auto check = [this](Bytes password) {
    // The message-password check is '-' (0x2D) followed by six password bytes.
    password.insert(password.begin(), '-');
    port().Write(password);
    return port().Answer();
  };
  const Bytes none(6, 0xFF);
  const Bytes digits{'4', '2', 0, 0, 0, 0};
  EXPECT_EQ(check(none), kAck);  // erased memory: no message password
  EXPECT_EQ(check(digits), kNak);
  // The PC's password change writes the 7-byte record at 0x7F0.
  port().Write(Bytes{'X', 0x07, 0xF0, 0x07, 2, '4', '2', 0, 0, 0, 0});
  ASSERT_EQ(port().Answer(), kAck);
  EXPECT_EQ(check(digits), kAck);
  // Once a password is stored, the erased form no longer passes.
  EXPECT_EQ(check(none), kNak);
}

// ---- Faults -----------------------------------------------------------------

TEST_F(SimTest, StepFaults) {
  // Each case: the fault, and the exchange after identification that shows it.
  auto noAnswer = [this](Bytes command) {
    port().Write(command);
    // 400 ms of silence counts as no answer.
    EXPECT_TRUE(port().Read(1, 400).empty());
  };
  auto junkThenAck = [this](std::size_t junk) {
    const Bytes tail = port().Read(junk + 1);
    ASSERT_EQ(tail.size(), junk + 1);
    // The junk bytes may be anything but an ACK, so a client can only get past them by waiting for
    // the ACK.
    for (std::size_t i = 0; i < junk; ++i) EXPECT_NE(tail[i], kAck) << i;
    EXPECT_EQ(tail[junk], kAck);
  };
  struct Case {
    const char* fault;
    std::function<void()> exchange;
  };
  const Case cases[] = {
      {"silent:product", [&] { noAnswer({'P'}); }},
      {"silent:read:0", [&] { noAnswer({'S', 0x00, 0x00, 0x10}); }},
      {"silent:clock", [&] { noAnswer({'_', 25, 1, 1, 0, 0, 0}); }},
      {"nak:product",
       [&] {
         port().Write('P');
         EXPECT_EQ(port().Read(12).size(), 12u);
         port().Write(kAck);
         EXPECT_EQ(port().Answer(), kNak);
       }},
      {"nak:write:0",
       [&] {
         port().Write(Bytes{'Z', 0x00, 0x00, 0x10, 0x00});
         EXPECT_EQ(port().Answer(), kNak);
       }},
      {"junk:read:1:2",
       [&] {
         // Block 0 is served normally; block 1 gets two junk bytes before the ACK.
         EXPECT_EQ(ReadBlock(0, 16, 2).size(), 2u);
         port().Write(Bytes{'S', 0x00, 0x10, 0x10});
         EXPECT_EQ(port().Read(2).size(), 2u);
         port().Write(kAck);
         junkThenAck(2);
       }},
      {"junk:password:4",
       [&] {
         port().Write(Bytes{0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
         junkThenAck(4);
       }},
  };
  for (const Case& c : cases) {
    // Each fault is also logged as a "## fault" line, which is checked after leaving.
    SCOPED_TRACE(c.fault);
    Start({"--fault", c.fault});
    Enter();
    Identify(0);
    c.exchange();
    // Whatever the fault, the session can still be left.
    Leave();
    EXPECT_TRUE(HasLine(Lines(Log()), std::string("## fault ") + c.fault));
    sim_.reset();
    port_.reset();
    // Removing the log keeps the next case's "## fault" check to its own session.
    fs::remove(Log());
  }
}

TEST_F(SimTest, EntryFaults) {
  {
    // Each Start replaces the previous simulator and port, which closes them.
    Start({"--fault", "silent:program"});
    port().Set(B9600);
    port().Write(Text("PROGRAM"));
    EXPECT_EQ(port().Answer(400), -1);
  }
  {
    Start({"--fault", "nak:program"});
    port().Set(B9600);
    port().Write(Text("PROGRAM"));
    EXPECT_EQ(port().Answer(), kSyn);
    port().Set(B19200);
    // After a NAK the simulator is not in program mode.
    EXPECT_EQ(port().Answer(), kNak);
    // Not in program mode: identify is not answered.
    port().Write(0x02);
    EXPECT_EQ(port().Answer(300), -1);
  }
  {
    Start({"--fault", "junk:program:3"});
    port().Set(B9600);
    port().Write(Text("PROGRAM"));
    EXPECT_EQ(port().Answer(), kSyn);
    port().Set(B19200);
    // Three junk bytes come before the ACK, and the entry still counts: identify is answered.
    const Bytes after = port().Read(4);
    ASSERT_EQ(after.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(after[i], kAck);
    EXPECT_EQ(after[3], kAck);
    port().Write(0x02);
    EXPECT_EQ(port().Read(48).size(), 48u);
  }
}

TEST_F(SimTest, SilentFirstLeaveIsRetriedAt9600) {
  Start({"--fault", "silent:leave@0", "--once"});
  Enter();
  Identify(0);
  port().Write('E');
  // The first E gets no answer within 700 ms because of the leave fault.
  EXPECT_EQ(port().Answer(700), -1);
  // The retry at 9600 is taken because leaving is accepted at that rate too.
  port().Set(B9600);
  port().Write('E');
  EXPECT_EQ(port().Answer(), kAck);
  // With --once the simulator exits 0 after the session ends.
  EXPECT_EQ(sim().Wait(), 0);
}

TEST_F(SimTest, AbortEndsTheSessionAndOnceEndsTheSimulator) {
  Start({"--once"});
  Enter();
  Identify(0);
  // 0xE7 aborts program mode and is acknowledged; with --once this ends the simulator.
  port().Write(0xE7);
  EXPECT_EQ(port().Answer(), kAck);
  EXPECT_EQ(sim().Wait(), 0);
  EXPECT_TRUE(HasLine(Lines(Log()), "## program mode aborted"));
}

TEST_F(SimTest, BadUnitRecordChecksum) {
  Start({"--fault", "badunit"});
  Enter();
  Identify(0);
  port().Write(Text("URK"));
  const Bytes unit = port().Read(34);
  ASSERT_EQ(unit.size(), 34u);
  std::uint8_t check = 0;
  for (int i = 1; i <= 32; ++i) check = static_cast<std::uint8_t>(check + unit[i]);
  // With the badunit fault, the last byte no longer matches the sum of the 32 data bytes.
  EXPECT_NE(unit[33], check);
}

TEST_F(SimTest, HangUpAfterNBlocksClosesTheLineWithStatus3AndKeepsWhatWasWritten) {
  Start({"--fault", "hangup:block:2", "--state", State().string()});
  Enter();
  Identify(0);
  // A length byte of 00 means 256, so this run fills 0x000-0x0FF with 0x11 and the next fills
  // 0x100-0x1FF with 0x22.
  port().Write(Bytes{'Z', 0x00, 0x00, 0x00, 0x11});
  EXPECT_EQ(port().Answer(), kAck);
  port().Write(Bytes{'Z', 0x01, 0x00, 0x00, 0x22});
  EXPECT_EQ(port().Answer(), kAck);
  // Hanging up after the second block ends the simulator with status 3, and nothing more arrives
  // on the line.
  EXPECT_EQ(sim().Wait(), 3);
  EXPECT_TRUE(port().Read(1, 200).empty());
  const Bytes memory = zrp::test::ReadBytes(State() / "memory.bin");
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(kImageSize));
  EXPECT_EQ(memory[0x000], 0x11);
  EXPECT_EQ(memory[0x1FF], 0x22);
  // Both written blocks are kept in memory.bin, while 0x200 is still erased.
  EXPECT_EQ(memory[0x200], 0xFF);
}

// ---- Life cycle ---------------------------------------------------------------

TEST_F(SimTest, ServesSessionAfterSessionAcrossReopeningsOfTheLine) {
  const fs::path link = dir / "ttyXR";
  Start({"--link", link.string()});
  ASSERT_TRUE(fs::is_symlink(link));
  Enter();
  Identify(0);
  // The PC goes away in the middle of program mode, then comes back.
  port_.reset();
  ASSERT_TRUE(WaitForLog("## PC closed the line"));
  port_.emplace(link.string());
  ASSERT_TRUE(port().IsOpen());
  Enter();
  Identify(0);
  Leave();
  port_.reset();
  // The second close gives a second log line, so the count waits for 2.
  ASSERT_TRUE(WaitForLog("## PC closed the line", 2));
  port_.emplace(link.string());
  Enter();
  Leave();
  EXPECT_EQ(sim().Terminate(), 0);
  // On SIGTERM the simulator removes its --link symbolic link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(SimTest, PacingSpendsTheWireTimeOfEveryByte) {
  // --no-compress makes the reply the full 257 bytes, so there is enough wire time to measure.
  Start({"--pace", "--no-compress"});
  Enter();
  Identify(0);
  port().Write(Bytes{'S', 0x00, 0x00, 0x00});
  const auto start = Clock::now();
  EXPECT_EQ(port().Read(257).size(), 257u);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // 257 bytes of 11 bits at 19200 baud: 147 ms.
  EXPECT_GE(ms, 140);
}

TEST_F(SimTest, UsageAndStartFailures) {
  fs::create_directories(State());
  // A memory.bin of 100 bytes is the wrong size for the state folder.
  zrp::test::WriteBytes(State() / "memory.bin", Bytes(100, 0xFF));
  // A plain file where --link expects to make a link.
  zrp::test::WriteBytes(dir / "plain-file", Bytes{1});
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 64 marks bad usage, 1 marks a start failure, and --help alone exits 0.
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--bogus"}, 64},
      {{"--model", "XR-4470:K"}, 64},  // two bands: --band needed
      {{"--model", "XR-4160:K", "--band", "400-470"}, 64},
      {{"--model", "XR-9999:K"}, 64},
      {{"--variant", "16"}, 64},
      {{"--foreign", "7000"}, 64},
      {{"--overwrite-password", "12a"}, 64},
      {{"--listen-baud", "12345"}, 64},
      {{"--fault", "silent:nowhere"}, 64},
      {{"--fault", "junk:read:1:0"}, 64},
      {{"--fault", "hangup:block"}, 64},
      {{"--fault", "hangup:read:x"}, 64},
      {{"--fault", "stuck:7632"}, 64},  // beyond the configuration memory
      {{"--fault", "stuck:0x"}, 64},
      {{"--state", State().string()}, 1},  // memory.bin of the wrong size
      {{"--link", (dir / "plain-file").string()}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Sim sim(c.args);
    // Collects the output until the process exits, or for 3 s; it only stops early on a "PTY"
    // line.
    const std::string out = sim.Output(3000);
    const auto status = sim.Wait();
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      // The usage text lists --fault.
      EXPECT_NE(out.find("--fault"), std::string::npos);
    }
  }
  EXPECT_EQ(zrp::test::ReadBytes(State() / "memory.bin").size(), 100u);  // never overwritten unseen
  // A failed --link leaves the existing plain file in place.
  EXPECT_TRUE(fs::is_regular_file(dir / "plain-file"));
}

}  // namespace
