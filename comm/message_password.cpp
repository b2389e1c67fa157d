/*
 * Runs the program-mode exchanges for the message with password and for the message password. Each
 * exchange opens a session, then probes or checks a password with the 0x2D command, then writes
 * one block. CheckInSession turns a missing answer into a reported, ended session. That leaves
 * callers to tell only accepted from refused. The change dialog's object keeps two pieces of state
 * across calls: whether the old password is needed and how many refusals there have been.
 */
#include "comm/message_password.h"

#include <algorithm>
#include <cstring>

#include "comm/timing.h"
#include "core/catalogue.h"
#include "core/image.h"
#include "core/prompt.h"

namespace zrp {

namespace {

constexpr int kMessageWritten = 10007028;
constexpr int kPasswordChanged = 10007029;

// Port, program mode, identity with the write-side catalogue check. False
// when it failed (reported, port closed).
bool OpenSession(RadioLink& link) {
  if (!link.OpenForCommand()) return false;
  BusyWait(50);
  if (!link.Step(link.EnterProgramMode())) return false;
  std::uint8_t model[16];
  if (!link.Step(link.Identify(model))) return false;
  if (!IsForeignIdentity(link.identity.data()) && !ModelBlockInCatalogue(model)) {
    ShowError(10007004);
    link.EndSession();
    return false;
  }
  return true;
}

// The check inside an open session: 0 accepted, 2 refused; -1 no answer
// (reported, session ended).
int CheckInSession(RadioLink& link, const MessagePasswordBytes& password) {
  const int r = CheckMessagePassword(link, password);
  if (r == 1) {
    link.Step(r);
    return -1;
  }
  return r;
}

}  // namespace

// Characters past the sixth are dropped: "abc" gives 'a','b','c',0,0,0.
MessagePasswordBytes MessagePasswordWire(std::string_view password) {
  MessagePasswordBytes bytes;
  if (password.empty()) {
    bytes.fill(0xFF);
    return bytes;
  }
  bytes.fill(0x00);
  std::copy_n(password.begin(), std::min<std::size_t>(password.size(), bytes.size()), bytes.begin());
  return bytes;
}

// The length byte counts at most 6 characters. "abcdefgh" gives 6 and then "abcdef". The empty
// password gives 0xFF followed by six 0xFF.
std::array<std::uint8_t, kMessagePasswordRecordLength> MessagePasswordRecord(std::string_view password) {
  std::array<std::uint8_t, kMessagePasswordRecordLength> record{};
  const std::size_t length = std::min<std::size_t>(password.size(), kMessagePasswordMaxLength);
  record[0] = length == 0 ? 0xFF : static_cast<std::uint8_t>(length);
  const MessagePasswordBytes bytes = MessagePasswordWire(password.substr(0, length));
  std::copy(bytes.begin(), bytes.end(), record.begin() + 1);
  return record;
}

// Allows only 0x21-0x7E, so blanks and control characters are refused. A negative char (a byte of
// 0x80 or more) fails the test too.
bool ValidMessagePassword(std::string_view password) {
  return password.size() <= static_cast<std::size_t>(kMessagePasswordMaxLength) &&
         std::all_of(password.begin(), password.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// The message is the command byte followed by the 6 password bytes. Any answer byte other than ACK
// counts as a refusal.
int CheckMessagePassword(RadioLink& link, const MessagePasswordBytes& password) {
  BusyWait(50);
  std::uint8_t message[1 + 6] = {kMessagePasswordCommand};
  std::copy(password.begin(), password.end(), message + 1);
  if (!link.WriteBuffer(message, sizeof message)) return 1;
  std::uint8_t b = 0;
  if (!link.Read(&b, 1)) return 1;
  return b == kAck ? 0 : 2;
}

int WriteMessageWithPassword(RadioLink& link, MessagePasswordDialogs& dialogs) {
  if (!OpenSession(link)) return 1;
  // Checks the empty password first. If it is accepted, the transceiver has no message password.
  const int probe = CheckInSession(link, MessagePasswordWire({}));
  if (probe < 0) return 1;
  if (probe == 0) {
    // No message password in the transceiver: the message goes out unprotected.
    Message m;
    m.textId = 10007030;
    m.buttons = Buttons::OkCancel;
    m.icon = Icon::Exclamation;
    m.captionId = kCaptionWarning;
    if (CurrentPrompt().Ask(m) != Answer::Ok) {
      link.EndSession();
      return 1;
    }
  } else {
    // Each refusal shows 10007009. At the third the session ends without writing. Cancel in the
    // dialog ends it at once.
    int refusals = 0;
    while (true) {
      const auto typed = dialogs.AskMessagePassword();
      if (!typed) {
        link.EndSession();
        return 1;
      }
      const int r = CheckInSession(link, MessagePasswordWire(*typed));
      if (r < 0) return 1;
      if (r == 0) {
        // The data set keeps the password the transceiver holds.
        const auto record = MessagePasswordRecord(*typed);
        // The record is copied before the block write, so the data set holds it even when the
        // write then fails.
        std::memcpy(Image() + kMessagePasswordRecordAddress, record.data(), record.size());
        break;
      }
      ShowError(10007009);
      if (++refusals == kPasswordRefusalLimit) {
        link.EndSession();
        return 1;
      }
    }
  }
  if (!link.Step(link.WriteBlock(Image() + kMessageWithPasswordAddress, kMessageWithPasswordAddress,
                                 kMessageWithPasswordLength)))
    return 1;
  // Finish leaves program mode and closes the port. The text id appears only in the message shown
  // when that ending fails.
  return link.Finish(kMessageWritten);
}

MessagePasswordChange::Probe MessagePasswordChange::ProbeTransceiver() {
  if (!OpenSession(link_)) return Probe::Failed;
  const int r = CheckInSession(link_, MessagePasswordWire({}));
  if (r < 0) return Probe::Failed;
  // The probe only reads, so the session ends here. The result of Finish is not used.
  link_.Finish(0);
  // A refused empty password means the transceiver holds one.
  oldEnabled_ = r != 0;
  return oldEnabled_ ? Probe::HasPassword : Probe::NoPassword;
}

int MessagePasswordChange::Write(std::string_view oldPassword, std::string_view newPassword,
                                 std::string_view confirmation) {
  if (newPassword != confirmation) {
    ShowError(10007033);
    return 1;
  }
  if (!OpenSession(link_)) return 1;
  // When no old password is needed, the empty one is checked. Only that is accepted by a
  // transceiver without a password.
  const int r = CheckInSession(link_, MessagePasswordWire(oldEnabled_ ? oldPassword : std::string_view()));
  if (r < 0) return 1;
  if (r != 0) {
    ShowError(10007032);
    // The session ends on a refusal; Closed() turns true after the third.
    ++refusals_;
    link_.EndSession();
    return 1;
  }
  const auto record = MessagePasswordRecord(newPassword);
  if (!link_.Step(link_.WriteBlock(record.data(), kMessagePasswordRecordAddress, kMessagePasswordRecordLength)))
    return 1;
  // An empty new password writes the 0xFF record, so the next change needs no old password.
  oldEnabled_ = !newPassword.empty();
  return link_.Finish(kPasswordChanged);
}

}  // namespace zrp
