/*
 * Sends every message box of the lower layers through one replaceable Prompt. Box fills a Message
 * and hands it to CurrentPrompt(); the short forms differ only in buttons, icon, caption and
 * default button. Until SetPrompt installs a prompt, g_decline answers every box with
 * NegativeAnswer of its buttons.
 */
#include "core/prompt.h"

#include "core/language.h"

namespace zrp {

namespace {

class DeclineAll final : public Prompt {
 public:
  Answer Ask(const Message& m) override { return NegativeAnswer(m.buttons); }
};

DeclineAll g_decline;
Prompt* g_prompt = nullptr;

Answer Box(int id, std::string text, Buttons buttons, Icon icon, int caption, int def = 0) {
  Message m;
  m.textId = id;
  m.text = std::move(text);
  m.buttons = buttons;
  m.icon = icon;
  m.captionId = caption;
  m.defaultButton = def;
  return CurrentPrompt().Ask(m);
}

}  // namespace

// When no text is set, the language text of textId is used.
std::string Message::Resolved() const { return text.empty() ? Text(textId) : text; }

// Falls back to the product name both for captionId 0 and for an id with no language text.
std::string Message::Caption() const {
  if (captionId == 0) return kProductName;
  std::string c = Text(captionId);
  return c.empty() ? std::string(kProductName) : c;
}

Prompt& CurrentPrompt() { return g_prompt ? *g_prompt : g_decline; }
// Only the pointer is stored, so the prompt must outlive its installation. Passing nullptr brings
// back the declining default.
void SetPrompt(Prompt* prompt) { g_prompt = prompt; }

Answer NegativeAnswer(Buttons b) {
  switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
  }
  // Reached only for a value outside the listed button sets; it declines.
  return Answer::Cancel;
}

Answer ShowError(int id, std::string text) {
  return Box(id, std::move(text), Buttons::Ok, Icon::Stop, kCaptionError);
}
Answer ShowWarning(int id, std::string text) {
  return Box(id, std::move(text), Buttons::Ok, Icon::Exclamation, kCaptionWarning);
}
Answer ShowInfo(int id, std::string text) {
  return Box(id, std::move(text), Buttons::Ok, Icon::Information, 0);
}
// Default button 1 makes Cancel the default.
bool AskOkCancel(int id, std::string text) {
  return Box(id, std::move(text), Buttons::OkCancel, Icon::Exclamation, kCaptionQuestion, 1) ==
         Answer::Ok;
}
// The default stays the first button.
bool AskYesNo(int id, std::string text) {
  return Box(id, std::move(text), Buttons::YesNo, Icon::Exclamation, kCaptionQuestion) == Answer::Yes;
}
Answer AskYesNoCancel(int id, std::string text) {
  return Box(id, std::move(text), Buttons::YesNoCancel, Icon::Exclamation, kCaptionQuestion);
}

}  // namespace zrp
