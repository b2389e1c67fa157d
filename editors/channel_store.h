// The channel store: the one object through which zones and channels of the
// data set are read and changed. It packs the zones and their channel records
// into the zone area, keeps the zone table, the free-channel words and the two
// per-channel bit maps in step, and offers every field of a channel by its
// field code. Zones are 0..2, channels 0..15; row numbers (the grid's rows and
// the clipboard's) are channel numbers 1..16.
//
// Where the parts live: channel_store.cpp the queries, zones and adding or
// deleting channels; channel_store_values.cpp setting fields and the rules
// run on every channel; channel_store_rows.cpp the row commands;
// channel_fields.cpp the field slots, value lists and grid columns;
// channel_store_area.cpp the zone area and the bit maps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zrp {

// Field codes of a zone and its channels.
enum FieldCode : int {
  kFieldZoneType = 0,
  kFieldZoneNumber = 1,
  kFieldChannel = 2,
  kFieldReceive = 3,
  kFieldTransmit = 4,
  kFieldDecode = 5,
  kFieldEncode = 6,
  kFieldPower = 7,
  kFieldWidth = 8,
  kFieldOptionSignal = 9,
  kFieldUnmute = 10,
  kFieldBusyLockout = 11,
  kFieldPttId = 12,
  kFieldAutodial = 13,
  kFieldSystemReference = 14,
  kFieldPrimaryAddress = 15,
  kFieldScanAdd = 16,
  kFieldBeatShift = 17,
  kFieldCompander = 18,
  kFieldVox = 19,
  kFieldData = 20,
  kFieldPaging = 21,
  kFieldPttIdPause = 22,
  kFieldPttIdMute = 23,
  kFieldLoneWorker = 24,
  kFieldActivity = 25,
  kFieldScramblerGroup = 26,  // a heading: stores nothing
  kFieldVoiceScrambler = 27,
  kFieldScramblerCode = 28,
  kFieldCount
};

// Result codes of the store's operations.
namespace store_result {
inline constexpr int kDone = 1;
inline constexpr int kNoRoom = 0;     // adding and pasting: the zone area is full
inline constexpr int kRejected = 0;   // a value not stored as given
inline constexpr int kNotPossible = -1;
inline constexpr int kLimit = -2;     // 48 channels exist
}  // namespace store_result

inline constexpr std::uint8_t kDefaultZoneType = '1';

// One entry of a field's value list: the text shown and the value stored.
struct ListEntry {
  int textId;  // 0: the number alone
  int value;
  int number;  // shown behind the text ("%s %d") when not 0
  std::string Text() const;
};

// A column of the channel information grid.
struct GridColumn {
  int field;
  int labelId;
  int width;  // dialog units
};
// The columns for a variant code: the row header (channel number) first.
std::span<const GridColumn> GridColumns(std::uint8_t variant);

// What a copy of rows holds: for each row whether it held a channel, and if
// so its record and its two bit-map bits (as stored, 0 = on).
struct ChannelClipboard {
  struct Row {
    bool exists = false;
    std::array<std::uint8_t, 32> record{};
    std::uint8_t scanAdd = 1;
    std::uint8_t voiceScrambler = 1;
  };
  int firstRow = 0;
  int lastRow = 0;
  bool valid = false;
  std::vector<Row> rows;
};

// Views that show channel data and must refresh after a change they did not
// make themselves (a channel added or deleted, a corrected field).
class ChannelObserver {
 public:
  virtual ~ChannelObserver() = default;
  virtual void ChannelsChanged() = 0;
};

class ChannelStore {
 public:
  static ChannelStore& Instance();

  // ---- Queries ---------------------------------------------------------
  bool ZoneExists(int zone) const;
  bool ChannelExists(int zone, int channel) const;
  int ChannelCount(int zone) const;  // 0 for none
  int TotalChannels() const;
  int FreeSpace() const;  // bytes left in the zone area
  // 0-based position of a channel among all channels, or -1.
  int SequenceNumber(int zone, int channel) const;
  // Whether an existing channel is its zone's data channel (the zone
  // header names it); its data function must then stay on.
  bool IsDataChannel(int zone, int channel) const;

  // The text of a field; "" when blank or out of range; nullopt when the
  // channel does not exist. Field codes 0 and 1 belong to the zone and need
  // no channel.
  std::optional<std::string> FieldText(int zone, int channel, int field) const;
  // The stored value of a list field (codes 7..14, 16..25, 27, 28), or
  // nullopt when the channel does not exist or the field is no list.
  std::optional<int> FieldValue(int zone, int channel, int field) const;
  bool FieldEnabled(int zone, int channel, int field) const;
  // The values offered for a field of a channel, filtered for the model and
  // the channel's other fields.
  std::vector<ListEntry> ValueList(int zone, int channel, int field) const;

