// The announcement data writer: the voice data files (Intel HEX, one per
// voice language) found beside the program or in a folder the user names,
// and the write of the chosen one into the transceiver's area 1 in flash
// mode.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "comm/flash.h"
#include "comm/radio_link.h"
#include "core/firmware.h"

namespace zrp {

// The file kind byte of a voice data file.
inline constexpr std::uint8_t kVoiceFileKind = VoiceCodeScanner::kVoiceFileKind;
inline constexpr int kVoiceTableSize = 9;
// The codes in the order the dialog lists them.
inline constexpr std::array<std::uint8_t, kVoiceTableSize> kVoiceDisplayOrder{0, 3, 1, 2, 4, 5, 6, 7, 254};

struct VoiceFile {
  std::filesystem::path path;
  std::uint8_t code;
};

// The voice file table: one process-wide object, rebuilt by FindVoiceFiles.
std::vector<VoiceFile>& VoiceFiles();

// The folder of the running program.
std::filesystem::path ProgramFolder();

// The voice language code of a HEX file, read without keeping its data: the
// data byte at 0xE040 must be 4, and the data byte at 0x80000 is the code,
// which must have a text; nullopt when the file is not a voice file.
std::optional<std::uint8_t> ScanVoiceCode(const std::filesystem::path& path);

// Fills the voice file table from the "*.hex" files of the folders, in
// order (a folder's files by name); the first file found for a code wins.
// 1 found, 0 none, -1 a folder could not be searched (device not ready,
// no permission).
int FindVoiceFiles(const std::vector<std::filesystem::path>& folders);
// The program's folder alone.
int FindVoiceFiles();
// Lists a voice file for its code, in place of the file listed for that
// code so far, keeping the display order.
void PutVoiceFile(const VoiceFile& entry);

// Writes area 1 of a loaded voice image and commits `code` as the voice
// language. 0 success; 1 failure (reported) or nothing to write (the image
// has no area 1); 2 the port did not open, or leaving flash mode or closing
// the port failed at the end.
int WriteAnnouncementData(RadioLink& link, const FirmwareImage& voiceImage, std::uint8_t code,
                          FlashProgress& progress);

// The Write button for one table entry: loads its file into `voiceImage`
// (message 10007001 and result 1 when that fails or the file is no longer a
// voice file of the entry's code), then writes it with the entry's code.
int WriteVoiceFile(RadioLink& link, const VoiceFile& entry, FirmwareImage& voiceImage, FlashProgress& progress);

}  // namespace zrp
