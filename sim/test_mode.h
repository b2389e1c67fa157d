// Test mode ("TUNING ", working rate 9600): the bench controls (test
// channel, signalling, channel spacing, MSK rate, squelch, transmit power,
// beat shift, compander, transmitter), the test information and test
// frequencies, and the adjustment commands with a value per point, per
// channel spacing, kept in the state folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sim/mode.h"

namespace zrp::sim {

inline constexpr int kTestRate = 9600;
inline constexpr int kSpacings = 3;
// One value for every command byte in each channel spacing.
inline constexpr int kAdjustmentSize = kSpacings * 256;

class TestMode : public ModeBase {
 public:
  TestMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings);
  std::string_view EntryWord() const override { return "TUNING "; }

  // The adjustment values of the state folder (adjustment.bin). A missing
  // file keeps the factory values and is written at the next save; a file
  // of the wrong size is an error.
  bool LoadState(const std::filesystem::path& dir, std::string& error);
  // False once writing the values failed (reported on standard error).
  bool StateSaved() const { return saved_; }

 private:
  SessionEnd Run(Channel& ch) override;
  void StartSession() override;
  void SaveState();

  // Bench controls.
  Result SetChannel(Channel& ch, const Received& r);
  Result SetSignalling(Channel& ch, const Received& r);
  Result SetSpacing(Channel& ch, const Received& r);
  Result SetMsk(Channel& ch, const Received& r);
  Result SetSquelch(Channel& ch, const Received& r);
  Result Switch(Channel& ch, const Received& r, Step step, bool& target, std::string_view name);
  Result SetPower(Channel& ch, const Received& r);
  Result TestInfo(Channel& ch, const Received& r);
  Result TestFrequencies(Channel& ch, const Received& r);

  // Adjustment.
  Result Adjust(Channel& ch, const Received& r);
  Result ReadValues(Channel& ch, const Received& r);
  Result AutomaticReading(Channel& ch, const Received& r);
  Result ReadStatus(Channel& ch, std::uint8_t command);

  // Reads a command and its parameter bytes, logged as one message.
  std::optional<std::vector<std::uint8_t>> Take(Channel& ch, const Received& r, int parameters, Result& end);
  // A one-answer step: faults applied; true when the 0x06 went out.
  bool Acknowledge(Channel& ch, Step step, bool ok);

  std::uint8_t& Live(std::uint8_t command) { return live_[static_cast<std::size_t>(spacing_ * 256 + command)]; }
  std::uint8_t& Stored(std::uint8_t command) { return stored_[static_cast<std::size_t>(spacing_ * 256 + command)]; }
  // Drops the steps not applied on the open point's group.
  void RevertOpenGroup();

  std::array<std::uint8_t, kAdjustmentSize> stored_{};
  std::array<std::uint8_t, kAdjustmentSize> live_{};
  std::optional<std::filesystem::path> stateFile_;
  bool changed_ = false;
  bool saved_ = true;

  int channel_ = 0;
  int signalling_ = 0;
  int spacing_ = 0;
  int msk_ = 0;
  int squelch_ = 0;
  bool highPower_ = true;
  bool beatShift_ = false;
  bool compander_ = false;
  bool transmitting_ = false;
  bool sineWave_ = false;
  std::optional<std::uint8_t> open_;  // command byte of the open point
  std::uint8_t autoStatus_ = 0;       // 2 while the automatic run goes on, 1 when it has finished
  int autoPollsLeft_ = 0;
};

}  // namespace zrp::sim
