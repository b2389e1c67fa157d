#include "app/channel_edit_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <memory>

#include "app/channel_info_view.h"
#include "app/commands.h"
#include "app/help.h"
#include "app/main_frame.h"

namespace zrp::app {

namespace {

struct HelpAnchor {
  int field;
  const char* anchor;
};

// Help entries of the channel fields (the grid's columns and the form's rows).
constexpr HelpAnchor kHelpAnchors[] = {
    {kFieldReceive, "ch-receive"},
    {kFieldTransmit, "ch-transmit"},
    {kFieldDecode, "ch-decode"},
    {kFieldEncode, "ch-encode"},
    {kFieldPower, "ch-power"},
    {kFieldWidth, "ch-width"},
    {kFieldScanAdd, "ch-scan-add"},
    {kFieldOptionSignal, "ch-option-signaling"},
    {kFieldSystemReference, "ch-system-reference"},
    {kFieldPrimaryAddress, "ch-primary-address"},
    {kFieldUnmute, "ch-speaker-unmute"},
    {kFieldBusyLockout, "ch-busy-channel-lockout"},
    {kFieldPttId, "ch-ptt-id"},
    {kFieldAutodial, "ch-autodial"},
    {kFieldVox, "ch-vox"},
    {kFieldData, "ch-data"},
    {kFieldActivity, "ch-activity-detection"},
    {kFieldVoiceScrambler, "ch-scrambler"},
    {kFieldScramblerCode, "ch-scrambler"},
};

constexpr int kTab = 0;  // the form has one page

bool IsKey(const QEvent* event, Qt::Key key) {
  return static_cast<const QKeyEvent*>(event)->key() == key;
}

}  // namespace

std::string ChannelHelpAnchor(int field, const std::string& fallback) {
  for (const HelpAnchor& h : kHelpAnchors)
    if (h.field == field) return h.anchor;
  return fallback;
}

EditorView* MakeChannelEditView(QWidget* parent) { return new ChannelEditView(parent); }

ChannelEditView::ChannelEditView(QWidget* parent)
    : EditorForm(std::make_unique<ChannelEditModel>(), parent),
      model_(static_cast<ChannelEditModel*>(&Model())) {
  setObjectName("channelEdit");
  model_->updated = [this](ChannelEditUpdate kind) { Updated(kind); };

  AddKey(QKeySequence(Qt::Key_F7), [this] { ZoneUp(); });
  AddKey(QKeySequence(Qt::Key_F8), [this] { ZoneDown(); });
  Channels().AddObserver(this);
}

ChannelEditView::~ChannelEditView() {
  closing_ = true;
  Channels().RemoveObserver(this);
  model_->updated = nullptr;
}

ChannelInfoView* ChannelEditView::ChannelInformation() const {
  auto* frame = dynamic_cast<MainFrame*>(window());
  return frame ? dynamic_cast<ChannelInfoView*>(frame->Editor(cmd::kChannelInformation)) : nullptr;
}

void ChannelEditView::showEvent(QShowEvent* event) {
  // The first time it is shown in the main window: at the channel
  // information view's zone and channel.
  if (!started_) {
    started_ = true;
    if (ChannelInfoView* info = ChannelInformation()) ShowChannel(info->Zone(), info->CurrentChannel());
  }
  EditorForm::showEvent(event);
}

// ---- Refreshing ----------------------------------------------------------------

void ChannelEditView::Refresh() {
  if (!closing_) EditorForm::Refresh();
}

void ChannelEditView::ChannelsChanged() { Refresh(); }

void ChannelEditView::Closing(bool replacingDataSet) {
  EditorForm::Closing(replacingDataSet);
  closing_ = true;
}

void ChannelEditView::ShowChannel(int zone, int channel) {
  model_->Show(zone, channel);
  Refresh();
}

void ChannelEditView::Follow(int zone, int channel) {
  if (closing_ || telling_) return;
  if (zone == model_->Zone() && channel == model_->Channel()) return;
  ShowChannel(zone, channel);
}

// A move or a change made here: every row is read again after a move (the
// form reads them after a stored field), and the channel information view
// follows.
void ChannelEditView::Updated(ChannelEditUpdate kind) {
  if (closing_) return;
  if (kind != ChannelEditUpdate::ReloadRow) Refresh();
  ChannelInfoView* info = ChannelInformation();
  if (!info) return;
  telling_ = true;
  info->ChannelEdited(kind, model_->Zone(), model_->Channel());
  telling_ = false;
}

// ---- Moving ------------------------------------------------------------------------

void ChannelEditView::CommitFocused() {
  const int row = FocusedRow();
  if (row >= 0) CommitEdit(kTab, row);
}

void ChannelEditView::StepChannel(int direction) {
  CommitFocused();
  model_->StepChannel(direction);
}

void ChannelEditView::ZoneUp() {
  if (!model_->MultiZone()) return;
  CommitFocused();
  model_->StepZone(+1);
}

void ChannelEditView::ZoneDown() {
  if (!model_->MultiZone()) return;
  CommitFocused();
  model_->StepZone(-1);
}

void ChannelEditView::CloseWindow() {
  if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) window->close();
  else close();
}

// ---- Keys ---------------------------------------------------------------------------

bool ChannelEditView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return EditorForm::eventFilter(watched, event);
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const int row = FocusedRow();
  const int field = row >= 0 ? ChannelEditRows()[static_cast<std::size_t>(row)].field : -1;

  // Keys of this view, not of the window: F1 (help of the field), Page Up
  // and Page Down (the channel), and Escape (closes the view) while no list
  // is dropped down.
  auto* combo = row >= 0 ? qobject_cast<QComboBox*>(Control(kTab, row)) : nullptr;
  const bool listOpen = combo && combo->view()->isVisible();
  const bool ours = mods == Qt::NoModifier &&
                    (IsKey(event, Qt::Key_F1) || IsKey(event, Qt::Key_PageUp) || IsKey(event, Qt::Key_PageDown) ||
                     (IsKey(event, Qt::Key_Escape) && !listOpen));
  if (type == QEvent::ShortcutOverride) {
    if (!ours) return EditorForm::eventFilter(watched, event);
    event->accept();
    return true;
  }
  if (ours) {
    switch (key->key()) {
      case Qt::Key_F1: OpenHelpAt(ChannelHelpAnchor(field, "channel-edit")); break;
      case Qt::Key_PageUp: StepChannel(-1); break;
      case Qt::Key_PageDown: StepChannel(+1); break;
      default: CloseWindow(); break;
    }
    return true;
  }
  // Tab in a frequency stores it first, so that the focus moves on over the
  // rows its channel has just made usable. Ctrl+Tab is the window's.
  if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(mods & Qt::ControlModifier) &&
      (field == kFieldReceive || field == kFieldTransmit)) {
    CommitEdit(kTab, row);
    return false;
  }
  return EditorForm::eventFilter(watched, event);
}

}  // namespace zrp::app
