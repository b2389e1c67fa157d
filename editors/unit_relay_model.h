// The UnitRelay editor: the unit's own fleet and ID, the Unit ID Encode
// Block and the Group ID list; decode (auto reset, LEDs, alert tones); data
// transmission timing; the fleet/ID list; the target pair with the status
// message keys; and the GPS report. Variant-2 radios have only the first,
// third and sixth page, and there only the few settings their UnitRelay
// uses.
//
// Fleets 100..349 are stored as F - 99 in one byte and IDs 1000..4999 as
// I - 999 in a u16; the fleet/ID list and the target pair also take "all"
// (stored 0).
#pragma once

#include "editors/table_rows.h"
#include "editors/unit_relay_lists.h"

namespace zrp {

namespace unit_relay_text {
inline constexpr int kTitle = 10311000;
inline constexpr int kEncodeBlockLast = 18170001;
inline constexpr int kStatusBlockLast = 18170002;
inline constexpr int kClearList = 18170003;
}  // namespace unit_relay_text

class UnitRelayModel final : public TableEditor {
 public:
  UnitRelayModel();

  // The pages as numbered in the editor's description (1..6); variant 2
  // shows pages 1, 3 and 6 only.
  static std::vector<int> PagesOfModel();
  // The tab showing a page, or -1 when the model has no such page.
  int TabOfPage(int page) const;

  // UnitRelay is the data channel mode: the variant is not 0 and the
  // optional features select it.
  static bool UnitRelaySelected();

  GroupIdGrid& GroupIds() { return groupIds_; }
  FleetIdListGrid& FleetIdList() { return fleetIds_; }

  // Rows of each page.
  enum OwnIdRow {
    kOwnFleet,
    kOwnId,
    kEncodeFirst,
    kEncodeLast,
    kBaudRate,
    kSidetone,
    kStunValidation,
    kKillValidation,
    kGroupIdBox,
    kGroupIdGrid
  };
  enum DecodeRow {
    kAutoResetFrame,
    kAutoResetTimer,
    kLedFrame,
    kLedIndividual,
    kLedOther,
    kAlertFrame,
    kAlertIndividual,
    kAlertOther,
    kAlertPaging
  };
  enum TransmissionRow {
    kGtcCount,
    kRetries,
    kBusyWait,
    kMaxAckWait,
    kAckDelay,
    kTransmitDelay,
    kModulationDelay,
    kRandomAccess,
    kStatusOnDataChannel,
    kDataWithQt
  };
  enum FleetListRow { kFleetListGrid, kClearListButton };
  enum TargetRow { kTargetFleet, kTargetId, kStatusMessage1, kStatusMessage2 };
  enum GpsRow {
    kBaseFleet,
    kBaseId,
    kReportMode,
    kNumberOfTimes,
    kTimeMark,
    kMessageType,
    kInterval,
    kReportOnDataChannel,
    kCombinationFrame,
    kCombinationPttId,
    kReportTiming,
    kCombinationStatus,
    kStatusBlockFirst,
    kStatusBlockLast,
    kCombinationEmergency
  };

 private:
  std::vector<EditorTab> Build();

  std::vector<int> pages_;
  GroupIdGrid groupIds_;
  FleetIdListGrid fleetIds_;
};

}  // namespace zrp
