/*
 * Builds the optional features editor as an EditorForm over a new OptionalFeaturesModel, and gives
 * the model an editPasswords callback that opens the data password dialog over the form and
 * reports whether the dialog was accepted.
 */
#include "app/optional_features_view.h"

#include <memory>

#include "app/dialogs/data_password_dialog.h"
#include "app/editor_form.h"
#include "editors/optional_features_model.h"

namespace zrp::app {

EditorView* MakeOptionalFeaturesView(QWidget* parent) {
  auto model = std::make_unique<OptionalFeaturesModel>();
  OptionalFeaturesModel* m = model.get();
  auto* form = new EditorForm(std::move(model), parent);
  form->setObjectName("optionalFeatures");
  m->editPasswords = [form] {
    DataPasswordDialog dialog(form);
    return dialog.exec() == QDialog::Accepted;
  };
  return form;
}

}  // namespace zrp::app
