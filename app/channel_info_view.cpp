/*
 * Channel information view: a grid of one zone's channels under a zone number spin box, a zone
 * type list, zone buttons and a channel edit button. ShowZone is the common refresh path. It
 * reloads the controls from the model, refreshes the grid and the title, and tells the channel
 * edit view to follow. That view reports back through ChannelEdited, and its telling_ flag keeps
 * the two from echoing each other. Grid rows are channel numbers plus one. closing_ stops all
 * refreshes after Closing or during destruction.
 */
#include "app/channel_info_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/channel_edit_view.h"
#include "app/commands.h"
#include "app/grid_widget.h"
#include "app/help.h"
#include "app/main_frame.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

constexpr int kZoneUpText = 10305006;
constexpr int kZoneDownText = 10305007;
constexpr int kChannelEditText = 10305008;

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

EditorView* MakeChannelInfoView(QWidget* parent) { return new ChannelInfoView(parent); }

ChannelInfoView::ChannelInfoView(QWidget* parent) : EditorView(parent) {
  setObjectName("channelInformation");
  // Multi-zone mode is read once, at construction, for every control that depends on it.
  const bool multiZone = model_.MultiZone();

  auto* zoneLabel = new QLabel(Tr(channel_info_text::kZoneLabel), this);
  zoneNumber_ = new QSpinBox(this);
  zoneNumber_->setObjectName("zoneNumber");
  // Zones are shown 1-based, and wrapping takes the value from 3 back to 1.
  zoneNumber_->setRange(1, 3);
  zoneNumber_->setWrapping(true);
  // Without keyboard tracking, valueChanged fires when the edit finishes, not for each keystroke.
  zoneNumber_->setKeyboardTracking(false);
  // Only multi-zone mode shows another zone than the first.
  zoneNumber_->setEnabled(multiZone);
  zoneLabel->setBuddy(zoneNumber_);
  connect(zoneNumber_, &QSpinBox::valueChanged, this, [this](int number) {
    model_.SetZoneNumber(number);
    ShowZone();
  });

  auto* typeLabel = new QLabel(Tr(channel_info_text::kZoneTypeLabel), this);
  zoneType_ = new QComboBox(this);
  zoneType_->setObjectName("zoneType");
  // A copy is kept so that list indices map back to zone type values in ShowZone and
  // ChooseZoneType.
  zoneTypes_ = model_.ZoneTypes();
  for (const ValueEntry& e : zoneTypes_) zoneType_->addItem(Q(e.Shown()));
  typeLabel->setBuddy(zoneType_);
  connect(zoneType_, &QComboBox::activated, this, [this](int index) { ChooseZoneType(index); });

  zoneUp_ = new QPushButton(Tr(kZoneUpText), this);
  zoneUp_->setObjectName("zoneUp");
  zoneDown_ = new QPushButton(Tr(kZoneDownText), this);
  zoneDown_->setObjectName("zoneDown");
  for (QPushButton* b : {zoneUp_, zoneDown_}) {
    b->setVisible(multiZone);
    b->setEnabled(multiZone);
  }
  connect(zoneUp_, &QPushButton::clicked, this, [this] { ZoneUp(); });
  connect(zoneDown_, &QPushButton::clicked, this, [this] { ZoneDown(); });
  channelEdit_ = new QPushButton(Tr(kChannelEditText), this);
  channelEdit_->setObjectName("channelEdit");
  connect(channelEdit_, &QPushButton::clicked, this, [this] { OpenChannelEdit(); });

  grid_ = new GridWidget(model_, this);
  grid_->changed = [this] { AfterChange(grid_->LastChange()); };
  // Every move of the current cell updates the title and moves the channel edit view along with
  // it.
  grid_->currentChanged = [this](GridCell) {
    UpdateTitle();
    TellChannelEdit();
  };
  grid_->helpRequested = [this](int column) {
    // The help of the column's field, or the general page for a field without its own entry.
    OpenHelpAt(ChannelHelpAnchor(model_.FieldOf(column), "channel-information"));
  };

  auto* bar = new QHBoxLayout;
  bar->addWidget(zoneLabel);
  bar->addWidget(zoneNumber_);
  bar->addSpacing(16);
  bar->addWidget(typeLabel);
  bar->addWidget(zoneType_);
  bar->addStretch(1);
  bar->addWidget(zoneUp_);
  bar->addWidget(zoneDown_);
  bar->addWidget(channelEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);

  // Enter in the zone controls moves on to the next control.
  zoneNumber_->installEventFilter(this);
  zoneType_->installEventFilter(this);

  AddKey(QKeySequence(Qt::Key_F7), [this] { ZoneUp(); });
  AddKey(QKeySequence(Qt::Key_F8), [this] { ZoneDown(); });
  AddKey(QKeySequence(Qt::Key_F11), [this] { OpenChannelEdit(); });

  Channels().AddObserver(this);
  ShowZone();
}

ChannelInfoView::~ChannelInfoView() {
  closing_ = true;
  Channels().RemoveObserver(this);
  // The controls go after this object's own part: nothing of theirs may
  // call back into it.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // The grid's callbacks are std::function members rather than connections, so the disconnect
  // above does not reach them.
  grid_->changed = nullptr;
  grid_->currentChanged = nullptr;
}

