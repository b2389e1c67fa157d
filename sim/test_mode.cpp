/*
 * Simulates the transceiver's test mode: channel, signalling, spacing and switch settings, and
 * stepping, applying and reading of alignment values. Each command byte registered in the
 * constructor leads to a handler. The handler reads its parameter bytes, logs them, and answers
 * through Acknowledge or ReplyAndConfirm with the faults FaultsFor gives for that step. stored_
 * holds the alignment values for every spacing and is kept in adjustment.bin. live_ is the
 * session's working copy: steps change only live_, while apply and a finished automatic run write
 * both. StartSession and the end of Run reset live_ from stored_, and Run saves any applied
 * change.
 */
#include "sim/test_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/image.h"
#include "sim/control.h"

namespace zrp::sim {

namespace {

// Name of the stored alignment file inside the state directory.
constexpr char kAdjustmentName[] = "adjustment.bin";

// Message-starting command bytes of this mode; they must not clash with any group command in
// Groups, since each is registered with AddCommand.
constexpr std::uint8_t kSetChannel = 0x10;
constexpr std::uint8_t kSetSignalling = 0x11;
// Index is the spacing number: 0 wide, 1 middle, 2 narrow.
constexpr std::uint8_t kSpacingCodes[kSpacings] = {'G', 'L', 'F'};
constexpr std::uint8_t kMsk1200 = 0x85;
constexpr std::uint8_t kMsk2400 = 0x86;
constexpr std::uint8_t kSquelch = 0x0C;
constexpr std::uint8_t kPower = 0x75;
constexpr std::uint8_t kBeatShift = 0x0B;
constexpr std::uint8_t kCompander = 0xA2;
constexpr std::uint8_t kTransmit = 0x08;
constexpr std::uint8_t kTestInfo = 0x05;
constexpr std::uint8_t kTestFrequencies = 'B';
constexpr std::uint8_t kReadValues = 0x07;
constexpr std::uint8_t kSineWave = 0x6D;
constexpr std::uint8_t kAutomaticReading = 0x7D;

// Same values as kOpenPoint and kClosePoint; the command byte before them decides which meaning
// applies.
constexpr std::uint8_t kOn = 0x0D;
constexpr std::uint8_t kOff = 0x0E;

// After an item's command byte.
constexpr std::uint8_t kOpenPoint = 0x0D;
constexpr std::uint8_t kClosePoint = 0x0E;
constexpr std::uint8_t kPlusOne = 0x0A;
constexpr std::uint8_t kMinusOne = 0x0B;
// These four, together with kAutomatic, are followed by one more value byte.
constexpr std::uint8_t kPlusN = 0x1A;
constexpr std::uint8_t kMinusN = 0x1B;
constexpr std::uint8_t kApply = 0x1C;
constexpr std::uint8_t kRead = 0x0C;
constexpr std::uint8_t kAutomatic = 'T';

constexpr int kChannels = 16;
constexpr int kSignallings = 23;
constexpr int kSquelchMax = 9;
// 16 records of 10 bytes end at 1824, where the five tuning-point records begin. Only the first 8
// bytes of each record are sent.
constexpr int kTestChannelBase = 1664;
constexpr int kTuningPointBase = 1824;
constexpr int kTuningPoints = 5;
constexpr int kRecordSize = 10;
constexpr int kTestInfoSize = 64;

constexpr std::uint8_t kAutoRunning = 2;
constexpr std::uint8_t kAutoDone = 1;
// Starting a run sets this count. The first and second status reads leave it running, and the
// third reports it finished.
constexpr int kAutoPolls = 3;           // status reads until the automatic run is done
constexpr std::uint8_t kAutoTarget = 0x80;  // the value the automatic run settles on
// Sent as 0x1C 0xE8.
constexpr std::uint16_t kBatteryMillivolts = 7400;

// The adjustment points of the transceiver: the command bytes of a group in
// point order, how many of them a wide-spacing page uses and how many the
// other spacings use, and whether the group has the automatic run.
struct Group {
  std::vector<std::uint8_t> commands;
  int widePoints;
  int otherPoints;
  bool automatic;
};

// In every group, widePoints and otherPoints are at most the number of commands, which ReadValues
// relies on when indexing.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups{
      {{0xD8}, 1, 1, true},
      {{0xE8}, 1, 1, true},
      {{0x20}, 1, 1, false},
      {{0x12, 0x30, 0x33, 0x31, 0x34, 0x32}, 6, 6, false},
      {{0x14, 0x60, 0x63, 0x61, 0x64, 0x62}, 6, 6, false},
      {{0x18, 0x65, 0x66, 0x67}, 4, 4, false},
      {{0x17, 0x24, 0x25, 0x26}, 4, 1, false},
      {{0x1D}, 1, 1, false},
      {{0x3A}, 1, 1, false},
      {{0x1B}, 1, 1, false},
      {{0x19, 0x6A, 0x6B, 0x6C}, 4, 1, false},
      {{0x1A, 0x6F, 0x70, 0x71}, 1, 1, false},
      {{0x1E}, 1, 1, false},
      {{0x1F, 0x35, 0x38, 0x36, 0x39, 0x37}, 6, 6, true},
      {{0xAF, 0xB0, 0xB1, 0xB2}, 4, 1, false},
      {{0xAB, 0xAC, 0xAD, 0xAE}, 4, 1, false},
      {{0x92, 0x93, 0x94, 0x95}, 4, 1, false},
      {{0x96, 0x97, 0x98, 0x99}, 4, 1, false},
  };
  return groups;
}

