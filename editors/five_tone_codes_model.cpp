/*
 * Builds the five-tone encode/decode editor and the decode configuration editor on top of 32-byte
 * code records. Each record holds three 8-byte digit frames at the start; encode records keep four
 * option bits at byte 30, and decode records keep one reaction byte each at bytes 24..30. The
 * column factories turn a record Address into fields, so the RecordGrid lists and the decode
 * configuration reuse the same descriptions. The decode configuration binds those columns to a
 * record chosen through the `decode` index, which its number field changes in place. The grids and
 * the index live in the Parts bases, which are built before TableEditor so that the tabs can point
 * at them.
 */
#include "editors/five_tone_codes_model.h"

#include <algorithm>
#include <string>

#include "core/convert.h"
#include "core/image.h"
#include "editors/digit_fields.h"
#include "editors/table_rows.h"

namespace zrp {

namespace five_tone {

namespace {

// The three frames take bytes 0..23 of a record, ending where the first decode reaction byte at 24
// begins.
constexpr int kFrameBytes = 8;
constexpr int kEncodeOptions = 30;  // bits 0..3
constexpr std::uint8_t kOptionBits = 0x0F;

// Decode code record offsets.
enum DecodeOffset {
  kAlertIndividual = 24,
  kAlertGroup = 25,
  kMonitor = 26,
  kLed = 27,
  kTranspond = 28,
  kEmergency = 29,
  kRemote = 30,
};

constexpr std::uint8_t kStun = '0';
constexpr std::uint8_t kKill = '2';

}  // namespace

void ClearEncodeCode(std::uint8_t* record) {
  // Fills the three frames with 0xFF and sets option bits 0..3. The upper four bits of byte 30 and
  // bytes 24..29 and 31 keep their contents.
  std::fill(record, record + 3 * kFrameBytes, std::uint8_t{0xFF});
  record[kEncodeOptions] |= kOptionBits;
}

void ClearDecodeCode(std::uint8_t* record) {
  // Fills the frames with 0xFF and gives each reaction its cleared value. Byte 31 is not touched.
  std::fill(record, record + 3 * kFrameBytes, std::uint8_t{0xFF});
  record[kAlertIndividual] = 1;
  record[kAlertGroup] = 2;
  record[kMonitor] = '0';
  record[kLed] = '0';
  record[kTranspond] = 0xFF;
  record[kEmergency] = 0xFF;
  record[kRemote] = 0xFF;
}

ValueList EncodeCodeList(int noneTextId) {
  // The none entry with value 0xFF comes first, followed by codes 0..31 with consecutive text ids.
  ValueList list{{noneTextId, 0xFF, {}}};
  for (int n = 0; n < kEncodeCodeCount; ++n) list.push_back({10306508 + n, n, {}});
  return list;
}

bool DecodeIsStunOrKill(int decode) {
  // There is no range check: `decode` must be 0..7 to stay inside the decode table.
  const std::uint8_t remote = Image()[kDecodeCodes + kCodeSize * decode + kRemote];
  return remote == kStun || remote == kKill;
}

const std::string kEncodeGrid = "five-tone.encode";
const std::string kDecodeGrid = "five-tone.decode";

namespace {

// ---- Value lists -------------------------------------------------------------------

ValueList AlertToneList() {
  // After 0xFF and 0 come the entries 1..8, each labelled with its own digit instead of a text id.
  ValueList list{{10300007, 0xFF, {}}, {10317502, 0, {}}};
  for (int n = 1; n <= 8; ++n) list.push_back({0, n, std::to_string(n)});
  return list;
}

const ValueList kMonitorList{{10300007, 0xFF, {}}, {10306507, '0', {}}, {10306506, '2', {}}};
const ValueList kLedList{{10300007, 0xFF, {}}, {10317508, '0', {}}, {10317505, '1', {}}};
const ValueList kEmergencyList{{10300007, 0xFF, {}}, {10317502, '1', {}}};
const ValueList kRemoteList{{10300007, 0xFF, {}}, {10309110, kStun, {}}, {10317506, '1', {}}, {10317507, kKill, {}}};
// Encode options and the LED reactions of the common decode settings.
const ValueList kOptionList{{10317501, 1, {}}, {10300004, 0, {}}};
const ValueList kOffOnBitList{{10309507, 1, {}}, {10309508, 0, {}}};

// Frame 2 takes digits only after frame 1, frame 3 only after frame 2.
std::function<bool(Address)> FrameEnabled(int frame) {
  // The test runs on each query against the current bytes. For example, frame index 2 is enabled
  // only while frames 0 and 1 both hold a digit.
  return [frame](Address record) {
    for (int f = 0; f < frame; ++f)
      if (!FrameField::HoldsDigit((record + kFrameBytes * f).At())) return false;
    return true;
  };
}

std::vector<RecordColumn> FrameColumns(const std::string& grid) {
  std::vector<RecordColumn> columns;
  for (int frame = 0; frame < 3; ++frame) {
    // Columns are named, for example, "five-tone.encode.frame-1" with consecutive header ids. Each
    // record gets a FrameField at the frame's offset inside that record.
    RecordColumn c{grid + ".frame-" + std::to_string(frame + 1), 10317109 + frame, 48, CellEditor::Edit,
                   [frame](Address record) { return std::make_shared<FrameField>(record + kFrameBytes * frame); },
                   {}};
    // The first frame has no rule, so it is always enabled.
    if (frame > 0) c.enabled = FrameEnabled(frame);
    columns.push_back(std::move(c));
  }
  return columns;
}

std::vector<RecordColumn> EncodeColumns() {
  std::vector<RecordColumn> columns = FrameColumns(kEncodeGrid);
  for (int bit = 0; bit < 4; ++bit)
    columns.push_back({kEncodeGrid + ".option-" + std::to_string(bit + 1), 18160011 + bit, 40, CellEditor::List,
                       [bit](Address record) {
                         // All four columns share byte 30, each through a one-bit mask, so storing
                         // one option leaves the other bits of the byte unchanged.
                         return std::make_shared<ListField>(record + kEncodeOptions, 1, kOptionList, 1u << bit);
                       },
                       {}});
  return columns;
}

bool NotStunOrKill(Address record) {
  // Reads the record's remote byte on every call, so the enabled state follows the current remote
  // setting.
  const std::uint8_t remote = Image()[(record + kRemote).At()];
  return remote != kStun && remote != kKill;
}

// The decode list's columns, also the decode configuration's rows.
std::vector<RecordColumn> DecodeColumns(const std::string& grid) {
  std::vector<RecordColumn> columns = FrameColumns(grid);
  struct Reaction {
    const char* name;
    int labelId;
    int offset;
    ValueList list;
    bool stunOrKillDisables;
  };
  // The transpond reaction is the only one that stays enabled for stun or kill codes.
  const Reaction reactions[] = {
      {"alert-tone-individual", 10317115, kAlertIndividual, AlertToneList(), true},
      {"alert-tone-group", 10317116, kAlertGroup, AlertToneList(), true},
      {"monitor", 10309117, kMonitor, kMonitorList, true},
      {"led", 10309115, kLed, kLedList, true},
      {"transpond", 10309108, kTranspond, EncodeCodeList(10300001), false},
  };
  for (const Reaction& r : reactions) {
    const int offset = r.offset;
    // The transpond column is wider, at 56, than the others at 48.
    RecordColumn c{grid + "." + r.name, r.labelId, offset == kTranspond ? 56 : 48, CellEditor::List,
                   [offset, list = r.list](Address record) { return std::make_shared<ListField>(record + offset, 1, list); },
                   {}};
    if (r.stunOrKillDisables) c.enabled = NotStunOrKill;
    columns.push_back(std::move(c));
  }
  return columns;
}

}  // namespace
}  // namespace five_tone

using namespace five_tone;

namespace {

// A row of the decode configuration: a decode list column on the decode
// code selected by `record`.
EditorRow ConfigurationRow(const std::string& prefix, const RecordColumn& column, Address record, ControlKind kind) {
  // Strips the decode list prefix and its dot and puts `prefix` in its place. For example,
  // "five-tone.decode.monitor" becomes "decode-configuration.monitor". The column name must
  // therefore start with kDecodeGrid.
  const std::string name = prefix + column.name.substr(kDecodeGrid.size() + 1);
  EditorRow row = rows::Of(name, column.headerId, kind, column.field(record));
  // The column's rule is bound to the same record as the field, so both follow the selected code.
  if (const auto& enabled = column.enabled) row.enabled = [enabled, record] { return enabled(record); };
  return row;
}

NumberSpec Milliseconds(int address) { return {.address = address, .width = 2, .min = 0, .max = 7000}; }
// A byte holding tens of milliseconds, shown and entered 0..2550 ms.
NumberSpec TensOfMilliseconds(int address) { return {.address = address, .max = 255, .scale = 10}; }

std::vector<EditorTab> CodesTabs(FiveToneCodesModel* self, RecordGrid* encode, RecordGrid* decode) {
  const std::string p = "five-tone.";
  EditorTab encodeTab{10309001, {
      rows::Number(p + "delay-1", 10317101, Milliseconds(kEncodeTiming + 0)),
      rows::Number(p + "delay-2", 10317102, Milliseconds(kEncodeTiming + 2)),
      rows::Number(p + "delay-3", 10317103, Milliseconds(kEncodeTiming + 4)),
      rows::Number(p + "end-delay", 10317104, Milliseconds(kEncodeTiming + 6)),
      rows::Number(p + "transpond-delay", 10317105, TensOfMilliseconds(kEncodeTiming + 10)),
      rows::Number(p + "first-digit-length", 10317106, Milliseconds(kEncodeTiming + 8)),
      rows::Of(p + "delay-2-tone", 10317107, ControlKind::EditSpin,
               std::make_shared<ToneDigitField>(kEncodeTiming + 11, 14, 10300003)),
      rows::Of(p + "delay-3-tone", 10317108, ControlKind::EditSpin,
               std::make_shared<ToneDigitField>(kEncodeTiming + 12, 14, 10300003)),
      rows::Check(p + "side-tone", 10306117, kEncodeTiming + 15, 0x01),
      rows::Heading(p + "encode-list", 10317112),
      rows::Grid(kEncodeGrid, encode),
  }};
  // One byte holds the clear-to-transpond and auto-reset check boxes and the two LED lists, at
  // bits 0x01 to 0x20.
  const int flags = kDecodeCommon + 4;
  EditorTab decodeTab{10309002, {
      rows::Number(p + "next-decode-wait-time", 10317113, TensOfMilliseconds(kDecodeCommon)),
      rows::Check(p + "clear-to-transpond", 10309109, flags, 0x01),
      rows::Heading(p + "auto-reset", 10309113),
      rows::Number(p + "auto-reset-timer", 10309114, {.address = kDecodeCommon + 2, .width = 2, .min = 1, .max = 300, .off = 0xFFFF}),
      rows::Check(p + "auto-reset-led", 10309115, flags, 0x02),
      rows::Check(p + "auto-reset-alert-tone", 10309116, flags, 0x04),
      rows::Check(p + "auto-reset-monitor", 10309117, flags, 0x08),
      rows::Heading(p + "led", 10309115),
      rows::List(p + "led-individual-call", 10309118, flags, 1, kOffOnBitList, 0x10),
      rows::List(p + "led-group-call", 10309119, flags, 1, kOffOnBitList, 0x20),
      rows::Heading(p + "decode-list", 10317117),
      rows::Grid(kDecodeGrid, decode),
      rows::Button(p + "decode-configuration", five_tone_text::kDecodeConfigurationButton, [self] {
        // While no callback is set, the button does nothing.
        if (self->openDecodeConfiguration) self->openDecodeConfiguration();
        return false;
      }),
  }};
  return {encodeTab, decodeTab};
}

std::vector<EditorTab> DecodeConfigurationTabs(int* decode) {
  const std::string p = "decode-configuration.";
  const std::vector<RecordColumn> columns = DecodeColumns(kDecodeGrid);
  // The address reads `*decode` on each use, so changing the number re-targets every row without
  // rebuilding the tab.
  const Address record = Address(kDecodeCodes).Within(decode, kCodeSize);
  auto number = std::make_shared<CustomField>();
  // The code is shown counted from 1, stored counted from 0.
  number->text = [decode] { return std::to_string(*decode + 1); };
  number->limits = [] { return EditLimits{1, "12345678"}; };
  // Clamps the typed number to 1..8, stores it counted from 0 and reports whether the selection
  // moved. Unparsable text leaves it unchanged.
  number->storeText = [decode](std::string_view text) {
    const int before = *decode;
    std::string t(text);
    if (!ParseInteger(t)) return false;
    *decode = static_cast<int>(ClampInteger(t, kDecodeCodeCount, 1, 1)) - 1;
    return *decode != before;
  };
  number->step = [decode](int direction) {
    *decode = static_cast<int>(SpinValue(*decode + 1, kDecodeCodeCount, 1, 1, direction)) - 1;
    return true;
  };
  // Column index 0..2 picks a frame, and 3..7 picks a reaction in the order of the list built
  // above.
  const auto row = [&](int column, ControlKind kind) {
    return ConfigurationRow(p, columns[static_cast<std::size_t>(column)], record, kind);
  };
  EditorTab tab{0, {
      rows::Of(p + "decode-number", 10317118, ControlKind::EditSpin, number),
      row(0, ControlKind::Edit),
      row(1, ControlKind::Edit),
      row(2, ControlKind::Edit),
      rows::Heading(p + "alert-tone", 10309116),
      row(3, ControlKind::List),
      row(4, ControlKind::List),
      row(5, ControlKind::List),
      row(6, ControlKind::List),
      row(7, ControlKind::List),
      rows::EnabledWhen(rows::List(p + "emergency", 10311139, record + kEmergency, 1, kEmergencyList),
                        [record] { return NotStunOrKill(record); }),
      rows::List(p + "remote", 10317119, record + kRemote, 1, kRemoteList),
  }};
  return {tab};
}

}  // namespace

FiveToneCodesParts::FiveToneCodesParts()
    : encodeGrid(std::make_unique<RecordGrid>(
          RecordLayout{kEncodeCodes, kCodeSize, kEncodeCodeCount, 10317504, 30, ClearEncodeCode}, EncodeColumns())),
      decodeGrid(std::make_unique<RecordGrid>(
          RecordLayout{kDecodeCodes, kCodeSize, kDecodeCodeCount, 10317504, 30, ClearDecodeCode},
          DecodeColumns(kDecodeGrid))) {}

// The Parts base is named first in the class head, so its grids exist before CodesTabs takes their
// raw pointers.
FiveToneCodesModel::FiveToneCodesModel()
    : FiveToneCodesParts(),
      TableEditor(five_tone_text::kEncodeDecodeTitle, CodesTabs(this, encodeGrid.get(), decodeGrid.get())) {}

// `decode` is constructed first, so its address can be given to the tab functions.
DecodeConfigurationModel::DecodeConfigurationModel()
    : DecodeConfigurationParts(),
      TableEditor(five_tone_text::kDecodeConfigurationTitle, DecodeConfigurationTabs(&decode)) {}

// Out-of-range indexes are pulled to the nearest code. For example, 9 selects 7 and -1 selects 0.
void DecodeConfigurationModel::SelectDecode(int index) { decode = std::clamp(index, 0, kDecodeCodeCount - 1); }

}  // namespace zrp
