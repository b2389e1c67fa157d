/*
 * Builds the optional features editor as four tabs of rows, each binding a byte or word of the
 * optional features block to a field by its block offset. Many rows are shown or enabled by
 * predicates over the model variant or other stored bytes, so changing one byte can enable or hide
 * other rows. The two grids are members of a base built before TableEditor, so the rows' pointers
 * to them are valid when the tabs are made. The password button calls the editPasswords callback
 * set by the owner.
 */
#include "editors/optional_features_model.h"

#include <algorithm>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/language.h"
#include "editors/channel_store.h"
#include "editors/setting_fields.h"

namespace zrp {

namespace {

using namespace features;
using K = ControlKind;

constexpr int kTitle = 10306000;
constexpr int kNoneText = 10300001;
constexpr int kOffText = 10300003;
constexpr long kOff16 = 0xFFFF;
constexpr std::uint8_t kNone = 0xFF;

// A read-only copy of a block byte, used by the enable and show predicates.
std::uint8_t Byte(int offset) { return Image()[At(offset)]; }
bool Variant2() { return ModelView().IsVariant2(); }
bool NotVariant2() { return !Variant2(); }
// Any stored value other than 255 counts as on; the VOX rows below are enabled only then.
bool VoxOn() { return Byte(kVoxFunction) != kNone; }

EditorRow Row(const char* name, int labelId, ControlKind kind, std::shared_ptr<Field> field = nullptr,
              std::function<bool()> enabled = {}, std::function<bool()> shown = {}) {
  // Prefixes every machine name with the editor's catalogue name, giving names such as
  // "optional-features.tot".
  return FieldRow(std::string("optional-features.") + name, labelId, kind, std::move(field), std::move(enabled),
                  std::move(shown));
}

std::shared_ptr<Field> Number(NumberSpec spec) { return std::make_shared<NumberField>(spec); }
// Offsets are block offsets that At turns into image addresses. A width of 2 reads a list value as
// a u16, as the VOX delay does.
std::shared_ptr<Field> List(int offset, ValueList entries, int width = 1) {
  return std::make_shared<ListField>(At(offset), width, std::move(entries));
}
std::shared_ptr<Field> Bit(int offset, unsigned mask) { return std::make_shared<BitField>(At(offset), mask); }
std::shared_ptr<Field> OnOffByte(int offset) { return std::make_shared<OnOffByteField>(At(offset), '0', kNone); }
std::shared_ptr<Field> ToneVolume(int offset) { return std::make_shared<ToneVolumeField>(At(offset)); }

// Minimum and maximum volume limit each other.
constexpr long kVolumeTop = 31;
// A byte above 31 is read as 0 for the minimum and 31 for the maximum. Each field uses the other's
// stored value as its bound, so with maximum 20 the minimum runs 0..20, and with minimum 5 the
// maximum runs 5..31.
long StoredMinimum() { return Byte(kMinVolume) <= kVolumeTop ? Byte(kMinVolume) : 0; }
long StoredMaximum() { return Byte(kMaxVolume) <= kVolumeTop ? Byte(kMaxVolume) : kVolumeTop; }

std::shared_ptr<Field> DataChannelField() {
  auto field = std::make_shared<CustomField>();
  field->text = [] { return data_channel::Text(); };
  field->entries = [] {
    // Offers none plus the channels 1..16 that exist in the first zone, rebuilt each time the list
    // is asked for.
    ValueList list{{kNoneText, kNone, {}}};
    for (int ch = 0; ch < 16; ++ch)
      if (Channels().ChannelExists(0, ch)) list.push_back({0, ch + 1, std::to_string(ch + 1)});
    return list;
  };
  field->limits = [] { return EditLimits{}; };
  field->storeValue = [](int v) { return data_channel::Set(v); };
  field->storeText = [](std::string_view text) {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    // Blank text or the exact none text clears the data channel. Other text must be a number
    // 1..16, and Set still refuses a missing channel or an unchanged value.
    if (blank || std::string(text) == zrp::Text(kNoneText)) return data_channel::Set(kNone);
    const auto n = ParseInteger(text);
    return n && *n >= 1 && *n <= 16 && data_channel::Set(static_cast<int>(*n));
  };
  return field;
}

std::vector<EditorTab> Tabs(DataChannelGrid& dataGrid, ScramblerGrid& scramblerGrid, OptionalFeaturesModel* self) {
  EditorTab general{10306001, {}};
  auto& g = general.rows;
  // Positional NumberSpec: address, width in bytes, minimum, maximum and spin step come first. The
  // time-out runs 15..1200 in steps of 15. The next three timers pass kOff16, matching the 0xFFFF
  // off value their offsets list.
  g.push_back(Row("tot", 10306101, K::EditSpin, Number({At(kTot), 2, 15, 1200, 15, std::nullopt})));
  g.push_back(Row("tot-pre-alert", 10306102, K::EditSpin, Number({At(kTotPreAlert), 2, 1, 10, 1, kOff16})));
  g.push_back(Row("tot-rekey-time", 10306103, K::EditSpin, Number({At(kTotRekey), 2, 1, 60, 1, kOff16})));
  g.push_back(Row("tot-reset-time", 10306104, K::EditSpin, Number({At(kTotReset), 2, 1, 15, 1, kOff16})));
  g.push_back(Row("squelch-level", 10306105, K::EditSpin, Number({At(kSquelch), 1, 0, 9, 1, std::nullopt})));
  g.push_back(Row("mic-sense", 10306106, K::List, List(kMicSense, {{10306501, 4, {}}, {10305601, 6, {}}, {10305602, 3, {}}})));
  g.push_back(Row("voice-announcement", 10306107, K::List,
                  List(kVoiceAnnouncement, {{kOffText, kNone, {}}, {10305501, '0', {}}, {10306502, '1', {}}})));
  // Stored in 10 ms units, shown and typed in milliseconds.
  g.push_back(Row("mute-hold-time", 10306108, K::EditSpin,
                  Number({At(kMuteHold), 2, 1, 600, 1, std::nullopt, kOffText, 10}), {}, NotVariant2));
  g.push_back(Row("ptt-id-pause-time", 10306109, K::EditSpin, Number({At(kPttIdPause), 1, 1, 255, 1, std::nullopt}), {}, NotVariant2));
  EditorRow password = Row("data-password", 10306110, K::Button);
  // Captures the model itself; without a callback the press reports false and nothing opens.
  password.press = [self] { return self->editPasswords && self->editPasswords(); };
  g.push_back(std::move(password));
  g.push_back(Row("scrambler-status-memory", 10306111, K::CheckBox, Bit(kFlags, kScramblerMemoryBit)));
  g.push_back(Row("free-channel-tone", 10306112, K::CheckBox, Bit(kFlags, kFreeChannelToneBit)));
  g.push_back(Row("tone-volume", 10306113, K::GroupHeading));
  g.push_back(Row("power-on-tone", 10306114, K::EditSpin, ToneVolume(kPowerOnTone)));
  g.push_back(Row("control-tone", 10306115, K::EditSpin, ToneVolume(kControlTone)));
  g.push_back(Row("warning-tone", 10306116, K::EditSpin, ToneVolume(kWarningTone)));
  g.push_back(Row("alert-tone", 10309116, K::EditSpin, ToneVolume(kAlertTone)));
  g.push_back(Row("sidetone", 10306117, K::EditSpin, ToneVolume(kSidetone)));
  g.push_back(Row("locator-tone", 10306118, K::EditSpin, ToneVolume(kLocatorTone)));
  g.push_back(Row("audio-volume", 10306148, K::GroupHeading));
  g.push_back(Row("minimum-volume", 10306119, K::EditSpin,
                  std::make_shared<RangeField>(RangeSpec{At(kMinVolume), 1, Fixed(0), StoredMaximum})));
  g.push_back(Row("maximum-volume", 10306120, K::EditSpin,
                  std::make_shared<RangeField>(RangeSpec{At(kMaxVolume), 1, StoredMinimum, Fixed(kVolumeTop)})));

  EditorTab battery{10306002, {}};
  auto& b = battery.rows;
  b.push_back(Row("battery", 10306121, K::GroupHeading));
  b.push_back(Row("battery-saver", 10306122, K::CheckBox, OnOffByte(kBatterySaver)));
  b.push_back(Row("battery-warning", 10306123, K::List,
                  List(kBatteryWarning, {{kOffText, kNone, {}}, {10306503, '0', {}}, {10306504, '1', {}}, {10306505, '2', {}}})));
  b.push_back(Row("battery-warning-tone", 10306124, K::CheckBox, Bit(kFlags, kBatteryWarningToneBit),
                  [] { return Byte(kBatteryWarning) != kNone; }));
  b.push_back(Row("vox", 10305518, K::GroupHeading));
  b.push_back(Row("vox-function", 10306125, K::CheckBox, OnOffByte(kVoxFunction)));
  b.push_back(Row("vox-gain-level", 10306126, K::EditSpin, Number({At(kVoxGain), 1, 1, 10, 1, 0}), VoxOn));
  b.push_back(Row("vox-delay-time", 10306127, K::List,
                  List(kVoxDelay, MillisecondsAsSeconds({300, 500, 1000, 1500, 2000, 3000}), 2), VoxOn));
  b.push_back(Row("cancel-operation", 10306128, K::CheckBox, Bit(kVoxFlags, kCancelOperationBit), VoxOn));
  b.push_back(Row("vox-proceed-tone", 10306129, K::CheckBox, Bit(kVoxFlags, kVoxProceedToneBit), VoxOn));
  b.push_back(Row("transmit-inhibit-while-receive", 10306130, K::CheckBox, Bit(kVoxFlags, kTransmitInhibitBit), VoxOn));
  b.push_back(Row("ptt-proceed-tone-group", 10306131, K::GroupHeading));
  b.push_back(Row("ptt-proceed-tone", 10306131, K::CheckBox, Bit(kFlags, kPttProceedToneBit)));
  b.push_back(Row("proceed-tone-delay-time", 10306132, K::EditSpin, Number({At(kProceedDelay), 2, 0, 6000, 1, std::nullopt}),
                  [] { return (Byte(kFlags) & kPttProceedToneBit) == 0; }));
  // The beginning and end digit rows are enabled only for PTT ID type '0'.
  const auto pttIdTypeDtmf = [] { return Byte(kPttIdType) == '0'; };
  b.push_back(Row("ptt-id", 10305511, K::GroupHeading, nullptr, {}, NotVariant2));
  b.push_back(Row("ptt-id-type", 10306133, K::List,
                  std::make_shared<FilteredListField>(
                      At(kPttIdType), ValueList{{10309000, '0', {}}, {10311000, '1', {}}, {10314000, '2', {}}},
                      [](int v) {
                        // A fresh ModelView per check: '0' is always offered, '1' only on the
                        // plain model, and '2' only on variant 0.
                        const ModelView model;
                        return v == '0' || (v == '1' && model.IsPlain()) || (v == '2' && model.IsVariant0());
                      }),
                  {}, NotVariant2));
  b.push_back(Row("beginning-of-transmit", 10306134, K::Edit,
                  std::make_shared<DigitStringField>(At(kBotCount), At(kBotDigits)), pttIdTypeDtmf, NotVariant2));
  b.push_back(Row("end-of-transmit", 10306135, K::Edit,
                  std::make_shared<DigitStringField>(At(kEotCount), At(kEotDigits)), pttIdTypeDtmf, NotVariant2));
  // These rows show only on variant 2, while the PTT ID rows above are hidden there, so each
  // variant sees one of the two groups.
  b.push_back(Row("my-id-group", 10306136, K::GroupHeading, nullptr, {}, Variant2));
  b.push_back(Row("my-id", 10306136, K::Edit, std::make_shared<CharStringField>(At(kMyId), kMyIdLength), {}, Variant2));
  b.push_back(Row("power-on", 10306137, K::GroupHeading, nullptr, {}, Variant2));
  b.push_back(Row("power-on-encode-code", 10306138, K::List, List(kPowerOnEncode, EncodeCodeList(kNoneText)), {}, Variant2));
  b.push_back(Row("power-on-monitor", 10309117, K::List,
                  List(kPowerOnMonitor, {{10306506, kNone, {}}, {10306507, '0', {}}}), {}, Variant2));

  EditorTab data{10306003, {}};
  // The channel choice is enabled only on models that are neither variant 0 nor variant 2; the
  // options grid below has no predicate and stays visible.
  data.rows.push_back(Row("data-channel", 10306139, K::EditableList, DataChannelField(), [] {
    const ModelView model;
    return !model.IsVariant0() && !model.IsVariant2();
  }));
  EditorRow options = Row("data-channel-options", 10306145, K::Grid);
  // Rows point at the grids held in the model's Grids base, not at copies, so they stay valid only
  // as long as the model does.
  options.grid = &dataGrid;
  data.rows.push_back(std::move(options));

  EditorTab codes{10306004, {}};
  EditorRow table = Row("scrambler-codes", 10306004, K::Grid);
  table.grid = &scramblerGrid;
  codes.rows.push_back(std::move(table));

  // The order here is the editor's page order: general, battery, data channel, scrambler codes.
  return {std::move(general), std::move(battery), std::move(data), std::move(codes)};
}

}  // namespace

// Bases are built in declaration order, so the Grids base exists before TableEditor receives the
// tabs. The this pointer is only captured during construction, never called.
OptionalFeaturesModel::OptionalFeaturesModel() : TableEditor(kTitle, Tabs(dataChannel, scrambler, this)) {}

}  // namespace zrp
