/*
 * Grid models for the UnitRelay lists: Group IDs are 16-bit words from kGroupIdBase, and fleet/ID
 * entries are reached through FleetListEntry. Rows start at 1, and column 0 holds the row number.
 * A Group ID is stored as the shown number minus 999, with 0xFFFF for unset. Every change to the
 * fleet/ID list runs through ChangingList, which compares the list bytes before and after; only a
 * real difference has the channel store revalidate, and that difference is the grid's changed
 * result.
 */
#include "editors/unit_relay_lists.h"

#include <algorithm>

#include "core/convert.h"
#include "core/image.h"
#include "editors/channel_store.h"
#include "editors/fleet_list.h"

namespace zrp {

namespace {

constexpr std::uint16_t kIdUnset = 0xFFFF;
// Shown = stored + 999: stored 1 shows 1000 and 4000 shows 4999; unset 0xFFFF gives 66534, outside
// the range, so the cell shows empty.
constexpr long kIdOffset = 999;
constexpr long kIdMin = 1000;
constexpr long kIdMax = 4999;
constexpr int kNumberHeader = 10301001;
constexpr int kNumberWidth = 40;

struct ListColumn {
  std::string_view name;
  int headerId;
  int width;
};
// Column 0 is the unnamed row-number column.
constexpr ListColumn kGroupColumns[] = {{{}, kNumberHeader, kNumberWidth},
                                        {"unit-relay.group-id-list.id", 10311111, 120}};
constexpr ListColumn kFleetColumns[] = {{{}, kNumberHeader, kNumberWidth},
                                        {"unit-relay.fleet-id-list.fleet", 10311121, 120},
                                        {"unit-relay.fleet-id-list.id", 10311122, 120}};

template <std::size_t N>
const ListColumn* ColumnOf(const ListColumn (&columns)[N], int column) {
  // An out-of-range column gives nullptr, which callers turn into header 0, width 0 or an empty
  // name.
  return column >= 0 && column < static_cast<int>(N) ? &columns[column] : nullptr;
}

EditLimits NumberLimits() { return {4, "0123456789"}; }

// ---- Group IDs --------------------------------------------------------------

std::uint8_t* GroupId(int row) { return Image() + kGroupIdBase + 2 * (row - 1); }
bool GroupRow(int row) { return row >= 1 && row <= kGroupIdEntries; }

// ---- Fleet/ID list ---------------------------------------------------------------

bool FleetRow(int row) { return row >= 1 && row <= kFleetListEntries; }
// Row 1 is entry 0, addressed by that entry's fleetAddress.
std::uint8_t* EntryBytes(int row) { return Image() + FleetListEntry(row - 1).fleetAddress; }

// Runs a change on the fleet/ID list; when bytes moved the channels that
// refer to its entries are checked again.
template <class Change>
bool ChangingList(Change change) {
  // The whole list is copied first, so that any byte the change alters is detected.
  std::array<std::uint8_t, kFleetListEntries * kFleetListEntrySize> before{};
  std::copy_n(Image() + kFleetListBase, before.size(), before.begin());
  change();
  // With no byte moved there is no revalidation and the result is false.
  if (std::equal(before.begin(), before.end(), Image() + kFleetListBase)) return false;
  Channels().RevalidateChannels();
  return true;
}

}  // namespace

// ---- Group ID grid ----------------------------------------------------------------

int GroupIdGrid::HeaderTextId(int column) const {
  const ListColumn* c = ColumnOf(kGroupColumns, column);
  return c ? c->headerId : 0;
}

int GroupIdGrid::ColumnWidth(int column) const {
  const ListColumn* c = ColumnOf(kGroupColumns, column);
  return c ? c->width : 0;
}

std::string GroupIdGrid::CellText(int row, int column) const {
  if (!GroupRow(row) || column != 1) return {};
  const long id = GetU16(GroupId(row)) + kIdOffset;
  return id >= kIdMin && id <= kIdMax ? std::to_string(id) : std::string();
}

// enabled_ gates every edit, so storing, stepping and clearing do nothing while the list is out of
// use.
bool GroupIdGrid::CellEnabled(int row, int column) const { return GroupRow(row) && column == 1 && enabled_(); }

CellEditor GroupIdGrid::EditorOf(int row, int column) const {
  return CellEnabled(row, column) ? CellEditor::EditSpin : CellEditor::None;
}

EditLimits GroupIdGrid::CellLimits(int, int) const { return NumberLimits(); }

CellStore GroupIdGrid::StoreText(int row, int column, std::string_view text) {
  if (!CellEnabled(row, column)) return CellStore::Unchanged;
  const std::uint16_t before = GetU16(GroupId(row));
  std::string typed(text);
  // Empty or all-blank text clears the entry to unset.
  if (typed.find_first_not_of(' ') == std::string::npos) {
    PutU16(GroupId(row), kIdUnset);
  } else {
    // Text that is not an integer leaves the cell as it was; ClampInteger is given the 1000–4999
    // bounds before the offset comes off.
    if (!ParseInteger(typed)) return CellStore::Unchanged;
    PutU16(GroupId(row), static_cast<std::uint16_t>(ClampInteger(typed, kIdMax, kIdMin, 1) - kIdOffset));
  }
  // Typing the value already held reports Unchanged.
  return GetU16(GroupId(row)) != before ? CellStore::Stored : CellStore::Unchanged;
}

bool GroupIdGrid::StepCell(int row, int column, int direction) {
  if (!CellEnabled(row, column)) return false;
  const std::uint16_t before = GetU16(GroupId(row));
  // Stepping works on the stored word, so its bounds are 1 to 4000.
  PutU16(GroupId(row),
         static_cast<std::uint16_t>(SpinValue(before, kIdMax - kIdOffset, kIdMin - kIdOffset, 1, direction)));
  return GetU16(GroupId(row)) != before;
}

bool GroupIdGrid::ClearRows(int firstRow, int lastRow, int column) {
  bool changed = false;
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kGroupIdEntries); ++row) {
    // Column 0, the row-number column, clears as if column 1 were selected.
    if (!CellEnabled(row, column == 0 ? 1 : column)) continue;
    // A row that was already unset does not count as a change.
    changed |= GetU16(GroupId(row)) != kIdUnset;
    PutU16(GroupId(row), kIdUnset);
  }
  return changed;
}

