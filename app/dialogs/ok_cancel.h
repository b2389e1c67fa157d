// The OK and Cancel buttons every dialog of the program ends with, with the
// language's texts, accepting and rejecting the dialog.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/qt/qt_text.h"

namespace zrp::app {

inline QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(qt::Tr(10002001));
  buttons->button(QDialogButtonBox::Cancel)->setText(qt::Tr(10002002));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace zrp::app
