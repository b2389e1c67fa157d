// The two embedded messages of two lines each: the one written with the
// data set, and the one with password, which only its own write reaches a
// transceiver with (its window offers that write and the change of the
// message password).
#pragma once

#include <functional>

#include "editors/table_editor.h"

namespace zrp {

namespace message {
inline constexpr int kLineLength = 32;
inline constexpr int kEmbedded = 0x770;              // line 1, line 2 at +32
inline constexpr int kWithPassword = 0x7B0;          // line 1, line 2 at +32
inline constexpr int kTitle = 10403002;
inline constexpr int kWithPasswordTitle = 10303000;
}  // namespace message

// A line of up to 32 printable characters, stored without trailing blanks
// and padded with 0 bytes; a line of blanks is stored as 32 zero bytes. A
// stored line holding other bytes before its end shows empty.
class MessageLineField final : public Field {
 public:
  explicit MessageLineField(int address) : address_(address) {}
  std::string Text() const override;
  EditLimits Limits() const override;
  bool StoreText(std::string_view text) override;

 private:
  int address_;
};

class EmbeddedMessageModel : public TableEditor {
 public:
  EmbeddedMessageModel();
};

// The lines and the buttons of the message with password. The window
// supplies what the buttons do; while one runs every button is disabled.
class MessageWithPasswordModel : public TableEditor {
 public:
  struct Actions {
    // Each returns true when it changed the data set.
    std::function<bool()> write;
    std::function<bool()> changePassword;
    std::function<bool()> close;
    std::function<bool()> help;
  };
  MessageWithPasswordModel();
  Actions& Buttons() { return *actions_; }
  bool Busy() const { return *busy_; }

 private:
  MessageWithPasswordModel(std::shared_ptr<Actions> actions, std::shared_ptr<bool> busy);
  std::shared_ptr<Actions> actions_;
  std::shared_ptr<bool> busy_;
};

}  // namespace zrp
