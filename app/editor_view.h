// The base of every editor window's view: a form on the one data set. An
// editor reads its fields from the data set when it opens or refreshes and
// writes each field back the moment the user commits it.
#pragma once

#include <QWidget>
#include <functional>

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

  // Tells the other open editors to read their fields again: this editor
  // has just changed the data set.
  void NotifyOtherViews();

 protected:
  // A key of this editor alone, active while the focus is inside it.
  void AddKey(const QKeySequence& keys, std::function<void()> run);
};

}  // namespace zrp::app
