// Test entry: loads the project's language file so that messages resolve to
// their texts, and gives the tests (and the programs they start) a home and
// settings folder of their own, so that nothing lands in the user's
// documents (the backups of every read, for one).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/language.h"
#include "support/scripted_prompt.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string home = (std::filesystem::temp_directory_path() / "zrp-test-home-XXXXXX").string();
  if (!::mkdtemp(home.data())) return 1;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  zrp::Language::Instance().LoadFile(ZRP_SOURCE_LANG_FILE, "English");
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
