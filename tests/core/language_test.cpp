#include "core/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace zrp {
namespace {

namespace fs = std::filesystem;

// A minimal valid file: the two header lines, the extra records under test,
// then a text for every required id.
std::string FileWith(const std::string& extra, const std::string& header =
                                                   "*Language,English,Deutsch\r\n*Font,Arial,Tahoma\r\n") {
  std::string text = header + extra;
  for (int id : RequiredIds()) text += "^#" + std::to_string(id) + ",\"t" + std::to_string(id) + "\"\r\n";
  return text;
}

TEST(LanguageFile, RequiredTableHasEveryListedId) {
  const std::vector<int> ids = RequiredIds();
  EXPECT_EQ(ids.size(), 1015u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.front(), 10000001);
  EXPECT_EQ(ids.back(), 19000002);
}

TEST(LanguageFile, RecordSyntax) {
  const std::string extra =
      "; a comment line\r\n"
      "^#20000001,\"a, b\",\"zweite\"\r\n"
      "^#20000002,\"\"\"hi\"\"\"\r\n"
      "^#20000003,\"first line\nsecond line\"\r\n"
      "^#20000004,\"col\\tumn\"\r\n"
      "^#2000005,\"seven characters\"\r\n"
      "^#2000000006,\"ten characters\"\r\n"
      "^#20000007,\"first\"\r\n"
      "^#20000007,\"second\"\r\n"
      "   ^#20000008,\"surrounding blanks\"   \r\n"
      "^#20000009,only-english\r\n";
  Language lang;
  ASSERT_TRUE(lang.LoadText(FileWith(extra), "English"));
  EXPECT_EQ(lang.Text(20000001), "a, b");
  EXPECT_EQ(lang.Text(20000002), "\"hi\"");
  EXPECT_EQ(lang.Text(20000003), "first line\nsecond line");
  EXPECT_EQ(lang.Text(20000004), "col\tumn");
  EXPECT_FALSE(lang.Has(2000005));
  EXPECT_FALSE(lang.Has(2000000006));
  EXPECT_EQ(lang.Text(20000007), "first");
  EXPECT_EQ(lang.Text(20000008), "surrounding blanks");
  EXPECT_EQ(lang.Text(0), "t10000001");
  EXPECT_EQ(lang.Text(12345678), "");

  lang.SelectColumn("Deutsch");
  EXPECT_EQ(lang.CurrentColumn(), 1);
  EXPECT_EQ(lang.Text(20000001), "zweite");
  EXPECT_EQ(lang.Text(20000009), "");  // no text in that column
  EXPECT_EQ(lang.LanguageName(1), "Deutsch");
  EXPECT_EQ(lang.FontName(1), "Tahoma");
  EXPECT_EQ(lang.FontName(2), "");
  EXPECT_EQ(lang.ColumnOf("Klingon"), -1);
  lang.SelectColumn("Klingon");  // unknown names select the first column
  EXPECT_EQ(lang.CurrentColumn(), 0);
}

TEST(LanguageFile, ErrorCodes) {
  struct Case {
    std::string contents;
    int error;
    const char* message;
  };
  std::string missingOne = FileWith("");
  const std::string victim = "^#10408551,\"t10408551\"\r\n";
  missingOne.erase(missingOne.find(victim), victim.size());
  const Case cases[] = {
      {FileWith("", "*Font,Arial\r\n"), kLanguageHeaderMissing, kLanguageDamagedText},
      {FileWith("", "*Language,English\r\n"), kLanguageHeaderMissing, kLanguageDamagedText},
      {missingOne, kLanguageIdMissing, kLanguageDamagedText},
      {FileWith("^#\"20000001,x\r\n"), kLanguageBadKey, kLanguageDamagedText},
  };
  for (const Case& c : cases) {
    test::ScriptedPrompt prompt;
    Language lang;
    EXPECT_FALSE(lang.LoadText(c.contents, "English"));
    EXPECT_EQ(lang.Error(), c.error);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, c.message);
    EXPECT_EQ(prompt.shown[0].Caption(), "ZRP-417E");
    EXPECT_EQ(prompt.shown[0].icon, Icon::Stop);
  }
  {
    test::ScriptedPrompt prompt;
    Language lang;
    EXPECT_FALSE(lang.LoadFile("/nonexistent/folder/zrp417e.lng", "English"));
    EXPECT_EQ(lang.Error(), kLanguageUnreadable);
  }
  {
    // Not found in any folder searched; then found in the remembered folder.
    test::ScriptedPrompt prompt;
    test::TempDir empty, remembered;
    Language lang;
    lang.SetSearchFolders({empty.Path()});
    EXPECT_FALSE(lang.LoadLanguage("English"));
    EXPECT_EQ(lang.Error(), kLanguageNotFound);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, kLanguageMissingText);

