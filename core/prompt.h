// How the lower layers reach the user: a message box with a language-file
// text, buttons and an icon. The desktop program shows real message boxes,
// the command line asks on the terminal, and tests answer from a script.
#pragma once

#include <string>

namespace zrp {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Stop, Exclamation, Question, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Caption ids of the message boxes.
inline constexpr int kCaptionError = 10006001;
inline constexpr int kCaptionWarning = 10006002;
inline constexpr int kCaptionQuestion = 10006003;
inline constexpr const char* kProductName = "ZRP-417E";

struct Message {
  int textId = 0;    // language id of the text
  std::string text;  // the text to show; when empty, the language text of textId
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::Stop;
  int captionId = 0;  // 0: the product name
  int defaultButton = 0;  // 0 the first button, 1 the second, 2 the third

  // The text as shown: `text`, or the language text of `textId`.
  std::string Resolved() const;
  std::string Caption() const;
};

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual Answer Ask(const Message& message) = 0;
};

// The prompt in use. Until one is installed every question is answered with
// its negative button (Cancel, No) and plain messages with OK.
Prompt& CurrentPrompt();
void SetPrompt(Prompt* prompt);

// The negative answer of a button set (Cancel, No or OK).
Answer NegativeAnswer(Buttons buttons);

// Short forms for the common boxes.
Answer ShowError(int textId, std::string text = {});
Answer ShowWarning(int textId, std::string text = {});
Answer ShowInfo(int textId, std::string text = {});
// OK/Cancel question with Cancel as default button; true for OK.
bool AskOkCancel(int textId, std::string text = {});
// Yes/No question; true for Yes.
bool AskYesNo(int textId, std::string text = {});
Answer AskYesNoCancel(int textId, std::string text = {});

}  // namespace zrp
