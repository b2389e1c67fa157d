// The channel information editor: one zone at a time as a grid of 16 rows
// (channels 1 to 16) with the columns of the model's variant, the zone
// number and zone type above it, and the row commands of the grid.
#pragma once

#include <string>

#include "editors/channel_store.h"
#include "editors/grid_model.h"

namespace zrp {

namespace channel_info_text {
inline constexpr int kTitle = 10305000;
inline constexpr int kZoneLabel = 10305001;
inline constexpr int kZoneTypeLabel = 10305002;
inline constexpr int kChannelLabel = 10305501;
inline constexpr int kVotingKeyQuestion = 10007073;
inline constexpr int kToneAdjusted = 18140001;
}  // namespace channel_info_text

// The values a channel field offers for a channel (filtered for the model
// and the channel's other fields), and the tone list of the QT/DQT fields.
// The channel editors share them.
ValueList OfferedChannelValues(int zone, int channel, int field);
ValueList ToneValues();
// A typed receive or transmit frequency through the store, with its band
// message: '.' and ',' both count as the decimal point. The store's result.
int StoreTypedFrequency(int zone, int channel, int field, std::string_view text);

class ChannelInfoModel : public GridModel {
 public:
  // Opening the editor: the default zone type goes back to '1'.
  ChannelInfoModel();

  // ---- The zone shown ----------------------------------------------------
  int Zone() const { return zone_; }
  // Zone number entry 1..3 (clamped); only multi-zone mode shows another
  // zone than the first.
  void SetZoneNumber(int number);
  bool MultiZone() const;
  void ZoneUp();
  void ZoneDown();
  // "%s [%s %s - %d ]" with the zone added in multi-zone mode.
  std::string Title(int currentRow) const;

  // ---- Zone type -----------------------------------------------------------
  ValueList ZoneTypes() const;
  int ZoneTypeValue() const;
  // Asks before a voting type removes the scan key functions; false when the
  // user kept the old type (or nothing changed).
  bool SetZoneType(int type);

  // ---- Grid --------------------------------------------------------------
  int RowCount() const override { return 17; }
  int ColumnCount() const override;
  int HeaderTextId(int column) const override;
  int ColumnWidth(int column) const override;
  std::string RowLabel(int row) const override { return std::to_string(row); }
  std::string CellText(int row, int column) const override;
  bool CellEnabled(int row, int column) const override;
  CellEditor EditorOf(int row, int column) const override;
  ValueList CellEntries(int row, int column) const override;
  EditLimits CellLimits(int row, int column) const override;
  CellStore StoreText(int row, int column, std::string_view text) override;
  CellStore StoreValue(int row, int column, int value) override;
  std::string TakeNote() override;
  bool ClearRows(int firstRow, int lastRow, int column) override;
  GridPopup Popup() const override { return GridPopup::WithClip; }
  bool CopyRows(int firstRow, int lastRow) override;
  bool PasteRows(int firstRow, int lastRow) override;
  bool DeleteRows(int firstRow, int lastRow) override;
  std::string RowsAsText(int firstRow, int lastRow, bool withTitle) const override;

  // Where editing a cell really starts: only the receive frequency starts a
  // channel, and encode and power need a transmit frequency first.
  GridCell EditTarget(GridCell cell) const override;
  // Enter on a cell without an editor moves one row down.
  GridCell CellAfterEnterWithoutEditor(GridCell cell) const override;
  // Delete or Backspace on one cell starts editing it with empty text.
  bool ClearOpensEditor() const override { return true; }
  bool CanPaste() const override;
  int FieldOf(int column) const;
  int ColumnOfField(int field) const;

 private:
  int zone_ = 0;
  std::string note_;
};

}  // namespace zrp
