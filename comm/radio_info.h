// Radio information: the identity and service records of a connected
// transceiver (unit record, firmware checksum, product and boot
// information), read in program mode without touching the data set, and
// the texts the Radio Information dialog shows for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/radio_link.h"

namespace zrp {

inline constexpr std::uint8_t kFirmwareChecksumCommand = 0x7C;
inline constexpr std::uint8_t kBootInfoCommand = 0x40;
inline constexpr unsigned kFirmwareChecksumTimeoutMs = 4000;
inline constexpr int kBootInfoSize = 8;

struct RadioInformation {
  std::array<std::uint8_t, 16> identity{};
  std::array<std::uint8_t, kUnitRecordSize> unit{};
  std::array<std::uint8_t, 2> checksum{};
  std::array<std::uint8_t, kProductInfoSize> product{};
  std::array<std::uint8_t, kBootInfoSize> boot{};
};

// 0x7C: two checksum bytes, with 4000 ms for the answer (this step only).
int ReadFirmwareChecksum(RadioLink& link, std::array<std::uint8_t, 2>& checksum);
// 0x40: eight bytes of boot information.
int ReadBootInfo(RadioLink& link, std::array<std::uint8_t, kBootInfoSize>& boot);

// Zeroes the records, then fills them from the transceiver. 0 success (also
// at once with the "demo" switch); 1 failure (reported; the records hold
// what came so far); 2 leaving program mode or closing the port failed at
// the end.
int ReadRadioInformation(RadioLink& link, RadioInformation& info);

// ---- Field texts (the dialog shows each after two blanks) ----------------

// The catalogue caption of the identity's model; empty for another product.
std::string ModelTypeText(const RadioInformation& info);
// The band text of the identity's band entry; empty when there is none.
std::string FrequencyText(const RadioInformation& info);
// Unit-record bytes 0-7 and 12-15, 0xFF as blanks, trailing blanks cut,
// joined with ":".
std::string SerialNumberText(const RadioInformation& info);
// The same text of a unit record alone.
std::string UnitSerialText(const std::array<std::uint8_t, kUnitRecordSize>& unit);
// The two checksum bytes as four upper-case hexadecimal digits.
std::string ChecksumText(const RadioInformation& info);
// Product-information bytes 0-7 as text.
std::string FirmwareVersionText(const RadioInformation& info);
// The eight boot-information bytes as text.
std::string BootVersionText(const RadioInformation& info);

// One row of the option settings grid.
struct OptionSetting {
  int labelId;
  std::string value;
};
// The option settings derived from the identity: variant code and the two
// option flags. Empty for an identity outside the catalogue.
std::vector<OptionSetting> OptionSettings(const RadioInformation& info);

// The dialog's field labels.
namespace radio_info_text {
inline constexpr int kModelType = 18500001;
inline constexpr int kFrequency = 18500002;
inline constexpr int kSerialNumber = 18500003;
inline constexpr int kFirmwareVersion = 18500004;
inline constexpr int kChecksum = 18500005;
inline constexpr int kBootVersion = 18500006;
inline constexpr int kVariant = 18500007;
inline constexpr int kOptionSettings = 10404002;
}  // namespace radio_info_text

}  // namespace zrp
