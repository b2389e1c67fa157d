#include "editors/settings_by_name.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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

// After a store: stored as given, adjusted, or refused (nothing changed).
SetOutcome Judge(bool stored, std::string_view given, std::string shown) {
  if (SameText(shown, given) || SameNumber(shown, given)) return {Kind::Stored, std::move(shown), {}};
  if (!stored) return {Kind::Refused, std::move(shown), Text(kNotAccepted)};
  std::string reason = FormatText(Text(kStoredAs), {shown});
  return {Kind::Adjusted, std::move(shown), std::move(reason)};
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
    case ControlKind::EditableList:
      if (const ValueEntry* e = EntryNamed(model.Entries(tab, row), value)) {
        stored = model.StoreValue(tab, row, e->value);
        break;
      }
      [[fallthrough]];
    case ControlKind::Edit:
    case ControlKind::EditSpin:
      // What the edit control would have let through.
      stored = model.StoreText(tab, row, model.Limits(tab, row).Filter(value));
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
    case CellEditor::EditableList:
      if (const ValueEntry* e = EntryNamed(grid.CellEntries(cell.row, cell.column), value)) {
        result = grid.StoreValue(cell.row, cell.column, e->value);
        break;
      }
      [[fallthrough]];
    case CellEditor::Edit:
    case CellEditor::EditSpin:
      result = grid.StoreText(cell.row, cell.column, grid.CellLimits(cell.row, cell.column).Filter(value));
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
  if (const auto place = FindRowByName(*model, name)) return SetRow(*model, place->tab, place->row, value);
  if (const auto cell = FindCellByName(*model, name)) return SetCell(*cell->grid, cell->cell, value);
  return Refused(kNoSuchSetting);
}

}  // namespace zrp
