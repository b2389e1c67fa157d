// The channel edit editor: every field of one channel in a single form, one
// row per field code, read from and written through the channel store only
// (the model keeps the zone and channel it shows, never a copy of the
// channel). Rows are a table of records: field code, control, label, machine
// name and when the row is shown.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "editors/channel_store.h"
#include "editors/editor_model.h"

namespace zrp {

namespace channel_edit_text {
inline constexpr int kTitle = 10305500;
inline constexpr int kDataChannelStaysOn = 10007050;
inline constexpr int kScramblerCodeNotSet = 10007070;
}  // namespace channel_edit_text

// When a row is shown.
enum class ChannelRowShown {
  Always,
  MultiZoneOnly,     // the zone rows: only with the MultiZone switch
  HiddenOnVariant2,
  Variant2Only,
};

struct ChannelEditRow {
  int field;  // field code of the channel store; the row's index as well
  ControlKind kind;
  int labelId;
  std::string_view name;  // machine name
  ChannelRowShown shown = ChannelRowShown::Always;
};

// The rows in field-code order (row n edits field code n).
std::span<const ChannelEditRow> ChannelEditRows();

// What the channel information view must do after a change made here.
enum class ChannelEditUpdate {
  MoveToRow,   // the channel number changed: make the channel's row current
  SwitchZone,  // the zone changed: show the zone and the channel, reload all
  ReloadRow,   // a field changed: reload the channel's row
};

class ChannelEditModel final : public EditorModel {
 public:
  int TitleId() const override { return channel_edit_text::kTitle; }
  int RowCount(int tab) const override;
  RowSpec Row(int tab, int row) const override;
  std::string Text(int tab, int row) const override;
  std::optional<int> Value(int tab, int row) const override;
  ValueList Entries(int tab, int row) const override;
  EditLimits Limits(int tab, int row) const override;
  bool Enabled(int tab, int row) const override;
  bool Shown(int tab, int row) const override;
  bool StoreText(int tab, int row, std::string_view text) override;
  bool StoreValue(int tab, int row, int value) override;
  bool StoreChecked(int tab, int row, bool checked) override;
  bool Step(int tab, int row, int direction) override;

  // ---- Zone and channel shown (0-based) ----
  int Zone() const { return zone_; }
  int Channel() const { return channel_; }
  bool MultiZone() const;
  // Shows a zone and a channel; -1 keeps the current one. Another zone than
  // the first needs multi-zone mode. Tells nobody: the caller is the one
  // that moved.
  void Show(int zone, int channel);
  // The next (+1) or previous (-1) channel, 16 wrapping to 1 and back.
  void StepChannel(int direction);
  // The next or previous zone, in multi-zone mode only.
  void StepZone(int direction);
  // The row of a field code, or -1.
  static int RowOfField(int field);

  // Told after every change made through the model (a move or a stored
  // field), with the kind of update the channel information view needs.
  std::function<void(ChannelEditUpdate)> updated;

 private:
  const ChannelEditRow& At(int row) const;
  bool Exists() const;
  bool MoveTo(int zone, int channel);
  bool Stored(bool stored);
  bool StoreFrequency(int field, std::string_view text);
  bool StoreScramblerCode(std::string_view text);
  bool StoreData(bool on);

  int zone_ = 0;
  int channel_ = 0;
};

}  // namespace zrp
