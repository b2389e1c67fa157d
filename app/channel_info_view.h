// The channel information editor: one zone at a time as a grid of 16
// channel rows, with the zone number, the zone type, zone up and down (in
// multi-zone mode) and the button that opens the channel edit view above
// it. F7 and F8 select the next and the previous zone, F11 opens the channel
// edit view, F1 the help of the current column. It is the first editor at
// start-up and after every replacement of the data set.
#pragma once

#include "app/editor_view.h"
#include "editors/channel_edit_model.h"
#include "editors/channel_info_model.h"
#include "editors/channel_store.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zrp::app {

class GridWidget;

class ChannelInfoView final : public EditorView, public ChannelObserver {
 public:
  explicit ChannelInfoView(QWidget* parent = nullptr);
  ~ChannelInfoView() override;

  // ---- EditorView ----
  void FocusFirstControl() override;
  void Refresh() override;
  void Closing(bool replacingDataSet) override;
  // ---- ChannelObserver ----
  void ChannelsChanged() override;

  // The zone (0..2) and channel (0..15) shown; where the channel edit view
  // starts.
  int Zone() const { return model_.Zone(); }
  int CurrentChannel() const;
  // Shows a zone and makes a channel's row current (the channel edit view
  // keeps both views on the same channel).
  void ShowChannel(int zone, int channel);
  void ZoneUp();
  void ZoneDown();
  // Opens the channel edit view through the main window.
  void OpenChannelEdit();
  // The channel edit view moved or changed a field of (zone, channel).
  void ChannelEdited(ChannelEditUpdate kind, int zone, int channel);

  ChannelInfoModel& Model() { return model_; }
  GridWidget* Grid() const { return grid_; }
  QSpinBox* ZoneNumber() const { return zoneNumber_; }
  QComboBox* ZoneType() const { return zoneType_; }
  QPushButton* ZoneUpButton() const { return zoneUp_; }
  QPushButton* ZoneDownButton() const { return zoneDown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowZone();
  void UpdateTitle();
  void ChooseZoneType(int index);
  void AfterChange(const StepName& change);
  // An open channel edit view follows the zone and channel shown here.
  void TellChannelEdit();

  ChannelInfoModel model_;
  QSpinBox* zoneNumber_ = nullptr;
  QComboBox* zoneType_ = nullptr;
  QPushButton* zoneUp_ = nullptr;
  QPushButton* zoneDown_ = nullptr;
  QPushButton* channelEdit_ = nullptr;
  GridWidget* grid_ = nullptr;
  ValueList zoneTypes_;
  bool closing_ = false;
};

// The factory of the view catalogue.
EditorView* MakeChannelInfoView(QWidget* parent);

}  // namespace zrp::app
