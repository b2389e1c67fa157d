// The program's own help: HTML pages installed beside the program (or in
// the data folder), shown in the system's web browser, or in a viewer of
// the program's own when no browser takes them.
#pragma once

#include <filesystem>
#include <string>

class QUrl;
class QWidget;

namespace zrp::app {

enum class HelpPage { Contents, Advanced, Read, Write, CommunicationPort };

// The help file, or an empty path when it is not installed: in help/ beside
// the program, or in the installed data folders of a program in that folder.
std::filesystem::path HelpFileFor(const std::filesystem::path& programFolder);
std::filesystem::path HelpFile();
// Opens a page; reports when the file is missing.
bool OpenHelp(HelpPage page);
// Opens the help at an anchor of the page ("" for its start).
bool OpenHelpAt(const std::string& anchor);
// The program's own help viewer (one window), showing a page of the help.
QWidget* ShowHelpViewer(const QUrl& url);

}  // namespace zrp::app
