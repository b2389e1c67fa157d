/*
 * Builds the printed data-set listing and renders it as HTML. ListingSectionChoices fixes the
 * section order: the fixed first sections, then the remaining editor models. ListSections builds
 * each chosen section from the model header, the channel store or the catalogue editor.
 * ListingHtml and ReportHtml hand the sections to SectionHtml, and every text passes through
 * Escape on the way.
 */
#include "editors/listing_document.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "core/safe_text.h"
#include "editors/channel_edit_model.h"
#include "editors/channel_store.h"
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
constexpr int kChannelsTitle = 10305000;
constexpr int kZoneLabel = 10305001;
constexpr int kZoneTypeLabel = 10305002;
constexpr int kChannelLabel = 10305501;
constexpr int kOnText = 10300002;
constexpr int kOffText = 10300003;

// The listing's order: what a customer reads first, then the channels, then
// every other editor in menu order.
constexpr std::string_view kFirstSections[] = {"model", "embedded-message", "message-with-password",
                                               "optional-features", "key-assignment", "scan", "channels"};

// Reads length bytes of the header block at kHeaderBase + offset in the image and passes them
// through SafeText.
std::string HeaderField(int offset, int length) {
  const std::uint8_t* p = Image() + kHeaderBase + offset;
  return SafeText(std::span<const std::uint8_t>(p, static_cast<std::size_t>(length)));
}

ListedItem Setting(std::string name, int labelId, std::string value) {
  ListedItem item;
  // Prefixes the machine name, so "band" becomes "model.band".
  item.name = "model." + std::move(name);
  item.label = Text(labelId);
  item.value = std::move(value);
  return item;
}

// Applies SafeText, then escapes the HTML-special characters. Newlines become <br>, so a multiline
// value keeps its breaks.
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

// Writes a header row, then one row per cell vector. Rows are written as given, with no padding to
// the header count.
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

// One section: its title, its settings as a two-column table, its headings
// and its tables; every section after the first begins on a new page.
void SectionHtml(const ListedSection& s, bool first, std::string& out) {
  // Only the first section starts without a page break.
  out += first ? "<div>\n" : "<div style=\"page-break-before: always\">\n";
  out += "<h2>" + Escape(s.title) + "</h2>\n";
  // Consecutive settings share one two-column table. A heading or a table closes the open one, and
  // a later setting opens a fresh one.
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
        // The note is appended in parentheses only when it is non-empty.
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
  // Closes a run of settings that reaches the end of the section.
  close();
  out += "</div>\n";
}

}  // namespace

// The band text comes from the model index, band code and market code. The revision is the three
// header bytes at kRevision.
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
  std::vector<ListingSectionChoice> choices;
  // "model" and "channels" have fixed title ids. Every other first-section name is looked up
  // through FindEditorModel, and the result is dereferenced.
  auto titleOf = [](std::string_view name) {
    if (name == "model") return kModelTitle;
    if (name == "channels") return kChannelsTitle;
    return FindEditorModel(name)->titleId;
  };
  for (std::string_view name : kFirstSections) choices.push_back({name, titleOf(name)});
  // The remaining editor models follow in EditorModels order, and names already in kFirstSections
  // are skipped, so no section is listed twice.
  for (const ModelEntry& e : EditorModels())
    if (std::find(std::begin(kFirstSections), std::end(kFirstSections), e.name) == std::end(kFirstSections))
      choices.push_back({e.name, e.titleId});
  return choices;
}

