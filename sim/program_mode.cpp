/*
 * Adds program mode's commands to the shared ones at kProgramRate. These are block reads and
 * writes of the memory map, the overwrite and message password checks, setting the clock, abort,
 * and the fixed checksum and boot replies. StartSession clears the per-session counters: reads_
 * and writes_ pick the read and write fault by block number, and blocksDone_ counts both kinds for
 * the hang-up fault. Writes go through the transceiver's mapped memory, and a clock change marks
 * t_.changed, which the caller's save picks up after the session.
 */
#include "sim/program_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/control.h"

namespace zrp::sim {

namespace {

constexpr std::uint8_t kRead = 'S';
constexpr std::uint8_t kWriteData = 'X';   // length data bytes follow
constexpr std::uint8_t kWriteRun = 'Z';    // one byte follows, repeated length times
constexpr std::uint8_t kOverwritePassword = 0x03;
constexpr std::uint8_t kMessagePassword = '-';
constexpr std::uint8_t kClock = '_';
constexpr std::uint8_t kAbort = 0xE7;
constexpr std::uint8_t kFirmwareChecksum = 0x7C;
constexpr std::uint8_t kBootInfo = 0x40;

// The message password record: length byte, then the six password bytes as
// the password check sends them.
constexpr int kMessagePasswordBytes = 0x7F1;

constexpr std::uint8_t kChecksum[2] = {0x0A, 0xF3};
constexpr std::uint8_t kBootText[8] = {'B', 'O', 'O', 'T', '1', '.', '0', '2'};

// A length byte of 0x10 gives 16 bytes; 0x00 gives 256, the largest block.
int Length(std::uint8_t code) { return code == 0 ? 256 : code; }

// Four upper-case hex digits for log text.
std::string Address(int address) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", address);
  return text;
}

}  // namespace

// 'X' and 'Z' share WriteBlock, which looks at the command byte to tell the payload forms apart.
ProgramMode::ProgramMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings)
    : ModeBase(transceiver, faults, settings, Step::Program, "program", kProgramRate) {
  AddCommand(kRead, [this](Channel& ch, const Received& r) { return ReadBlock(ch, r); });
  AddCommand(kWriteData, [this](Channel& ch, const Received& r) { return WriteBlock(ch, r); });
  AddCommand(kWriteRun, [this](Channel& ch, const Received& r) { return WriteBlock(ch, r); });
  AddCommand(kOverwritePassword, [this](Channel& ch, const Received& r) { return OverwritePassword(ch, r); });
  AddCommand(kMessagePassword, [this](Channel& ch, const Received& r) { return MessagePassword(ch, r); });
  AddCommand(kClock, [this](Channel& ch, const Received& r) { return SetClock(ch, r); });
  AddCommand(kAbort, [this](Channel& ch, const Received& r) { return Abort(ch, r); });
  AddCommand(kFirmwareChecksum, [this](Channel& ch, const Received& r) { return FirmwareChecksum(ch, r); });
  AddCommand(kBootInfo, [this](Channel& ch, const Received& r) { return BootInfo(ch, r); });
}

// Password acceptance is also per session, so a new session has to send the overwrite password
// again.
void ProgramMode::StartSession() {
  reads_ = 0;
  writes_ = 0;
  blocksDone_ = 0;
  passwordAccepted_ = false;
}

// Only the value 0 is handled here: the first block of a session hangs up before any of its bytes
// are read. Other values are handled in BlockDone.
ProgramMode::Result ProgramMode::BlockArrived(Channel& ch) {
  if (faults_.hangupAfterBlocks == 0 && blocksDone_ == 0) {
    ch.Event("fault hangup:block:0");
    return SessionEnd::HangUp;
  }
  return std::nullopt;
}