// Returns null for a byte outside every group. Adjust is registered only for group commands, and
// open_ is only ever set from one, so the callers' dereferences hold.
const Group* GroupOf(std::uint8_t command) {
  for (const Group& g : Groups())
    if (std::find(g.commands.begin(), g.commands.end(), command) != g.commands.end()) return &g;
  return nullptr;
}

// For example, 0x0A gives "0A".
std::string Hex(std::uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// A frequency record's receive and transmit values with each 4-byte group
// in wire order (reversed).
void PutReversed(std::vector<std::uint8_t>& out, const std::uint8_t* record) {
  // Bytes 0-3 (receive) and 4-7 (transmit) go out each reversed: 01 02 … 08 becomes 04 03 02 01 08
  // 07 06 05.
  for (int group = 0; group < 2; ++group)
    for (int i = 3; i >= 0; --i) out.push_back(record[4 * group + i]);
}

}  // namespace

// Fills every spacing's 256 values with 0x40 + (c*37 + s*11) % 0x80, which always lies in
// 0x40-0xBF. For example, c=1, s=0 gives 0x65. A loaded adjustment file replaces these.
TestMode::TestMode(Transceiver& transceiver, const Faults& faults, const ModeSettings& settings)
    : ModeBase(transceiver, faults, settings, Step::Tuning, "test", kTestRate) {
  // Factory alignment: mixed values in the middle of the range.
  for (int s = 0; s < kSpacings; ++s)
    for (int c = 0; c < 256; ++c) stored_[static_cast<std::size_t>(s * 256 + c)] =
        static_cast<std::uint8_t>(0x40 + (c * 37 + s * 11) % 0x80);
  live_ = stored_;

  AddCommand(kSetChannel, [this](Channel& ch, const Received& r) { return SetChannel(ch, r); });
  AddCommand(kSetSignalling, [this](Channel& ch, const Received& r) { return SetSignalling(ch, r); });
  // All three codes share one handler, which tells them apart by r.value.
  for (std::uint8_t code : kSpacingCodes)
    AddCommand(code, [this](Channel& ch, const Received& r) { return SetSpacing(ch, r); });
  AddCommand(kMsk1200, [this](Channel& ch, const Received& r) { return SetMsk(ch, r); });
  AddCommand(kMsk2400, [this](Channel& ch, const Received& r) { return SetMsk(ch, r); });
  AddCommand(kSquelch, [this](Channel& ch, const Received& r) { return SetSquelch(ch, r); });
  AddCommand(kPower, [this](Channel& ch, const Received& r) { return SetPower(ch, r); });
  AddCommand(kBeatShift, [this](Channel& ch, const Received& r) {
    return Switch(ch, r, Step::BeatShift, beatShift_, "beat shift");
  });
  AddCommand(kCompander, [this](Channel& ch, const Received& r) {
    return Switch(ch, r, Step::Compander, compander_, "compander");
  });
  AddCommand(kTransmit, [this](Channel& ch, const Received& r) {
    return Switch(ch, r, Step::Transmit, transmitting_, "transmitter");
  });
  AddCommand(kTestInfo, [this](Channel& ch, const Received& r) { return TestInfo(ch, r); });
  AddCommand(kTestFrequencies, [this](Channel& ch, const Received& r) { return TestFrequencies(ch, r); });
  AddCommand(kReadValues, [this](Channel& ch, const Received& r) { return ReadValues(ch, r); });
  AddCommand(kSineWave, [this](Channel& ch, const Received& r) {
    return Switch(ch, r, Step::Sine, sineWave_, "sine wave");
  });
  AddCommand(kAutomaticReading, [this](Channel& ch, const Received& r) { return AutomaticReading(ch, r); });
  for (const Group& g : Groups())
    for (std::uint8_t c : g.commands)
      AddCommand(c, [this](Channel& ch, const Received& r) { return Adjust(ch, r); });
}

