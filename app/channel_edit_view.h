// The channel edit editor: every field of one channel in the generic form,
// kept on the same zone and channel as the channel information view both
// ways. It opens at that view's zone and channel. Page Up and Page Down step
// the channel (after storing the field being typed), F7 and F8 the zone in
// multi-zone mode; Tab in a frequency stores it before moving on; Escape
// closes the window; F1 opens the help of the field with the focus.
#pragma once

#include <string>

#include "app/editor_form.h"
#include "editors/channel_edit_model.h"
#include "editors/channel_store.h"

namespace zrp::app {

class ChannelInfoView;

class ChannelEditView final : public EditorForm, public ChannelObserver {
 public:
  explicit ChannelEditView(QWidget* parent = nullptr);
  ~ChannelEditView() override;

  ChannelEditModel& ChannelModel() const { return *model_; }

  // ---- EditorView ----
  void Refresh() override;
  void Closing(bool replacingDataSet) override;
  // ---- ChannelObserver ----
  void ChannelsChanged() override;

  // Shows a zone and a channel (-1 keeps the current one) and reloads
  // every row.
  void ShowChannel(int zone, int channel);
  // The channel information view moved: shows its zone and channel when
  // they differ from the ones shown.
  void Follow(int zone, int channel);
  void ZoneUp();
  void ZoneDown();
  // Page Up (-1) and Page Down (+1): the field being typed is stored first.
  void StepChannel(int direction);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ChannelInfoView* ChannelInformation() const;
  void Updated(ChannelEditUpdate kind);
  void CommitFocused();
  void CloseWindow();

  ChannelEditModel* model_;
  bool started_ = false;
  bool telling_ = false;  // the channel information view is being told
  bool closing_ = false;
};

// The help anchor of a channel field, or `fallback` for a field without
// its own entry.
std::string ChannelHelpAnchor(int field, const std::string& fallback);

// The factory of the view catalogue.
EditorView* MakeChannelEditView(QWidget* parent);

}  // namespace zrp::app
