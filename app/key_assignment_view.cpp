/*
 * Builds the key assignment editor as the generic form over a KeyAssignmentModel and ties it to
 * the key image window. The model's showKeyImage callback opens the image through the frame's
 * command, lights the grid's current row there and gives activation back to this window. Moving
 * the grid's current cell relights the matching key, and closing clears the highlight.
 */
#include "app/key_assignment_view.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/commands.h"
#include "app/grid_widget.h"
#include "app/key_image_view.h"
#include "app/main_frame.h"
#include "editors/key_assignment_model.h"

namespace zrp::app {

namespace {

// The static_cast holds because the constructor below always builds the form over a
// KeyAssignmentModel.
KeyAssignmentModel& KeyModel(const EditorForm& form) { return static_cast<KeyAssignmentModel&>(form.Model()); }

}  // namespace

EditorView* MakeKeyAssignmentView(QWidget* parent) { return new KeyAssignmentView(parent); }

KeyAssignmentView::KeyAssignmentView(QWidget* parent) : EditorForm(std::make_unique<KeyAssignmentModel>(), parent) {
  setObjectName("keyAssignment");
  KeyModel(*this).showKeyImage = [this] {
    if (auto* frame = dynamic_cast<MainFrame*>(window())) {
      frame->RunCommand(cmd::kKeyImage);
      // RunCommand has just opened or activated the image window, so Editor(kKeyImage) finds it
      // here.
      ShowOnKeyImage(SelectedRow());
      // The key assignment window keeps the focus: the image only follows.
      if (QMdiSubWindow* own = frame->EditorWindow(cmd::kKeyAssignment)) frame->Workspace()->setActiveSubWindow(own);
    }
  };
  // The grid may be absent, in which case no cell callback is installed.
  if (GridWidget* grid = Keys()) grid->currentChanged = [this](GridCell cell) { ShowOnKeyImage(cell.row); };
}

GridWidget* KeyAssignmentView::Keys() const { return Grid(0, KeyAssignmentModel::kGridRow); }

// Gives 0 without a grid, which the image treats as no key selected.
int KeyAssignmentView::SelectedRow() const { return Keys() ? Keys()->Current().row : 0; }

void KeyAssignmentView::ShowOnKeyImage(int row) const {
  auto* frame = dynamic_cast<MainFrame*>(window());
  if (!frame) return;
  if (auto* image = dynamic_cast<KeyImageView*>(frame->Editor(cmd::kKeyImage))) image->SetSelectedRow(row);
}

void KeyAssignmentView::Closing(bool replacingDataSet) {
  EditorForm::Closing(replacingDataSet);
  ShowOnKeyImage(0);  // nothing selected any more: the bare picture
}

}  // namespace zrp::app
