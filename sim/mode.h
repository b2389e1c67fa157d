// The transceiver's modes. Each mode is entered with its own word at the
// listening rate ("PROGRAM"; flash mode "FLASH" and test mode "TUNING " are
// further handlers of the same form) and runs as one session until the PC
// leaves it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "sim/channel.h"
#include "sim/faults.h"
#include "sim/transceiver.h"

namespace zrp::sim {

enum class SessionEnd {
  NotEntered,  // the entry was not completed; the transceiver still listens
  Left,        // the PC left the mode ("E")
  Aborted,     // the PC aborted the mode (0xE7)
  PeerClosed,  // the PC closed the line in the middle of the session
  HangUp,      // hang-up fault: the cable is pulled
  Stopped      // the simulator is asked to stop
};

class ModeHandler {
 public:
  virtual ~ModeHandler() = default;
  // The word that asks for the mode, e.g. "PROGRAM".
  virtual std::string_view EntryWord() const = 0;
  // One session, from the answer to the entry word to its end.
  virtual SessionEnd Run(Channel& channel) = 0;
};

// Behaviour settings shared by the modes.
struct ModeSettings {
  bool compressReads = true;
};

// What the modes share: the entry answer, the acknowledgement rules with
// their faults, the command loop and the commands that every mode offers
// (identify, product information, unit record, leave).
class ModeBase : public ModeHandler {
 protected:
  using Result = std::optional<SessionEnd>;  // nullopt: the session goes on
  using Command = std::function<Result(Channel&, const Received&)>;

  // `entryStep` names the entry for faults, `name` the mode in the log;
  // `workRate` is the rate the PC switches to after the entry answer.
  ModeBase(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings, Step entryStep,
           std::string_view name, int workRate);

  SessionEnd Run(Channel& channel) override;

  // Registers the handler of a command byte.
  void AddCommand(std::uint8_t code, Command command) { commands_[code] = std::move(command); }
  // Called at the start of every session.
  virtual void StartSession() {}

  // Reads a command's further bytes at the working rate; false when they do
  // not all come (the partial command is then logged as ignored).
  Io ReadRest(Channel& ch, std::vector<std::uint8_t>& message, int n, const LineSettings& at);
  LineSettings WorkSettings() const { return {workRate_, 8, 'N', 2}; }
  // The session's end for an I/O outcome; nullopt for a timeout or stray byte.
  Result EndOf(Channel& ch, Io io);

  // The occurrence number of a step in this session (counting it).
  int Occurrence(Step step) { return occurrences_[static_cast<int>(step)]++; }
  StepFaults FaultsFor(Step step, int occurrence) const { return faults_.For(step, occurrence); }
  // Logs a fault that is about to act.
  static void Note(Channel& ch, const StepFault* fault);

  // Sends `reply`, takes the PC's 0x06 and answers it (junk, 0x15 or 0x06 as
  // the faults say). `onDone` runs when 0x06 went out. Returns nullopt or
  // the session's end.
  Result ReplyAndConfirm(Channel& ch, const StepFaults& f, std::span<const std::uint8_t> reply,
                         const std::function<void()>& onDone = {});
  // The final answer of a step: junk first if asked, then 0x06 when `ok`
  // and no NAK fault applies, else 0x15. True when 0x06 went out.
  bool Answer(Channel& ch, const StepFaults& f, bool ok);
  // Waits for the PC's 0x06; another byte is kept for the command loop.
  Io ExpectPcAck(Channel& ch);

  Transceiver& t_;
  const Faults& faults_;
  ModeSettings settings_;
  Step entryStep_;
  std::string_view name_;
  int workRate_;

 private:
  Result AnswerEntry(Channel& ch);
  Result Identify(Channel& ch, const Received& r);
  Result ProductInfo(Channel& ch, const Received& r);
  Result UnitRecord(Channel& ch, const Received& r);
  Result Leave(Channel& ch, const Received& r);
  bool AcceptsCommand(const Received& r) const;

  std::map<std::uint8_t, Command> commands_;
  std::array<int, static_cast<int>(Step::Count)> occurrences_{};
  int entries_ = 0;  // entry words answered since start
};

}  // namespace zrp::sim
