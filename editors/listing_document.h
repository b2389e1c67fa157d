// The printed listing of a data set: a head (model, band, file, data
// revision, date) and the sections a technician chose, each read from the
// editors themselves. Written as HTML, which the desktop program's preview,
// printing and PDF output and the command line's --html all take.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/settings_listing.h"

namespace zrp {

struct ListingHead {
  std::string model;
  std::string band;
  std::string file;
  std::string revision;
  std::string date;
};

// The head for the current data set.
ListingHead CurrentListingHead(std::string file, std::string date);

struct ListingSectionChoice {
  std::string_view name;  // "model", "channels" or an editor's machine name
  int titleId;
};
// Every section that can be listed, in the order of the listing.
std::vector<ListingSectionChoice> ListingSectionChoices();

// The model section: identity, band, variant, options, format version and
// data revision.
ListedSection ListModelSection();

// The channels: a table per zone, a row per channel, a column per field of
// the channel edit form that the model shows.
ListedSection ListChannelsSection();

// The chosen sections of the current data set, in the listing's order
// (unknown names are ignored; an empty choice lists everything).
std::vector<ListedSection> ListSections(const std::vector<std::string>& chosen);

// The whole listing as an HTML document; every section begins on a new
// page. Texts are escaped.
std::string ListingHtml(const ListingHead& head, const std::vector<ListedSection>& sections);

// One section alone, headed by its title only: what a dialog prints of its
// own content (test mode, radio information).
std::string ReportHtml(const ListedSection& section);

}  // namespace zrp