bool TestMode::LoadState(const std::filesystem::path& dir, std::string& error) {
  stateFile_ = dir / kAdjustmentName;
  std::error_code ec;
  // A missing file is created at once with the factory values, and the result of that write
  // decides success.
  if (!std::filesystem::exists(*stateFile_, ec)) {
    changed_ = true;
    SaveState();
    if (!saved_) error = "cannot write " + stateFile_->string();
    return saved_;
  }
  std::vector<std::uint8_t> bytes;
  if (const std::error_code rc = ReadWholeFile(*stateFile_, bytes)) {
    error = "cannot read " + stateFile_->string() + ": " + SystemErrorText(rc);
    return false;
  }
  // The size must match exactly; on error stored_ keeps the factory values.
  if (bytes.size() != stored_.size()) {
    error = stateFile_->string() + " holds " + std::to_string(bytes.size()) + " bytes, not " +
            std::to_string(stored_.size());
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), stored_.begin());
  live_ = stored_;
  return true;
}

void TestMode::SaveState() {
  // Does nothing before LoadState has set the path, or with no change pending.
  if (!stateFile_ || !changed_) return;
  std::error_code ec;
  std::filesystem::create_directories(stateFile_->parent_path(), ec);
  if (const std::error_code rc = WriteFileAtomically(*stateFile_, stored_)) {
    std::fprintf(stderr, "zrp417e-sim: cannot write %s: %s\n", stateFile_->string().c_str(),
                 SystemErrorText(rc).c_str());
    // changed_ stays true, so a later call tries the write again.
    saved_ = false;
    return;
  }
  changed_ = false;
}

void TestMode::StartSession() {
  channel_ = 0;
  signalling_ = 0;
  spacing_ = 0;
  msk_ = 0;
  squelch_ = 0;
  highPower_ = true;
  beatShift_ = compander_ = transmitting_ = sineWave_ = false;
  open_.reset();
  autoStatus_ = 0;
  autoPollsLeft_ = 0;
  // Discards any steps not applied in an earlier session.
  live_ = stored_;
}

SessionEnd TestMode::Run(Channel& ch) {
  const SessionEnd end = ModeBase::Run(ch);
  // The warning is given only for a session that was really entered; the transmitter is unkeyed in
  // any case.
  if (end != SessionEnd::NotEntered && transmitting_) ch.Event("test mode ended with the transmitter keyed");
  transmitting_ = false;
  live_ = stored_;
  SaveState();
  return end;
}

// Reads `parameters` bytes after the command byte into one message and logs it whole. An I/O
// failure sets end and returns nullopt, so callers return end unchanged.
std::optional<std::vector<std::uint8_t>> TestMode::Take(Channel& ch, const Received& r, int parameters,
                                                        Result& end) {
  std::vector<std::uint8_t> message{r.value};
  if (parameters > 0) {
    const Io io = ReadRest(ch, message, parameters, r.settings);
    if (io != Io::Ok) {
      end = EndOf(ch, io);
      return std::nullopt;
    }
  }
  ch.LogPc(message, r.settings);
  return message;
}

// A silent fault sends nothing and returns false. Callers change their state only when this
// returns true.
bool TestMode::Acknowledge(Channel& ch, Step step, bool ok) {
  const StepFaults f = FaultsFor(step, Occurrence(step));
  if (f.silent) {
    Note(ch, f.silent);
    return false;
  }
  return Answer(ch, f, ok);
}

