/*
 * Defines a view of check boxes for the support options, built from kRows so that each box shows
 * its getter's value and calls its setter when toggled. The view is made only when the
 * supportUtility switch is on.
 */
#include "app/service/support_utility_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/editor_view.h"
#include "core/datafile.h"
#include "core/switches.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;

namespace {

constexpr int kForThisRun = 18190003;

struct OptionRow {
  int labelId;
  const char* name;
  bool (*get)();
  void (*set)(bool);
};
constexpr OptionRow kRows[] = {
    {10504002, "encryptMode", &EncryptMode, &SetEncryptMode},
    {10504003, "fileInformation", &FileInformation, &SetFileInformation},
};

class SupportUtilityView final : public EditorView {
 public:
  explicit SupportUtilityView(QWidget* parent) : EditorView(parent) {
    setObjectName("supportUtilityView");
    auto* layout = new QVBoxLayout(this);
    for (const OptionRow& row : kRows) {
      auto* box = new QCheckBox(Tr(row.labelId), this);
      box->setObjectName(row.name);
      // Each toggle calls the row's setter directly; the lambda holds its own copy of the function
      // pointer.
      connect(box, &QCheckBox::toggled, this, [set = row.set](bool on) { set(on); });
      boxes_.push_back(box);
      layout->addWidget(box);
    }
    auto* note = new QLabel(Tr(kForThisRun), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    Refresh();
  }

  void Refresh() override {
    // boxes_ was filled in kRows order, so index i pairs each box with its row.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      // Blocked so that setting the box from the getter does not call the setter back.
      QSignalBlocker quiet(boxes_[i]);
      boxes_[i]->setChecked(kRows[i].get());
    }
  }

 private:
  std::vector<QCheckBox*> boxes_;
};

}  // namespace

EditorView* MakeSupportUtilityView(QWidget* parent) {
  // Without the switch no view is made, and the caller gets nullptr.
  if (!Switches().supportUtility) return nullptr;
  return new SupportUtilityView(parent);
}

}  // namespace zrp::app
