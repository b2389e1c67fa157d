/*
 * Drives the transceiver's test mode over the RadioLink. Free functions each send one test command
 * and check its acknowledgement, and TestModeSession combines them into an opening sequence and
 * user-level selections. Opening enters the mode by trying each trial rate and identifies the
 * radio. It then checks the model, the test channel replies and the tuning points against the
 * loaded image, and ends on the first set channel with signalling 0. Each selection runs its
 * command through Run, which retries when the user asks, and records the value in state_ only
 * after success. In demo mode nothing is sent.
 */
#include "comm/test_mode.h"

#include <algorithm>

#include "comm/interrupt.h"
#include "comm/timing.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/prompt.h"
#include "core/switches.h"

namespace zrp {

namespace {

constexpr int kRecordSize = 10;

// The acknowledgement of commands whose answer may also be 0x15 without it
// being a failure: 0 for either, non-zero for silence or another byte.
int ExpectAckOrNak(RadioLink& link) {
  std::uint8_t b = 0;
  if (!link.Read(&b, 1)) return 1;
  return b == kAck || b == kNak ? 0 : 2;
}

// A command byte and one parameter byte, answered with 0x06.
int SendPair(RadioLink& link, std::uint8_t command, std::uint8_t parameter) {
  const std::uint8_t message[] = {command, parameter};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  return link.ExpectAck();
}

// A reply of `n` bytes, the PC's 0x06, then the transceiver's answer.
int ReadReply(RadioLink& link, std::uint8_t* reply, std::size_t n, bool nakAccepted) {
  if (!link.Read(reply, n)) return 1;
  if (!link.WriteByte(kAck)) return 1;
  // With nakAccepted, a final 0x15 also counts as success.
  return nakAccepted ? ExpectAckOrNak(link) : link.ExpectAck();
}

std::uint8_t OnOff(bool on) { return on ? test_wire::kOn : test_wire::kOff; }

}  // namespace

// Scrambling is off during entry, since Identify agrees the key only afterwards. At each trial
// rate the test word is sent and a 0x16 is awaited for 100 ms plus that rate's extra time, for
// example 115 ms at 9600 baud and 170 ms at 1200. Silence or another byte moves on to the next
// rate, while a lost device, a line error or a failed write ends the entry at once.
int EnterTestMode(RadioLink& link) {
  link.ResetScrambleKey();
  const unsigned remembered = link.ReadTimeout();
  // Every failure leaves the line at kTestBaud and restores the caller's read time-out.
  auto failure = [&] {
    PumpOneMessage();
    link.SetBaud(kTestBaud);
    link.SetReadTimeout(remembered);
    return 1;
  };
  for (const TrialRate& trial : kTrialRates) {
    PumpOneMessage();
    link.SetBaud(trial.baud);
    if (!link.LineErrorFree()) return failure();
    if (!link.WriteString(kTestModeWord)) return failure();
    link.SetReadTimeout(100 + trial.extraAnswerMs);
    PumpOneMessage();
    std::uint8_t b = 0;
    if (!link.Read(&b, 1)) {
      if (link.LineLost()) return failure();
      continue;
    }
    if (b != kSyn) continue;

    // Noted as soon as 0x16 arrives, so any later end tries to leave test mode even if the 0x06
    // never comes.
    link.NoteModeEntered(RadioMode::Test);
    BusyWait(kTestEntryPauseMs);
    link.SetBaud(kTestBaud);
    // After the switch to kTestBaud, the 0x06 may take 3 s, or 60 s under the ackWaitLong switch.
    link.SetReadTimeout(Switches().ackWaitLong ? 60000u : 3000u);
    // Exactly one byte, and it must be the acknowledgement.
    if (!link.Read(&b, 1) || b != kAck) return failure();
    link.SetReadTimeout(kTestModeTimeoutMs);
    return 0;
  }
  return failure();
}

// The channel goes on the wire one-based, so channel 0 is sent as 1. The reply is copied out only
// when the exchange succeeded.
int SetTestChannel(RadioLink& link, int channel, std::array<std::uint8_t, kChannelReplySize>* reply) {
  const std::uint8_t message[] = {test_wire::kSetChannel, static_cast<std::uint8_t>(channel + 1)};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  std::array<std::uint8_t, kChannelReplySize> bytes{};
  const int r = ReadReply(link, bytes.data(), bytes.size(), true);
  if (r == 0 && reply) *reply = bytes;
  return r;
}

int SetTestSignalling(RadioLink& link, int signalling) {
  // The signalling index is also sent one-based.
  return SendPair(link, test_wire::kSetSignalling, static_cast<std::uint8_t>(signalling + 1));
}

int SetChannelSpacing(RadioLink& link, int spacing) {
  // 3 marks an index outside the spacing table; nothing is sent then.
  if (spacing < 0 || spacing >= static_cast<int>(test_wire::kSpacing.size())) return 3;
  if (!link.WriteByte(test_wire::kSpacing[static_cast<std::size_t>(spacing)])) return 1;
  return link.ExpectAck();
}

int SetMskBaud(RadioLink& link, int index) {
  // Any index other than 1 selects 1200.
  if (!link.WriteByte(index == 1 ? test_wire::kMsk2400 : test_wire::kMsk1200)) return 1;
  return link.ExpectAck();
}

int SetSquelchLevel(RadioLink& link, int level) {
  // The level is clamped to 0..kSquelchMax, and either 0x06 or 0x15 counts as accepted.
  const std::uint8_t message[] = {test_wire::kSquelch, static_cast<std::uint8_t>(ClampSquelch(level))};
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  return ExpectAckOrNak(link);
}

int SetTransmitPower(RadioLink& link, int itemData) {
  // Any non-zero item data means on.
  return SendPair(link, test_wire::kTransmitPower, OnOff(itemData != 0));
}

int SetBeatShift(RadioLink& link, bool on) { return SendPair(link, test_wire::kBeatShift, OnOff(on)); }

int SetCompander(RadioLink& link, bool on) { return SendPair(link, test_wire::kCompander, OnOff(on)); }

int SetTransmit(RadioLink& link, bool start) {
  const std::uint8_t message[] = {test_wire::kTransmit, OnOff(start)};
  // Once the start has gone out the transmitter may be on, answered or not;
  // it counts as off only when the stop is confirmed.
  if (start) link.NoteTransmitter(true);
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  // Start and stop wait different times for the acknowledgement, and the caller's time-out is
  // restored whatever the result.
  const unsigned remembered = link.ReadTimeout();
  link.SetReadTimeout(start ? kTransmitStartAckMs : kTransmitStopAckMs);
  const int r = link.ExpectAck();
  link.SetReadTimeout(remembered);
  if (!start && r == 0) link.NoteTransmitter(false);
  return r;
}

// After a fixed pause, the reply holds kTestInfoBytes of data followed by a big-endian 16-bit
// value; for example, trailing bytes 0x01, 0x2C give 300.
int ReadTestInfo(RadioLink& link, TestInfo& info) {
  if (!link.WriteByte(test_wire::kTestInfo)) return 1;
  BusyWait(kTestInfoWaitMs);
  std::array<std::uint8_t, kTestInfoBytes + 2> reply{};
  const int r = ReadReply(link, reply.data(), reply.size(), false);
  if (r != 0) return r;
  std::copy_n(reply.begin(), kTestInfoBytes, info.bytes.begin());
  info.value = static_cast<std::uint16_t>(reply[kTestInfoBytes] << 8 | reply[kTestInfoBytes + 1]);
  return 0;
}

int ReadTestFrequencies(RadioLink& link, std::array<std::uint8_t, kTestFrequencyReplySize>& reply) {
  if (!link.WriteByte(test_wire::kTestFrequencies)) return 1;
  return ReadReply(link, reply.data(), reply.size(), true);
}

// Each 8-byte wire reply holds two 4-byte groups, and each group is the byte reversal of the
// matching group in the 10-byte record. Wire bytes A B C D match record bytes D C B A, and the
// record's last 2 bytes are never compared.
bool RepliesMatchRecords(const std::uint8_t* reply, const std::uint8_t* records, int count) {
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* record = records + kRecordSize * r;
    const std::uint8_t* wire = reply + 8 * r;
    for (int group = 0; group < 2; ++group)
      for (int i = 0; i < 4; ++i)
        if (wire[4 * group + i] != record[4 * group + 3 - i]) return false;
  }
  return true;
}

