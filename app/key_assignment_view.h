// The key assignment window: the generic form over the key assignment
// model, which keeps the key image window on the grid's current row and
// opens it from its Key Image button.
#pragma once

#include "app/editor_form.h"

namespace zrp::app {

class KeyAssignmentView final : public EditorForm {
 public:
  explicit KeyAssignmentView(QWidget* parent = nullptr);

  GridWidget* Keys() const;
  // The grid row of the current cell (1..3).
  int SelectedRow() const;
  void Closing(bool replacingDataSet) override;

 private:
  void ShowOnKeyImage(int row) const;
};

EditorView* MakeKeyAssignmentView(QWidget* parent);

}  // namespace zrp::app