// 0x10 and the channel 1-16: the channel's receive and transmit frequency
// from the test-channel records, each group of 4 bytes reversed; the PC's
// 0x06; then 0x06 (0x15 for a channel that does not exist).
TestMode::Result TestMode::SetChannel(Channel& ch, const Received& r) {
  Result end;
  const auto m = Take(ch, r, 1, end);
  if (!m) return end;
  const int number = (*m)[1];
  const bool valid = number >= 1 && number <= kChannels;
  std::vector<std::uint8_t> reply;
  // Channel 3, for example, reads its record at 1664 + 20 = 1684. An invalid number still gets an
  // 8-byte reply of 0xFF before the refusal.
  if (valid) PutReversed(reply, t_.memory.data() + kTestChannelBase + kRecordSize * (number - 1));
  else reply.assign(8, 0xFF);
  // Checked before anything is sent, so a silent fault drops the whole exchange, the frequencies
  // included.
  const StepFaults f = FaultsFor(Step::Channel, Occurrence(Step::Channel));
  if (f.silent) {
    Note(ch, f.silent);
    return std::nullopt;
  }
  ch.Send(reply);
  const Io io = ExpectPcAck(ch);
  if (io != Io::Ok) return EndOf(ch, io);
  if (Answer(ch, f, valid)) {
    // Stored zero-based.
    channel_ = number - 1;
    ch.Event("test channel " + std::to_string(number));
  }
  return std::nullopt;
}

// 0x11 and the signalling 1-23.
TestMode::Result TestMode::SetSignalling(Channel& ch, const Received& r) {
  Result end;
  const auto m = Take(ch, r, 1, end);
  if (!m) return end;
  const int number = (*m)[1];
  // 1-23 valid, stored zero-based.
  if (Acknowledge(ch, Step::Signalling, number >= 1 && number <= kSignallings)) {
    signalling_ = number - 1;
    ch.Event("test signalling " + std::to_string(number));
  }
  return std::nullopt;
}

// "G", "L" or "F": wide, middle or narrow channel spacing.
TestMode::Result TestMode::SetSpacing(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  if (Acknowledge(ch, Step::Spacing, true)) {
    // r.value is always one of the three registered codes, so the search always finds it.
    const int spacing = static_cast<int>(std::find(std::begin(kSpacingCodes), std::end(kSpacingCodes), r.value) -
                                         std::begin(kSpacingCodes));
    // A different spacing drops the open group's unapplied steps, but the point stays open.
    if (spacing != spacing_) RevertOpenGroup();
    spacing_ = spacing;
    ch.Event("channel spacing " + std::string(1, static_cast<char>(r.value)));
  }
  return std::nullopt;
}

// 0x85 / 0x86: MSK 1200 / 2400 bps.
TestMode::Result TestMode::SetMsk(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  // msk_ is 1 for 2400 bps and 0 for 1200.
  if (Acknowledge(ch, Step::Msk, true)) msk_ = r.value == kMsk2400 ? 1 : 0;
  return std::nullopt;
}

// 0x0C and the level 0-9; a higher level is refused with 0x15.
TestMode::Result TestMode::SetSquelch(Channel& ch, const Received& r) {
  Result end;
  const auto m = Take(ch, r, 1, end);
  if (!m) return end;
  const int level = (*m)[1];
  // The level is a byte, so only the upper bound can fail: 10 and up are refused.
  if (Acknowledge(ch, Step::Squelch, level <= kSquelchMax)) {
    squelch_ = level;
    ch.Event("squelch level " + std::to_string(level));
  }
  return std::nullopt;
}

// A command byte and 0x0D (on) or 0x0E (off).
TestMode::Result TestMode::Switch(Channel& ch, const Received& r, Step step, bool& target, std::string_view name) {
  Result end;
  const auto m = Take(ch, r, 1, end);
  if (!m) return end;
  const std::uint8_t code = (*m)[1];
  // Any second byte other than 0x0D or 0x0E is refused and leaves target as it was.
  if (Acknowledge(ch, step, code == kOn || code == kOff)) {
    target = code == kOn;
    if (step == Step::Transmit) ch.Event(target ? "transmitter keyed" : "transmitter off");
    else ch.Event(std::string(name) + (target ? " on" : " off"));
  }
  return std::nullopt;
}

// 0x75 and 0x0D (high) or 0x0E (low).
TestMode::Result TestMode::SetPower(Channel& ch, const Received& r) {
  bool high = highPower_;
  // A refusal leaves the local copy unchanged, so highPower_ is written back as it was.
  const Result end = Switch(ch, r, Step::Power, high, "high power");
  highPower_ = high;
  return end;
}

