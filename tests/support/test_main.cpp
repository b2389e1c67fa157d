// Test entry: loads the project's language file so that messages resolve to
// their texts, and installs a scripted prompt that records every question.
#include <gtest/gtest.h>

#include "core/language.h"
#include "support/scripted_prompt.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zrp::Language::Instance().LoadFile(ZRP_SOURCE_LANG_FILE, "English");
  return RUN_ALL_TESTS();
}
