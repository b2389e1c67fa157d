// Writing a file so that it is either wholly replaced or left as it was: the
// bytes go to a temporary file in the same folder, are flushed to disk, and
// the temporary file is then renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace zrp {

// Returns an empty error code on success. On failure the target is
// untouched and no temporary file is left behind.
std::error_code WriteFileAtomically(const std::filesystem::path& target,
                                    std::span<const std::uint8_t> bytes);

// The whole contents of a file; an error code when it cannot be read.
std::error_code ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// The operating system's text for an error.
std::string SystemErrorText(const std::error_code& error);

}  // namespace zrp
