// The one form that draws any editor model: a page per tab (a tab control
// when there are several), and on each page the model's rows in order, each
// a label and its control. Hidden rows close up (the rows below move up).
//
// The form re-reads every row after each change it made and when another
// view reports one; it stores a value only when the user entered one, so a
// stored value outside its list or range shows empty and stays as it is.
// When the control with the focus becomes disabled or hidden the focus moves
// on to the next usable row; Enter moves to the next control; Ctrl+Tab and
// Ctrl+Shift+Tab switch pages.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/editor_view.h"
#include "editors/editor_model.h"

class QFormLayout;
class QLabel;
class QTabWidget;

namespace zrp::app {

class GridWidget;

class EditorForm : public EditorView {
 public:
  explicit EditorForm(std::unique_ptr<EditorModel> model, QWidget* parent = nullptr);
  ~EditorForm() override;

  EditorModel& Model() const { return *model_; }

  // Re-reads every row from the model (another view changed the data).
  void Refresh() override;
  void FocusFirstControl() override;
  void Closing(bool replacingDataSet) override;

  // The control of a row (the grid of a grid row), its label and its note
  // (nullptr for rows without one), and the grid of a grid row.
  QWidget* Control(int tab, int row) const;
  QLabel* Label(int tab, int row) const;
  QLabel* Note(int tab, int row) const;
  GridWidget* Grid(int tab, int row) const;
  int CurrentTab() const;
  void SetCurrentTab(int tab);
  // The row whose control holds the focus, or -1.
  int FocusedRow() const;
  // Puts the focus into a row's control.
  void FocusRow(int tab, int row);

  // After each change made through the form.
  std::function<void()> changed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Stores what the user typed into a row's edit; nothing when the text is
  // untouched.
  void CommitEdit(int tab, int row);

 private:
  struct RowControls {
    QLabel* label = nullptr;
    QLabel* note = nullptr;  // beside the control, for rows with a note
    QWidget* control = nullptr;
    GridWidget* grid = nullptr;
    ControlKind kind = ControlKind::Edit;
    ValueList entries;  // what a list shows now
  };

  void Build();
  QWidget* BuildControl(int tab, int row, RowControls& rc);
  QWidget* WithNote(int tab, int row, RowControls& rc);
  void UpdateRow(int tab, int row);
  void FillList(RowControls& rc, const ValueList& entries);
  // After a commit through the form; a change becomes a step named
  // `change`.
  void Commit(bool changedData, const StepName& change);
  StepName RowChange(int tab, int row) const;
  bool FindRow(const QWidget* widget, int& tab, int& row) const;
  void SwitchPage(int direction);

  std::unique_ptr<EditorModel> model_;
  QTabWidget* tabs_ = nullptr;
  std::vector<QFormLayout*> layouts_;
  std::vector<std::vector<RowControls>> rows_;
  bool closing_ = false;
};

// The view catalogue's factory of an editor that the form draws as it is.
template <class Model>
EditorView* MakeForm(QWidget* parent) {
  return new EditorForm(std::make_unique<Model>(), parent);
}

}  // namespace zrp::app
