#include "cli/wording.h"

#include "core/language.h"

namespace zrp::cli {

namespace {

struct Substitute {
  int shared;   // the desktop's wording
  int command;  // the command line's
};

// Shared messages that send the user to a menu, a dialog or a button.
constexpr Substitute kSubstitutes[] = {
    {10007002, 18130020},  // the port: Setup > Communication Port
    {10007003, 18130021},  // no answer: the communication port selected
    {10007007, 18130022},  // another model: Click OK ... or Cancel
    {10007009, 18130023},  // wrong password: Enter the correct password
    {10007023, 18130024},  // test mode: click Retry, or click Cancel
    {10007032, 18130025},  // wrong old message password: Enter ...
    {10007060, 18130026},  // no voice file in the program folder
    {10007071, 18130027},  // options: change them under Model Information
};

struct NotDone {
  std::string_view command;
  int textId;
};

constexpr NotDone kNotDone[] = {
    {"new", 18130040},          {"copy", 18130040},          {"import", 18130040},
    {"export", 18130041},       {"read", 18130042},          {"write", 18130043},
    {"tuning-read", 18130044},  {"tuning-write", 18130045},  {"flash", 18130046},
    {"voice", 18130047},        {"message-write", 18130048}, {"message-password", 18130049},
    {"import-csv", 18130040},   {"export-csv", 18130041},
};

}  // namespace

void UseCommandLineWording() {
  for (const Substitute& s : kSubstitutes) Language::Instance().SubstituteText(s.shared, s.command);
}

int NotDoneTextOf(std::string_view command) {
  for (const NotDone& n : kNotDone)
    if (n.command == command) return n.textId;
  return 0;
}

}  // namespace zrp::cli
