/*
 * Runs the part of every mode that is common to all of them. Run resets the per-session fault
 * counters and the key, calls the StartSession hook, answers the entry word and then loops: it
 * reads a byte, looks it up in the command map and calls the handler. Handlers return nullopt to
 * go on or a SessionEnd to finish. The constructor registers the shared commands; derived
 * constructors add their own afterwards. Answer, ExpectPcAck and ReplyAndConfirm carry out the
 * acknowledgement exchange, applying whatever fault FaultsFor gives for the step and its
 * occurrence.
 */
#include "sim/mode.h"

#include <cstdio>
#include <string>

#include "sim/control.h"

namespace zrp::sim {

namespace {

// Two upper-case hex digits for log text; the buffer has room for both digits and the terminator.
std::string Hex(std::uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// Junk never contains the acknowledgement.
constexpr std::uint8_t kJunk[] = {0x00, 0xFF, 0x55, 0xAA, 0x3C, 0x15, 0x81};

}  // namespace

// AddCommand assigns by code, so a derived class that registers the same code later replaces the
// shared handler.
ModeBase::ModeBase(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings, Step entryStep,
                   std::string_view name, int workRate)
    : t_(transceiver), faults_(faults), settings_(settings), entryStep_(entryStep), name_(name), workRate_(workRate) {
  AddCommand(kStx, [this](Channel& ch, const Received& r) { return Identify(ch, r); });
  AddCommand('P', [this](Channel& ch, const Received& r) { return ProductInfo(ch, r); });
  AddCommand('U', [this](Channel& ch, const Received& r) { return UnitRecord(ch, r); });
  AddCommand('E', [this](Channel& ch, const Received& r) { return Leave(ch, r); });
}

void ModeBase::Note(Channel& ch, const StepFault* fault) {
  if (fault) ch.Event("fault " + fault->text);
}

// The occurrence counters are cleared before anything else so that a fault given as @K counts from
// 0 in each session. The key goes back to 0 so that the first identify runs unkeyed.
SessionEnd ModeBase::Run(Channel& ch) {
  occurrences_.fill(0);
  ch.SetKey(0);
  StartSession();
  if (const Result end = AnswerEntry(ch)) return *end;
  ch.Event(std::string(name_) + " mode");
  for (;;) {
    Received r;
    const Io io = ch.Next(r, kForever);
    // Only a closed line or a stop request ends the session here; a timeout or any other outcome
    // keeps the loop waiting.
    if (io != Io::Ok) {
      if (const Result end = EndOf(ch, io)) return *end;
      continue;
    }
    const auto command = commands_.find(r.value);
    // A byte is ignored if it came at the wrong rate or has no handler, e.g. 'S' at the fallback
    // rate, or an unknown code at the working rate.
    if (!AcceptsCommand(r) || command == commands_.end()) {
      ch.Ignore(r);
      continue;
    }
    if (const Result end = command->second(ch, r)) return *end;
  }
}

// Commands come at the working rate; "E" also at the PC's fallback rate,
// where it retries leaving after a failed first try.
bool ModeBase::AcceptsCommand(const Received& r) const {
  return r.settings.Is(workRate_) || (r.value == 'E' && r.settings.Is(kFallbackRate));
}

// entries_ is never reset, so an entry fault @K refers to the K-th entry word since start, not
// within a session. It also advances when the entry is silent or fails.
ModeBase::Result ModeBase::AnswerEntry(Channel& ch) {
  const StepFaults f = FaultsFor(entryStep_, entries_++);
  if (f.silent) {
    Note(ch, f.silent);
    return SessionEnd::NotEntered;
  }
  if (!ch.Send(kSyn)) return SessionEnd::NotEntered;
  // The PC answers SYN by switching its line; 0x06 is sent only once a byte at the working rate
  // shows that the switch happened within kSwitchTimeoutMs.
  const Io io = ch.WaitForRate(workRate_, kSwitchTimeoutMs);
  if (io == Io::Stopped) return SessionEnd::Stopped;
  if (io == Io::NoPeer) {
    ch.Event("PC closed the line before switching to " + std::to_string(workRate_));
    return SessionEnd::NotEntered;
  }
  if (io != Io::Ok) {
    ch.Event("line not switched to " + std::to_string(workRate_) + " 8N2; back to listening");
    return SessionEnd::NotEntered;
  }
  // A NAK fault here means the entry is refused and the listener goes on listening.
  if (!Answer(ch, f, true)) return SessionEnd::NotEntered;
  return std::nullopt;
}

// Appends n bytes to `message`, which already holds the command byte. On failure every byte
// collected so far, including the command byte, is logged as ignored at the command's settings.
Io ModeBase::ReadRest(Channel& ch, std::vector<std::uint8_t>& message, int n, const LineSettings& at) {
  const Io io = ch.ReadAt(workRate_, message, n, kByteGapMs);
  if (io != Io::Ok) {
    for (std::uint8_t b : message) ch.Ignore({b, at});
    ch.Event("incomplete command");
  }
  return io;
}

// Timeout and Io::Other map to nullopt. One case is the pushed-back byte from ExpectPcAck, which
// the command loop then reads as the next command.
ModeBase::Result ModeBase::EndOf(Channel& ch, Io io) {
  switch (io) {
    case Io::NoPeer:
      ch.Event("PC closed the line");
      return SessionEnd::PeerClosed;
    case Io::Stopped:
      ch.Event("stop requested");
      return SessionEnd::Stopped;
    default:
      return std::nullopt;
  }
}

// Junk bytes cycle through kJunk. For example, a junkCount of 9 sends its seven entries and then
// its first two again. A NAK fault overrides `ok`, so the return value says whether 0x06 was
// actually sent.
bool ModeBase::Answer(Channel& ch, const StepFaults& f, bool ok) {
  if (f.junk) {
    Note(ch, f.junk);
    std::vector<std::uint8_t> junk;
    for (int i = 0; i < f.junk->junkCount; ++i) junk.push_back(kJunk[i % std::size(kJunk)]);
    ch.Send(junk);
  }
  if (f.nak) {
    Note(ch, f.nak);
    ok = false;
  }
  ch.Send(ok ? kAck : kNak);
  return ok;
}

Io ModeBase::ExpectPcAck(Channel& ch) {
  Received r;
  for (;;) {
    // Each byte gets its own kByteGapMs wait, so bytes at other rates restart the wait rather than
    // using it up.
    const Io io = ch.Next(r, kByteGapMs);
    if (io == Io::Timeout) ch.Event("no acknowledgement from the PC");
    if (io != Io::Ok) return io;
    if (r.settings.Is(workRate_)) break;
    ch.Ignore(r);
  }
  if (r.value != kAck) {
    // The PC gave up on this exchange: what it sent is its next command.
    ch.Event("expected 06 from the PC, got " + Hex(r.value));
    // Io::Other, not Ok, tells the caller to skip its own final answer.
    ch.PushBack(r);
    return Io::Other;
  }
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  return Io::Ok;
}

// A silent fault sends nothing and keeps the session going. If the PC does not acknowledge, the
// transceiver sends no final answer, and `onDone` runs only when 0x06 went out.
ModeBase::Result ModeBase::ReplyAndConfirm(Channel& ch, const StepFaults& f, std::span<const std::uint8_t> reply,
                                           const std::function<void()>& onDone) {
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  ch.Send(reply);
  const Io io = ExpectPcAck(ch);
  if (io != Io::Ok) return EndOf(ch, io);
  if (Answer(ch, f, true) && onDone) onDone();
  return std::nullopt;
}

// 0x02: the 48-byte identity; the PC answers with its key byte R and 0x06,
// the transceiver with 0x06. All of it runs under the key in force so far
// (0 after the mode entry); the new key applies from the next byte on.
ModeBase::Result ModeBase::Identify(Channel& ch, const Received& r) {
  // The key byte is read with ReadAt at the working rate rather than through Next. For example, a
  // key seed of 0x12 and a PC byte of 0x5A give a key of 0x48.
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Identify, Occurrence(Step::Identify));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  ch.Send(t_.identity);
  std::vector<std::uint8_t> seed;
  Io io = ch.ReadAt(workRate_, seed, 1, kByteGapMs);
  if (io == Io::Timeout) ch.Event("no key byte from the PC");
  if (io != Io::Ok) return EndOf(ch, io);
  ch.LogPc(seed, WorkSettings());
  io = ExpectPcAck(ch);
  if (io != Io::Ok) return EndOf(ch, io);
  // When a NAK fault applies, the key is left unchanged, so the next command still runs under the
  // old key.
  if (Answer(ch, f, true)) {
    const std::uint8_t key = static_cast<std::uint8_t>(t_.KeySeed() ^ seed[0]);
    ch.SetKey(key);
    ch.Event("key " + Hex(key));
  }
  return std::nullopt;
}

// 'P': 12 bytes of product information.
ModeBase::Result ModeBase::ProductInfo(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  return ReplyAndConfirm(ch, FaultsFor(Step::Product, Occurrence(Step::Product)), t_.product);
}

// "URK": 'U', the 32-byte unit record and the 8-bit sum of those 32 bytes.
ModeBase::Result ModeBase::UnitRecord(Channel& ch, const Received& r) {
  // Only "URK" is answered. If the two bytes after 'U' are anything else, all three bytes are
  // ignored and nothing is sent.
  std::vector<std::uint8_t> message{r.value};
  const Io io = ReadRest(ch, message, 2, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  if (message[1] != 'R' || message[2] != 'K') {
    for (std::uint8_t b : message) ch.Ignore({b, r.settings});
    return std::nullopt;
  }
  ch.LogPc(message, r.settings);
  std::vector<std::uint8_t> reply{'U'};
  std::uint8_t sum = 0;
  for (std::uint8_t b : t_.unit) {
    reply.push_back(b);
    // The sum wraps at 8 bits: bytes adding up to 0x1F3 give 0xF3.
    sum = static_cast<std::uint8_t>(sum + b);
  }
  if (faults_.badUnit) {
    ch.Event("fault badunit");
    // Adding 1 makes the checksum wrong by one, including when the sum wraps from 0xFF to 0x00.
    sum = static_cast<std::uint8_t>(sum + 1);
  }
  reply.push_back(sum);
  return ReplyAndConfirm(ch, FaultsFor(Step::Unit, Occurrence(Step::Unit)), reply);
}

// 'E': leave the mode.
ModeBase::Result ModeBase::Leave(Channel& ch, const Received& r) {
  ch.LogPc(std::span<const std::uint8_t>(&r.value, 1), r.settings);
  const StepFaults f = FaultsFor(Step::Leave, Occurrence(Step::Leave));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  // With a NAK fault the session goes on, and the PC may send 'E' again, possibly at the fallback
  // rate.
  if (!Answer(ch, f, true)) return std::nullopt;
  ch.Event("left " + std::string(name_) + " mode");
  return SessionEnd::Left;
}

}  // namespace zrp::sim
