// Reading settings documents: what a person may write, and what is refused
// with the line it is on.
#include "cli/settings_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrp::cli {
namespace {

// One setting a document should yield: its dotted name, its value as text and the 1-based line it
// was read from.
struct Expected {
  std::string name;
  std::string value;
  int line;
};

// A case reads when problemLine stays -1; otherwise it is refused, and 0 means the refusal names
// no line, as for an empty document.
struct ReadCase {
  const char* what;
  DocumentFormat format;
  const char* text;
  std::vector<Expected> settings;  // when it reads
  int problemLine = -1;            // when it does not: the line named (0: none)
};

TEST(SettingsDocument, ReadsWhatPeopleWriteAndNamesTheLineOfWhatItCannot) {
  const DocumentFormat Y = DocumentFormat::Yaml, J = DocumentFormat::Json;
  const ReadCase cases[] = {
      {"flat, every kind of scalar as its text", Y,
       "# comment\noptional-features.tot: 60\noptional-features.vox-function: On\nembedded-message.line-1: \"010\"\n"
       "dtmf.id: 0010\nembedded-message.line-2:\n",
       {{"optional-features.tot", "60", 2},
        {"optional-features.vox-function", "On", 3},
        {"embedded-message.line-1", "010", 4},
        {"dtmf.id", "0010", 5},
        {"embedded-message.line-2", "", 6}}},
      {"nested mappings join their keys", Y, "optional-features:\n  tot: 60\nchannels:\n  1:\n    3:\n      rx-frequency: 150.0125\n",
       {{"optional-features.tot", "60", 2}, {"channels.1.3.rx-frequency", "150.0125", 6}}},
      {"JSON: numbers as written, nested objects", J,
       "{\n  \"channels.1.3.rx-frequency\": 150.01250,\n  \"optional-features\": {\n    \"tot\": 60,\n"
       "    \"vox-function\": true\n  },\n  \"embedded-message.line-1\": \"A \\\"quoted\\\" text\"\n}\n",
       {{"channels.1.3.rx-frequency", "150.01250", 2},
        {"optional-features.tot", "60", 4},
        {"optional-features.vox-function", "true", 5},
        {"embedded-message.line-1", "A \"quoted\" text", 7}}},
      {"JSON: a key's line even when a value looks like a key", J, "{\"a.b\": \"x:\",\n\n \"c.d\": \"y\"}",
       {{"a.b", "x:", 1}, {"c.d", "y", 3}}},
      {"YAML syntax error", Y, "optional-features.tot: 60\n  bad: [unclosed\n", {}, 2},
      {"YAML list value", Y, "optional-features.tot: 60\nscan.list:\n  - 1\n  - 2\n", {}, 2},
      {"YAML top is not a mapping", Y, "- a\n- b\n", {}, 1},
      {"YAML empty document", Y, "# nothing\n", {}, 0},
      {"JSON syntax error", J, "{\n  \"a.b\": 1,\n  \"c\": }\n", {}, 3},
      {"JSON array value", J, "{\n  \"a.b\": [1, 2]\n}", {}, 2},
      {"JSON top is not an object", J, "[1, 2]", {}, 1},
      {"JSON empty object", J, "{}", {}, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsDocument doc = ReadSettingsDocument(c.text, c.format);
    // A refusal must leave no settings at all, not the ones read before the error, and its first
    // problem must name the expected line with a message.
    if (c.problemLine >= 0 && c.settings.empty()) {
      ASSERT_FALSE(doc.Ok());
      EXPECT_TRUE(doc.settings.empty());
      EXPECT_EQ(doc.problems.front().line, c.problemLine) << doc.problems.front().message;
      EXPECT_FALSE(doc.problems.front().message.empty());
      continue;
    }
    // On an unexpected failure the first problem's line and message are printed to show why.
    ASSERT_TRUE(doc.Ok()) << doc.problems.front().line << ": " << doc.problems.front().message;
    ASSERT_EQ(doc.settings.size(), c.settings.size());
    // Settings come back in document order, so the expected lists compare by position.
    for (std::size_t i = 0; i < c.settings.size(); ++i) {
      EXPECT_EQ(doc.settings[i].name, c.settings[i].name);
      EXPECT_EQ(doc.settings[i].value, c.settings[i].value);
      EXPECT_EQ(doc.settings[i].line, c.settings[i].line) << c.settings[i].name;
    }
  }
}

// Documents nested far deeper than any name are refused, not followed to the
// bottom of the stack.
TEST(SettingsDocument, RefusesEndlessNesting) {
  std::string json, yaml;
  // 5000 objects nested around one value.
  for (int i = 0; i < 5000; ++i) json += "{\"a\":";
  json += "1";
  json += std::string(5000, '}');
  // 40 mapping levels, each indented two more spaces, with the leaf b at 80 spaces.
  for (int i = 0; i < 40; ++i) yaml += std::string(static_cast<std::size_t>(2 * i), ' ') + "a:\n";
  yaml += std::string(80, ' ') + "b: 1\n";
  EXPECT_FALSE(ReadSettingsDocument(json, DocumentFormat::Json).Ok());
  EXPECT_FALSE(ReadSettingsDocument(yaml, DocumentFormat::Yaml).Ok());
  // 100000 unclosed flow sequences, read as YAML.
  EXPECT_FALSE(ReadSettingsDocument(std::string(100000, '['), DocumentFormat::Yaml).Ok());
}

}  // namespace
}  // namespace zrp::cli
