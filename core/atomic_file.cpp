#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <random>

#include "core/file_checks.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

using atomic_write_testing::Step;

void (*g_stepHook)(Step) = nullptr;
bool g_unnamedAllowed = true;

constexpr std::size_t kRandomLength = 6;
constexpr int kNameAttempts = 100;

std::error_code LastError() { return {errno, std::generic_category()}; }

void Reached(Step step) {
  if (g_stepHook) g_stepHook(step);
}

bool IsTemporaryName(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kRandomLength || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string TemporaryPrefix(const std::string& name) { return "." + name + "."; }

// Removes the temporary files of earlier saves of `name` that were killed
// before they could clean up. A save that is still running holds a lock on
// its file, so only what a dead save left is taken; files of other names,
// kinds or owners are never touched.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const std::string prefix = TemporaryPrefix(name);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 engine{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
  std::string s;
  for (std::size_t i = 0; i < kRandomLength; ++i) s.push_back(kAlphabet[pick(engine)]);
  return s;
}

// A temporary file being written; locked for as long as it is open.
struct Temporary {
  int fd = -1;
  fs::path name;  // empty while the file has none
  ~Temporary() {
    if (fd < 0) return;
    if (!name.empty()) ::unlink(name.c_str());
    ::close(fd);
  }
};

// An unnamed file in the folder, or none where the file system cannot make one.
bool CreateUnnamed(const fs::path& folder, Temporary& t) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::flock(fd, LOCK_EX);
  t.fd = fd;
  return true;
}

std::error_code CreateNamed(const fs::path& folder, const std::string& name, Temporary& t) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string pattern = (folder / (TemporaryPrefix(name) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return LastError();
    ::flock(fd, LOCK_EX);
    // Another save's clean-up may have taken the fresh file for a leftover
    // before the lock was held: then it has no name any more.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      t.fd = fd;
      t.name = pattern;
      return {};
    }
    ::close(fd);
  }
  return std::make_error_code(std::errc::file_exists);
}

// Gives an unnamed file a temporary name. False when the system cannot link
// it (no /proc); the caller then starts again with a named file.
bool GiveName(const fs::path& folder, const std::string& name, Temporary& t, std::error_code& error) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", t.fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path candidate = folder / (TemporaryPrefix(name) + RandomSuffix());
    if (::linkat(AT_FDCWD, self, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      t.name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  error = std::make_error_code(std::errc::file_exists);
  return true;
}

struct Replacement {
  fs::path file;  // the file replaced (a link resolved)
  fs::path folder;
  std::string name;
  mode_t mode = 0666;
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
};

// One attempt; `retryNamed` is set when an unnamed file could not be linked.
std::error_code Write(const Replacement& r, std::span<const std::uint8_t> bytes, bool unnamed, bool& retryNamed) {
  Temporary t;
  if (!unnamed || !CreateUnnamed(r.folder, t)) {
    unnamed = false;
    if (const std::error_code error = CreateNamed(r.folder, r.name, t)) return error;
  }
  Reached(Step::Created);
  if (::fchmod(t.fd, r.mode) != 0) return LastError();
  // Keep the owner of a replaced file where the system lets us.
  if (r.owner != static_cast<uid_t>(-1)) {
    [[maybe_unused]] const int kept = ::fchown(t.fd, r.owner, r.group);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(t.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    done += static_cast<std::size_t>(n);
  }
  Reached(Step::Written);
  if (::fsync(t.fd) != 0) return LastError();
  Reached(Step::Synced);
  if (unnamed) {
    std::error_code error;
    if (!GiveName(r.folder, r.name, t, error)) {
      retryNamed = true;
      return {};
    }
    if (error) return error;
    Reached(Step::Named);
  }
  if (::rename(t.name.c_str(), r.file.c_str()) != 0) return LastError();
  t.name.clear();
  Reached(Step::Replaced);
  const int fd = t.fd;
  t.fd = -1;
  if (::close(fd) != 0) return LastError();
  return {};
}

}  // namespace

std::error_code WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
  Replacement r;
  if (const std::error_code error = CheckOutputPath(target, &r.file)) return error;
  r.folder = r.file.has_parent_path() ? r.file.parent_path() : fs::path(".");
  r.name = r.file.filename().string();
  RemoveStaleTemporaries(r.folder, r.name);

  // Keep the permissions (and owner) an existing file had; a new file gets
  // the usual ones.
  struct stat st {};
  if (::stat(r.file.c_str(), &st) == 0) {
    r.mode = st.st_mode & 07777;
    r.owner = st.st_uid;
    r.group = st.st_gid;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    r.mode = 0666 & ~mask;
  }

  bool retryNamed = false;
  std::error_code error = Write(r, bytes, g_unnamedAllowed, retryNamed);
  if (!error && retryNamed) error = Write(r, bytes, false, retryNamed);
  if (error) return error;
  // Make the rename itself durable.
  const int dir = ::open(r.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::error_code ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& out) {
  return ReadRegularFile(path, out, std::numeric_limits<std::size_t>::max());
}

std::string SystemErrorText(const std::error_code& error) { return error.message(); }

namespace atomic_write_testing {
void SetStepHook(void (*hook)(Step step)) { g_stepHook = hook; }
void SetUnnamedTemporaries(bool allowed) { g_unnamedAllowed = allowed; }
}  // namespace atomic_write_testing

}  // namespace zrp
