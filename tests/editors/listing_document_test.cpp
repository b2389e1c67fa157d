// The listing is read from the editors: every shown row appears with the
// text its editor shows, every section on its own page, and nothing from a
// file name or a data set reaches the HTML unescaped.
#include "editors/listing_document.h"

#include <gtest/gtest.h>

#include "core/language.h"
#include "editors/model_catalogue.h"
#include "store_fixture.h"

namespace zrp {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The HTML form of a plain text without markup characters.
bool Plain(const std::string& s) { return s.find_first_of("<>&\"") == std::string::npos; }

TEST(ListingDocument, EverySectionShowsTheEditorsRows) {
  test::ScriptedPrompt prompt;
  for (const std::uint8_t variant : {kVariantPlain, kVariant2}) {
    test::UseModel(test::kVhfE, variant);
    ASSERT_EQ(Channels().SetFrequency(0, 4, kFieldReceive, "150.0125", false), 1);
    const std::vector<ListedSection> sections = ListSections({});
    ASSERT_EQ(sections.size(), ListingSectionChoices().size());
    const std::string html = ListingHtml(CurrentListingHead("radio.dat", "2026-12-13 10:00"), sections);
    EXPECT_EQ(Count(html, "page-break-before: always"), sections.size() - 1);
    // The channel, in its zone's table, under the channel edit form's labels.
    EXPECT_NE(html.find("<tr><td>5</td><td>150.01250</td>"), std::string::npos);
    EXPECT_NE(html.find("<th>" + Text(10305502) + "</th>"), std::string::npos);
    int checked = 0;
    for (const ModelEntry& entry : EditorModels()) {
      SCOPED_TRACE(std::string(entry.name));
      const auto model = entry.make();
      EXPECT_NE(html.find("<h2>" + Text(entry.titleId) + "</h2>"), std::string::npos);
      for (int tab = 0; tab < model->TabCount(); ++tab) {
        for (int row = 0; row < model->RowCount(tab); ++row) {
          const RowSpec spec = model->Row(tab, row);
          const bool listed = spec.kind != ControlKind::GroupHeading && spec.kind != ControlKind::Grid &&
                              spec.kind != ControlKind::Button && spec.labelId != 0;
          if (!listed || !Plain(Text(spec.labelId))) continue;
          if (spec.name == entry.selector) {
            // A paged editor lists every record under its number.
            EXPECT_NE(html.find(Text(spec.labelId) + " " + std::to_string(entry.pages)), std::string::npos);
            continue;
          }
          const std::string value = ShownValue(*model, tab, row);
          if (!Plain(value)) continue;
          const std::string line = "<tr><td>" + Text(spec.labelId) + "</td><td><b>" + value + "</b>";
          if (!model->Shown(tab, row)) continue;
          EXPECT_NE(html.find(line), std::string::npos) << line;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
}

TEST(ListingDocument, ChosenSectionsOnlyAndTextsEscaped) {
  test::ScriptedPrompt prompt;
  test::UseModel(test::kVhfE);
  const std::vector<ListedSection> sections = ListSections({"dtmf", "model", "no-such-section"});
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, "model");  // in the listing's order, not the choice's
  EXPECT_EQ(sections[1].name, "dtmf");
  const std::string html = ListingHtml(CurrentListingHead("<script>&\x1b[2J.dat", "today"), sections);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;&amp;"), std::string::npos);
  EXPECT_EQ(html.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace zrp
