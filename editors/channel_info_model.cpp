/*
 * Backs the channel information grid: it keeps only the zone index and a pending note, and reads
 * and writes every cell through the channel store for that zone. Grid row r (1..16) is channel
 * r-1, and a column maps to a channel field through the variant's column table. Row 0 and column 0
 * give no cell text and cannot be edited. Stores go through a text, list-value or tone path, and
 * the outcome of most stores is judged by comparing the cell text before and after. The free
 * helpers here build value lists and store typed frequencies for the channel editors as well.
 */
#include "editors/channel_info_model.h"

#include <algorithm>
#include <utility>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/switches.h"
#include "editors/written_values.h"

namespace zrp {

namespace {

// Channels per zone; RowCount reports one more because grid row 0 holds no channel.
constexpr int kRows = 16;
// Key function codes removed from the image when a voting zone type replaces the current one.
constexpr std::uint8_t kScanKeyFunctions[] = {51, 52};

// The columns are looked up on every call, so a change of the model variant switches the column
// set without rebuilding this model.
std::span<const GridColumn> Columns() { return GridColumns(ModelView().Variant()); }

bool IsFrequency(int field) { return field == kFieldReceive || field == kFieldTransmit; }
bool IsTone(int field) { return field == kFieldDecode || field == kFieldEncode; }

}  // namespace

// A value entry gets its own text only when it carries a number or has no label: the number goes
// in as text beside the text ID.
ValueList OfferedChannelValues(int zone, int channel, int field) {
  ValueList list;
  for (const ListEntry& e : Channels().ValueList(zone, channel, field)) {
    ValueEntry v;
    v.textId = e.textId;
    v.value = e.value;
    if (e.textId == 0 || e.number != 0) v.text = std::to_string(e.number);
    list.push_back(v);
  }
  return list;
}

int StoreTypedFrequency(int zone, int channel, int field, std::string_view text) {
  // The edit takes '.' and ',' alike as the decimal point; the number
  // reader takes '.' in every locale, so "145,5" must not end at the comma.
  std::string typed(text);
  std::replace(typed.begin(), typed.end(), ',', '.');
  return Channels().SetFrequency(zone, channel, field, typed, true);
}

// The tone list: every entry of the signalling selection list.
ValueList ToneValues() {
  ValueList list;
  // Each entry's value is its index in the signalling list, and its text is that list's own text,
  // with no text ID.
  for (int i = 0; i < kSignalListSize; ++i) list.push_back({0, i, SignalListText(i)});
  return list;
}

ChannelInfoModel::ChannelInfoModel() { Channels().SetDefaultZoneType(kDefaultZoneType); }

bool ChannelInfoModel::MultiZone() const { return Switches().multiZone; }

void ChannelInfoModel::SetZoneNumber(int number) {
  // Example: number 5 clamps to 3, which is zone index 2. Without multi-zone mode, any number
  // gives zone 0.
  zone_ = MultiZone() ? std::clamp(number, 1, 3) - 1 : 0;
}

void ChannelInfoModel::ZoneUp() {
  if (MultiZone()) zone_ = (zone_ + 1) % 3;
}

void ChannelInfoModel::ZoneDown() {
  // Adding 2 modulo 3 steps back without going negative: zone 0 goes to 2.
  if (MultiZone()) zone_ = (zone_ + 2) % 3;
}

std::string ChannelInfoModel::Title(int currentRow) const {
  // In multi-zone mode the zone goes into the title's second place.
  const std::string zonePart =
      MultiZone() ? FormatText(" %s - %d ", {Text(channel_info_text::kZoneLabel), std::to_string(zone_ + 1)})
                  : std::string();
  // The row is clamped to 1..16, so a current row of 0 or past the end still names a real channel.
  return FormatText("%s [%s %s - %d ]", {Text(channel_info_text::kTitle), zonePart,
                                         Text(channel_info_text::kChannelLabel),
                                         std::to_string(std::clamp(currentRow, 1, kRows))});
}

// ---- Zone type ----------------------------------------------------------------

ValueList ChannelInfoModel::ZoneTypes() const {
  return {{10305003, '1', {}}, {10305004, '2', {}}, {10305005, '3', {}}};
}

int ChannelInfoModel::ZoneTypeValue() const { return Channels().ZoneType(zone_); }

// Returns false for an unknown type, for the type already set, or when the question is declined.
// The scan key functions are removed only after a yes and before the store call, and the store's
// result is returned.
bool ChannelInfoModel::SetZoneType(int type) {
  if (type != '1' && type != '2' && type != '3') return false;
  if (type == ZoneTypeValue()) return false;
  if ((type == '2' || type == '3') && Channels().ScanKeyFunctionAssigned()) {
    if (!AskYesNo(channel_info_text::kVotingKeyQuestion)) return false;
    for (std::uint8_t f : kScanKeyFunctions) keys::RemoveFunction(Image(), f);
  }
  return Channels().SetZoneType(zone_, static_cast<std::uint8_t>(type));
}

// ---- Grid -----------------------------------------------------------------------

int ChannelInfoModel::ColumnCount() const { return static_cast<int>(Columns().size()); }
int ChannelInfoModel::HeaderTextId(int column) const { return Columns()[column].labelId; }
int ChannelInfoModel::ColumnWidth(int column) const { return Columns()[column].width; }
int ChannelInfoModel::FieldOf(int column) const { return Columns()[column].field; }

int ChannelInfoModel::ColumnOfField(int field) const {
  const auto columns = Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].field == field) return static_cast<int>(i);
  return -1;
}

