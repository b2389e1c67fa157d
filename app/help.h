// The program's own help: HTML pages installed beside the program (or in
// the data folder), shown in the system's web browser.
#pragma once

#include <filesystem>
#include <string>

namespace zrp::app {

enum class HelpPage { Contents, Advanced, Read, Write, CommunicationPort };

// The help file, or an empty path when it is not installed.
std::filesystem::path HelpFile();
// Opens a page; reports when the file is missing or no browser takes it.
bool OpenHelp(HelpPage page);
// Opens the help at an anchor of the page ("" for its start).
bool OpenHelpAt(const std::string& anchor);

}  // namespace zrp::app
