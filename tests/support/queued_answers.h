// Typed answers for a dialog in tests: handed out in order, Cancel (nullopt)
// once they run out; counts how often the dialog was asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrp::test {

struct QueuedAnswers {
  std::optional<std::string> Next() {
    ++asked;
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> answers;
  int asked = 0;
};

}  // namespace zrp::test
