// What differs between two data sets: every setting the editors show with
// another value (by editor, label and machine name), then the byte ranges
// whose differences no editor shows. The desktop program's comparison view
// and the command line's diff print this.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"
#include "core/image_places.h"
#include "editors/settings_listing.h"

namespace zrp {

struct SettingDifference {
  std::string section;       // the editor's machine name
  std::string sectionTitle;  // its window title
  std::string name;          // the setting's machine name
  std::string label;
  std::string ours;          // shown value in the first data set
  std::string theirs;        // shown value in the second
  bool oursShown = true;     // false: the first data set's editor hides the row
  bool theirsShown = true;
};

struct ByteRangeDifference {
  int first;  // image offsets, inclusive
  int last;
  std::string_view block;  // the block's name
};

struct Comparison {
  std::vector<SettingDifference> settings;
  std::vector<ByteRangeDifference> bytes;
  bool Equal() const { return settings.empty() && bytes.empty(); }
};

// Compares two images; the current data set is left exactly as it was.
// A byte range is listed when it lies in a block no editor shows, or when
// the editors of its block show no difference at all.
Comparison CompareImages(const ImageBytes& ours, const ImageBytes& theirs);

}  // namespace zrp
