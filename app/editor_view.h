// The base of every editor window's view: a form on the one data set. An
// editor reads its fields from the data set when it opens or refreshes and
// writes each field back the moment the user commits it.
#pragma once

#include <QWidget>
#include <functional>

#include "editors/undo_history.h"

class QKeySequence;

namespace zrp::app {

class EditorView : public QWidget {
 public:
  using QWidget::QWidget;

  // Puts the keyboard focus in the editor's first control. The default
  // takes the first child in the focus chain.
  virtual void FocusFirstControl();
  // Re-reads every field from the data set (another editor changed it).
  virtual void Refresh() {}
  // The editor window is closing. `replacingDataSet` is true while every
  // editor closes because the data set is being replaced.
  virtual void Closing(bool /*replacingDataSet*/) {}

  // This editor has just changed the data set: the change becomes one step
  // of the history, named after what the user changed (a row's or a
  // column's label, a paste), and the other open editors read their fields
  // again.
  void NotifyOtherViews(const StepName& change = {});

 protected:
  // A key of this editor alone, active while the focus is inside it.
  void AddKey(const QKeySequence& keys, std::function<void()> run);
};

}  // namespace zrp::app
