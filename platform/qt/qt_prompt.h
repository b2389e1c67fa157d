// Message boxes for the lower layers' questions and messages.
#pragma once

#include "core/prompt.h"

class QWidget;

namespace zrp::qt {

class QtPrompt final : public Prompt {
 public:
  Answer Ask(const Message& message) override;
};

// The window a message box belongs to: the modal dialog in front, else the
// active window.
QWidget* MessageParent();

}  // namespace zrp::qt
