#include "editors/listing_document.h"

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/model_catalogue.h"

namespace zrp {

namespace {

constexpr int kModelTitle = 18240010;      // "Model and Band"
constexpr int kModelLabel = 10103001;
constexpr int kBandLabel = 10103002;
constexpr int kFormatLabel = 10103003;
constexpr int kRevisionLabel = 18800030;
constexpr int kVariantLabel = 18800046;
constexpr int kOptionALabel = 18800047;
constexpr int kOptionBLabel = 18800048;
constexpr int kYes = 10300004;
constexpr int kNo = 10300005;
constexpr int kFileLabel = 18240011;       // "File"
constexpr int kDateLabel = 18240012;       // "Printed"
constexpr int kListingTitle = 18240013;    // "Data set listing"

std::string HeaderField(int offset, int length) {
  const std::uint8_t* p = Image() + kHeaderBase + offset;
  return SafeText(std::span<const std::uint8_t>(p, static_cast<std::size_t>(length)));
}

ListedItem Setting(std::string name, int labelId, std::string value) {
  ListedItem item;
  item.name = "model." + std::move(name);
  item.label = Text(labelId);
  item.value = std::move(value);
  return item;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : SafeText(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

void TableHtml(const ListedTable& t, std::string& out) {
  out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
  for (const std::string& h : t.headers) out += "<th>" + Escape(h) + "</th>";
  out += "</tr>\n";
  for (const auto& row : t.cells) {
    out += "<tr>";
    for (const std::string& cell : row) out += "<td>" + Escape(cell) + "</td>";
    out += "</tr>\n";
  }
  out += "</table>\n";
}

}  // namespace

ListingHead CurrentListingHead(std::string file, std::string date) {
  const ModelView model;
  ListingHead head;
  head.model = ModelCaption(model.Index());
  head.band = std::string(BandText(BandIndexInRange(model.Index(), model.BandCode(), model.MarketCode())));
  head.file = std::move(file);
  head.revision = HeaderField(header_block::kRevision, 3);
  head.date = std::move(date);
  return head;
}

std::vector<ListingSectionChoice> ListingSectionChoices() {
  std::vector<ListingSectionChoice> choices{{"model", kModelTitle}};
  for (const ModelEntry& e : EditorModels()) choices.push_back({e.name, e.titleId});
  return choices;
}

ListedSection ListModelSection() {
  const ModelView model;
  ListedSection s;
  s.name = "model";
  s.title = Text(kModelTitle);
  const ListingHead head = CurrentListingHead({}, {});
  s.items.push_back(Setting("model", kModelLabel, head.model));
  s.items.push_back(Setting("band", kBandLabel, head.band));
  s.items.push_back(Setting("variant", kVariantLabel, std::to_string(model.Variant())));
  s.items.push_back(Setting("option-a", kOptionALabel, Text(model.OptionA() ? kYes : kNo)));
  s.items.push_back(Setting("option-b", kOptionBLabel, Text(model.OptionB() ? kYes : kNo)));
  s.items.push_back(Setting("format-version", kFormatLabel, HeaderField(header_block::kVersion, 5)));
  s.items.push_back(Setting("data-revision", kRevisionLabel, head.revision));
  return s;
}

std::vector<ListedSection> ListSections(const std::vector<std::string>& chosen) {
  auto wanted = [&](std::string_view name) {
    if (chosen.empty()) return true;
    for (const std::string& c : chosen)
      if (c == name) return true;
    return false;
  };
  std::vector<ListedSection> sections;
  if (wanted("model")) sections.push_back(ListModelSection());
  for (const ModelEntry& e : EditorModels()) {
    if (!wanted(e.name)) continue;
    const auto model = e.make();
    sections.push_back(ListEditor(*model, e.name));
  }
  return sections;
}

std::string ListingHtml(const ListingHead& head, const std::vector<ListedSection>& sections) {
  std::string out = "<html><head><meta charset=\"utf-8\"><title>" + Escape(Text(kListingTitle)) +
                    "</title></head><body>\n";
  out += "<h1>" + Escape(head.model) + "</h1>\n<p>" + Escape(Text(kBandLabel)) + ": " + Escape(head.band) + "<br>" +
         Escape(Text(kFileLabel)) + ": " + Escape(head.file) + "<br>" + Escape(Text(kRevisionLabel)) + ": " +
         Escape(head.revision) + "<br>" + Escape(Text(kDateLabel)) + ": " + Escape(head.date) + "</p>\n";
  bool first = true;
  for (const ListedSection& s : sections) {
    out += first ? "<div>\n" : "<div style=\"page-break-before: always\">\n";
    first = false;
    out += "<h2>" + Escape(s.title) + "</h2>\n";
    bool open = false;  // a table of settings is open
    auto close = [&] {
      if (open) out += "</table>\n";
      open = false;
    };
    for (const ListedItem& item : s.items) {
      switch (item.kind) {
        case ListedItem::Kind::Heading:
          close();
          if (!item.label.empty()) out += "<h3>" + Escape(item.label) + "</h3>\n";
          break;
        case ListedItem::Kind::Setting:
          if (!open) out += "<table cellspacing=\"0\" cellpadding=\"2\">\n";
          open = true;
          out += "<tr><td>" + Escape(item.label) + "</td><td><b>" + Escape(item.value) + "</b>" +
                 (item.note.empty() ? std::string() : " (" + Escape(item.note) + ")") + "</td></tr>\n";
          break;
        case ListedItem::Kind::Table:
          close();
          if (!item.label.empty()) out += "<h3>" + Escape(item.label) + "</h3>\n";
          TableHtml(item.table, out);
          break;
      }
    }
    close();
    out += "</div>\n";
  }
  out += "</body></html>\n";
  return out;
}

}  // namespace zrp