    fs::copy_file(ZRP_SOURCE_LANG_FILE, remembered / kLanguageFileName);
    lang.SetRememberedFolder(remembered.Path());
    EXPECT_TRUE(lang.LoadLanguage("English"));
    EXPECT_EQ(lang.FilePath(), remembered / kLanguageFileName);
  }
}

TEST(LanguageFile, IdDisplayShowsIdsAndWritesTheDump) {
  EXPECT_TRUE(ArgumentsRequestIdDisplay({"prog", "MultiZone", "_DB"}));
  EXPECT_FALSE(ArgumentsRequestIdDisplay({"prog", "_dbx", "db"}));

  const fs::path dir = fs::temp_directory_path() / "zrp-lang-dump";
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  Language lang;
  lang.SetIdDisplay(true);
  const bool ok = lang.LoadText(FileWith("^#20000001,\"a, \"\"b\"\"\"\r\n"), "English");
  fs::current_path(old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(lang.Text(10001001), "ID:10001001");
  EXPECT_EQ(lang.Text(99999999), "");

  std::ifstream in(dir / kLanguageDumpName, std::ios::binary);
  std::stringstream dump;
  dump << in.rdbuf();
  const std::string text = dump.str();
  EXPECT_EQ(text.rfind("*Language,English,Deutsch\r\n*Font,Arial,Tahoma\r\n10000001,t10000001\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n20000001,\"a, \"\"b\"\"\"\r\n"), std::string::npos);
}

TEST(LanguageFile, TheShippedFileIsCompleteAndReal) {
  test::ScriptedPrompt prompt;
  Language lang;
  ASSERT_TRUE(lang.LoadFile(ZRP_SOURCE_LANG_FILE, "English")) << "missing id " << lang.MissingId();
  EXPECT_EQ(lang.LanguageName(0), "English");
  for (int id : RequiredIds()) {
    const std::string t = lang.Text(id);
    EXPECT_FALSE(t.empty()) << id;
    EXPECT_EQ(t.find(std::to_string(id)), std::string::npos) << id << ": " << t;
  }
  // Every record of the file loads: a line ending that runs a comment into
  // the record below it would lose that record without a word.
  std::ifstream in(ZRP_SOURCE_LANG_FILE, std::ios::binary);
  std::string line;
  int records = 0;
  while (std::getline(in, line)) {
    if (line.rfind("^#", 0) != 0) continue;
    ++records;
    const int id = std::atoi(line.c_str() + 2);
    EXPECT_TRUE(lang.Has(id)) << "the record of " << id << " does not load";
  }
  EXPECT_GT(records, 0);
}

// How one field of a record is read: the key as it is, a text trimmed, its
// enclosing quotes taken off, a doubled quote inside read as one and "\t"
// as a tab; anything else stays as written.
TEST(LanguageFile, FieldsAreReadCharacterExact) {
  struct Case {
    std::string field;
    std::string stored;
  };
  const Case cases[] = {
      {R"("a ""b"" c")", "a \"b\" c"},
      {R"(  "x\ty"  )", "x\ty"},
      {R"(a\tb)", "a\tb"},
      {R"(""")", "\""},           // a lone quote inside stays
      {R"("\""t")", "\\\"t"},     // the backslash is not followed by t
      {R"("ends\")", "ends\\"},   // a backslash at the end stays
      {R"("open)", "\"open"},     // not enclosed: quotes are kept
      {R"("")", ""},
      {R"(\t\t)", "\t\t"},
      {R"(""""")", "\"\""},       // a pair, then a lone quote before the closing one
  };
  for (const Case& c : cases) {
    const std::vector<std::string> fields = SplitLanguageRecord("^#10000001," + c.field);
    ASSERT_EQ(fields.size(), 2u) << c.field;
    EXPECT_EQ(fields[1], c.stored) << c.field;
  }
}

TEST(LanguageFile, LanguageTableFallsBackToEnglish) {
  EXPECT_EQ(LanguageRowOf(7).name, "English");
  EXPECT_EQ(LanguageRowOf(1).helpFile, "ZRP417E_K_en.chm");
  EXPECT_EQ(Language().LanguageSettingOf("English"), 1);
  EXPECT_EQ(FormatText("%s \"%s\" ?", {"Save", "a.dat"}), "Save \"a.dat\" ?");
  EXPECT_EQ(FormatText("%d%% of %s", {"5", "x"}), "5% of x");
}

}  // namespace
}  // namespace zrp
