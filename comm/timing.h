// Timing helpers of the transceiver commands: a minimum-duration wait and
// the one-message pump that keeps the desktop program's progress dialog
// painted while a command blocks the user-interface thread.
#pragma once

namespace zrp {

// Returns once at least `ms` milliseconds have passed.
void BusyWait(unsigned ms);

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Drops pending quit and system-key messages, then handles at most one
  // other message.
  virtual void PumpOne() = 0;
};

// The desktop program installs its pump; the command line leaves none.
void SetMessagePump(MessagePump* pump);
void PumpOneMessage();

// Progress of a long transfer (the dialogs' bars, the command line's bar).
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void SetRange(int total) = 0;
  virtual void SetPosition(int position) = 0;
  // The phase of a transfer that has several (backup read, write, verify):
  // a language id; the range and position start afresh for each phase.
  virtual void SetPhase(int /*textId*/) {}
};

class NoProgress final : public Progress {
 public:
  void SetRange(int) override {}
  void SetPosition(int) override {}
};

}  // namespace zrp
