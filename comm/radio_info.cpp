/*
 * Reads a connected transceiver's identity and service records in program mode and turns them into
 * the Radio Information dialog's texts. ReadRadioInformation opens the port, enters program mode
 * and identifies the radio. It accepts foreign identities by their first 8 bytes or catalogue
 * models, then reads the unit record, firmware checksum, product and boot information in that
 * order, and leaves. The text functions work on the filled RadioInformation alone, and several of
 * them depend on the identity being a catalogue model.
 */
#include "comm/radio_info.h"

#include <algorithm>

#include "comm/timing.h"
#include "core/catalogue.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/switches.h"

namespace zrp {

namespace {

constexpr int kOnText = 10300002;
constexpr int kOffText = 10300001;

// Bytes as text: 0xFF bytes as blanks, trailing blanks cut, anything
// unprintable escaped.
std::string BytesText(const std::uint8_t* bytes, std::size_t count) {
  return FieldText(std::span<const std::uint8_t>(bytes, count));
}

// Compares only as many leading bytes as a catalogue identifier has.
bool IsCatalogueIdentifier(const std::uint8_t* identity) {
  return std::any_of(kModels.begin(), kModels.end(), [&](const ModelInfo& m) {
    return std::equal(m.identifier.begin(), m.identifier.end(), identity);
  });
}

// Matches only the first 8 bytes of each foreign identity. The write-side check IsForeignIdentity
// compares whole entries.
bool IsForeignOnEight(const std::uint8_t* identity) {
  return std::any_of(kForeignIdentities.begin(), kForeignIdentities.end(),
                     [&](const auto& f) { return std::equal(f.begin(), f.begin() + 8, identity); });
}

}  // namespace

int ReadFirmwareChecksum(RadioLink& link, std::array<std::uint8_t, 2>& checksum) {
  if (!link.WriteByte(kFirmwareChecksumCommand)) return 1;
  // The longer time-out applies to this answer only. The old one is restored before the read
  // result is checked, so it comes back on failure too.
  const unsigned remembered = link.ReadTimeout();
  link.SetReadTimeout(kFirmwareChecksumTimeoutMs);
  const bool read = link.Read(checksum.data(), checksum.size());
  link.SetReadTimeout(remembered);
  if (!read) return 1;
  // The host acknowledges the two bytes and then expects the transceiver's own ACK.
  if (!link.WriteByte(kAck)) return 1;
  return link.ExpectAck();
}

int ReadBootInfo(RadioLink& link, std::array<std::uint8_t, kBootInfoSize>& boot) {
  if (!link.WriteByte(kBootInfoCommand)) return 1;
  if (!link.Read(boot.data(), boot.size())) return 1;
  if (!link.WriteByte(kAck)) return 1;
  return link.ExpectAck();
}

int ReadRadioInformation(RadioLink& link, RadioInformation& info) {
  info = RadioInformation{};
  // With the demo switch the records stay zeroed and no port is opened.
  if (Switches().demo) return 0;
  if (!link.OpenForCommand()) return 1;
  BusyWait(50);
  if (!link.Step(link.EnterProgramMode())) return 1;
  if (!link.Step(link.Identify(info.identity.data()))) return 1;
  // A radio that is neither foreign nor in the catalogue gets 10007004, and the session ends
  // before any record is read.
  if (!IsForeignOnEight(link.identity.data()) && !IsCatalogueIdentifier(link.identity.data())) {
    ShowError(10007004);
    link.EndSession();
    return 1;
  }
  // Each Step reports a failure and ends the session. Records read earlier keep their values.
  if (!link.Step(link.ReadUnitRecord(info.unit))) return 1;
  if (!link.Step(ReadFirmwareChecksum(link, info.checksum))) return 1;
  if (!link.Step(link.ReadProductInfo(info.product))) return 1;
  if (!link.Step(ReadBootInfo(link, info.boot))) return 1;
  return link.Finish(ending_text::kInformationRead);
}

std::string ModelTypeText(const RadioInformation& info) {
  const int model = ModelIndex(info.identity.data());
  if (model >= 0) return ModelCaption(model);
  // Another product of the family: its own identifier.
  return BytesText(info.identity.data(), 8);
}

std::string FrequencyText(const RadioInformation& info) {
  const int band = BandIndex(info.identity[model_block::kBand], info.identity[model_block::kMarket]);
  // A catalogue model with an unknown band, or any product outside the catalogue, gives an empty
  // text.
  if (ModelIndex(info.identity.data()) < 0 || band < 0) return {};
  return std::string(BandText(band));
}

std::string SerialNumberText(const RadioInformation& info) { return UnitSerialText(info.unit); }

std::string UnitSerialText(const std::array<std::uint8_t, kUnitRecordSize>& unit) {
  // Bytes 8-11 of the unit record are not shown.
  return BytesText(unit.data(), 8) + ":" + BytesText(unit.data() + 12, 4);
}

// Each byte gives two digits, high nibble first: {0x3A, 0x07} gives "3A07".
std::string ChecksumText(const RadioInformation& info) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : info.checksum) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

std::string FirmwareVersionText(const RadioInformation& info) { return BytesText(info.product.data(), 8); }

std::string BootVersionText(const RadioInformation& info) { return BytesText(info.boot.data(), info.boot.size()); }

std::vector<OptionSetting> OptionSettings(const RadioInformation& info) {
  if (ModelIndex(info.identity.data()) < 0) return {};
  // The identity is in model-block layout: byte 12 holds the variant code
  // and the two option flags (a clear bit is an option that is on).
  const std::uint8_t b12 = info.identity[model_block::kVariant];
  return {
      {radio_info_text::kVariant, std::to_string(b12 & 0x0F)},
      {10200007, Text((b12 & 0x10) == 0 ? kOnText : kOffText)},
      {10200008, Text((b12 & 0x20) == 0 ? kOnText : kOffText)},
  };
}

}  // namespace zrp
