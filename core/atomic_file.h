// Writing a file so that it is either wholly replaced or left as it was: the
// bytes go to a temporary file in the target's folder, are flushed to disk,
// and the temporary file is then renamed over the target.
//
// Where the file system allows it the temporary file has no name until just
// before the rename, so a save that is killed leaves nothing behind. Elsewhere
// it is named ".NAME.XXXXXX" and locked while the save runs; the next save of
// NAME removes such files that no running save holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace zrp {

// Returns an empty error code on success. The target is checked first
// (CheckOutputPath): only a regular file is replaced, a symbolic link is
// written through to the file it points to. On failure the target is
// untouched and no temporary file is left behind.
std::error_code WriteFileAtomically(const std::filesystem::path& target,
                                    std::span<const std::uint8_t> bytes);

// The whole contents of a regular file; an error code when it cannot be
// read (a directory, pipe, socket or device is refused without waiting).
std::error_code ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// The operating system's text for an error.
std::string SystemErrorText(const std::error_code& error);

// For tests: a hook called between the steps of a save, and a switch that
// makes the writer use named temporary files only.
namespace atomic_write_testing {
enum class Step { Created, Written, Synced, Named, Replaced };
void SetStepHook(void (*hook)(Step step));
void SetUnnamedTemporaries(bool allowed);
}  // namespace atomic_write_testing

}  // namespace zrp