ListedSection ListChannelsSection() {
  ListedSection s;
  s.name = "channels";
  s.title = Text(kChannelsTitle);
  const ChannelStore& store = Channels();
  const bool variant2 = ModelView().IsVariant2();
  std::vector<const ChannelEditRow*> columns;
  // The columns are chosen once for all zones. Rows up to kFieldChannel, group headings, and rows
  // hidden for the current variant are left out.
  for (const ChannelEditRow& r : ChannelEditRows()) {
    if (r.field <= kFieldChannel || r.kind == ControlKind::GroupHeading) continue;
    if (r.shown == ChannelRowShown::HiddenOnVariant2 && variant2) continue;
    if (r.shown == ChannelRowShown::Variant2Only && !variant2) continue;
    columns.push_back(&r);
  }
  // At most three zones with 16 channels each are listed; zones and channels that do not exist are
  // skipped. Zone 0 is named "channels.1".
  for (int zone = 0; zone < 3; ++zone) {
    if (!store.ZoneExists(zone)) continue;
    ListedItem item;
    item.kind = ListedItem::Kind::Table;
    item.name = "channels." + std::to_string(zone + 1);
    item.label = Text(kZoneLabel) + " " + std::to_string(zone + 1) + " - " + Text(kZoneTypeLabel) + ": " +
                 store.FieldText(zone, 0, kFieldZoneType).value_or(std::string());
    ListedTable& t = item.table;
    t.name = item.name;
    t.headers.push_back(Text(kChannelLabel));
    // An empty name for the channel-number column keeps columnNames aligned with headers.
    t.columnNames.emplace_back();
    for (const ChannelEditRow* c : columns) {
      t.headers.push_back(Text(c->labelId));
      t.columnNames.emplace_back(c->name);
    }
    for (int channel = 0; channel < 16; ++channel) {
      if (!store.ChannelExists(zone, channel)) continue;
      t.rowNames.push_back(std::to_string(channel + 1));
      std::vector<std::string> cells{std::to_string(channel + 1)};
      for (const ChannelEditRow* c : columns) {
        if (c->kind == ControlKind::CheckBox) {
          const auto stored = store.FieldValue(zone, channel, c->field);
          // A check box shows the on text when its stored value is 0 and the off text otherwise. A
          // missing value gives an empty cell.
          cells.push_back(stored ? Text(*stored == 0 ? kOnText : kOffText) : std::string());
        } else {
          cells.push_back(store.FieldText(zone, channel, c->field).value_or(std::string()));
        }
      }
      t.cells.push_back(std::move(cells));
    }
    s.items.push_back(std::move(item));
  }
  return s;
}

ListedSection ListModelSection() {
  const ModelView model;
  ListedSection s;
  s.name = "model";
  s.title = Text(kModelTitle);
  // Uses CurrentListingHead with empty file and date, so model, band and revision match the page
  // head.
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

// An empty chosen list selects every section. The output follows ListingSectionChoices order
// rather than the order of chosen, and names in chosen that match no choice are ignored.
std::vector<ListedSection> ListSections(const std::vector<std::string>& chosen) {
  auto wanted = [&](std::string_view name) {
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
  };
  std::vector<ListedSection> sections;
  for (const ListingSectionChoice& c : ListingSectionChoices()) {
    if (!wanted(c.name)) continue;
    if (c.name == "model") {
      sections.push_back(ListModelSection());
    } else if (c.name == "channels") {
      sections.push_back(ListChannelsSection());
    } else {
      sections.push_back(ListCatalogueEditor(*FindEditorModel(c.name)));
    }
  }
  return sections;
}

// Writes the page head from ListingHead, then each section, breaking the page before every section
// after the first.
std::string ListingHtml(const ListingHead& head, const std::vector<ListedSection>& sections) {
  std::string out = "<html><head><meta charset=\"utf-8\"><title>" + Escape(Text(kListingTitle)) +
                    "</title></head><body>\n";
  out += "<h1>" + Escape(head.model) + "</h1>\n<p>" + Escape(Text(kBandLabel)) + ": " + Escape(head.band) + "<br>" +
         Escape(Text(kFileLabel)) + ": " + Escape(head.file) + "<br>" + Escape(Text(kRevisionLabel)) + ": " +
         Escape(head.revision) + "<br>" + Escape(Text(kDateLabel)) + ": " + Escape(head.date) + "</p>\n";
  bool first = true;
  for (const ListedSection& s : sections) {
    SectionHtml(s, first, out);
    first = false;
  }
  out += "</body></html>\n";
  return out;
}

// Renders one section as a page of its own, titled by the section, with no listing head.
std::string ReportHtml(const ListedSection& section) {
  std::string out = "<html><head><meta charset=\"utf-8\"><title>" + Escape(section.title) + "</title></head><body>\n";
  SectionHtml(section, true, out);
  out += "</body></html>\n";
  return out;
}

}  // namespace zrp