// Row 1 is channel 0, so row 0 gives -1.
int ChannelInfoView::CurrentChannel() const { return grid_->Current().row - 1; }

void ChannelInfoView::FocusFirstControl() { grid_->setFocus(Qt::OtherFocusReason); }

void ChannelInfoView::Refresh() {
  if (!closing_) ShowZone();
}

void ChannelInfoView::ChannelsChanged() {
  if (!closing_) ShowZone();
}

void ChannelInfoView::Closing(bool replacingDataSet) {
  // Closing by the user commits the cell being edited; a data set being
  // replaced takes no more values.
  grid_->CloseEditor(!replacingDataSet);
  closing_ = true;
}

void ChannelInfoView::ShowZone() {
  {
    // The blocker stops setValue from re-entering valueChanged, SetZoneNumber and ShowZone.
    const QSignalBlocker block(zoneNumber_);
    zoneNumber_->setValue(model_.Zone() + 1);
  }
  // Stays -1 and clears the list when the model's value is not among the types.
  int typeIndex = -1;
  for (std::size_t i = 0; i < zoneTypes_.size(); ++i)
    if (zoneTypes_[i].value == model_.ZoneTypeValue()) typeIndex = static_cast<int>(i);
  zoneType_->setCurrentIndex(typeIndex);
  grid_->RefreshCells();
  UpdateTitle();
  TellChannelEdit();
}

void ChannelInfoView::TellChannelEdit() {
  auto* frame = dynamic_cast<MainFrame*>(window());
  if (auto* edit = frame ? dynamic_cast<ChannelEditView*>(frame->Editor(cmd::kChannelEdit)) : nullptr)
    edit->Follow(Zone(), CurrentChannel());
}

// MoveToRow in the shown zone only moves the current cell. Another zone falls through to
// ShowChannel: for example, zone 1 channel 4 sets zone number 2 and row 5.
void ChannelInfoView::ChannelEdited(ChannelEditUpdate kind, int zone, int channel) {
  if (closing_) return;
  switch (kind) {
    case ChannelEditUpdate::MoveToRow:
      if (zone == Zone()) {
        grid_->SetCurrent({channel + 1, grid_->Current().column});
        break;
      }
      [[fallthrough]];
    case ChannelEditUpdate::SwitchZone: ShowChannel(zone, channel); break;
    // ReloadRow only rereads the cells; the zone and current cell stay as they are.
    case ChannelEditUpdate::ReloadRow: grid_->RefreshCells(); break;
  }
}

void ChannelInfoView::UpdateTitle() { setWindowTitle(Q(model_.Title(grid_->Current().row))); }

void ChannelInfoView::ShowChannel(int zone, int channel) {
  // An open cell editor must commit first; if it refuses, nothing moves.
  if (grid_->OpenEditorKind() != CellEditor::None && !grid_->CloseEditor(true)) return;
  // The model takes the 1-based zone number.
  model_.SetZoneNumber(zone + 1);
  ShowZone();
  // The column is kept while the row moves to the channel.
  grid_->SetCurrent({channel + 1, grid_->Current().column});
}

void ChannelInfoView::ZoneUp() {
  if (!model_.MultiZone()) return;
  if (grid_->OpenEditorKind() != CellEditor::None && !grid_->CloseEditor(true)) return;
  model_.ZoneUp();
  ShowZone();
}

void ChannelInfoView::ZoneDown() {
  if (!model_.MultiZone()) return;
  if (grid_->OpenEditorKind() != CellEditor::None && !grid_->CloseEditor(true)) return;
  model_.ZoneDown();
  ShowZone();
}

void ChannelInfoView::OpenChannelEdit() {
  if (grid_->OpenEditorKind() != CellEditor::None && !grid_->CloseEditor(true)) return;
  if (auto* frame = dynamic_cast<MainFrame*>(window())) frame->RunCommand(cmd::kChannelEdit);
}

void ChannelInfoView::ChooseZoneType(int index) {
  if (index >= 0 && index < static_cast<int>(zoneTypes_.size()) &&
      model_.SetZoneType(zoneTypes_[static_cast<std::size_t>(index)].value)) {
    // The other views are told of the change under the zone type label.
    AfterChange({channel_info_text::kZoneTypeLabel, {}});
    return;
  }
  ShowZone();  // kept the old type
}

void ChannelInfoView::AfterChange(const StepName& change) {
  ShowZone();
  NotifyOtherViews(change);
}

bool ChannelInfoView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event)) &&
      (watched == zoneNumber_ || watched == zoneType_)) {
    // With keyboard tracking off, the typed number is applied only here or when focus leaves.
    if (watched == zoneNumber_) zoneNumber_->interpretText();
    // Enter in a dropped-down list is left to the list so it picks the item.
    if (watched == zoneType_ && zoneType_->view()->isVisible()) return false;
    focusNextChild();
    return true;
  }
  return EditorView::eventFilter(watched, event);
}

}  // namespace zrp::app