bool HasThreeChannelSpacings(const ModelView& model) { return model.MarketE(); }

// Indices are zero-based. Index 2 is never selectable, 11 is not selectable for markets E or X,
// and 14 is not selectable for market K.
bool SignallingSelectable(int index, const ModelView& model) {
  if (index < 0 || index >= kSignallingChoices) return false;
  if (index == 2) return false;
  if (index == 11 && model.MarketEorX()) return false;
  if (index == 14 && model.MarketK()) return false;
  return true;
}

bool SpacingSelectable(int spacing, const ModelView& model) {
  // Spacings 0 and 2 are always allowed; spacing 1 only where three spacings exist.
  if (spacing == 1) return HasThreeChannelSpacings(model);
  return spacing == 0 || spacing == 2;
}

int ClampSquelch(int level) { return std::clamp(level, 0, kSquelchMax); }

bool TestChannelSet(int channel) { return TestFrequencyIsSet(channel, Direction::Receive); }

// ---- The session ------------------------------------------------------------

TestModeSession::~TestModeSession() {
  if (running_) Close();
}

// The radio is left and the port closed before the message is shown.
int TestModeSession::Refuse(int messageId) {
  link_.EndSession();
  ShowError(messageId);
  return 1;
}

// firstValidChannel is the lowest channel with a receive frequency, or -1 when there is none; the
// channel then falls back to 0. Demo mode starts without touching the port.
int TestModeSession::Open() {
  state_ = TestModeState{};
  closeResult_ = 0;
  for (int c = 0; c < kTestChannelCount && state_.firstValidChannel < 0; ++c)
    if (TestChannelSet(c)) state_.firstValidChannel = c;

  if (Switches().demo) {
    state_.channel = std::max(state_.firstValidChannel, 0);
    running_ = true;
    return 0;
  }

  if (!link_.OpenForCommand()) return 1;
  link_.SetBaud(kTestBaud);
  link_.SetReadTimeout(kTestOpenTimeoutMs);
  BusyWait(50);

  state_.initialising = true;
  const int r = OpeningSequence();
  state_.initialising = false;
  if (r != 0) return r;
  running_ = true;
  return 0;
}

