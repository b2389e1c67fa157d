// A prompt for tests: answers from a queue (the negative answer once the
// queue is empty) and records every message it was shown.
#pragma once

#include <deque>
#include <vector>

#include "core/prompt.h"

namespace zrp::test {

class ScriptedPrompt : public Prompt {
 public:
  ScriptedPrompt() { SetPrompt(this); }
  ~ScriptedPrompt() override { SetPrompt(nullptr); }
  ScriptedPrompt(const ScriptedPrompt&) = delete;
  ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

  Answer Ask(const Message& m) override {
    shown.push_back(m);
    if (answers.empty()) return NegativeAnswer(m.buttons);
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Message& m : shown) ids.push_back(m.textId);
    return ids;
  }

  std::deque<Answer> answers;
  std::vector<Message> shown;
};

}  // namespace zrp::test
