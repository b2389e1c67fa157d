/*
 * Checks paths before a file is read or saved and turns each refusal into an error code and a user
 * text. CheckOutputPath first follows symbolic links through ResolveSaveTarget, then checks the
 * file that would be replaced and its folder. CheckInputFile and ReadRegularFile refuse anything
 * but a regular file; ReadRegularFile checks again on the opened descriptor. FileProblem values
 * form their own error category, whose messages come from the language texts and fall back to the
 * nearest system message.
 */
#include "core/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/language.h"

namespace zrp {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotOpenText = 18110001;
constexpr int kCannotSaveText = 18110002;
constexpr int kFirstProblemText = 18110010;  // + FileProblem - 1
// After this many links in a row, ResolveSaveTarget gives up with too_many_symbolic_link_levels.
constexpr int kMaxLinks = 40;

// Reads errno, so it must be called straight after the failing system call, before anything else
// can change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

class ProblemCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "zrp-file"; }
  std::string message(int code) const override {
    // Each problem has its own text id: Directory (1) gives 18110010, ReadOnly (6) gives 18110015.
    const std::string text = Text(kFirstProblemText + code - 1);
    if (!text.empty()) return text;
    // Without a language file (the virtual transceiver, early start-up):
    // the nearest text the system has.
    switch (static_cast<FileProblem>(code)) {
      case FileProblem::Directory: return std::generic_category().message(EISDIR);
      case FileProblem::ReadOnly: return std::generic_category().message(EACCES);
      case FileProblem::FolderMissing: return std::generic_category().message(ENOENT);
      case FileProblem::ShortFile: return std::generic_category().message(ENODATA);
      // Device, Pipe, Socket, NotRegular and ShortFile have no close system error, so they share
      // the invalid-argument message.
      default: return std::generic_category().message(EINVAL);
    }
  }
};

// nullopt marks the one acceptable kind; character and block devices are both reported as Device.
std::optional<FileProblem> KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return FileProblem::Directory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileProblem::Device;
  if (S_ISFIFO(mode)) return FileProblem::Pipe;
  if (S_ISSOCK(mode)) return FileProblem::Socket;
  return FileProblem::NotRegular;
}

// A bare name such as "a.itm" has no parent path, so the current folder "." is checked in its
// place.
fs::path FolderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

// AT_EACCESS checks with the effective ids; on failure errno holds the reason for LastError.
bool Accessible(const fs::path& p, int mode) { return ::faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0; }

}  // namespace

const std::error_category& FileProblemCategory() {
  static const ProblemCategory category;
  return category;
}

std::error_code MakeError(FileProblem problem) { return {static_cast<int>(problem), FileProblemCategory()}; }

fs::path ResolveSaveTarget(const fs::path& path, std::error_code& error) {
  error.clear();
  fs::path p = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    // Any lstat failure, such as a missing target, ends the walk at the current path, which is why
    // a dangling link yields the path it points to.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    const fs::path link = fs::read_symlink(p, error);
    if (error) return {};
    // A relative link is taken from the link's own folder: /d/a pointing to ../b gives /b.
    p = link.is_absolute() ? link : (FolderOf(p) / link).lexically_normal();
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

std::error_code CheckOutputPath(const fs::path& path, fs::path* resolved) {
  std::error_code error;
  const fs::path target = ResolveSaveTarget(path, error);
  if (error) return error;
  if (resolved) *resolved = target;
  struct stat st {};
  // A missing file (ENOENT) is acceptable because the save creates it; an existing one must be a
  // regular file that can be written.
  if (::stat(target.c_str(), &st) == 0) {
    if (const auto kind = KindProblem(st.st_mode)) return MakeError(*kind);
    if (!Accessible(target, W_OK)) return LastError();
    // The super-user may write anything; a file nobody may write is still
    // one the user meant to keep.
    if ((st.st_mode & 0222) == 0) return MakeError(FileProblem::ReadOnly);
  } else if (errno != ENOENT) {
    // Any other stat failure, such as a folder on the way that cannot be searched, is passed on as
    // it is.
    return LastError();
  }
  const fs::path folder = FolderOf(target);
  if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT ? MakeError(FileProblem::FolderMissing) : LastError();
  if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  // Creating or replacing an entry needs both write and search permission on the folder.
  if (!Accessible(folder, W_OK | X_OK)) return LastError();
  return {};
}

std::error_code CheckInputFile(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return LastError();
  if (const auto kind = KindProblem(st.st_mode)) return MakeError(*kind);
  if (!Accessible(path, R_OK)) return LastError();
  return {};
}

std::error_code ReadRegularFile(const fs::path& path, std::vector<std::uint8_t>& out, std::size_t limit,
                                std::uintmax_t* size) {
  // Cleared first, so every error return leaves `out` empty.
  out.clear();
  if (const std::error_code error = CheckInputFile(path)) return error;
  // Opened once and without waiting: should the entry have become a pipe or
  // a device since the check, it is refused here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct stat st {};
  std::error_code error;
  if (::fstat(fd, &st) != 0) {
    error = LastError();
  } else if (const auto kind = KindProblem(st.st_mode)) {
    error = MakeError(*kind);
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The length at open time, even if the file grows while it is read.
    if (size) *size = static_cast<std::uintmax_t>(st.st_size);
    const std::size_t expected = std::min<std::uintmax_t>(limit, static_cast<std::uintmax_t>(st.st_size));
    // One byte more than the file's size, so that a file that grew is still
    // read to its end.
    out.resize(std::min(limit, std::max<std::size_t>(expected + 1, 4096)));
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = LastError();
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
      // A full buffer below the limit doubles, capped at the limit (4096 to 8192); reading ends at
      // end of file or once `limit` bytes are in.
      if (done == out.size() && out.size() < limit) out.resize(std::min(limit, out.size() * 2));
    }
    // A read error discards the partial data; otherwise the buffer is trimmed to what was read.
    out.resize(error ? 0 : done);
  }
  ::close(fd);
  return error;
}

namespace {

std::string PathAndReason(int textId, const fs::path& path, const std::error_code& error) {
  const std::string format = Text(textId);
  // With no language text, the plain form "path: reason" is used; otherwise the path and the
  // reason fill the text's two places.
  if (format.empty()) return path.string() + ": " + error.message();
  return FormatText(format, {path.string(), error.message()});
}

}  // namespace

std::string CannotOpenText(const fs::path& path, const std::error_code& error) {
  return PathAndReason(kCannotOpenText, path, error);
}

std::string CannotSaveText(const fs::path& path, const std::error_code& error) {
  return PathAndReason(kCannotSaveText, path, error);
}

}  // namespace zrp
