// Questions and messages of the lower layers on the terminal: messages go to
// standard error; questions are asked on the terminal, answered OK/Yes by
// --yes, and answered Cancel/No when there is no terminal to ask on.
#pragma once

#include "core/prompt.h"

namespace zrp::cli {

class TerminalPrompt : public Prompt {
 public:
  explicit TerminalPrompt(bool yesToAll) : yesToAll_(yesToAll) {}
  Answer Ask(const Message& message) override;
  // True once a question was answered with its negative button.
  bool Declined() const { return declined_; }

 private:
  Answer Declines(Buttons buttons);

  bool yesToAll_;
  bool declined_ = false;
};

}  // namespace zrp::cli
