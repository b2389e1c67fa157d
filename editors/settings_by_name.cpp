#include "editors/settings_by_name.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

#include "core/image.h"
#include "core/language.h"
#include "core/switches.h"
#include "editors/channel_edit_model.h"
#include "editors/grid_model.h"
#include "editors/listing_document.h"
#include "editors/model_catalogue.h"

namespace zrp {

namespace {

constexpr int kNoSuchSetting = 18240040;
constexpr int kNotShown = 18240041;
constexpr int kSwitchedOff = 18240042;
constexpr int kNotOneOf = 18240043;
constexpr int kOnOrOff = 18240044;
constexpr int kReadOnly = 18240045;
constexpr int kNotAccepted = 18240046;
constexpr int kStoredAs = 18240047;
constexpr int kNoChannel = 18240048;
constexpr int kOtherModel = 18300001;
constexpr int kChangedByOther = 18300002;
constexpr int kGivenTwice = 18300003;

using Kind = SetOutcome::Kind;

SetOutcome Refused(int reasonId, std::initializer_list<std::string> args = {}) {
  return {Kind::Refused, {}, args.size() ? FormatText(Text(reasonId), args) : Text(reasonId)};
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Choices(const ValueList& entries) {
  std::string all;
  for (const ValueEntry& e : entries) all += (all.empty() ? "" : ", ") + e.Shown();
  return all;
}

const ValueEntry* EntryNamed(const ValueList& entries, std::string_view value) {
  for (const ValueEntry& e : entries)
    if (SameText(e.Shown(), value)) return &e;
  return nullptr;
}

std::optional<bool> OnOff(std::string_view value) {
  const std::string on = Text(10300002), off = Text(10300003);
  for (std::string_view word : {std::string_view("on"), std::string_view("yes"), std::string_view("true"),
                                std::string_view("1"), std::string_view(on)})
    if (SameText(value, word)) return true;
  for (std::string_view word : {std::string_view("off"), std::string_view("no"), std::string_view("false"),
                                std::string_view("0"), std::string_view(off)})
    if (SameText(value, word)) return false;
  return std::nullopt;
}

// Numbers written otherwise but equal ("150" and "150.00000").
bool SameNumber(std::string_view a, std::string_view b) {
  auto parse = [](std::string_view t) -> std::optional<double> {
    double d = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return d;
  };
  const auto x = parse(a), y = parse(b);
  return x && y && *x == *y;
}

bool SameValue(std::string_view a, std::string_view b) { return SameText(a, b) || SameNumber(a, b); }

// After a store: stored as given, adjusted, or refused (nothing changed).
SetOutcome Judge(bool stored, std::string_view given, std::string shown) {
  if (SameValue(shown, given)) return {Kind::Stored, std::move(shown), {}};
  if (!stored) return {Kind::Refused, std::move(shown), Text(kNotAccepted)};
  std::string reason = FormatText(Text(kStoredAs), {shown});
  return {Kind::Adjusted, std::move(shown), std::move(reason)};
}

// Some number fields show a word for 0 ("All") that typing does not take
// back: 0 is what the user types for it. When the given text is such a word,
// 0 is stored instead, and taken back when it shows something else.
template <typename Store, typename Shown>
bool TryWordForZero(std::string_view value, Store store, Shown shown) {
  if (value.empty() || std::any_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  const ImageBytes before = Data().ImageArray();
  if (store() && SameText(shown(), value)) return true;
  Data().ImageArray() = before;
  return false;
}

SetOutcome SetRow(EditorModel& model, int tab, int row, std::string_view value) {
  if (!model.Shown(tab, row)) return Refused(kNotShown);
  if (!model.Enabled(tab, row)) return Refused(kSwitchedOff);
  const ControlKind kind = model.Row(tab, row).kind;
  bool stored = false;
  switch (kind) {
    case ControlKind::List: {
      const ValueList entries = model.Entries(tab, row);
      const ValueEntry* e = EntryNamed(entries, value);
      if (!e) return Refused(kNotOneOf, {Choices(entries)});
      stored = model.StoreValue(tab, row, e->value);
      break;
    }
    case ControlKind::CheckBox: {
      const auto on = OnOff(value);
      if (!on) return Refused(kOnOrOff);
      stored = model.StoreChecked(tab, row, *on);
      break;
    }
    case ControlKind::EditableList: {
      // The entries outlive the entry found in them.
      const ValueList entries = model.Entries(tab, row);
      if (const ValueEntry* e = EntryNamed(entries, value)) {
        stored = model.StoreValue(tab, row, e->value);
        break;
      }
    }
      [[fallthrough]];
    case ControlKind::Edit:
    case ControlKind::EditSpin:
      // What the edit control would have let through.
      stored = model.StoreText(tab, row, model.Limits(tab, row).Filter(value));
      if (!SameValue(ShownValue(model, tab, row), value))
        stored |= TryWordForZero(value, [&] { return model.StoreText(tab, row, "0"); },
                                 [&] { return ShownValue(model, tab, row); });
      break;
    default: return Refused(kReadOnly);
  }
  return Judge(stored, value, ShownValue(model, tab, row));
}

SetOutcome SetCell(GridModel& grid, GridCell cell, std::string_view value) {
  if (!grid.CellEnabled(cell.row, cell.column)) return Refused(kSwitchedOff);
  CellStore result = CellStore::Unchanged;
  switch (grid.EditorOf(cell.row, cell.column)) {
    case CellEditor::List: {
      const ValueList entries = grid.CellEntries(cell.row, cell.column);
      const ValueEntry* e = EntryNamed(entries, value);
      if (!e) return Refused(kNotOneOf, {Choices(entries)});
      result = grid.StoreValue(cell.row, cell.column, e->value);
      break;
    }
    case CellEditor::EditableList: {
      const ValueList entries = grid.CellEntries(cell.row, cell.column);
      if (const ValueEntry* e = EntryNamed(entries, value)) {
        result = grid.StoreValue(cell.row, cell.column, e->value);
        break;
      }
    }
      [[fallthrough]];
    case CellEditor::Edit:
    case CellEditor::EditSpin:
      result = grid.StoreText(cell.row, cell.column, grid.CellLimits(cell.row, cell.column).Filter(value));
      if (!SameValue(grid.CellText(cell.row, cell.column), value) &&
          TryWordForZero(value, [&] { return grid.StoreText(cell.row, cell.column, "0") == CellStore::Stored; },
                         [&] { return grid.CellText(cell.row, cell.column); }))
        result = CellStore::Stored;
      break;
    case CellEditor::None: return Refused(kReadOnly);
  }
  (void)grid.TakeNote();
  if (result == CellStore::Refused) return {Kind::Refused, grid.CellText(cell.row, cell.column), Text(kNotAccepted)};
  return Judge(result == CellStore::Stored, value, grid.CellText(cell.row, cell.column));
}

std::optional<int> Number(std::string_view text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// "channels.<zone>.<channel>.<field>": through the channel edit form.
SetOutcome SetChannel(std::string_view rest, std::string_view value) {
  const auto dot1 = rest.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : rest.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return Refused(kNoSuchSetting);
  const auto zone = Number(rest.substr(0, dot1));
  const auto channel = Number(rest.substr(dot1 + 1, dot2 - dot1 - 1));
  if (!zone || !channel || *zone < 1 || *zone > 3 || *channel < 1 || *channel > 16) return Refused(kNoSuchSetting);
  const std::string field = "channel-edit." + std::string(rest.substr(dot2 + 1));
  // Every zone is addressed here, whatever the desktop's zone mode.
  bool& multiZone = Switches().multiZone;
  const bool kept = multiZone;
  multiZone = true;
  ChannelEditModel model;
  model.Show(*zone - 1, *channel - 1);
  SetOutcome outcome = Refused(kNoSuchSetting);
  const auto place = FindRowByName(model, field);
  if (place && place->row > ChannelEditModel::RowOfField(kFieldChannel)) {
    const bool creates = place->row == ChannelEditModel::RowOfField(kFieldReceive);
    if (!creates && !Channels().ChannelExists(*zone - 1, *channel - 1))
      outcome = Refused(kNoChannel, {std::string(rest.substr(0, dot2))});
    else
      outcome = SetRow(model, place->tab, place->row, value);
  }
  multiZone = kept;
  return outcome;
}

}  // namespace

std::vector<NamedValue> AllNamedValues() {
  std::vector<NamedValue> all;
  for (const ListedSection& s : ListSections({}))
    for (NamedValue& v : NamedValues(s)) all.push_back(std::move(v));
  return all;
}

SetOutcome SetByName(std::string_view name, std::string_view value) {
  const std::string_view first = name.substr(0, name.find('.'));
  if (first == "channels" && name.size() > first.size()) return SetChannel(name.substr(first.size() + 1), value);
  if (first == "model") return Refused(kReadOnly);
  const ModelEntry* entry = FindEditorModel(name);
  if (!entry) return Refused(kNoSuchSetting);
  const auto model = entry->make();
  std::string paged;
  if (entry->pages) {
    // "<editor>.<record>.<setting>": the record shown, then the setting's own name.
    const std::string_view rest = name.substr(std::min(name.size(), entry->name.size() + 1));
    const auto dot = rest.find('.');
    const auto page = Number(rest.substr(0, dot));
    if (dot == std::string_view::npos || !page || *page < 1 || *page > entry->pages) return Refused(kNoSuchSetting);
    entry->showPage(*model, *page - 1);
    paged = std::string(entry->name) + "." + std::string(rest.substr(dot + 1));
    if (paged == entry->selector) return Refused(kNoSuchSetting);
    name = paged;
  }
  if (const auto place = FindRowByName(*model, name)) return SetRow(*model, place->tab, place->row, value);
  if (const auto cell = FindCellByName(*model, name)) return SetCell(*cell->grid, cell->cell, value);
  return Refused(kNoSuchSetting);
}

namespace {

bool IsModelLine(std::string_view name) { return name.substr(0, name.find('.')) == "model"; }

}  // namespace

ApplyResult ApplySettings(const std::vector<SettingLine>& settings) {
  ApplyResult result;
  // The last outcome of each line; the lines settled before the rounds.
  std::vector<std::optional<SetOutcome>> last(settings.size());
  std::vector<bool> settled(settings.size(), false);
  std::unordered_map<std::string, std::size_t> first;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const auto [at, inserted] = first.emplace(settings[i].name, i);
    if (!inserted) {
      last[i] = Refused(kGivenTwice, {std::to_string(settings[at->second].line)});
      settled[i] = true;
    }
  }
  // What the editors show, with each name's place in the listing.
  std::unordered_map<std::string, std::string> shown;
  std::unordered_map<std::string, std::size_t> place;
  auto list = [&](bool withPlaces) {
    shown.clear();
    std::size_t n = 0;
    for (NamedValue& v : AllNamedValues()) {
      if (withPlaces) place.emplace(v.name, n++);
      shown.emplace(std::move(v.name), std::move(v.value));
    }
  };
  list(true);
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (settled[i] || !IsModelLine(settings[i].name)) continue;
    settled[i] = true;
    const auto it = shown.find(settings[i].name);
    if (it == shown.end()) last[i] = Refused(kNoSuchSetting);
    else if (!SameValue(it->second, settings[i].value)) last[i] = Refused(kOtherModel, {it->second});
  }
  // The settings are stored in the listing's order, whatever the document's:
  // a check box comes before what it switches on, and a setting that
  // switches others off (a decode code's stun) after them, as a user
  // working down the window would go. Names the listing does not hold yet
  // (channels still to make) follow in the document's order.
  std::vector<std::size_t> order(settings.size());
  {
    std::vector<std::size_t> key(settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
      const auto it = place.find(settings[i].name);
      key[i] = it == place.end() ? place.size() : it->second;
      order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
  }
  // Rounds until nothing more changes: a round stores every line that does
  // not show its value yet. A line refused because it waits for another is
  // stored in a later round; one that a later line changed is stored again.
  // The rounds end because each one must change the data set.
  constexpr int kMostRounds = 8;
  for (int round = 0; round < kMostRounds; ++round) {
    const ImageBytes before = Data().ImageArray();
    bool tried = false;
    for (const std::size_t i : order) {
      if (settled[i]) continue;
      const SettingLine& s = settings[i];
      const auto it = shown.find(s.name);
      if (it != shown.end() && SameValue(it->second, s.value)) continue;
      // Stored before but shown otherwise since: adjusted values stay as
      // they are unless something else moved them.
      if (last[i] && last[i]->kind == Kind::Adjusted && it != shown.end() && it->second == last[i]->shown) continue;
      last[i] = SetByName(s.name, s.value);
      tried = true;
    }
    if (!tried) break;
    const bool changed = Data().ImageArray() != before;
    list(false);
    if (!changed) break;
  }
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const SettingLine& s = settings[i];
    if (!settled[i]) {
      const auto it = shown.find(s.name);
      if (it != shown.end() && SameValue(it->second, s.value)) continue;
      if (!last[i]) continue;  // shown as given from the start
      if (last[i]->kind == Kind::Stored || (last[i]->kind == Kind::Adjusted && it != shown.end() &&
                                            it->second != last[i]->shown)) {
        last[i] = Refused(kChangedByOther, {it != shown.end() ? it->second : std::string()});
      }
    }
    if (!last[i]) continue;
    if (last[i]->kind == Kind::Refused) result.refused.push_back({s, *last[i]});
    else if (last[i]->kind == Kind::Adjusted) result.adjusted.push_back({s, *last[i]});
  }
  return result;
}

}  // namespace zrp
