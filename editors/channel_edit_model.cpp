/*
 * Serves the channel edit page as one table of rows, one per channel field, over the channel store
 * reached through Channels(). The model keeps only the zone and channel being edited, and every
 * read and store goes to the store at that position. The updated callback tells the view to switch
 * zone, move to another row, or reload the row after a store. Which rows are shown depends on the
 * multi-zone switch and the model variant; which are enabled comes from the store. The zone and
 * channel rows move the position instead of storing anything.
 */
#include "editors/channel_edit_model.h"

#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/prompt.h"
#include "core/switches.h"
#include "editors/channel_info_model.h"

namespace zrp {

namespace {

using K = ControlKind;
using S = ChannelRowShown;

// Three zones of sixteen channels. Positions are 0-based here and shown 1-based.
constexpr int kZones = 3;
constexpr int kChannels = 16;

// One row per field code, in field-code order.
constexpr ChannelEditRow kRows[] = {
    {kFieldZoneType, K::Text, 10305002, "channel-edit.zone-type", S::MultiZoneOnly},
    {kFieldZoneNumber, K::EditSpin, 10305001, "channel-edit.zone", S::MultiZoneOnly},
    {kFieldChannel, K::EditSpin, 10305501, "channel-edit.channel"},
    {kFieldReceive, K::Edit, 10305502, "channel-edit.rx-frequency"},
    {kFieldTransmit, K::Edit, 10305503, "channel-edit.tx-frequency"},
    {kFieldDecode, K::EditableList, 10305504, "channel-edit.qt-dqt-decode"},
    {kFieldEncode, K::EditableList, 10305505, "channel-edit.qt-dqt-encode"},
    {kFieldPower, K::List, 10305506, "channel-edit.tx-power"},
    {kFieldWidth, K::List, 10305507, "channel-edit.wide-narrow"},
    {kFieldOptionSignal, K::List, 10305508, "channel-edit.option-signaling", S::HiddenOnVariant2},
    {kFieldUnmute, K::List, 10305509, "channel-edit.speaker-unmute", S::HiddenOnVariant2},
    {kFieldBusyLockout, K::List, 10305510, "channel-edit.busy-channel-lockout"},
    {kFieldPttId, K::List, 10305511, "channel-edit.ptt-id", S::HiddenOnVariant2},
    {kFieldAutodial, K::List, 10305512, "channel-edit.autodial-list", S::HiddenOnVariant2},
    {kFieldSystemReference, K::List, 10305513, "channel-edit.system-reference", S::Variant2Only},
    {kFieldPrimaryAddress, K::Edit, 10305514, "channel-edit.primary-address", S::Variant2Only},
    {kFieldScanAdd, K::CheckBox, 10305515, "channel-edit.scan-add"},
    {kFieldBeatShift, K::CheckBox, 10305516, "channel-edit.beat-shift"},
    {kFieldCompander, K::CheckBox, 10305517, "channel-edit.compander"},
    {kFieldVox, K::CheckBox, 10305518, "channel-edit.vox"},
    {kFieldData, K::CheckBox, 10305519, "channel-edit.data", S::HiddenOnVariant2},
    {kFieldPaging, K::CheckBox, 10305520, "channel-edit.paging", S::HiddenOnVariant2},
    {kFieldPttIdPause, K::CheckBox, 10305521, "channel-edit.ptt-id-pause", S::HiddenOnVariant2},
    {kFieldPttIdMute, K::CheckBox, 10305522, "channel-edit.ptt-id-mute", S::HiddenOnVariant2},
    {kFieldLoneWorker, K::CheckBox, 10305523, "channel-edit.lone-worker"},
    {kFieldActivity, K::CheckBox, 10305527, "channel-edit.activity-detection"},
    {kFieldScramblerGroup, K::GroupHeading, 10305524, "channel-edit.scrambler"},
    {kFieldVoiceScrambler, K::CheckBox, 10305525, "channel-edit.voice-scrambler"},
    {kFieldScramblerCode, K::EditSpin, 10305526, "channel-edit.scrambler-code"},
};
// Rows are indexed by field code, and RowOfField and Enabled rely on that. The table must
// therefore list each field once, in code order; this assertion checks only the count.
static_assert(std::size(kRows) == kFieldCount);

constexpr const char* kDigits = "0123456789";

// What each edit takes.
EditLimits LimitsOf(int field) {
  // Fields not listed here get default limits.
  switch (field) {
    case kFieldZoneNumber: return {1, kDigits};
    case kFieldChannel:
    case kFieldScramblerCode: return {2, kDigits};
    case kFieldReceive:
    case kFieldTransmit: return {9, "0123456789.,", false, true};
    case kFieldPrimaryAddress: return {8, "0123456789ABCDE", true};
    default: return {};
  }
}

bool IsTone(int field) { return field == kFieldDecode || field == kFieldEncode; }

// A typed number clamped to 1..max (the shown 1-based number).
int TypedNumber(std::string_view text, int max) {
  std::string t(text);
  return static_cast<int>(ClampInteger(t, max, 1, 1));
}

// SpinValue works on the shown 1-based number, so the index is shifted up by one and back down:
// index 0 goes in as 1.
int Wrapped(int index, int count, int direction) {
  return static_cast<int>(SpinValue(index + 1, count, 1, 1, direction)) - 1;
}

}  // namespace

std::span<const ChannelEditRow> ChannelEditRows() { return kRows; }

// Rows and field codes are the same numbers, so a valid field is its own row; anything else gives
// -1.
int ChannelEditModel::RowOfField(int field) {
  return field >= 0 && field < kFieldCount ? field : -1;
}

// row must lie in 0..kFieldCount-1, because the table is indexed directly.
const ChannelEditRow& ChannelEditModel::At(int row) const { return kRows[row]; }

// The tab argument is ignored: every tab has the same rows.
int ChannelEditModel::RowCount(int) const { return static_cast<int>(std::size(kRows)); }

RowSpec ChannelEditModel::Row(int, int row) const {
  const ChannelEditRow& r = At(row);
  return {r.labelId, r.kind, std::string(r.name)};
}

bool ChannelEditModel::MultiZone() const { return Switches().multiZone; }

bool ChannelEditModel::Exists() const { return Channels().ChannelExists(zone_, channel_); }

// ---- Reading -------------------------------------------------------------------

std::string ChannelEditModel::Text(int, int row) const {
  // Zone and channel come from the model's position, shown 1-based, not from the store. The
  // scrambler heading has no text. A field the store has no text for reads blank.
  const int field = At(row).field;
  switch (field) {
    case kFieldZoneNumber: return std::to_string(zone_ + 1);
    case kFieldChannel: return std::to_string(channel_ + 1);
    case kFieldScramblerGroup: return {};
    default: return Channels().FieldText(zone_, channel_, field).value_or(std::string());
  }
}

// For check boxes, stored 0 reads 1 (ticked) and stored 1 reads 0. Other kinds pass the stored
// value through, and nullopt means the store has none at this position.
std::optional<int> ChannelEditModel::Value(int, int row) const {
  const ChannelEditRow& r = At(row);
  const auto stored = Channels().FieldValue(zone_, channel_, r.field);
  if (!stored) return std::nullopt;
  // Check boxes are ticked when the field is on (stored 0).
  if (r.kind == ControlKind::CheckBox) return *stored == 0 ? 1 : 0;
  return stored;
}

// Tone rows list every tone value. Only List rows ask the store for the values offered at this
// position; other kinds get none.
ValueList ChannelEditModel::Entries(int, int row) const {
  const ChannelEditRow& r = At(row);
  if (IsTone(r.field)) return ToneValues();
  if (r.kind != ControlKind::List) return {};
  return OfferedChannelValues(zone_, channel_, r.field);
}

EditLimits ChannelEditModel::Limits(int, int row) const { return LimitsOf(At(row).field); }

// This relies on zone type, zone, channel and receive being the first four field codes.
bool ChannelEditModel::Enabled(int, int row) const {
  const int field = At(row).field;
  // The zone, the channel and the receive frequency (which starts a
  // channel) are always usable; the rest needs the channel.
  if (field <= kFieldReceive) return true;
  return Channels().FieldEnabled(zone_, channel_, field);
}

bool ChannelEditModel::Shown(int, int row) const {
  switch (At(row).shown) {
    case S::Always: return true;
    case S::MultiZoneOnly: return MultiZone();
    case S::HiddenOnVariant2: return !ModelView().IsVariant2();
    case S::Variant2Only: return ModelView().IsVariant2();
  }
  return true;
}

// ---- Moving ----------------------------------------------------------------------

bool ChannelEditModel::MoveTo(int zone, int channel) {
  // A single-zone set always edits zone 0. Out-of-range targets are clamped: with multiple zones,
  // MoveTo(5, 20) gives zone 2, channel 15. Reaching the current position returns false and sends
  // no update.
  zone = MultiZone() ? std::clamp(zone, 0, kZones - 1) : 0;
  channel = std::clamp(channel, 0, kChannels - 1);
  if (zone == zone_ && channel == channel_) return false;
  const bool zoneChanged = zone != zone_;
  zone_ = zone;
  channel_ = channel;
  if (updated) updated(zoneChanged ? ChannelEditUpdate::SwitchZone : ChannelEditUpdate::MoveToRow);
  return true;
}

// Unlike MoveTo, this sends no update. A negative argument keeps that part of the position.
void ChannelEditModel::Show(int zone, int channel) {
  if (zone >= 0) zone_ = std::min(zone, kZones - 1);
  if (!MultiZone()) zone_ = 0;
  if (channel >= 0) channel_ = std::min(channel, kChannels - 1);
}

void ChannelEditModel::StepChannel(int direction) { MoveTo(zone_, Wrapped(channel_, kChannels, direction)); }

void ChannelEditModel::StepZone(int direction) {
  // Does nothing when there is only one zone.
  if (MultiZone()) MoveTo(Wrapped(zone_, kZones, direction), channel_);
}

// ---- Storing ---------------------------------------------------------------------

bool ChannelEditModel::Stored(bool stored) {
  // Reloads the row only on success, and passes the result through so callers can return it.
  if (stored && updated) updated(ChannelEditUpdate::ReloadRow);
  return stored;
}

bool ChannelEditModel::StoreFrequency(int field, std::string_view text) {
  // Whatever the store made of it (blank after a text that does not parse,
  // a value the band check rewrote, a channel created or deleted) is shown
  // again; only "not possible" and the channel limit leave all as it was.
  return Stored(StoreTypedFrequency(zone_, channel_, field, text) >= 0);
}

bool ChannelEditModel::StoreScramblerCode(std::string_view text) {
  // When the store refuses the code, the error appears only if the channel exists; at an empty
  // position the code is dropped silently.
  if (Channels().SetFromText(zone_, channel_, kFieldScramblerCode, text) == store_result::kDone) return Stored(true);
  // A code without a frequency cannot be used: the stored code stays.
  if (Exists()) ShowError(channel_edit_text::kScramblerCodeNotSet);
  return false;
}

bool ChannelEditModel::StoreData(bool on) {
  // Unticking the zone's data channel is refused. A stored non-zero (off) value is rewritten to 0,
  // and the warning shows either way. The row reloads only when that rewrite happened; with a
  // stored 0 the method just warns and returns false.
  if (!on && Channels().IsDataChannel(zone_, channel_)) {
    // The data channel of a zone sends data: its data function stays on.
    const bool wasOff = Channels().FieldValue(zone_, channel_, kFieldData) != 0;
    if (wasOff) Channels().SetListValue(zone_, channel_, kFieldData, 0);
    ShowWarning(channel_edit_text::kDataChannelStaysOn);
    return Stored(wasOff);
  }
  // Otherwise on stores 0 and off stores 1, as for the other check boxes.
  return Stored(Channels().SetListValue(zone_, channel_, kFieldData, on ? 0 : 1) == store_result::kDone);
}

bool ChannelEditModel::StoreText(int, int row, std::string_view text) {
  const int field = At(row).field;
  switch (field) {
    // A typed zone or channel number moves the position: "9" in the channel row goes to index 8.
    // These cases return false because the data is unchanged; MoveTo sends its own update.
    case kFieldZoneNumber:
      MoveTo(TypedNumber(text, kZones) - 1, channel_);
      return false;
    case kFieldChannel:
      MoveTo(zone_, TypedNumber(text, kChannels) - 1);
      return false;
    case kFieldReceive:
    case kFieldTransmit: return StoreFrequency(field, text);
    case kFieldDecode:
    case kFieldEncode:
      return Stored(Channels().SetTone(zone_, channel_, field, text, true) == store_result::kDone);
    case kFieldPrimaryAddress:
      return Stored(Channels().SetFromText(zone_, channel_, field, text) == store_result::kDone);
    case kFieldScramblerCode: return StoreScramblerCode(text);
    default: return false;
  }
}

bool ChannelEditModel::StoreValue(int tab, int row, int value) {
  const ChannelEditRow& r = At(row);
  // A tone chosen from the list is stored as its text, so list picks and typed tones take one
  // path.
  if (IsTone(r.field)) return StoreText(tab, row, SignalListText(value));
  if (r.kind != ControlKind::List) return false;
  return Stored(Channels().SetListValue(zone_, channel_, r.field, value) == store_result::kDone);
}

bool ChannelEditModel::StoreChecked(int, int row, bool checked) {
  const ChannelEditRow& r = At(row);
  if (r.kind != ControlKind::CheckBox) return false;
  // The data box goes through StoreData so the data-channel rule applies.
  if (r.field == kFieldData) return StoreData(checked);
  // Ticked is on, stored as 0.
  return Stored(Channels().SetListValue(zone_, channel_, r.field, checked ? 0 : 1) == store_result::kDone);
}

bool ChannelEditModel::Step(int, int row, int direction) {
  // The zone and channel spins move the position and report no store.
  switch (At(row).field) {
    case kFieldZoneNumber: StepZone(direction); return false;
    case kFieldChannel: StepChannel(direction); return false;
    case kFieldScramblerCode:
      // On to the next code that has a frequency.
      return Stored(Channels().StepScramblerCode(zone_, channel_, direction) == store_result::kDone);
    default: return false;
  }
}

}  // namespace zrp