// Each exchange is wrapped in Step, which reports, leaves and closes on failure, while a mismatch
// goes through Refuse instead. The checks run in order: the model block must be in the catalogue,
// and its first 12 bytes must equal the image's. Then each test channel's reply must match its
// stored record, and the tuning points must match last.
int TestModeSession::OpeningSequence() {
  if (!link_.Step(EnterTestMode(link_))) return 1;
  std::uint8_t model[16];
  if (!link_.Step(link_.Identify(model))) return 1;
  if (!ModelBlockInCatalogue(model)) return Refuse(10007004);
  if (!std::equal(model, model + 12, Image() + kModelBase)) return Refuse(10007006);
  if (!link_.Step(link_.ReadProductInfo(product_))) return 1;

  for (int c = 0; c < kTestChannelCount; ++c) {
    std::array<std::uint8_t, kChannelReplySize> reply{};
    if (!link_.Step(SetTestChannel(link_, c, &reply))) return 1;
    if (!RepliesMatchRecords(reply.data(), Image() + kTestFreqBase + kRecordSize * c, 1)) return Refuse(10007005);
    PumpOneMessage();
  }
  std::array<std::uint8_t, kTestFrequencyReplySize> frequencies{};
  if (!link_.Step(ReadTestFrequencies(link_, frequencies))) return 1;
  if (!RepliesMatchRecords(frequencies.data(), Image() + kTuningBase, kTuningPointCount)) return Refuse(10007034);

  state_.channel = std::max(state_.firstValidChannel, 0);
  state_.signalling = 0;
  state_.channelSpacing = 0;
  // channelSpacing is recorded as 0 without being sent.
  if (!link_.Step(SetTestChannel(link_, state_.channel))) return 1;
  if (!link_.Step(SetTestSignalling(link_, state_.signalling))) return 1;
  return 0;
}

// Repeats the step until it returns 0. A stop request or a lost device closes the session without
// asking. Any other failure asks Retry or Cancel and closes on anything but Retry. False always
// means the session is now closed, and demo mode skips the step and reports success.
bool TestModeSession::Run(const std::function<int()>& step) {
  if (!running_) return false;
  if (Switches().demo) return true;
  for (;;) {
    PumpOneMessage();
    if (step() == 0) return true;
    if (link_.Interrupted()) {
      // Stopped on request: no question, straight to the end of the mode.
      Close();
      return false;
    }
    if (link_.LineLost()) {
      // The device is gone: a retry cannot reach the transceiver.
      ShowError(link_text::kConnectionLost);
      Close();
      return false;
    }
    Message m;
    m.textId = 10007023;
    m.buttons = Buttons::RetryCancel;
    m.icon = Icon::Stop;
    m.captionId = kCaptionError;
    if (CurrentPrompt().Ask(m) != Answer::Retry) {
      Close();
      return false;
    }
  }
}