// 0x05: 64 bytes of test information and a 16-bit value (high byte first).
TestMode::Result TestMode::TestInfo(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  char text[kTestInfoSize + 1];
  // At session start this gives "CH01 SIG01 SPG SQ0 MSK1200 PWRH BS0 CP0 TX0". snprintf cuts the
  // text at 64 characters, and the rest of the reply is spaces with no terminator.
  std::snprintf(text, sizeof text, "CH%02d SIG%02d SP%c SQ%d MSK%d PWR%c BS%d CP%d TX%d", channel_ + 1,
                signalling_ + 1, static_cast<char>(kSpacingCodes[spacing_]), squelch_, msk_ ? 2400 : 1200,
                highPower_ ? 'H' : 'L', beatShift_, compander_, transmitting_);
  std::vector<std::uint8_t> reply(kTestInfoSize, ' ');
  std::copy(text, text + std::char_traits<char>::length(text), reply.begin());
  reply.push_back(static_cast<std::uint8_t>(kBatteryMillivolts >> 8));
  reply.push_back(static_cast<std::uint8_t>(kBatteryMillivolts & 0xFF));
  return ReplyAndConfirm(ch, FaultsFor(Step::TestInfo, Occurrence(Step::TestInfo)), reply);
}

// "B": the five tuning points, 8 bytes each, each group of 4 reversed.
TestMode::Result TestMode::TestFrequencies(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  std::vector<std::uint8_t> reply;
  // Five records from 1824, giving 40 bytes.
  for (int i = 0; i < kTuningPoints; ++i) PutReversed(reply, t_.memory.data() + kTuningPointBase + kRecordSize * i);
  return ReplyAndConfirm(ch, FaultsFor(Step::Frequencies, Occurrence(Step::Frequencies)), reply);
}

void TestMode::RevertOpenGroup() {
  if (!open_) return;
  // Restores every command of the open point's group, not only the open point; open_ itself is
  // kept.
  for (std::uint8_t c : GroupOf(*open_)->commands) Live(c) = Stored(c);
}

// An item's command byte c and what follows it: open or close the point,
// step, apply, read the current value (the automatic status for groups with
// the automatic run), or start and stop the automatic run.
TestMode::Result TestMode::Adjust(Channel& ch, const Received& r) {
  std::vector<std::uint8_t> message{r.value};
  // Take is not used here, because the number of bytes depends on the sub-byte: two, or three for
  // the value-carrying ones.
  Io io = ReadRest(ch, message, 1, r.settings);
  if (io != Io::Ok) return EndOf(ch, io);
  const std::uint8_t c = r.value;
  const std::uint8_t sub = message[1];
  const bool withValue = sub == kPlusN || sub == kMinusN || sub == kApply || sub == kAutomatic;
  if (withValue) {
    io = ReadRest(ch, message, 1, r.settings);
    if (io != Io::Ok) return EndOf(ch, io);
  }
  ch.LogPc(message, r.settings);
  const Group& group = *GroupOf(c);
  // Only the exact open command counts, not another point of its group.
  const bool isOpen = open_ && *open_ == c;

  switch (sub) {
    case kOpenPoint:
      if (Acknowledge(ch, Step::OpenPoint, true)) {
        // Moving to another point of the same group keeps its steps; a point of another group
        // drops the old group's unapplied steps.
        if (open_ && GroupOf(*open_) != &group) RevertOpenGroup();
        open_ = c;
        ch.Event("point " + Hex(c) + " open");
      }
      return std::nullopt;
    case kClosePoint:
      if (Acknowledge(ch, Step::ClosePoint, isOpen)) {
        RevertOpenGroup();
        open_.reset();
        // Closing also cancels a run still going, but a finished status stays until a new run
        // starts.
        if (autoStatus_ == kAutoRunning) autoStatus_ = 0;
        ch.Event("point " + Hex(c) + " closed");
      }
      return std::nullopt;
    case kPlusOne:
    case kMinusOne:
    case kPlusN:
    case kMinusN: {
      // The byte gives 0-255, and the result is clamped. For example, 250 plus 20 stays at 255,
      // and 3 minus 10 becomes 0.
      const int n = sub == kPlusOne || sub == kMinusOne ? 1 : message[2];
      const int sign = sub == kPlusOne || sub == kPlusN ? 1 : -1;
      if (!isOpen) ch.Event("step on " + Hex(c) + ", which is not the open point");
      if (Acknowledge(ch, Step::StepValue, isOpen)) {
        Live(c) = static_cast<std::uint8_t>(std::clamp(Live(c) + sign * n, 0, 255));
        ch.Event("value " + Hex(c) + " " + std::to_string(Live(c)));
      }
      return std::nullopt;
    }
    case kApply:
      if (!isOpen) ch.Event("apply on " + Hex(c) + ", which is not the open point");
      if (Acknowledge(ch, Step::Apply, isOpen)) {
        // Applied values are written to adjustment.bin only when Run ends.
        Live(c) = Stored(c) = message[2];
        changed_ = true;
        ch.Event("applied " + Hex(c) + " " + std::to_string(message[2]));
      }
      return std::nullopt;
    case kRead:
      if (group.automatic) return ReadStatus(ch, c);
      return ReplyAndConfirm(ch, FaultsFor(Step::Current, Occurrence(Step::Current)),
                             std::vector<std::uint8_t>{Live(c)});
    case kAutomatic: {
      const std::uint8_t code = message[2];
      // Needs a group with the automatic run, this exact point open, and an on or off code. Off
      // resets the status to idle.
      const bool ok = group.automatic && isOpen && (code == kOn || code == kOff);
      if (Acknowledge(ch, Step::Auto, ok)) {
        autoStatus_ = code == kOn ? kAutoRunning : 0;
        autoPollsLeft_ = kAutoPolls;
        ch.Event(code == kOn ? "automatic run started on " + Hex(c) : "automatic run stopped on " + Hex(c));
      }
      return std::nullopt;
    }
    default:
      // An unknown sub-byte gets no answer; its bytes are handed to Ignore.
      for (std::uint8_t b : message) ch.Ignore({b, r.settings});
      return std::nullopt;
  }
}