// Reads and writes both count, silent writes included. With N = 3, a read, a write and another
// read hang up as the third one completes.
ProgramMode::Result ProgramMode::BlockDone(Channel& ch) {
  ++blocksDone_;
  if (faults_.hangupAfterBlocks > 0 && blocksDone_ == faults_.hangupAfterBlocks) {
    ch.Event("fault hangup:block:" + std::to_string(blocksDone_));
    return SessionEnd::HangUp;
  }
  return std::nullopt;
}

// 'S', address high, address low, length (0 = 256). The answer is 'X' and the
// data, or, for a run of one value, 'Z' and that value; then the PC's 0x06
// and the transceiver's.
ProgramMode::Result ProgramMode::ReadBlock(Channel& ch, const Received& r) {
  // The block hang-up is checked before the read hang-up, so with both set to 0 the log names the
  // block fault.
  if (const Result end = BlockArrived(ch)) return end;
  if (faults_.hangupAfterReads == 0 && reads_ == 0) {
    ch.Event("fault hangup:read:0");
    return SessionEnd::HangUp;
  }
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 3, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);

  // The address is big-endian: bytes 0x12 then 0x34 give 0x1234.
  const int address = message[1] << 8 | message[2];
  const int length = Length(message[3]);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
  if (!t_.ReadMapped(address, data.data(), length))
    ch.Event("read of " + Address(address) + "+" + std::to_string(length) + " reaches unused addresses (0xFF)");

  std::vector<std::uint8_t> reply;
  // `data` is never empty, since length is at least 1. For example, 256 bytes of 0xFF are sent as
  // 'Z' and 0xFF instead of 'X' and 256 bytes.
  const bool run = std::all_of(data.begin(), data.end(), [&](std::uint8_t b) { return b == data[0]; });
  if (run && settings_.compressReads) {
    reply = {kWriteRun, data[0]};
  } else {
    reply.push_back(kWriteData);
    reply.insert(reply.end(), data.begin(), data.end());
  }
  // reads_ advances even when the read is silent, and the hang-up comparison uses the new count:
  // with N = 2 it acts after the second read of the session.
  if (const Result end = ReplyAndConfirm(ch, FaultsFor(Step::Read, reads_++), reply)) return end;
  if (faults_.hangupAfterReads > 0 && reads_ == faults_.hangupAfterReads) {
    ch.Event("fault hangup:read:" + std::to_string(reads_));
    return SessionEnd::HangUp;
  }
  return BlockDone(ch);
}

