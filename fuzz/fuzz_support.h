// Pieces the fuzz targets share: a prompt that answers every question with
// OK, and a check that aborts (a finding) when an invariant does not hold.
#pragma once

#include <cstdlib>

#include "core/prompt.h"

namespace zrp::fuzz {

class AnswerOk : public Prompt {
 public:
  Answer Ask(const Message&) override { return Answer::Ok; }
};

// Not coverage-traced itself, so that the checks do not slow every run down.
__attribute__((no_sanitize("coverage"))) inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace zrp::fuzz