std::string ChannelInfoModel::CellText(int row, int column) const {
  // Grid rows count from 1, so row - 1 is the channel index.
  if (row < 1 || column < 1) return {};
  return Channels().FieldText(zone_, row - 1, FieldOf(column)).value_or(std::string());
}

bool ChannelInfoModel::CellEnabled(int row, int column) const {
  if (row < 1 || column < 1) return false;
  const int field = FieldOf(column);
  // An empty row can be started from its receive frequency.
  if (!Channels().ChannelExists(zone_, row - 1)) return field == kFieldReceive;
  // Field codes up to kFieldTransmit are always editable on an existing channel; any later field
  // asks the store.
  return field <= kFieldTransmit || Channels().FieldEnabled(zone_, row - 1, field);
}

CellEditor ChannelInfoModel::EditorOf(int row, int column) const {
  if (!CellEnabled(row, column)) return CellEditor::None;
  const int field = FieldOf(column);
  // Frequencies and the primary address are typed, tones use a list that also takes typed text,
  // and every other field picks from a list.
  if (IsFrequency(field) || field == kFieldPrimaryAddress) return CellEditor::Edit;
  if (IsTone(field)) return CellEditor::EditableList;
  return CellEditor::List;
}

ValueList ChannelInfoModel::CellEntries(int row, int column) const {
  const int field = FieldOf(column);
  if (IsTone(field)) return ToneValues();
  return OfferedChannelValues(zone_, row - 1, field);
}

EditLimits ChannelInfoModel::CellLimits(int, int column) const {
  const int field = FieldOf(column);
  // Frequencies take up to nine characters of digits and either decimal sign; the primary address
  // takes eight characters.
  if (IsFrequency(field)) return {9, "0123456789.,", false, true};
  if (field == kFieldPrimaryAddress) return {8, "0123456789ABCDE", true};
  return {};
}

// Example: choosing Power on row 3 whose transmit text is empty redirects to row 3's Transmit
// column. Any cell of a row without a channel redirects to that row's Receive column.
GridCell ChannelInfoModel::EditTarget(GridCell cell) const {
  const int field = FieldOf(cell.column);
  const int channel = cell.row - 1;
  if (!Channels().ChannelExists(zone_, channel)) return {cell.row, ColumnOfField(kFieldReceive)};
  if ((field == kFieldEncode || field == kFieldPower) &&
      Channels().FieldText(zone_, channel, kFieldTransmit).value_or("").empty())
    return {cell.row, ColumnOfField(kFieldTransmit)};
  return cell;
}

GridCell ChannelInfoModel::CellAfterEnterWithoutEditor(GridCell cell) const {
  // Enter never moves past the last channel row, 16.
  return {std::min(cell.row + 1, kRows), cell.column};
}

bool ChannelInfoModel::CanPaste() const { return Channels().Clipboard().valid; }

// A frequency counts as Stored for any non-negative result, even if nothing changed. Other fields
// are Unchanged when the cell text reads the same afterwards. A tone whose stored text differs
// from the typed text leaves a note for TakeNote.
CellStore ChannelInfoModel::StoreText(int row, int column, std::string_view text) {
  const int field = FieldOf(column);
  const int channel = row - 1;
  const std::string before = CellText(row, column);
  int r = 0;
  if (IsFrequency(field)) {
    r = StoreTypedFrequency(zone_, channel, field, text);
    // A value the band check rewrote was stored all the same; a text that
    // could not be taken keeps the editor open.
    if (r < 0) return CellStore::Refused;
    return CellStore::Stored;
  }
  if (IsTone(field)) r = Channels().SetTone(zone_, channel, field, text, true);
  else r = Channels().SetFromText(zone_, channel, field, text);
  if (r < 0) return CellStore::Refused;
  if (IsTone(field) && !ToneStoredAsWritten(text, CellText(row, column)))
    note_ = FormatText(Text(channel_info_text::kToneAdjusted), {std::string(text), CellText(row, column)});
  return CellText(row, column) == before ? CellStore::Unchanged : CellStore::Stored;
}

// Returns the pending note once and leaves it empty.
std::string ChannelInfoModel::TakeNote() { return std::exchange(note_, std::string()); }

CellStore ChannelInfoModel::StoreValue(int row, int column, int value) {
  const int field = FieldOf(column);
  // Tone list values are indexes, so they are turned back into text and stored through the text
  // path, which keeps the tone note check.
  if (IsTone(field)) return StoreText(row, column, SignalListText(value));
  const int r = Channels().SetListValue(zone_, row - 1, field, value);
  // Only a store result of 1 counts as a change.
  return r == 1 ? CellStore::Stored : CellStore::Unchanged;
}

// The column is ignored: clearing deletes whole rows.
bool ChannelInfoModel::ClearRows(int firstRow, int lastRow, int) { return DeleteRows(firstRow, lastRow); }

bool ChannelInfoModel::CopyRows(int firstRow, int lastRow) {
  Channels().CopyRows(zone_, firstRow, lastRow);
  return true;
}

bool ChannelInfoModel::PasteRows(int firstRow, int lastRow) {
  // A single-row selection passes 0 as the last row to the store.
  return Channels().PasteRows(zone_, firstRow, lastRow > firstRow ? lastRow : 0) == 1;
}

bool ChannelInfoModel::DeleteRows(int firstRow, int lastRow) {
  return Channels().DeleteRows(zone_, firstRow, lastRow) == 1;
}

std::string ChannelInfoModel::RowsAsText(int firstRow, int lastRow, bool withTitle) const {
  return Channels().CopyAsText(zone_, firstRow, lastRow, withTitle);
}

}  // namespace zrp
