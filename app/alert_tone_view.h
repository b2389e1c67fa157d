// The special alert tone editor window: the generic form over the alert
// tone model, with the Alert Test button under its pages. The test dialog
// follows the page shown, and choosing a tone in it shows that page.
#pragma once

#include <QPointer>

#include "app/alert_test_dialog.h"
#include "app/editor_view.h"

class QPushButton;

namespace zrp::app {

class EditorForm;

class AlertToneView final : public EditorView {
 public:
  explicit AlertToneView(QWidget* parent);
  ~AlertToneView() override;

  EditorForm* Form() const { return form_; }
  QPushButton* TestButton() const { return test_; }
  // Opens the Alert Test dialog on the current page's tone (or brings it up).
  AlertTestDialog* OpenTest();
  AlertTestDialog* Test() const { return dialog_; }

  void Refresh() override;
  void FocusFirstControl() override;
  void Closing(bool replacingDataSet) override;

 private:
  EditorForm* form_;
  QPushButton* test_;
  QPointer<AlertTestDialog> dialog_;
};

// The factory of the view catalogue.
EditorView* MakeAlertToneView(QWidget* parent);

}  // namespace zrp::app
