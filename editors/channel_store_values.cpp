// Setting a channel's fields, and the rules run again on every channel.
#include "editors/channel_store.h"

#include <algorithm>
#include <cctype>

#include "core/catalogue.h"
#include "core/channel_rules.h"
#include "core/convert.h"
#include "core/defaults.h"
#include "core/prompt.h"
#include "editors/fleet_list.h"

#include "editors/channel_store_internal.h"

namespace zrp {

using namespace store_detail;

// Chooses between two message ids for a frequency outside the band: the first for the receive
// field, the second for transmit. SetFrequency passes the result to ShowError.
int store_detail::BandMessage(bool receive) { return receive ? 10007015 : 10007016; }

// Encodes a checked frequency text into the receive or transmit slot of a record, together with
// that slot's step byte. On success it returns true. When fillTransmit is set, a receive frequency
// is also copied into the transmit slot. When encoding fails, the slot is erased and false is
// returned.
bool store_detail::WriteFrequency(std::uint8_t* rec, bool receive, const std::string& checked, bool fillTransmit) {
  std::uint8_t* freq = rec + (receive ? record::kReceive : record::kTransmit);
  std::uint8_t& step = rec[receive ? record::kReceiveStep : record::kTransmitStep];
  FrequencyBytes encoded;
  // A negative code means the text could not be encoded. Otherwise the code is the step value, and
  // the band comes from the current range's isUhf flag.
  const int code = EncodeFrequency(checked, CurrentFrequencyRange().isUhf != 0, encoded.data());
  if (code < 0) {
    std::fill_n(freq, kFrequencyBytes, kErased);
    step = kNoStep;
    // Erasing the transmit frequency also switches the encode signal off, so a receive-only
    // channel keeps no encode tone.
    if (!receive) PutU16(rec + record::kEncode, kSignalOff);
    return false;
  }
  std::copy(encoded.begin(), encoded.end(), freq);
  step = static_cast<std::uint8_t>(code);
  // SetFrequency sets fillTransmit when the transmit slot is empty. A new receive frequency then
  // also serves as the transmit frequency (simplex) until a transmit frequency is typed.
  if (receive && fillTransmit) {
    std::copy(encoded.begin(), encoded.end(), rec + record::kTransmit);
    rec[record::kTransmitStep] = step;
  }
  return true;
}

namespace {

// Both strings are compared letter by letter after toupper. The cast to unsigned char keeps
// toupper away from negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A typed tone as the tone reader takes it: letters as capitals and a comma
// as the decimal point, as in the frequency cells. The off text stays as it
// is, whatever its case.
std::string ToneAsTyped(std::string_view text) {
  std::string t(text);
  if (EqualsIgnoringCase(t, SignalOffText())) return SignalOffText();
  for (char& c : t) {
    if (c == ',') c = '.';
    else c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return t;
}

}  // namespace

// Sets the receive or transmit frequency from typed text and creates the zone or channel on
// demand. Clearing the receive text deletes the channel. An out-of-band text that still encodes is
// written, but the result is kRejected.
int ChannelStore::SetFrequency(int zone, int channel, int field, std::string_view text, bool showMessages) {
  if ((field != kFieldReceive && field != kFieldTransmit) || !ValidZone(zone) || !ValidChannel(channel))
    return kNotPossible;
  const bool receive = field == kFieldReceive;
  // A zone is created only for non-empty receive text, and only while the total channel count is
  // below kMaxChannels; otherwise the result is kLimit.
  if (receive && !ZoneExists(zone) && !text.empty()) {
    if (TotalChannels() >= kMaxChannels) return kLimit;
    const int r = AddZone(zone, defaultZoneType_);
    if (r != kDone) return r;
  }
  // Deleting an existing channel returns kRejected. Clearing a channel that does not exist returns
  // kDone.
  if (receive && text.empty()) {
    if (!ChannelExists(zone, channel)) return kDone;
    DeleteChannel(zone, channel);
    return kRejected;
  }
  // Only receive text can create a channel; transmit text for a missing channel gives
  // kNotPossible. If AddChannel fails, DeleteEmptyZone runs before returning.
  if (!ChannelExists(zone, channel)) {
    if (text.empty()) return kDone;
    if (!receive) return kNotPossible;
    const int r = AddChannel(zone, channel);
    if (r != kDone) {
      DeleteEmptyZone(zone);
      return r == kLimit ? kLimit : kNotPossible;
    }
  }

  std::string checked(text);
  // The range check works on a copy of the text, and WriteFrequency encodes that same copy.
  const bool inBand = CheckFrequencyRange(checked);
  if (!inBand && showMessages) ShowError(BandMessage(receive));
  std::uint8_t* rec = Record(zone, channel);
  const bool stored = WriteFrequency(rec, receive, checked, FrequencyIsEmpty(rec + record::kTransmit));
  const int result = inBand && stored ? kDone : kRejected;
  DeleteEmptyZone(zone);
  return result;
}

// Encodes the typed tone (see ToneAsTyped) into the decode or encode word. Writing decode reruns
// the speaker unmute rule and calls Notify if that rule changed the record. With copyToEncode, the
// decode word is also copied into encode, but only when the channel has a transmit frequency,
// encode is still off and the encode field is enabled.
int ChannelStore::SetTone(int zone, int channel, int field, std::string_view text, bool copyToEncode) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec || (field != kFieldDecode && field != kFieldEncode)) return kNotPossible;
  const std::uint16_t word = EncodeSignal(ToneAsTyped(text));
  PutU16(rec + (field == kFieldDecode ? record::kDecode : record::kEncode), word);
  if (field == kFieldDecode) {
    if (channel_rules::ApplySpeakerUnmuteRule(rec)) Notify();
    if (copyToEncode && !FrequencyIsEmpty(rec + record::kTransmit) && GetU16(rec + record::kEncode) == kSignalOff &&
        FieldEnabled(zone, channel, kFieldEncode))
      PutU16(rec + record::kEncode, word);
  }
  return kDone;
}

