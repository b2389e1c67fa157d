/*
 * Answers messages on the terminal. Ask writes the message to stderr and returns at once for
 * Ok-only messages or with --yes; otherwise it reads one line from standard input. Every refusal
 * passes through Declines, which records it so that the caller can later say what was left undone.
 */
#include "cli/terminal_prompt.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/cli.h"
#include "core/language.h"

namespace zrp::cli {

namespace {

Answer Positive(Buttons b) {
  switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
  }
  return Answer::Ok;
}

}  // namespace

Answer TerminalPrompt::Ask(const Message& m) {
  SayText(m.Resolved());
  if (m.buttons == Buttons::Ok) return Answer::Ok;
  if (yesToAll_) return Positive(m.buttons);
  if (!::isatty(STDIN_FILENO)) {
    Say(text::kNoTerminal);
    return Declines(m.buttons);
  }
  std::fputs(Text(text::kAnswerPrompt).c_str(), stderr);
  std::fflush(stderr);
  std::string line;
  if (!std::getline(std::cin, line)) return Declines(m.buttons);
  // An empty line counts as 'n', and only the first character matters, so "Yes" means yes. 'n'
  // gives No only with YesNoCancel; otherwise it declines.
  const char c = line.empty() ? 'n' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
  if (c == 'y') return Positive(m.buttons);
  if (c == 'n' && m.buttons == Buttons::YesNoCancel) return Answer::No;
  return Declines(m.buttons);
}

Answer TerminalPrompt::Declines(Buttons buttons) {
  declined_ = true;
  return NegativeAnswer(buttons);
}

}  // namespace zrp::cli
