// Flash mode ("FLASH"): the transceiver's 1 MB flash memory with its three
// areas, erased, written in 128-byte chunks at 57600 baud, read back by
// range checksums, and committed with the firmware (voice language) code
// or the data-valid mark. The flash lives in the state folder as flash.bin
// (created on first use) with flash.txt beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/mode.h"

namespace zrp::sim {

inline constexpr std::uint32_t kFlashBytes = 0x100000;
inline constexpr int kFlashFastRate = 57600;

class FlashMode : public ModeBase {
 public:
  FlashMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings,
            std::optional<std::filesystem::path> stateDir);
  std::string_view EntryWord() const override { return "FLASH"; }

  // Reads flash.bin and flash.txt when the state folder holds them; false
  // (with a reason) for a file of the wrong size or form.
  bool LoadState(std::string& error);

  SessionEnd Run(Channel& channel) override;

 private:
  void StartSession() override;
  Result SetRate(Channel& ch, const Received& r);
  Result ReadVersion(Channel& ch, const Received& r);
  Result ReadWord(Channel& ch, const Received& r);
  Result Erase(Channel& ch, const Received& r);
  Result WriteChunk(Channel& ch, const Received& r);
  Result Checksum(Channel& ch, const Received& r);
  Result CommitVersion(Channel& ch, const Received& r);
  Result CommitData(Channel& ch, const Received& r);
  // Saves flash.bin and flash.txt when the session changed them.
  void SaveState(Channel& ch);

  std::optional<std::filesystem::path> stateDir_;
  std::vector<std::uint8_t> flash_;
  std::uint8_t version_ = 0xFF;  // committed firmware (voice language) code; 0xFF none
  bool dataCommitted_ = true;    // area 0 carries a complete, committed firmware
  bool changed_ = false;
  int chunks_ = 0;  // chunks in this session
};

}  // namespace zrp::sim
