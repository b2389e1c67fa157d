/*
 * Binds the MDC-1200 block to one page of rows: the own ID through a custom field that reads,
 * parses and steps four hexadecimal digits, the three times through number fields, and the three
 * flags through bits of one byte. The typed path and the spin path share the range rules of
 * ParseOwnId and StepOwnId.
 */
#include "editors/mdc1200_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/image.h"

namespace zrp {

namespace mdc1200 {

std::optional<long> ParseOwnId(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    const int digit = std::isxdigit(static_cast<unsigned char>(c))
                          ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10)
                          : -1;
    if (digit < 0) return std::nullopt;
    // Past the maximum the value only matters as "too large".
    value = std::min(value * 16 + digit, kIdMax + 1);
  }
  // Clamping lifts 0000 to 0001 and lowers a capped value: "FFFF" caps at DEEF and is returned as
  // DEEE. A digit F inside an in-range value, such as 000F, is kept here.
  return std::clamp(value, kIdMin, kIdMax);
}

long StepOwnId(long value, int direction) {
  if (direction > 0) {
    value = (value < kIdMin || value >= kIdMax) ? kIdMin : value + 1;
    // Carries past each digit F from the lowest nibble upward: 00EE + 1 gives 00EF, the low F
    // carries to 00F0, then the next F carries to 0100; a result beyond DEEE wraps to 0001.
    for (int shift = 0; shift < 16; shift += 4)
      if (((value >> shift) & 0xF) == 0xF) value += 1L << shift;
    return value > kIdMax ? kIdMin : value;
  }
  if (direction < 0) {
    value = (value > kIdMax || value <= kIdMin) ? kIdMax : value - 1;
    // Borrows mirror the upward case: 0100 - 1 gives 00FF, the low F becomes 00FE, then 00EE.
    for (int shift = 0; shift < 16; shift += 4)
      if (((value >> shift) & 0xF) == 0xF) value -= 1L << shift;
    return value < kIdMin ? kIdMax : value;
  }
  return value;
}

}  // namespace mdc1200

namespace {

using namespace mdc1200;

// The own ID: four upper-case hexadecimal digits.
class OwnIdField final : public Field {
 public:
  std::string Text() const override {
    const long v = GetU16(Image() + kOwnId);
    // A stored value outside 0001-DEEE shows as empty text; 00AB shows as "00AB".
    if (v < kIdMin || v > kIdMax) return {};
    char text[8];
    std::snprintf(text, sizeof text, "%04lX", v);
    return text;
  }
  EditLimits Limits() const override { return {4, "0123456789ABCDEF", true}; }
  bool StoreText(std::string_view text) override {
    const auto id = ParseOwnId(text);
    // Text that does not parse writes nothing and reports false, so the stored ID stays.
    return id && Put(*id);
  }
  // Steps from the raw stored value, so one outside the range goes to 0001 upward or to DEEE
  // downward.
  bool Step(int direction) override { return Put(StepOwnId(GetU16(Image() + kOwnId), direction)); }

 private:
  static bool Put(long value) {
    const std::uint16_t before = GetU16(Image() + kOwnId);
    PutU16(Image() + kOwnId, static_cast<std::uint16_t>(value));
    // True only when the stored word changed, so retyping the same ID counts as no change.
    return before != value;
  }
};

// Milliseconds shown as seconds with one decimal.
std::shared_ptr<Field> Seconds(int address, long minMs) {
  // The spin step of 100 ms is 0.1 s, so a stored 1500 shows as 1.5 and the top, 60000, as 60.0.
  return std::make_shared<NumberField>(
      NumberSpec{.address = address, .width = 2, .min = minMs, .max = 60000, .step = 100, .divisor = 1000, .decimals = 1});
}

std::vector<EditorTab> Tabs() {
  using K = ControlKind;
  EditorTab tab;
  tab.rows = {
      FieldRow("mdc-1200.own-id", 10314101, K::EditSpin, std::make_shared<OwnIdField>()),
      FieldRow("mdc-1200.data-transmit-delay", 10311105, K::EditSpin,
               std::make_shared<NumberField>(NumberSpec{.address = kModulationDelay, .width = 2, .min = 0, .max = 6000})),
      FieldRow("mdc-1200.ack-delay", 10314102, K::EditSpin, Seconds(kAckDelay, 100)),
      FieldRow("mdc-1200.max-ack-wait", 10314103, K::EditSpin, Seconds(kMaxAckWait, 500)),
      FieldRow("mdc-1200.ptt-id-sidetone", 10311106, K::CheckBox, std::make_shared<BitField>(kFlags, 0x01)),
      FieldRow("mdc-1200.stun-validation", 10314104, K::CheckBox, std::make_shared<BitField>(kFlags, 0x02)),
      FieldRow("mdc-1200.radio-check", 10314105, K::CheckBox, std::make_shared<BitField>(kFlags, 0x04)),
  };
  return {tab};
}

}  // namespace

Mdc1200Model::Mdc1200Model() : TableEditor(10314000, Tabs()) {}

}  // namespace zrp