TestOutcome TestModeSession::SelectChannel(int number) {
  if (!running_) return TestOutcome::Closed;
  const int channel = number - 1;
  // The user's number is one-based; one out of range, or a channel with no receive frequency, is
  // refused without sending.
  if (channel < 0 || channel >= kTestChannelCount || !TestChannelSet(channel)) return TestOutcome::Refused;
  if (!Run([&] { return SetTestChannel(link_, channel); })) return TestOutcome::Closed;
  state_.channel = channel;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SelectSignalling(int number) {
  if (!running_) return TestOutcome::Closed;
  const int index = number - 1;
  if (!SignallingSelectable(index, ModelView())) return TestOutcome::Refused;
  if (!Run([&] { return SetTestSignalling(link_, index); })) return TestOutcome::Closed;
  state_.signalling = index;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SelectSpacing(int spacing) {
  if (!running_) return TestOutcome::Closed;
  if (!SpacingSelectable(spacing, ModelView())) return TestOutcome::Refused;
  if (!Run([&] { return SetChannelSpacing(link_, spacing); })) return TestOutcome::Closed;
  state_.channelSpacing = spacing;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SelectMskBaud(int index) {
  if (!running_) return TestOutcome::Closed;
  if (index != 0 && index != 1) return TestOutcome::Refused;
  if (!Run([&] { return SetMskBaud(link_, index); })) return TestOutcome::Closed;
  state_.mskBaud = index;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SetSquelch(int level) {
  if (!running_) return TestOutcome::Closed;
  const int clamped = ClampSquelch(level);
  if (!Run([&] { return SetSquelchLevel(link_, clamped); })) return TestOutcome::Closed;
  // The clamped value is stored, so a level above kSquelchMax is stored as kSquelchMax.
  state_.squelchLevel = clamped;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SelectTransmitPower(int itemData) {
  if (!running_) return TestOutcome::Closed;
  if (!Run([&] { return SetTransmitPower(link_, itemData); })) return TestOutcome::Closed;
  state_.transmitPower = itemData;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SetBeatShift(bool on) {
  if (!running_) return TestOutcome::Closed;
  if (!Run([&] { return zrp::SetBeatShift(link_, on); })) return TestOutcome::Closed;
  state_.beatShift = on;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::SetCompander(bool on) {
  if (!running_) return TestOutcome::Closed;
  if (!Run([&] { return zrp::SetCompander(link_, on); })) return TestOutcome::Closed;
  state_.compander = on;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::ToggleTransmit() {
  if (!running_) return TestOutcome::Closed;
  // Flips the recorded state, not a state read back from the radio.
  const bool start = !state_.transmitting;
  if (!Run([&] { return SetTransmit(link_, start); })) return TestOutcome::Closed;
  state_.transmitting = start;
  return TestOutcome::Done;
}

TestOutcome TestModeSession::ReadPrintData(std::array<std::uint8_t, kUnitRecordSize>& unit) {
  if (!running_) return TestOutcome::Closed;
  if (!Run([&] { return link_.ReadUnitRecord(unit); })) return TestOutcome::Closed;
  // If this second command fails after the first succeeded, the session still closes.
  if (!Run([&] { return ReadTestInfo(link_, state_.testInfo); })) return TestOutcome::Closed;
  return TestOutcome::Done;
}

bool TestModeSession::StopTransmitter() {
  if (!state_.transmitting) return true;
  if (!Run([&] { return SetTransmit(link_, false); })) return false;
  state_.transmitting = false;
  return true;
}

bool TestModeSession::RestoreContext() {
  // Resends channel, signalling and spacing from state_, stopping at the first that ends in
  // closing.
  return Run([&] { return SetTestChannel(link_, state_.channel); }) &&
         Run([&] { return SetTestSignalling(link_, state_.signalling); }) &&
         Run([&] { return SetChannelSpacing(link_, state_.channelSpacing); });
}

int TestModeSession::Close() {
  // A repeated call returns the first call's result without sending anything.
  if (!running_) return closeResult_;
  running_ = false;
  if (Switches().demo) {
    state_.transmitting = false;
    return closeResult_ = 0;
  }
  // With the device gone nothing can be sent: the port is just closed and 2 returned.
  if (link_.LineLost()) {
    link_.ClosePort();
    state_.transmitting = false;
    return closeResult_ = 2;
  }
  // Never leave the transmitter keyed behind: one try at stopping it, also
  // after a start the radio did not confirm.
  if (InterruptPending()) TakeInterrupt();
  if (state_.transmitting || link_.TransmitterKeyed()) SetTransmit(link_, false);
  state_.transmitting = false;
  return closeResult_ = link_.Finish(0);
}

}  // namespace zrp
