/*
 * Shows a Prompt message as a modal QMessageBox on the frontmost window. The message's button set
 * is mapped to standard buttons, which are relabelled with language texts. The pressed button is
 * turned back into an Answer, with the set's negative answer as the fallback.
 */
#include "platform/qt/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/qt/qt_text.h"

namespace zrp::qt {

QWidget* MessageParent() {
  // A modal dialog in front wins over the active window, so a box raised during a dialog stays
  // above it; when neither exists the box has no parent.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

namespace {

// Icon::None, and any value the switch does not list, give no icon.
QMessageBox::Icon IconOf(Icon icon) {
  switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  Answer answer;
  int textId;
};

// The order of each list is what message.defaultButton indexes, so 1 with YesNoCancel picks No; a
// set the switch does not list gets Ok alone.
std::vector<ButtonSpec> ButtonsOf(Buttons b) {
  switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok, 10002001}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok, 10002001}, {QMessageBox::Cancel, Answer::Cancel, 10002002}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes, 10002017}, {QMessageBox::No, Answer::No, 10002018}};
    case Buttons::YesNoCancel:
      return {{QMessageBox::Yes, Answer::Yes, 10002017},
              {QMessageBox::No, Answer::No, 10002018},
              {QMessageBox::Cancel, Answer::Cancel, 10002002}};
    case Buttons::RetryCancel:
      return {{QMessageBox::Retry, Answer::Retry, 10002016}, {QMessageBox::Cancel, Answer::Cancel, 10002002}};
  }
  return {{QMessageBox::Ok, Answer::Ok, 10002001}};
}

}  // namespace

Answer QtPrompt::Ask(const Message& message) {
  QMessageBox box(IconOf(message.icon), Q(message.Caption()), Q(message.Resolved()), QMessageBox::NoButton,
                  MessageParent());
  // Messages carry texts from files and transceivers: never read as markup.
  box.setTextFormat(Qt::PlainText);
  const std::vector<ButtonSpec> specs = ButtonsOf(message.buttons);
  QMessageBox::StandardButtons all;
  for (const ButtonSpec& s : specs) all |= s.button;
  box.setStandardButtons(all);
  for (const ButtonSpec& s : specs) {
    if (QAbstractButton* b = box.button(s.button)) {
      const QString text = Tr(s.textId);
      // A language text that is empty keeps Qt's own label for that button.
      if (!text.isEmpty()) b->setText(text);
    }
  }
  // A default index outside the set, such as -1 or 2 with OkCancel, falls back to the first
  // button.
  const int def = message.defaultButton >= 0 && message.defaultButton < static_cast<int>(specs.size())
                      ? message.defaultButton
                      : 0;
  box.setDefaultButton(specs[static_cast<std::size_t>(def)].button);
  // Escape and the window's close give the negative answer.
  const Answer negative = NegativeAnswer(message.buttons);
  for (const ButtonSpec& s : specs)
    if (s.answer == negative) box.setEscapeButton(s.button);
  // exec returns the pressed standard button, which is matched against the set; any other result
  // gives the negative answer.
  const int pressed = box.exec();
  for (const ButtonSpec& s : specs)
    if (pressed == s.button) return s.answer;
  return negative;
}

}  // namespace zrp::qt
