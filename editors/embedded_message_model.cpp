/*
 * Keeps the two lines of each embedded message in the image and builds the tables that edit them.
 * MessageLineField reads and writes one 32-byte line at its address, and Lines pairs two such
 * lines. The buttons of the password message share the Actions and busy flag with the model, so
 * functions the window assigns later through Buttons are used at press time.
 */
#include "editors/embedded_message_model.h"

#include <algorithm>
#include <memory>

#include "core/image.h"
#include "editors/table_rows.h"

namespace zrp {

using namespace message;

namespace {

bool Printable(char c) { return c >= 0x20 && c < 0x7F; }

std::string PrintableAscii() {
  std::string chars;
  for (char c = 0x20; c < 0x7F; ++c) chars.push_back(c);
  return chars;
}

std::vector<EditorRow> Lines(const std::string& prefix, int address) {
  return {rows::Of(prefix + "line-1", 10403001, ControlKind::Edit, std::make_shared<MessageLineField>(address)),
          rows::Of(prefix + "line-2", 10403003, ControlKind::Edit,
                   std::make_shared<MessageLineField>(address + kLineLength))};
}

}  // namespace

std::string MessageLineField::Text() const {
  const std::uint8_t* p = Image() + address_;
  std::string text;
  for (int i = 0; i < kLineLength && p[i] != 0; ++i) {
    if (!Printable(static_cast<char>(p[i]))) return {};
    text.push_back(static_cast<char>(p[i]));
  }
  return text;
}

EditLimits MessageLineField::Limits() const { return {kLineLength, PrintableAscii()}; }

bool MessageLineField::StoreText(std::string_view typed) {
  // Typed text is first cut to 32 characters. Any non-printable character then rejects the whole
  // store and leaves the image untouched. Trailing blanks are dropped and the rest is zero-filled:
  // "HI  " is stored as 'H', 'I' and 30 zero bytes.
  std::string text(typed.substr(0, kLineLength));
  if (!std::all_of(text.begin(), text.end(), Printable)) return false;
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  std::uint8_t line[kLineLength] = {};
  std::copy(text.begin(), text.end(), line);
  std::uint8_t* p = Image() + address_;
  // The comparison runs before the copy, so the result tells whether the stored bytes really
  // differ.
  const bool changed = !std::equal(line, line + kLineLength, p);
  std::copy(line, line + kLineLength, p);
  return changed;
}

EmbeddedMessageModel::EmbeddedMessageModel() : TableEditor(kTitle, {EditorTab{0, Lines("embedded-message.", kEmbedded)}}) {}

MessageWithPasswordModel::MessageWithPasswordModel()
    : MessageWithPasswordModel(std::make_shared<Actions>(), std::make_shared<bool>(false)) {}

MessageWithPasswordModel::MessageWithPasswordModel(std::shared_ptr<Actions> actions, std::shared_ptr<bool> busy)
    : TableEditor(kWithPasswordTitle,
                  [&] {
                    const std::string p = "message-with-password.";
                    EditorTab tab{0, Lines(p, kWithPassword)};
                    // A button runs its action with every button disabled.
                    const auto button = [&](const char* name, int labelId, std::function<bool()> Actions::*action) {
                      EditorRow row = rows::Button(p + name, labelId, [actions, busy, action] {
                        const auto& run = (*actions).*action;
                        // The action is looked up at each press. A press with no action set, or
                        // while another action runs, does nothing and reports no change.
                        if (!run || *busy) return false;
                        *busy = true;
                        const bool changed = run();
                        *busy = false;
                        return changed;
                      });
                      row.enabled = [busy] { return !*busy; };
                      return row;
                    };
                    tab.rows.push_back(button("write", 10002006, &Actions::write));
                    tab.rows.push_back(button("change-password", 10002012, &Actions::changePassword));
                    tab.rows.push_back(button("close", 10002003, &Actions::close));
                    tab.rows.push_back(button("help", 10002004, &Actions::help));
                    return std::vector<EditorTab>{tab};
                  }()),
      actions_(std::move(actions)),
      busy_(std::move(busy)) {}

}  // namespace zrp
