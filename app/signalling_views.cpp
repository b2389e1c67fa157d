/*
 * Builds the signalling editor windows, most of them as the generic EditorForm over their editor
 * model. The 5-tone system window wraps its form in a view that puts a system combo box above it.
 * Choosing a system goes to the model first, then the combo box is set back from the model and the
 * form refreshed. The 5-tone codes form gets a callback on its model that opens the decode
 * configuration window on the decode code of the list's current row.
 */
#include "app/signalling_views.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/commands.h"
#include "app/editor_form.h"
#include "app/grid_widget.h"
#include "app/main_frame.h"
#include "editors/dtmf_model.h"
#include "editors/five_tone_codes_model.h"
#include "editors/five_tone_system_model.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

// Text id of the selector's label, looked up through Tr.
constexpr int kSystemSelectorLabel = 10305623;

// The system selector above the generic form of the system parameters.
class FiveToneSystemView final : public EditorView {
 public:
  explicit FiveToneSystemView(QWidget* parent) : EditorView(parent) {
    setObjectName("fiveToneSystem");
    // The raw pointer is taken before the unique_ptr moves into the form, which then holds the
    // model.
    auto model = std::make_unique<FiveToneSystemModel>();
    model_ = model.get();
    selector_ = new QComboBox(this);
    selector_->setObjectName("system");
    for (const ValueEntry& e : FiveToneSystemModel::Systems()) selector_->addItem(Q(e.Shown()));
    auto* label = new QLabel(Tr(kSystemSelectorLabel), this);
    label->setBuddy(selector_);
    form_ = new EditorForm(std::move(model), this);
    setWindowTitle(form_->windowTitle());
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. The programmatic
    // syncs in this class therefore never re-enter SelectSystem.
    connect(selector_, &QComboBox::activated, this, [this](int index) { SelectSystem(index); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(label);
    bar->addWidget(selector_);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(form_, 1);
    selector_->setCurrentIndex(model_->System());
  }
  // Child widgets are destroyed after this destructor has run. Disconnecting first stops the
  // selector from calling the lambda on a half-destroyed view.
  ~FiveToneSystemView() override { QObject::disconnect(selector_, nullptr, this, nullptr); }

  // The selector is set from the model afterwards, so it always shows the system the model
  // reports.
  void SelectSystem(int index) {
    model_->SelectSystem(index);
    selector_->setCurrentIndex(model_->System());
    form_->Refresh();
  }
  void Refresh() override { form_->Refresh(); }
  void FocusFirstControl() override { selector_->setFocus(Qt::OtherFocusReason); }
  void Closing(bool replacingDataSet) override { form_->Closing(replacingDataSet); }

 private:
  FiveToneSystemModel* model_;
  QComboBox* selector_;
  EditorForm* form_;
};

// Opens (or brings up) the decode configuration on the decode code of the
// decode list's current row.
void OpenDecodeConfiguration(EditorForm* form) {
  // Without a MainFrame as its top-level window, the form cannot open another editor, and nothing
  // happens.
  auto* frame = dynamic_cast<MainFrame*>(form->window());
  if (!frame) return;
  int decode = 0;
  if (const auto place = FindRowByName(form->Model(), "five-tone.decode"))
    if (GridWidget* grid = form->Grid(place->tab, place->row)) decode = grid->Current().row - 1;
  auto* view = dynamic_cast<EditorForm*>(frame->OpenEditor(cmd::kDecodeConfiguration));
  if (!view) return;
  // Only when the opened view is a form over the decode configuration model is it moved to that
  // decode and refreshed.
  if (auto* model = dynamic_cast<DecodeConfigurationModel*>(&view->Model())) {
    model->SelectDecode(decode);
    view->Refresh();
  }
}

}  // namespace

EditorView* MakeFiveToneCodesView(QWidget* parent) {
  auto model = std::make_unique<FiveToneCodesModel>();
  FiveToneCodesModel* raw = model.get();
  auto* form = new EditorForm(std::move(model), parent);
  form->setObjectName("fiveToneCodes");
  // The callback holds the form's raw pointer, and the form holds the model that stores the
  // callback.
  raw->openDecodeConfiguration = [form] { OpenDecodeConfiguration(form); };
  return form;
}

EditorView* MakeDecodeConfigurationView(QWidget* parent) { return MakeForm<DecodeConfigurationModel>(parent); }

EditorView* MakeFiveToneSystemView(QWidget* parent) { return new FiveToneSystemView(parent); }

EditorView* MakeMakerToneView(QWidget* parent) { return MakeForm<MakerToneModel>(parent); }

EditorView* MakeDtmfView(QWidget* parent) { return MakeForm<DtmfModel>(parent); }

}  // namespace zrp::app
