// The windows of the two embedded messages. The message with password
// offers its own write to the transceiver and the change of the message
// password; its buttons are disabled while either runs.
#pragma once

class QWidget;

namespace zrp::app {

class EditorView;

EditorView* MakeEmbeddedMessageView(QWidget* parent);
EditorView* MakeMessageWithPasswordView(QWidget* parent);

}  // namespace zrp::app