// c, 0x0C on a group with the automatic run: the status (2 running, 1
// finished, 0 idle) and the value; the PC's 0x06; then 0x06.
TestMode::Result TestMode::ReadStatus(Channel& ch, std::uint8_t c) {
  // The countdown runs only while a run is going. At the third read the value becomes 0x80 in both
  // copies and is saved with the state.
  if (autoStatus_ == kAutoRunning && --autoPollsLeft_ <= 0) {
    autoStatus_ = kAutoDone;
    Live(c) = Stored(c) = kAutoTarget;
    changed_ = true;
    ch.Event("automatic run finished on " + Hex(c));
  }
  const std::vector<std::uint8_t> reply{autoStatus_, Live(c)};
  return ReplyAndConfirm(ch, FaultsFor(Step::Status, Occurrence(Step::Status)), reply);
}

// 0x07: the values of the open point's group, as many as the channel
// spacing gives the item.
TestMode::Result TestMode::ReadValues(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  if (!open_) {
    ch.Event("values asked with no point open");
    // Refused, with no values sent.
    Acknowledge(ch, Step::Values, false);
    return std::nullopt;
  }
  const Group& group = *GroupOf(*open_);
  // Spacing 0 is wide. For example, group 0x17 sends 4 values when wide and 1 otherwise.
  const int points = spacing_ == 0 ? group.widePoints : group.otherPoints;
  std::vector<std::uint8_t> reply;
  for (int p = 0; p < points; ++p) reply.push_back(Live(group.commands[static_cast<std::size_t>(p)]));
  return ReplyAndConfirm(ch, FaultsFor(Step::Values, Occurrence(Step::Values)), reply);
}

// 0x7D: the measured value of the automatic run, 2 bytes, high first
// (a 10-bit reading).
TestMode::Result TestMode::AutomaticReading(Channel& ch, const Received& r) {
  Result end;
  if (!Take(ch, r, 0, end)) return end;
  // The byte value times 4, so 0x80 gives 512, sent as 0x02 0x00, and 255 gives 1020. With no
  // point open the reply is 0.
  const int reading = open_ ? Live(*open_) * 4 : 0;
  const std::vector<std::uint8_t> reply{static_cast<std::uint8_t>(reading >> 8),
                                        static_cast<std::uint8_t>(reading & 0xFF)};
  return ReplyAndConfirm(ch, FaultsFor(Step::Reading, Occurrence(Step::Reading)), reply);
}

}  // namespace zrp::sim
