// Checks made on a path before a file is read from it or saved to it, and
// the texts that tell the user what is wrong with it.
//
// Only regular files are read or replaced: a directory, device, named pipe
// or socket is refused at once with its kind, so that a save never replaces
// a device node and a read never waits on a pipe. A symbolic link is saved
// through: the file it points to is the one replaced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zrp {

// Reasons a path is refused that the operating system has no error for.
enum class FileProblem {
  Directory = 1,
  Device,
  Pipe,
  Socket,
  NotRegular,     // any other kind of entry
  ReadOnly,       // the file has no write permission at all
  FolderMissing,  // the folder the file is to go into does not exist
  ShortFile,      // shorter than the smallest usable file of its kind
};

const std::error_category& FileProblemCategory();
std::error_code MakeError(FileProblem problem);

// The file a save to `path` replaces: the end of a chain of symbolic links
// (relative links taken from the link's own folder), or `path` itself.
// A dangling link yields the path it points to. Errors: ELOOP.
std::filesystem::path ResolveSaveTarget(const std::filesystem::path& path, std::error_code& error);

// Whether a file may be saved to `path`: its folder exists and is writable,
// and the file, if there is one, is a writable regular file. `resolved`
// receives the file a save replaces (see ResolveSaveTarget).
std::error_code CheckOutputPath(const std::filesystem::path& path, std::filesystem::path* resolved = nullptr);

// Whether `path` names a regular file that can be read.
std::error_code CheckInputFile(const std::filesystem::path& path);

// Reads at most `limit` bytes from the start of a regular file that is
// opened once, without waiting on pipes or devices (they are refused).
// `size` receives the file's whole length.
std::error_code ReadRegularFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                                std::size_t limit, std::uintmax_t* size = nullptr);

// "Cannot open "PATH": REASON" and "Cannot save to "PATH": REASON", with the
// system's text or the text of a FileProblem as the reason.
std::string CannotOpenText(const std::filesystem::path& path, const std::error_code& error);
std::string CannotSaveText(const std::filesystem::path& path, const std::error_code& error);

}  // namespace zrp
