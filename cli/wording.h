// The command line's own wording: shared messages that name the desktop's
// menus and buttons said with options and answers instead, what a command
// did not do when a question was answered No, and the texts of its usage
// checks.
#pragma once

#include <string>
#include <string_view>

namespace zrp {
struct HexLoadResult;
}

namespace zrp::cli {

namespace wording {
inline constexpr int kRecordAfterEmptyLine = 18130001;
inline constexpr int kEmptyFirstLine = 18130002;
inline constexpr int kOptionTwice = 18130003;
inline constexpr int kEmptyValue = 18130004;
inline constexpr int kNoSuchPort = 18130005;
inline constexpr int kNoSerialDevices = 18130006;
inline constexpr int kImportedOne = 18130007;
inline constexpr int kOneLineRefused = 18130008;
inline constexpr int kOverwritePasswordRefused = 18130009;
inline constexpr int kMessagePasswordRefused = 18130010;
}  // namespace wording

// Replaces, for this run, the shared messages worded for the desktop.
void UseCommandLineWording();

// The text that says what a command left undone after a question was
// answered No or Cancel; 0 when the command has none.
int NotDoneTextOf(std::string_view command);

}  // namespace zrp::cli
