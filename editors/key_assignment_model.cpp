/*
 * Decides which function codes each of the three key records may take, and writes press function,
 * hold function and hold time into those records in the loaded image so that paired bytes stay
 * consistent. The free functions read and write the record bytes directly through Image() and the
 * keys helpers. Every store runs inside Changing, which snapshots the record so the caller learns
 * whether any byte moved. KeyGridModel maps grid rows 1..3 to records 2, 0 and 1 and routes text,
 * editability, navigation and stores onto those free functions. KeyAssignmentModel builds the
 * single form tab from the hold-functions bit, the emergency-key box, the grid and the key image
 * button.
 */
#include "editors/key_assignment_model.h"

#include <algorithm>
#include <array>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/switches.h"
#include "editors/channel_store.h"

namespace zrp {

namespace {

using keys::kNone;

// Each pair is a name text id and the code stored in the record. KeyFunctionEntries keeps this
// order. NameOf searches the table linearly, so a stored code that is absent here shows as empty
// text.
constexpr std::array<KeyFunction, 33> kFunctions{{
    {10307501, 255}, {10307502, 0},  {10307504, 2},  {10307533, 4},  {10307503, 1},  {10307531, 86}, {10307529, 84},
    {10307505, 3},   {10307506, 8},  {10307507, 9},  {10307508, 31}, {10307530, 85}, {10307509, 37}, {10307532, 87},
    {10307510, 40},  {10307511, 42}, {10307512, 43}, {10307513, 46}, {10307514, 47}, {10307515, 51}, {10307516, 52},
    {10307528, 83},  {10307517, 53}, {10307518, 59}, {10307519, 62}, {10307520, 63}, {10307521, 64}, {10307522, 65},
    {10307523, 66},  {10307524, 74}, {10307525, 75}, {10307526, 76}, {10307527, 77},
}};

// ---- Availability ----------------------------------------------------------

enum class Variants { Any, Not2, Only2, Not0Nor2, Not0 };
// Limits the column a function may sit in: Press allows only kKeyPressColumn, and Hold allows only
// kKeyHoldColumn.
enum class Only { Any, Press, Hold };

// When a function may be chosen. A code without a rule (the codes above 86
// among them) is always offered.
struct KeyRule {
  // Matched against the candidate code; find_if stops at the first rule with that code, so that
  // rule alone decides.
  std::uint8_t code;
  Variants variants = Variants::Any;
  Only column = Only::Any;
  // Rejects the function when the model's market code is 3 or 4.
  bool notMarkets3And4 = false;
  // Rejects the function unless Switches().multiZone is set.
  bool needsMultiZone = false;
  bool notVotingZone = false;       // default zone type neither '2' nor '3'
  bool emergencyKeyOnly = false;    // the AUX key (record 2) while it is the emergency key
  // With a value other than kNone, the record's current press function must equal it, so a hold
  // function is offered only once its press partner is stored.
  std::uint8_t needsPress = kNone;  // a paired hold function: the key's press function
};

// Only codes listed here are restricted; every condition in a rule must pass. Worked case: code 84
// is offered only in the hold column, and only while the record's press function is 83.
constexpr KeyRule kRules[] = {
    {.code = 0, .variants = Variants::Not2, .notMarkets3And4 = true},
    {.code = 1, .variants = Variants::Not2},
    {.code = 8, .variants = Variants::Only2},
    {.code = 9, .variants = Variants::Only2},
    {.code = 31, .column = Only::Hold, .emergencyKeyOnly = true},
    {.code = 43, .column = Only::Press},
    {.code = 63, .column = Only::Press},
    {.code = 46, .variants = Variants::Not0Nor2},
    {.code = 64, .variants = Variants::Not0Nor2},
    {.code = 65, .variants = Variants::Not0Nor2},
    {.code = 51, .notVotingZone = true},
    {.code = 52, .notVotingZone = true},
    {.code = 59, .variants = Variants::Not0},
    {.code = 74, .needsMultiZone = true},
    {.code = 76, .needsMultiZone = true},
    {.code = 75, .column = Only::Hold, .needsMultiZone = true, .needsPress = 74},
    {.code = 77, .column = Only::Hold, .needsMultiZone = true, .needsPress = 76},
    {.code = 83, .column = Only::Press},
    {.code = 85, .column = Only::Press},
    {.code = 84, .column = Only::Hold, .needsPress = 83},
    {.code = 86, .column = Only::Hold, .needsPress = 85},
};

// A press function and the hold function set with it.
struct PairedFunction {
  std::uint8_t press;
  std::uint8_t hold;
  // Milliseconds written into the record's hold time together with the hold function.
  std::uint16_t holdTime;
};
// Storing press 83 writes hold 84 with 3000 ms; storing press 74 writes hold 75 with 1000 ms.
constexpr PairedFunction kPairs[] = {{74, 75, 1000}, {76, 77, 1000}, {83, 84, 3000}, {85, 86, 3000}};

// Press functions that live in byte 2 and leave the hold column fixed.
constexpr std::uint8_t kPressInByte2[] = {83, 85};
// The hold cell of a record whose press function is one of these is not editable.
constexpr std::uint8_t kPressWithoutHold[] = {43, 63, 83, 85};
// A record holding this code has a locked press cell, and its hold time may be the immediate
// value.
constexpr std::uint8_t kEmergencyHold = 31;
constexpr int kEmergencyRecord = 2;
// Stored in place of a time and shown as the immediate text; only the emergency hold function is
// given this value.
constexpr std::uint16_t kImmediate = 0xFFFF;
// Hold-time bounds and step in milliseconds: 100..5000 in steps of 100.
constexpr long kTimeMin = 100;
constexpr long kTimeMax = 5000;
constexpr long kTimeStep = 100;

template <class Range>
bool Contains(const Range& range, std::uint8_t code) {
  return std::find(std::begin(range), std::end(range), code) != std::end(range);
}

// Maps a rule to the model's variant. The trailing return covers values that fall outside the
// listed enumerators.
bool VariantAllows(Variants rule, int variant) {
  switch (rule) {
    case Variants::Any:
      return true;
    case Variants::Not2:
      return variant != kVariant2;
    case Variants::Only2:
      return variant == kVariant2;
    case Variants::Not0Nor2:
      return variant != kVariant0 && variant != kVariant2;
    case Variants::Not0:
      return variant != kVariant0;
  }
  return true;
}

// The option byte is shared by all keys. Bit 0x01 set means hold functions are off; bit 0x02 clear
// means the AUX key is the emergency key.
std::uint8_t Options() { return Image()[keys::kOptionFlags]; }
bool HoldFunctionsOff() { return (Options() & 0x01) != 0; }
bool AuxIsEmergencyKey() { return (Options() & 0x02) == 0; }

// The pointer goes into the live image, so every write through it changes the data set at once.
std::uint8_t* Rec(int record) { return keys::Record(Image(), record); }
std::uint8_t Press(int record) { return keys::PressFunction(Rec(record)); }
std::uint8_t Hold(int record) { return Rec(record)[keys::kHold]; }
std::uint16_t HoldTime(int record) { return GetU16(Rec(record) + keys::kHoldTime); }

// Record indices run from 0 to kRecordCount - 1; the grid passes -1 for rows without a record.
bool ValidRecord(int record) { return record >= 0 && record < keys::kRecordCount; }

std::optional<int> NameOf(std::uint8_t code) {
  for (const KeyFunction& f : kFunctions)
    if (f.code == code) return f.nameId;
  return std::nullopt;
}

// Runs a change on a record and tells whether any of its bytes moved.
template <class Change>
bool Changing(int record, Change change) {
  // An invalid record returns false without running the change.
  if (!ValidRecord(record)) return false;
  // Only the record's kRecordSize bytes are compared, so bytes outside the record, such as the
  // option flags, are not seen here.
  std::array<std::uint8_t, keys::kRecordSize> before{};
  std::copy_n(Rec(record), keys::kRecordSize, before.begin());
  change(Rec(record));
  return !std::equal(before.begin(), before.end(), Rec(record));
}

}  // namespace

std::span<const KeyFunction> KeyFunctions() { return kFunctions; }

// Returns true for any code without a rule. Otherwise the checks run in order, and the first
// failing one rejects the code. Rules with Only::Any pass in every column.
bool KeyFunctionAllowed(int record, int column, std::uint8_t code) {
  const auto rule =
      std::find_if(std::begin(kRules), std::end(kRules), [&](const KeyRule& r) { return r.code == code; });
  if (rule == std::end(kRules)) return true;
  const ModelView model;
  if (!VariantAllows(rule->variants, model.Variant())) return false;
  if (rule->column == Only::Press && column != kKeyPressColumn) return false;
  if (rule->column == Only::Hold && column != kKeyHoldColumn) return false;
  if (rule->notMarkets3And4 && (model.MarketCode() == 3 || model.MarketCode() == 4)) return false;
  if (rule->needsMultiZone && !Switches().multiZone) return false;
  if (rule->notVotingZone) {
    const std::uint8_t zoneType = Channels().DefaultZoneType();
    // The default zone type is compared as a character, so '2' and '3' are the rejected types.
    if (zoneType == '2' || zoneType == '3') return false;
  }
  // The emergency hold is offered only on record 2, and only while bit 0x02 of the option byte is
  // clear.
  if (rule->emergencyKeyOnly && !(record == kEmergencyRecord && AuxIsEmergencyKey())) return false;
  // Press(record) is read from the image, so the hold list changes as soon as StorePressFunction
  // writes a new press code.
  if (rule->needsPress != kNone && Press(record) != rule->needsPress) return false;
  return true;
}

// Filters kFunctions through KeyFunctionAllowed, so the entries keep table order. Each entry is
// built from the name id and the code, with an empty third member.
ValueList KeyFunctionEntries(int record, int column) {
  ValueList list;
  for (const KeyFunction& f : kFunctions)
    if (KeyFunctionAllowed(record, column, f.code)) list.push_back({f.nameId, f.code, {}});
  return list;
}

bool KeyCellEditable(int record, int column) {
  if (!ValidRecord(record)) return false;
  // The time cell is tested before the emergency check, so the emergency row keeps its time cell
  // editable.
  if (column == kKeyTimeColumn) return true;
  // The emergency key offers only its hold time.
  if (record == kEmergencyRecord && AuxIsEmergencyKey()) return false;
  // While the hold is the emergency code, the press cell is locked.
  if (column == kKeyPressColumn) return Hold(record) != kEmergencyHold;
  if (column == kKeyHoldColumn) return !Contains(kPressWithoutHold, Press(record));
  return false;
}

// Function cells show the name of the stored code. The time cell shows seconds: 1500 ms gives
// "1.5". A time of 0xFFFF gives the immediate text, and any other value outside 100..5000 gives
// empty text.
std::string KeyCellText(int record, int column) {
  if (!ValidRecord(record)) return {};
  if (column == kKeyPressColumn || column == kKeyHoldColumn) {
    const auto name = NameOf(column == kKeyPressColumn ? Press(record) : Hold(record));
    return name ? Text(*name) : std::string();
  }
  if (column != kKeyTimeColumn) return {};
  const std::uint16_t ms = HoldTime(record);
  if (ms == kImmediate) return Text(key_text::kImmediate);
  if (ms < kTimeMin || ms > kTimeMax) return {};
  return FormatDecimal(ms / 1000.0, 1);
}

// Rewrites all press and hold bytes on every call, so any earlier hold function is dropped.
// Storing 83 gives hold 84, time 3000, kPress kNone and kPressWithHold 83. Storing an unpaired
// code such as 43 gives hold kNone, the default time, kPress 43 and kPressWithHold kNone.
bool StorePressFunction(int record, std::uint8_t code) {
  return Changing(record, [code](std::uint8_t* r) {
    const auto pair =
        std::find_if(std::begin(kPairs), std::end(kPairs), [&](const PairedFunction& p) { return p.press == code; });
    // A new press function takes its companion hold function, or none.
    r[keys::kHold] = pair != std::end(kPairs) ? pair->hold : kNone;
    PutU16(r + keys::kHoldTime, pair != std::end(kPairs) ? pair->holdTime : keys::kDefaultHoldTime);
    const bool inByte2 = Contains(kPressInByte2, code);
    r[keys::kPress] = inByte2 ? kNone : code;
    r[keys::kPressWithHold] = inByte2 ? code : kNone;
  });
}

// Sets the hold code and the default time. It then moves an existing press code between kPress and
// kPressWithHold, choosing the direction from keys::PressInByte0(code).
bool StoreHoldFunction(int record, std::uint8_t code) {
  return Changing(record, [code](std::uint8_t* r) {
    r[keys::kHold] = code;
    PutU16(r + keys::kHoldTime, keys::kDefaultHoldTime);
    const int from = keys::PressInByte0(code) ? keys::kPressWithHold : keys::kPress;
    const int to = keys::PressInByte0(code) ? keys::kPress : keys::kPressWithHold;
    // The code moves only when the source slot holds one; in that case the target slot is
    // overwritten and the source is cleared.
    if (r[from] != kNone) {
      r[to] = r[from];
      r[from] = kNone;
    }
    // The emergency hold leaves the key with no press function in either slot.
    if (code == kEmergencyHold) r[keys::kPress] = r[keys::kPressWithHold] = kNone;
  });
}

// The record's current hold code decides the handling; Hold(record) reads the same bytes that r
// points at.
bool StoreHoldTime(int record, std::string_view text) {
  return Changing(record, [record, text](std::uint8_t* r) {
    std::string typed(text);
    // With the emergency hold, empty or unparsable text also counts as 0 through value_or(0.0),
    // and stores the immediate value.
    if (Hold(record) == kEmergencyHold && ParseDecimal(typed).value_or(0.0) == 0.0) {
      PutU16(r + keys::kHoldTime, kImmediate);
      return;
    }
    // Bounds are given in seconds: 5.0 as the maximum, 0.1 as the minimum, 0.1 as the step.
    const double seconds = ClampDecimal(typed, kTimeMax / 1000.0, kTimeMin / 1000.0, kTimeStep / 1000.0);
    // Adding 0.5 before truncating keeps a value such as 2.3 s, whose product can fall just under
    // 2300, stored as 2300 ms.
    PutU16(r + keys::kHoldTime, static_cast<std::uint16_t>(seconds * 1000 + 0.5));
  });
}

// Passes the current milliseconds, bounds, step and direction to SpinValueWithList. For the
// emergency hold, the immediate value is passed as an extra stop.
bool StepHoldTime(int record, int direction) {
  return Changing(record, [record, direction](std::uint8_t* r) {
    const std::vector<long> immediate =
        Hold(record) == kEmergencyHold ? std::vector<long>{kImmediate} : std::vector<long>{};
    const long next = SpinValueWithList(HoldTime(record), kTimeMax, kTimeMin, kTimeStep, direction, immediate);
    PutU16(r + keys::kHoldTime, static_cast<std::uint16_t>(next));
  });
}

// The flag is written to the image outside Changing, so its change is compared separately. Ticking
// clears bit 0x02.
bool StoreEmergencyKey(bool ticked) {
  const std::uint8_t flagsBefore = Options();
  Image()[keys::kOptionFlags] = ticked ? (flagsBefore & ~0x02) : (flagsBefore | 0x02);
  // Record 2 is reset either way: both press slots are cleared, the hold becomes the emergency
  // code or kNone, and the time returns to the default.
  const bool recordChanged = Changing(kEmergencyRecord, [ticked](std::uint8_t* r) {
    r[keys::kPress] = r[keys::kPressWithHold] = kNone;
    r[keys::kHold] = ticked ? kEmergencyHold : kNone;
    PutU16(r + keys::kHoldTime, keys::kDefaultHoldTime);
  });
  return recordChanged || Options() != flagsBefore;
}

// ---- Grid ----------------------------------------------------------------------

namespace {

struct KeyRow {
  int record;
  int labelId;
  std::string_view name;
};
// Grid row 1 is record 2 named "p3", row 2 is record 0 named "p1", and row 3 is record 1 named
// "p2". Row 0 maps to no record.
constexpr KeyRow kRows[] = {{2, 10307104, "p3"}, {0, 10307105, "p1"}, {1, 10307106, "p2"}};

struct KeyGridColumn {
  std::string_view name;
  int headerId;
  int width;
};
// Indexed by KeyColumn. The label column has no machine name.
constexpr KeyGridColumn kColumns[] = {{{}, 10000001, 90},
                                      {"key-assignment.keys.press", 10307102, 230},
                                      {"key-assignment.keys.hold", 10307101, 230},
                                      {"key-assignment.keys.hold-time", 10307103, 90}};

bool ValidColumn(int column) { return column >= 0 && column < static_cast<int>(std::size(kColumns)); }

}  // namespace

// Row 1 gives kRows[0].record, which is 2. Rows outside 1..3 give -1, which the free functions
// turn away through ValidRecord.
int KeyGridModel::RecordOfRow(int row) {
  return row >= 1 && row <= static_cast<int>(std::size(kRows)) ? kRows[row - 1].record : -1;
}

int KeyGridModel::HeaderTextId(int column) const { return ValidColumn(column) ? kColumns[column].headerId : 0; }
int KeyGridModel::ColumnWidth(int column) const { return ValidColumn(column) ? kColumns[column].width : 0; }
std::string KeyGridModel::ColumnName(int column) const {
  return ValidColumn(column) ? std::string(kColumns[column].name) : std::string();
}

std::string KeyGridModel::RowLabel(int row) const {
  // RecordOfRow checks the row's bounds before kRows is indexed.
  return RecordOfRow(row) < 0 ? std::string() : Text(kRows[row - 1].labelId);
}

std::string KeyGridModel::RowName(int row) const {
  return RecordOfRow(row) < 0 ? std::string() : std::string(kRows[row - 1].name);
}

std::string KeyGridModel::CellText(int row, int column) const { return KeyCellText(RecordOfRow(row), column); }

bool KeyGridModel::Editable(int row, int column) const { return KeyCellEditable(RecordOfRow(row), column); }

bool KeyGridModel::CellEnabled(int row, int column) const {
  // A press cell that cannot change is disabled; hold and time cells are
  // greyed instead.
  if (column == kKeyPressColumn) return Editable(row, column);
  // Hold and time cells are enabled on every record row past the label column.
  return RecordOfRow(row) >= 0 && column > kKeyLabelColumn;
}

bool KeyGridModel::CellGreyed(int row, int column) const {
  const int record = RecordOfRow(row);
  if (record < 0) return false;
  // The hold cell is greyed when hold functions are off, when it holds the emergency code, or when
  // it cannot be edited.
  if (column == kKeyHoldColumn) return HoldFunctionsOff() || Hold(record) == kEmergencyHold || !Editable(row, column);
  // The time cell greys only when hold functions are off and the hold is not the emergency code,
  // so the emergency key's time stays live.
  if (column == kKeyTimeColumn) return HoldFunctionsOff() && Hold(record) != kEmergencyHold;
  return false;
}

CellEditor KeyGridModel::EditorOf(int row, int column) const {
  if (!Editable(row, column)) return CellEditor::None;
  return column == kKeyTimeColumn ? CellEditor::EditSpin : CellEditor::List;
}

ValueList KeyGridModel::CellEntries(int row, int column) const {
  if (column != kKeyPressColumn && column != kKeyHoldColumn) return {};
  return KeyFunctionEntries(RecordOfRow(row), column);
}

// Accepts up to 4 characters, digits and either decimal separator, with one separator at most, as
// in "5.0" or "0,1".
EditLimits KeyGridModel::CellLimits(int, int column) const {
  if (column != kKeyTimeColumn) return {};
  EditLimits l;
  l.maxLength = 4;
  l.accepted = "0123456789.,";
  l.oneDecimalPoint = true;
  return l;
}

GridCell KeyGridModel::EditTarget(GridCell cell) const {
  // While the AUX key is the emergency key, any cell chosen on its row is redirected to the time
  // cell.
  if (RecordOfRow(cell.row) == kEmergencyRecord && AuxIsEmergencyKey()) return {cell.row, kKeyTimeColumn};
  return cell;
}

GridCell KeyGridModel::CellLeftRight(GridCell cell, int direction) const {
  const int record = RecordOfRow(cell.row);
  if (record < 0 || direction == 0) return cell;
  // Clamping the label column in keeps the linear index one place before the row's press cell.
  int column = std::clamp(cell.column, static_cast<int>(kKeyLabelColumn), static_cast<int>(kKeyTimeColumn));
  if (direction > 0) {
    // The emergency key's row goes to its time cell.
    if (record == kEmergencyRecord && AuxIsEmergencyKey() && column < kKeyTimeColumn) return {cell.row, kKeyTimeColumn};
    // Without hold functions a press cell goes straight on to the next row.
    if (HoldFunctionsOff() && column == kKeyPressColumn) column = kKeyTimeColumn;
  }
  // The cells in reading order, row after row; the label column sits
  // before a row's first cell.
  constexpr int kPerRow = kKeyTimeColumn - kKeyPressColumn + 1;
  const int count = (RowCount() - 1) * kPerRow;
  // Each cell has a linear index of (row-1)*3 + column-1. From row 2, press column, moving right:
  // i = 3+0+1 = 4, which is row 4/3+1 = 2, column 4%3+1 = 2, the hold cell. With count 9, indices
  // run from 0 to 8.
  for (int i = (cell.row - 1) * kPerRow + column - kKeyPressColumn + direction; i >= 0 && i < count; i += direction) {
    const GridCell next{i / kPerRow + 1, i % kPerRow + kKeyPressColumn};
    if (Editable(next.row, next.column)) return next;
  }
  return cell;  // the first or last editable cell: it stays
}

CellStore KeyGridModel::StoreText(int row, int column, std::string_view text) {
  // Only editable time cells accept typed text.
  if (column != kKeyTimeColumn || !Editable(row, column)) return CellStore::Unchanged;
  return StoreHoldTime(RecordOfRow(row), text) ? CellStore::Stored : CellStore::Unchanged;
}

CellStore KeyGridModel::StoreValue(int row, int column, int value) {
  const int record = RecordOfRow(row);
  // Values outside a byte are rejected, and so are codes the cell does not offer at this moment.
  // Label and time columns leave changed false.
  if (!Editable(row, column) || value < 0 || value > 0xFF) return CellStore::Unchanged;
  const auto code = static_cast<std::uint8_t>(value);
  if (!KeyFunctionAllowed(record, column, code)) return CellStore::Unchanged;
  bool changed = false;
  if (column == kKeyPressColumn)
    changed = StorePressFunction(record, code);
  else if (column == kKeyHoldColumn)
    changed = StoreHoldFunction(record, code);
  return changed ? CellStore::Stored : CellStore::Unchanged;
}

bool KeyGridModel::StepCell(int row, int column, int direction) {
  // Short-circuits, so a hold time is stepped only on an editable time cell.
  return column == kKeyTimeColumn && Editable(row, column) && StepHoldTime(RecordOfRow(row), direction);
}

bool KeyGridModel::ClearRows(int firstRow, int lastRow, int column) {
  if (column != kKeyPressColumn && column != kKeyHoldColumn) return false;
  bool changed = false;
  // Each row goes through StoreValue, so rows that are not editable or that refuse kNone are left
  // alone. The result is true if any row changed.
  for (int row = firstRow; row <= lastRow; ++row) changed |= StoreValue(row, column, kNone) == CellStore::Stored;
  return changed;
}

// ---- The editor -------------------------------------------------------------

KeyAssignmentModel::KeyAssignmentModel()
    : TableEditor(key_text::kTitle, [this] {
        auto emergency = std::make_shared<CustomField>();
        // The box reads 1 while bit 0x02 of the option byte is clear.
        emergency->value = [] { return std::optional<int>(AuxIsEmergencyKey() ? 1 : 0); };
        emergency->storeValue = [](int ticked) { return StoreEmergencyKey(ticked != 0); };
        EditorTab tab{0, {}};
        // Ties the box to bit 0x01 of the option byte, the bit that HoldFunctionsOff reads. The
        // rows must stay in the order kHoldRow, kEmergencyRow, kGridRow, kImageRow.
        tab.rows.push_back(FieldRow("key-assignment.hold-functions", key_text::kHoldBox, ControlKind::CheckBox,
                                    std::make_shared<BitField>(keys::kOptionFlags, 0x01)));
        tab.rows.push_back(
            FieldRow("key-assignment.emergency-key", key_text::kEmergencyBox, ControlKind::CheckBox, emergency));
        tab.rows.push_back(rows::Grid("key-assignment.keys", &grid_));
        tab.rows.push_back(rows::Button("key-assignment.key-image", key_text::kImageTitle, [this] {
          // Nothing is called until the owner sets showKeyImage.
          if (showKeyImage) showKeyImage();
          return false;
        }));
        return std::vector<EditorTab>{tab};
      }()) {}

}  // namespace zrp