// 'X' or 'Z', address high, address low, length (0 = 256), then the data or
// the one repeated byte; answered with 0x06.
ProgramMode::Result ProgramMode::WriteBlock(Channel& ch, const Received& r) {
  // The header is read first because the payload size depends on it: 'X' has `length` data bytes,
  // while 'Z' has one byte that is repeated.
  if (const Result end = BlockArrived(ch)) return end;
  std::vector<std::uint8_t> message{r.value};
  Io io = ReadRest(ch, message, 3, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  const int address = message[1] << 8 | message[2];
  const int length = Length(message[3]);
  io = ReadRest(ch, message, r.value == kWriteData ? length : 1, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);

  // A silent write sends nothing and changes no memory, but still counts as a finished block.
  const StepFaults f = FaultsFor(Step::Write, writes_++);
  if (f.silent) {
    Note(ch, f.silent);
    return BlockDone(ch);
  }
  // This is only logged; the write goes ahead either way.
  if (t_.HoldsOverwritePassword() && !passwordAccepted_)
    ch.Event("write at " + Address(address) + " without an accepted overwrite password");
  // Memory changes only when 0x06 went out, so a NAK fault leaves it untouched.
  if (Answer(ch, f, true)) {
    std::vector<std::uint8_t> data;
    // The payload starts after the command byte and the three header bytes.
    if (r.value == kWriteData) data.assign(message.begin() + 4, message.end());
    else data.assign(static_cast<std::size_t>(length), message[4]);
    // A stuck byte keeps what the memory held; the write is acknowledged all the same.
    for (int i = 0; i < length; ++i) {
      if (!faults_.Stuck(address + i)) continue;
      data[static_cast<std::size_t>(i)] = t_.memory[static_cast<std::size_t>(address + i)];
      ch.Event("fault stuck:" + Address(address + i));
    }
    if (!t_.WriteMapped(address, data.data(), length))
      ch.Event("write of " + Address(address) + "+" + std::to_string(length) + " reaches unused addresses (dropped)");
  }
  return BlockDone(ch);
}

// 0x03 and six bytes: the overwrite password. A transceiver without one takes
// any password.
ProgramMode::Result ProgramMode::OverwritePassword(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, kPasswordSize, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  const StepFaults f = FaultsFor(Step::Password, Occurrence(Step::Password));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  const auto expected = t_.OverwritePasswordBytes();
  // The six bytes after the command byte are compared with the stored ones. The refuse fault below
  // can only turn an acceptance into a refusal.
  bool ok = !t_.HoldsOverwritePassword() || std::equal(expected.begin(), expected.end(), message.begin() + 1);
  if (ok && faults_.refusePassword) {
    ch.Event("fault refuse-password");
    ok = false;
  }
  ok = Answer(ch, f, ok);
  // Once accepted, the password stays accepted for the rest of the session, even if a later
  // attempt is refused.
  if (ok) passwordAccepted_ = true;
  ch.Event(ok ? "overwrite password accepted" : "overwrite password refused");
  return std::nullopt;
}

// '-' and six bytes: the message password check, against the password record
// in memory (six 0xFF when there is none).
ProgramMode::Result ProgramMode::MessagePassword(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, kPasswordSize, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  const StepFaults f = FaultsFor(Step::MessagePassword, Occurrence(Step::MessagePassword));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  // Compares the kPasswordSize bytes stored from the record offset with the bytes the PC sent. No
  // acceptance state is kept, so writes are not affected.
  const auto stored = t_.memory.begin() + kMessagePasswordBytes;
  const bool ok = Answer(ch, f, std::equal(stored, stored + kPasswordSize, message.begin() + 1));
  ch.Event(ok ? "message password accepted" : "message password refused");
  return std::nullopt;
}

// '_' and six bytes: year - 2000, month, day, hour, minute, second.
ProgramMode::Result ProgramMode::SetClock(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 6, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(message, r.settings);
  const StepFaults f = FaultsFor(Step::Clock, Occurrence(Step::Clock));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  if (Answer(ch, f, true)) {
    char text[32];
    // The fields are not validated: the first byte is added to 2000 and each field is printed as
    // the number it holds, with the widths only as minimums. The 32-byte buffer fits even all-0xFF
    // input.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", 2000 + message[1], message[2], message[3],
                  message[4], message[5], message[6]);
    t_.clock = text;
    // Setting this bit is what makes the clock file get saved after the session.
    t_.changed |= kClockFile;
    ch.Event(std::string("clock ") + text);
  }
  return std::nullopt;
}

// 0xE7: the PC abandons program mode after a failed block write.
ProgramMode::Result ProgramMode::Abort(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Abort, Occurrence(Step::Abort));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  // With a NAK fault the abort does not happen, and the command loop goes on.
  if (!Answer(ch, f, true)) return std::nullopt;
  ch.Event("program mode aborted");
  return SessionEnd::Aborted;
}

// 0x7C: two checksum bytes of the firmware.
ProgramMode::Result ProgramMode::FirmwareChecksum(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  // The two checksum bytes are fixed and do not depend on any transceiver state.
  return ReplyAndConfirm(ch, FaultsFor(Step::Checksum, Occurrence(Step::Checksum)), kChecksum);
}

// 0x40: eight bytes of boot loader text.
ProgramMode::Result ProgramMode::BootInfo(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  // The boot text is likewise fixed; it goes out through the same reply-and-acknowledge exchange.
  return ReplyAndConfirm(ch, FaultsFor(Step::Boot, Occurrence(Step::Boot)), kBootText);
}

}  // namespace zrp::sim
