#include "app/embedded_message_views.h"

#include <QMdiSubWindow>

#include "app/dialogs/message_password_dialogs.h"
#include "app/editor_form.h"
#include "app/help.h"
#include "app/main_frame.h"
#include "app/startup.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "core/image.h"
#include "core/prompt.h"
#include "editors/embedded_message_model.h"
#include "platform/stop_signals.h"

namespace zrp::app {

namespace {

// The line edits show a whole line of 32 characters.
EditorForm* WithWideLines(EditorForm* form) {
  const int width = form->fontMetrics().averageCharWidth() * (message::kLineLength + 2);
  for (int row = 0; row < form->Model().RowCount(0); ++row)
    if (form->Model().Row(0, row).kind == ControlKind::Edit) form->Control(0, row)->setMinimumWidth(width);
  return form;
}

constexpr int kWritten = 10007028;
constexpr int kChangeNotice = 10007031;

// Runs a transceiver exchange of the view: the main window stays open
// while it runs. A stop (a signal, or the main window told to close) ends
// the exchange the way its failures do; the radio's state is reported and
// the program ends.
template <class F>
void WithLink(EditorForm* form, F&& run) {
  auto* frame = dynamic_cast<MainFrame*>(form->window());
  if (!frame) return;
  form->Refresh();  // shows the buttons disabled
  frame->SetTransferRunning(true);
  {
    StopSignals stop;
    run(frame->App().Link());
  }
  frame->SetTransferRunning(false);
  if (InterruptReason() != 0) {
    ReportInterrupt(frame->App().Link());
    frame->EndAfterStop();
  }
}

bool WriteMessage(EditorForm* form) {
  const ImageBytes before = Data().ImageArray();
  WithLink(form, [form](RadioLink& link) {
    MessagePasswordAsker asker(form);
    const int result = WriteMessageWithPassword(link, asker);
    // An ending with 2 (the message was written, leaving program mode
    // failed) has said so itself.
    if (result == 0 && InterruptReason() == 0) {
      Message m;
      m.textId = kWritten;
      m.icon = Icon::Information;
      m.captionId = message::kWithPasswordTitle;
      CurrentPrompt().Ask(m);
    }
  });
  // The password the transceiver accepted is kept in the data set.
  return Data().ImageArray() != before;
}

bool ChangePassword(EditorForm* form) {
  ShowInfo(kChangeNotice);
  WithLink(form, [form](RadioLink& link) {
    PasswordChangeDialog dialog(link, form);
    if (dialog.Probe()) dialog.exec();
  });
  return false;
}

bool CloseWindow(EditorForm* form) {
  for (QWidget* w = form; w; w = w->parentWidget()) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(w)) {
      window->close();
      break;
    }
  }
  return false;
}

}  // namespace

EditorView* MakeEmbeddedMessageView(QWidget* parent) {
  auto* form = new EditorForm(std::make_unique<EmbeddedMessageModel>(), parent);
  form->setObjectName("embeddedMessage");
  return WithWideLines(form);
}

EditorView* MakeMessageWithPasswordView(QWidget* parent) {
  auto model = std::make_unique<MessageWithPasswordModel>();
  MessageWithPasswordModel::Actions& actions = model->Buttons();
  auto* form = new EditorForm(std::move(model), parent);
  form->setObjectName("messageWithPassword");
  actions.write = [form] { return WriteMessage(form); };
  actions.changePassword = [form] { return ChangePassword(form); };
  actions.close = [form] { return CloseWindow(form); };
  actions.help = [] {
    OpenHelpAt("embedded-message");
    return false;
  };
  return WithWideLines(form);
}

}  // namespace zrp::app