// Accepts only a value that ForEachEntry lists for this field and record. For the scrambler code,
// the entry must also be offered. A change to the option signal reruns the speaker unmute rule.
int ChannelStore::SetListValue(int zone, int channel, int field, int value) {
  std::uint8_t* rec = Record(zone, channel);
  const FieldSlot* s = SlotOf(field);
  if (!rec || !s) return kNotPossible;
  bool known = false;
  ForEachEntry(field, rec, [&](const ListEntry& e, bool offered) {
    // Scrambler codes must be usable; other values need only be in the list.
    if (e.value == value && (offered || field != kFieldScramblerCode)) known = true;
  });
  if (!known) return kRejected;
  WriteSlot(*s, rec, SequenceNumber(zone, channel), value);
  if (field == kFieldOptionSignal && channel_rules::ApplySpeakerUnmuteRule(rec)) Notify();
  return kDone;
}

// Sets a field from free text. Tones go through SetTone without copying to encode. The scrambler
// code is clamped into its range and then checked by SetListValue.
int ChannelStore::SetFromText(int zone, int channel, int field, std::string_view text) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  switch (field) {
    case kFieldDecode:
    case kFieldEncode: return SetTone(zone, channel, field, text, false);
    case kFieldPrimaryAddress: {
      std::string digits;
      // At most 2*kAddressBytes characters are read, and anything beyond is ignored. A non-hex
      // character or an F rejects the whole text before the record is touched.
      for (char c : text.substr(0, 2 * record::kAddressBytes)) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (DigitValue(c, DigitAlphabet::Hex) < 0 || c == 'F') return kRejected;
        digits.push_back(c);
      }
      std::fill_n(rec + record::kAddressDigits, record::kAddressBytes, kErased);
      const int n = PackDigitsInto(digits, rec + record::kAddressDigits, record::kAddressBytes, DigitAlphabet::Hex);
      // The length byte holds the packed digit count, or kNone when the text had no digits.
      rec[record::kAddressLength] = n ? static_cast<std::uint8_t>(n) : kNone;
      return kDone;
    }
    case kFieldScramblerCode: {
      std::string t(text);
      const long code = ClampInteger(t, channel_rules::kScramblerCodes, 1, 1);
      return SetListValue(zone, channel, field, static_cast<int>(code));
    }
    default: return kNotPossible;
  }
}

// Starts from the stored code clamped into 1..kScramblerCodes and spins in the given direction. It
// stops at the first usable code. If no usable code is found within kScramblerCodes steps, the
// stored code is left unchanged and the result is kRejected.
int ChannelStore::StepScramblerCode(int zone, int channel, int direction) {
  std::uint8_t* rec = Record(zone, channel);
  if (!rec) return kNotPossible;
  long code = std::clamp<long>(rec[record::kScramblerCode], 1, channel_rules::kScramblerCodes);
  for (int tries = 0; tries < channel_rules::kScramblerCodes; ++tries) {
    code = SpinValue(code, channel_rules::kScramblerCodes, 1, 1, direction);
    if (channel_rules::ScramblerCodeUsable(Img(), static_cast<int>(code))) {
      rec[record::kScramblerCode] = static_cast<std::uint8_t>(code);
      return kDone;
    }
  }
  return kRejected;
}

// ---- Rules run on every channel -------------------------------------------------------

bool ChannelStore::ApplyFixUps(std::uint8_t* rec) {
  bool changed = false;
  // A scrambler code that is not usable for the current image is replaced with kNewScramblerCode.
  if (!channel_rules::ScramblerCodeUsable(Img(), rec[record::kScramblerCode])) {
    rec[record::kScramblerCode] = kNewScramblerCode;
    changed = true;
  }
  // PTT ID '3' is cleared when the fleet list feature is off, or when its number names a fleet
  // list entry that does not exist. A number outside 1..kFleetListEntries is left unchanged.
  if (rec[record::kPttId] == '3') {
    const int n = rec[record::kPttIdNumber];
    const bool listInUse = Img()[kPttIdFeature] == '1';
    if (!listInUse || (n >= 1 && n <= kFleetListEntries && !FleetListEntryExists(n - 1))) {
      ClearPttId(rec);
      changed = true;
    }
  }
  return changed;
}

bool ChannelStore::RevalidateChannels() {
  bool changed = false;
  // ApplyFixUps runs on every channel, and all changes together lead to at most one Notify.
  zones::ForEachChannel(Img(), [&](int, std::uint8_t* rec) { changed |= ApplyFixUps(rec); });
  if (changed) Notify();
  return changed;
}

void ChannelStore::NormaliseForVariant() {
  // The same adjustment a model change makes, data channels included.
  const std::vector<std::uint8_t> before(Img() + kZoneAreaBase, Img() + kZoneAreaEnd);
  AdjustForVariantA(Img());
  if (!std::equal(before.begin(), before.end(), Img() + kZoneAreaBase)) Notify();
}

}  // namespace zrp
