// The embedded message with password and the message password, both only
// ever sent on their own in program mode: the password check command, the
// write of the message's 64 bytes, and the change of the password, each
// with their three-refusal rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comm/radio_link.h"

namespace zrp {

inline constexpr std::uint8_t kMessagePasswordCommand = 0x2D;  // "-"
inline constexpr int kMessageWithPasswordAddress = 1968;      // 0x7B0: two 32-byte lines
inline constexpr int kMessageWithPasswordLength = 64;
inline constexpr int kMessagePasswordRecordAddress = 0x7F0;   // length byte, then 6 password bytes
inline constexpr int kMessagePasswordRecordLength = 7;
inline constexpr int kMessagePasswordMaxLength = 6;
inline constexpr int kPasswordRefusalLimit = 3;

using MessagePasswordBytes = std::array<std::uint8_t, 6>;

// The 6 bytes sent for a password: its characters padded with 0x00; the
// empty password is six 0xFF.
MessagePasswordBytes MessagePasswordWire(std::string_view password);
// The 7-byte record kept in the transceiver (and at 0x7F0 of the data set):
// the length (255 when empty), then the 6 bytes as above.
std::array<std::uint8_t, kMessagePasswordRecordLength> MessagePasswordRecord(std::string_view password);
// A message password is up to 6 visible ASCII characters (empty: none).
bool ValidMessagePassword(std::string_view password);

// The password check command (after a pause of 50 ms): 0 accepted, 1 no
// answer, 2 refused.
int CheckMessagePassword(RadioLink& link, const MessagePasswordBytes& password);

class MessagePasswordDialogs {
 public:
  virtual ~MessagePasswordDialogs() = default;
  // The password dialog: the typed password, nullopt for Cancel.
  virtual std::optional<std::string> AskMessagePassword() = 0;
};

// Writes the message with password (data set bytes 1968-2031) into the
// transceiver. A transceiver without a message password asks first; one
// with a password asks for it (three refusals end the write); the password
// it accepts is kept in the data set at 0x7F0. 0 success; 1 failure
// (reported) or cancelled; 2 leaving program mode or closing the port
// failed at the end. The success message is the caller's (10007028).
int WriteMessageWithPassword(RadioLink& link, MessagePasswordDialogs& dialogs);

// The password change dialog's exchanges with the transceiver. The data set
// is not involved.
class MessagePasswordChange {
 public:
  explicit MessagePasswordChange(RadioLink& link) : link_(link) {}

  enum class Probe { NoPassword, HasPassword, Failed };
  // On opening: checks the empty password. NoPassword disables the old
  // password; Failed (reported) closes the dialog.
  Probe ProbeTransceiver();
  bool OldPasswordEnabled() const { return oldEnabled_; }

  // The Write button: a confirmation that differs shows 10007033 and sends
  // nothing; otherwise the old password is checked and the new record
  // written at 0x7F0. 0 changed (the caller shows 10007029); 1 refused
  // (10007032), not confirmed or failed (reported); 2 leaving program mode
  // or closing the port failed at the end.
  int Write(std::string_view oldPassword, std::string_view newPassword, std::string_view confirmation);
  int Refusals() const { return refusals_; }
  // After the third refusal the dialog closes.
  bool Closed() const { return refusals_ >= kPasswordRefusalLimit; }

 private:
  RadioLink& link_;
  bool oldEnabled_ = true;
  int refusals_ = 0;
};

}  // namespace zrp
