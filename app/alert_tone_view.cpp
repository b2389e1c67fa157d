/*
 * Alert tone editor window: an EditorForm over an AlertToneModel, with a button that opens the
 * Alert Test dialog. The dialog is held in a QPointer and deletes itself on close, so OpenTest
 * creates it again when needed. Tab changes move the dialog's list, and tones chosen in the dialog
 * move the form's page.
 */
#include "app/alert_tone_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/alert_test_dialog.h"
#include "app/editor_form.h"
#include "editors/alert_tone_model.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

namespace {
constexpr int kAlertTest = 10304501;
}

AlertToneView::AlertToneView(QWidget* parent) : EditorView(parent) {
  setObjectName("alertTones");
  form_ = new EditorForm(std::make_unique<AlertToneModel>(), this);
  setWindowTitle(form_->windowTitle());
  test_ = new QPushButton(qt::Tr(kAlertTest), this);
  test_->setObjectName("alertTest");
  connect(test_, &QPushButton::clicked, this, [this] { OpenTest(); });
  // The following only works if the form has a tab widget named "pages".
  if (auto* pages = form_->findChild<QTabWidget*>("pages"))
    connect(pages, &QTabWidget::currentChanged, this, [this](int tab) {
      // The QPointer is null once the dialog has been deleted.
      if (dialog_) dialog_->ShowTone(tab);
    });

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(test_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_, 1);
  layout->addLayout(bar);
}

AlertToneView::~AlertToneView() {
  // The dialog goes first: it stops the sound and may not call back.
  delete dialog_.data();
}

AlertTestDialog* AlertToneView::OpenTest() {
  if (!dialog_) {
    dialog_ = new AlertTestDialog(form_->CurrentTab(), this);
    // Closing deletes the dialog and nulls dialog_; the next OpenTest builds a new one.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->toneChosen = [this](int tone) { form_->SetCurrentTab(tone); };
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  return dialog_;
}

void AlertToneView::Refresh() { form_->Refresh(); }

void AlertToneView::FocusFirstControl() { form_->FocusFirstControl(); }

void AlertToneView::Closing(bool replacingDataSet) {
  // The dialog is deleted first so its sound stops before the form closes; deleting a null pointer
  // does nothing.
  delete dialog_.data();
  form_->Closing(replacingDataSet);
}

EditorView* MakeAlertToneView(QWidget* parent) { return new AlertToneView(parent); }

}  // namespace zrp::app
