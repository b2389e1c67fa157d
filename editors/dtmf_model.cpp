/*
 * Builds the DTMF editor as three tabs: encode settings, decode settings, and an autodial grid.
 * Rows read and write fixed offsets from the dtmf base in the global image. Several checkbox and
 * list rows share the single flag byte at kFlags, each through its own bit mask. DtmfParts builds
 * the autodial grid before TableEditor is constructed, because the tab list needs a pointer to
 * that grid.
 */
#include "editors/dtmf_model.h"

#include <algorithm>
#include <string>

#include "core/image.h"
#include "core/language.h"
#include "editors/digit_fields.h"
#include "editors/table_rows.h"

namespace zrp {

using namespace dtmf;

namespace {

constexpr int kFlags = kBase + 0x0E;
constexpr int kDigitD = 10309501;

// D code assignment: any text holding the "digit D" text stores 255.
class DCodeField final : public NumberField {
 public:
  using NumberField::NumberField;
  // Any text that contains the "digit D" text stores the off value; other text goes through the
  // normal number parsing.
  bool StoreText(std::string_view text) override {
    const std::string digitD = zrp::Text(kDigitD);
    if (!digitD.empty() && text.find(digitD) != std::string_view::npos) {
      const long before = Stored();
      Put(*Spec().off);
      // The return value reports whether the stored value actually changed.
      return before != *Spec().off;
    }
    return NumberField::StoreText(text);
  }
};

// Builds list entries from plain numbers, each labelled with its own decimal text. Entries with a
// zero first member carry their label directly.
ValueList Numbers(std::initializer_list<int> values) {
  ValueList list;
  for (int v : values) list.push_back({0, v, std::to_string(v)});
  return list;
}

// The stored values are the characters '0' to '3', not the numbers 0 to 3.
const ValueList kSpeeds{{0, '0', "6"}, {0, '1', "8"}, {0, '2', "10"}, {0, '3', "15"}};
const ValueList kGroupCodes{{10300003, 0xFF, {}}, {0, 10, "A"}, {0, 11, "B"}, {0, 12, "C"},
                            {0, 13, "D"},         {0, 14, "*"}, {0, 15, "#"}};
const ValueList kTranspond{{10300003, 0xFF, {}}, {10309502, '0', {}}, {10309106, '1', {}},
                           {10309503, '2', {}},  {10309504, '3', {}}};
const ValueList kStunResponses{{10309505, '0', {}}, {10309506, '1', {}}};
const ValueList kLedCall{{10309507, 1, {}}, {10309508, 0, {}}};

// Alert tone numbers run from 1 to 8, and 0xFF stores off.
NumberSpec AlertTone(int address) { return {.address = address, .min = 1, .max = 8, .off = 0xFF}; }

std::vector<EditorTab> DtmfTabs(RecordGrid* autodial) {
  const std::string p = "dtmf.";
  EditorTab encode{10309001, {
      rows::List(p + "speed", 10309101, kBase + 0x00, 1, kSpeeds),
      rows::Number(p + "first-digit-delay", 10309102, {.address = kBase + 0x01, .width = 2, .max = 1000, .step = 50}),
      rows::List(p + "first-digit-time", 10309103, kBase + 0x03, 2, Numbers({0, 100, 500, 1000})),
      rows::List(p + "star-hash-digit-time", 10309104, kBase + 0x05, 2, Numbers({0, 100, 500, 1000})),
      rows::Of(p + "d-code-assignment", 10309105, ControlKind::EditSpin,
               std::make_shared<DCodeField>(NumberSpec{.address = kBase + 0x07, .min = 1, .max = 16, .off = 0xFF,
                                                       .offTextId = kDigitD})),
      rows::Check(p + "sidetone", 10306117, kFlags, 0x20),
  }};
  EditorTab decode{10309002, {
      rows::Of(p + "id-code", 10309106, ControlKind::Edit,
               std::make_shared<PackedDigitsField>(PackedDigitsSpec{kBase + 0x10, kBase + 0x11, 5, 10, 0xFF, "000"})),
      rows::List(p + "group-code", 10309107, kBase + 0x0A, 1, kGroupCodes),
      rows::List(p + "transpond", 10309108, kBase + 0x0D, 1, kTranspond),
      rows::Check(p + "clear-to-transpond", 10309109, kFlags, 0x01),
      rows::Heading(p + "stun", 10309110),
      rows::Of(p + "stun-code", 10309111, ControlKind::Edit,
               std::make_shared<PackedDigitsField>(PackedDigitsSpec{kStunCount, kBase + 0x1E, 5, 10, 0xFF, ""})),
      rows::EnabledWhen(rows::List(p + "stun-code-response", 10309112, kBase + 0x23, 1, kStunResponses),
                        [] { return Image()[kStunCount] != 0xFF; }),
      rows::Heading(p + "auto-reset", 10309113),
      rows::Number(p + "auto-reset-timer", 10309114,
                   {.address = kBase + 0x08, .width = 2, .min = 1, .max = 300, .off = 0xFFFF}),
      rows::Heading(p + "led", 10309115),
      rows::List(p + "led-individual-call", 10309118, kFlags, 1, kLedCall, 0x40),
      rows::List(p + "led-group-call", 10309119, kFlags, 1, kLedCall, 0x80),
      rows::Heading(p + "alert-tone", 10309116),
      rows::Number(p + "alert-tone-individual-call", 10309118, AlertTone(kBase + 0x0B)),
      rows::Number(p + "alert-tone-group-call", 10309119, AlertTone(kBase + 0x0C)),
  }};
  // The grid is passed by raw pointer; DtmfParts owns it, and it must outlive the tabs.
  EditorTab autodialTab{10309003, {rows::Grid("dtmf.autodial", autodial)}};
  return {encode, decode, autodialTab};
}

// Setting a whole record to 0xFF leaves its count byte at `none`, so the autodial number shows as
// empty.
void ClearAutodial(std::uint8_t* record) { std::fill(record, record + kAutodialSize, std::uint8_t{0xFF}); }

}  // namespace

DtmfParts::DtmfParts() {
  const auto number = [](Address entry) {
    // Each autodial entry starts with its count byte and is followed by eight packed bytes holding
    // up to sixteen digits.
    return std::make_shared<PackedDigitsField>(PackedDigitsSpec{entry, entry + 1, 8, 16, 0xFF, ""});
  };
  autodial = std::make_unique<RecordGrid>(
      RecordLayout{kAutodial, kAutodialSize, kAutodialCount, 10301001, 40, ClearAutodial},
      std::vector<RecordColumn>{{"dtmf.autodial.number", 10305512, 160, CellEditor::Edit, number, {}}});
}

// DtmfParts is listed first among the bases, so `autodial` already exists when DtmfTabs takes its
// pointer.
DtmfModel::DtmfModel() : DtmfParts(), TableEditor(10309000, DtmfTabs(autodial.get())) {}

}  // namespace zrp
