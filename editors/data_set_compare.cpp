/*
 * Finds what differs between two images, first as settings the editors show and then as raw byte
 * ranges. Each image is swapped into the current data set in turn and listed, and the original
 * image is put back afterwards. Named values of matching sections are compared by machine name,
 * and every section that shows a difference is recorded. A differing byte range is reported only
 * when none of the editors mapped to its block by kOwners showed a difference.
 */
#include "editors/data_set_compare.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "core/dataset.h"
#include "editors/listing_document.h"

namespace zrp {

namespace {

// Which editors show each block; a block without editors is only compared
// byte by byte.
struct BlockOwners {
  // Blocks missing from kOwners have no editors, so their differing bytes are always reported.
  Block block;
  // Editor names must match ListedSection::name exactly, because they are looked up in the set of
  // differing sections.
  std::initializer_list<std::string_view> editors;
};
const BlockOwners kOwners[] = {
    {Block::Header, {"model"}},
    {Block::Model, {"model"}},
    {Block::Optional, {"optional-features", "advanced-settings"}},
    {Block::AlertTones, {"alert-tones"}},
    {Block::Keys, {"key-assignment"}},
    {Block::Scan, {"scan"}},
    {Block::Dtmf, {"dtmf"}},
    {Block::UnitRelay1, {"unit-relay"}},
    {Block::UnitRelay2, {"unit-relay"}},
    {Block::Emergency, {"emergency"}},
    {Block::TestFrequencies, {"test-frequency"}},
    {Block::Message, {"embedded-message"}},
    {Block::MessagePassword, {"message-with-password"}},
    {Block::ZoneTable, {"channels"}},
    {Block::ZoneArea, {"channels"}},
    {Block::ChannelSettings, {"channels", "scan"}},
    {Block::FiveTone, {"five-tone-system", "five-tone", "decode-configuration", "five-tone-maker-tone"}},
    {Block::TwoTone, {"two-tone"}},
    {Block::Mdc1200, {"mdc-1200"}},
    {Block::Advanced, {"advanced-settings", "optional-features"}},
    {Block::Extras, {"alert-tones", "channels"}},
};

// Lists the data set with `image` in place of the current one.
std::vector<ListedSection> ListImage(const ImageBytes& image) {
  ImageBytes& current = Data().ImageArray();
  // The current image is copied aside and restored after listing, so the caller's data set ends up
  // byte for byte unchanged.
  const ImageBytes kept = current;
  current = image;
  // An empty argument is passed to ListSections here.
  std::vector<ListedSection> sections = ListSections({});
  current = kept;
  return sections;
}

}  // namespace

Comparison CompareImages(const ImageBytes& ours, const ImageBytes& theirs) {
  Comparison result;
  const std::vector<ListedSection> a = ListImage(ours);
  const std::vector<ListedSection> b = ListImage(theirs);
  std::set<std::string> differing;  // editors that show a difference

  for (std::size_t s = 0; s < a.size(); ++s) {
    const std::vector<NamedValue> mine = NamedValues(a[s]);
    // b[s] is treated as the same section as a[s], since both lists come from the same listing
    // call.
    const std::vector<NamedValue> other = NamedValues(b[s]);
    std::map<std::string, const NamedValue*> byName;
    for (const NamedValue& v : other) byName.emplace(v.name, &v);
    std::set<std::string> seen;
    // Records one differing row. A null side is shown as an empty value, with its shown flag
    // false.
    auto add = [&](const NamedValue& v, const NamedValue* mineV, const NamedValue* otherV) {
      result.settings.push_back({a[s].name, a[s].title, v.name, v.label, mineV ? mineV->value : std::string(),
                                 otherV ? otherV->value : std::string(), mineV != nullptr, otherV != nullptr});
      differing.insert(a[s].name);
    };
    for (const NamedValue& v : mine) {
      seen.insert(v.name);
      const auto it = byName.find(v.name);
      // A row present only in the first image is recorded with no value on the other side.
      if (it == byName.end()) add(v, &v, nullptr);
      else if (it->second->value != v.value) add(v, &v, it->second);
    }
    // Rows only the second data set shows (another variant).
    for (const NamedValue& v : other)
      if (!seen.count(v.name)) add(v, nullptr, &v);
  }

  // Byte ranges, cut at block boundaries.
  for (int i = 0; i < kImageSize;) {
    // Equal bytes are skipped one at a time; a run of differences starts at the first byte that
    // differs.
    if (ours[i] == theirs[i]) {
      ++i;
      continue;
    }
    const BlockInfo& block = BlockAt(i);
    int last = i;
    while (last + 1 < block.offset + block.size && ours[last + 1] != theirs[last + 1]) ++last;
    bool shown = false;
    for (const BlockOwners& o : kOwners)
      if (o.block == block.block)
        for (std::string_view e : o.editors) shown = shown || differing.count(std::string(e)) > 0;
    // Any one owning editor showing a difference hides the whole range, even when those
    // differences come from other bytes of the block.
    if (!shown) result.bytes.push_back({i, last, block.name});
    i = last + 1;
  }
  return result;
}

}  // namespace zrp