// ---- Fleet/ID list grid ---------------------------------------------------------------

int FleetIdListGrid::RowCount() const { return kFleetListEntries + 1; }

int FleetIdListGrid::HeaderTextId(int column) const {
  const ListColumn* c = ColumnOf(kFleetColumns, column);
  return c ? c->headerId : 0;
}

int FleetIdListGrid::ColumnWidth(int column) const {
  const ListColumn* c = ColumnOf(kFleetColumns, column);
  return c ? c->width : 0;
}

std::string FleetIdListGrid::ColumnName(int column) const {
  const ListColumn* c = ColumnOf(kFleetColumns, column);
  return c ? std::string(c->name) : std::string();
}

std::string FleetIdListGrid::CellText(int row, int column) const {
  if (!FleetRow(row)) return {};
  const FleetIdPair entry = FleetListEntry(row - 1);
  if (column == 1) return FleetText(entry);
  if (column == 2) return IdText(entry);
  return {};
}

CellEditor FleetIdListGrid::EditorOf(int row, int column) const {
  return FleetRow(row) && (column == 1 || column == 2) ? CellEditor::EditSpin : CellEditor::None;
}

EditLimits FleetIdListGrid::CellLimits(int, int) const {
  // Digits, or the "all" text.
  return {4, {}};
}

CellStore FleetIdListGrid::StoreText(int row, int column, std::string_view text) {
  if (EditorOf(row, column) == CellEditor::None) return CellStore::Unchanged;
  const FleetIdPair entry = FleetListEntry(row - 1);
  // Stored or Unchanged comes from the list bytes, so text that StoreFleet or StoreId rejects
  // leaves no change.
  const bool stored = ChangingList([&] { column == 1 ? StoreFleet(entry, text) : StoreId(entry, text); });
  return stored ? CellStore::Stored : CellStore::Unchanged;
}

bool FleetIdListGrid::StepCell(int row, int column, int direction) {
  if (EditorOf(row, column) == CellEditor::None) return false;
  const FleetIdPair entry = FleetListEntry(row - 1);
  return ChangingList([&] { column == 1 ? StepFleet(entry, direction) : StepId(entry, direction); });
}

bool FleetIdListGrid::CopyRows(int firstRow, int lastRow) {
  clipboard_.clear();
  // The rows are clamped to the list, and each entry is copied as its four raw bytes.
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kFleetListEntries); ++row) {
    Entry e{};
    std::copy_n(EntryBytes(row), e.size(), e.begin());
    clipboard_.push_back(e);
  }
  return false;  // nothing in the data set changed
}

// lastRow is ignored: three copied entries pasted at row 7 of an eight-entry list fill rows 7 and
// 8, and the third is dropped.
bool FleetIdListGrid::PasteRows(int firstRow, int) {
  if (clipboard_.empty() || !FleetRow(firstRow)) return false;
  return ChangingList([&] {
    int row = firstRow;
    for (const Entry& e : clipboard_) {
      if (!FleetRow(row)) break;
      std::copy(e.begin(), e.end(), EntryBytes(row++));
    }
  });
}

bool FleetIdListGrid::DeleteRows(int firstRow, int lastRow) {
  return ChangingList([&] {
    // Clamped to the rows the list has.
    for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kFleetListEntries); ++row)
      ClearFleetListEntry(row - 1);
  });
}

bool FleetIdListGrid::EraseAll() {
  // Erasing a list that is already erased returns false.
  return ChangingList([] { EraseFleetList(); });
}

}  // namespace zrp