  // ---- Zones -----------------------------------------------------------
  // Removes whatever the zone holds, then (unless type is 255) creates it
  // empty with that type: 1, -1 no room for a zone header, -2 48 channels.
  int AddZone(int zone, std::uint8_t type);
  void DeleteZone(int zone);
  // The zone's type byte, or the default zone type when it does not exist.
  std::uint8_t ZoneType(int zone) const;
  // Sets the zone's type (when it exists) and the default zone type ('1',
  // '2' or '3'). True when anything changed.
  bool SetZoneType(int zone, std::uint8_t type);
  std::uint8_t DefaultZoneType() const { return defaultZoneType_; }
  void SetDefaultZoneType(std::uint8_t type);
  // Erases every zone and channel, with the free-channel words and bit maps.
  void ClearAll();

  // ---- Channels --------------------------------------------------------
  // 1 added, 0 no room, -1 not possible (no zone, zone full, channel exists),
  // -2 48 channels exist.
  int AddChannel(int zone, int channel);
  // 1 deleted, -1 no such channel.
  int DeleteChannel(int zone, int channel);

  // Receive (3) or transmit (4) frequency from text: 1 stored within the
  // band; 0 not stored as typed (blank after a text that does not parse,
  // or an out-of-band value stored as the range check rewrote it; also a
  // receive frequency cleared, which deletes the channel); -1 not possible;
  // -2 48 channels exist. An empty receive text on a missing channel is 1.
  int SetFrequency(int zone, int channel, int field, std::string_view text, bool showMessages);
  // QT/DQT decode (5) or encode (6) from text; letters count as capitals
  // and a comma as the decimal point. With copyToEncode (the
  // interactive editors) a decode tone is copied to an unset encode tone.
  int SetTone(int zone, int channel, int field, std::string_view text, bool copyToEncode);
  // A list field's value; 1 stored, 0 not a value of the field (or a
  // scrambler code that is not usable), -1 no channel or no list field.
  int SetListValue(int zone, int channel, int field, int value);
  // Fields entered as text: 5, 6 (without copying), 15 and 28.
  int SetFromText(int zone, int channel, int field, std::string_view text);
  // Steps the scrambler code up (direction > 0) or down to the next usable
  // code; 1 when one was stored.
  int StepScramblerCode(int zone, int channel, int direction);

  // ---- Rows ------------------------------------------------------------
  void CopyRows(int zone, int firstRow, int lastRow);
  // Pastes the copied rows from firstRow on (as many rows as were copied),
  // or over firstRow..lastRow when a range is selected (the copied rows
  // repeat to fill it). Rows past 16 are skipped. Every pasted frequency
  // goes through the band check as typing does: a value outside the band
  // is stored as the check rewrote it, and the band message shows once for
  // the receive and once for the transmit frequencies that were outside.
  // 1, 0 no room, -2 48 channels, -1 nothing copied.
  int PasteRows(int zone, int firstRow, int lastRow = 0);
  // 1 when any channel in the rows was deleted.
  int DeleteRows(int zone, int firstRow, int lastRow);
  // The rows as tab-separated text for the clipboard: the channel number and
  // each grid column's text; optionally a title line of the column labels.
  std::string CopyAsText(int zone, int firstRow, int lastRow, bool withTitle) const;
  const ChannelClipboard& Clipboard() const { return clipboard_; }

  // ---- Rules run on every channel ---------------------------------------
  // Scrambler code and PTT ID references checked again (after a paste, and
  // after the scrambler table, the PTT ID feature or the fleet/ID list
  // changed). True when any channel changed.
  bool RevalidateChannels();
  // After the variant code has been applied to the data set.
  void NormaliseForVariant();

  // ---- Queries of other editors ----------------------------------------
  // A zone of type '2' or '3' that holds fewer than 2 channels.
  bool AnyShortVotingZone() const;
  // A channel whose PTT ID byte is `value` or '2'.
  bool AnyChannelWithPttId(std::uint8_t value) const;
  // A key assigned function 51 or 52 (not usable with voting zones).
  bool ScanKeyFunctionAssigned() const;

  // ---- Views -------------------------------------------------------------
  void AddObserver(ChannelObserver* observer);
  void RemoveObserver(ChannelObserver* observer);

  // Back to the state of a new program run (default zone type, clipboard).
  void Reset();

 private:
  ChannelStore() = default;
  std::uint8_t* Record(int zone, int channel) const;  // nullptr when missing
  void Renumber();
  void DeleteEmptyZone(int zone);
  bool ApplyFixUps(std::uint8_t* rec);
  void Notify();

  std::uint8_t defaultZoneType_ = kDefaultZoneType;
  ChannelClipboard clipboard_;
  std::vector<ChannelObserver*> observers_;
};

inline ChannelStore& Channels() { return ChannelStore::Instance(); }

}  // namespace zrp
