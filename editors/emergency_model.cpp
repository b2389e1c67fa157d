/*
 * Builds the two tabs of the emergency editor as TableEditor rows over fields that read and write
 * the image. The small helpers at the top read bytes through At and the activity rules. Most rows
 * carry an enabled predicate that is called again whenever the form re-reads. A change to the
 * channel type, mode type, detector, a delay or the identifier type therefore switches dependent
 * rows on or off at once. Identifier rows are generated from one Trigger list, walked twice.
 */
#include "editors/emergency_model.h"

#include "core/catalogue.h"
#include "core/keys.h"
#include "editors/emergency_rules.h"
#include "editors/setting_fields.h"

namespace zrp {

namespace {

using namespace emergency;
using K = ControlKind;

constexpr int kTitle = 10312000;
constexpr int kNoneText = 10300001;
constexpr int kOffText = 10300003;
constexpr int kAllText = 10311501;
constexpr std::uint8_t kAuxNotEmergencyKey = 0x02;  // key option flags: the AUX key is no emergency key

// Each helper reads the image afresh instead of caching, which is what lets the enabled predicates
// follow every store.
std::uint8_t Byte(int offset) { return Image()[At(offset)]; }
bool FlagSet(unsigned bit) { return (Byte(kFlags) & bit) != 0; }
std::uint8_t Detector() { return Byte(kDetector); }
std::uint8_t IdType() { return Byte(kIdType); }
bool On(Activity a) { return ActivitySwitchedOn(Image(), a); }
bool Offered(Activity a) { return ActivityOffered(Image(), a); }
bool Usable(Activity a) { return ActivityInUse(Image(), a); }
// A delay counts as set when its byte holds anything other than kNone, the off value the delay
// rows use.
bool DelaySet(int offset) { return Byte(offset) != kNone; }
// The key identifiers need the AUX key as the emergency key.
bool KeyIsEmergencyKey() { return (Image()[keys::kOptionFlags] & kAuxNotEmergencyKey) == 0; }

EditorRow Row(const char* name, int labelId, ControlKind kind, std::shared_ptr<Field> field = nullptr,
              std::function<bool()> enabled = {}) {
  return FieldRow(std::string("emergency.") + name, labelId, kind, std::move(field), std::move(enabled));
}

// Numbers default to the kOffText off text. Callers pass kNone or 0 as the off value where the
// setting can be switched off.
std::shared_ptr<Field> Number(int offset, int width, long min, long max, std::optional<long> off = std::nullopt,
                              int offTextId = kOffText) {
  return std::make_shared<NumberField>(NumberSpec{At(offset), width, min, max, 1, off, offTextId});
}
std::shared_ptr<Field> Flag(unsigned bit) { return std::make_shared<BitField>(At(kFlags), bit); }
std::shared_ptr<Field> FlagList(unsigned bit, ValueList entries) {
  return std::make_shared<ListField>(At(kFlags), 1, std::move(entries), bit);
}
std::shared_ptr<Field> List(int offset, ValueList entries) {
  return std::make_shared<ListField>(At(offset), 1, std::move(entries));
}
// A pre-alert lies below its delay: 1..delay - 1, or off.
std::shared_ptr<Field> PreAlert(int offset, int delayOffset) {
  return std::make_shared<RangeField>(
      RangeSpec{At(offset), 1, Fixed(1), [delayOffset] { return static_cast<long>(Byte(delayOffset)) - 1; }, 1, kNone});
}
std::shared_ptr<Field> DtmfId(int countOffset) {
  // The field gets the count byte's address and, one byte on, the start of the digits.
  return std::make_shared<DigitStringField>(At(countOffset), At(countOffset + 1));
}
std::shared_ptr<Field> FiveTone(int offset) { return List(offset, EncodeCodeList(kNoneText)); }

// The identifier rows of each trigger: its DTMF and 5-tone identifier are
// usable when the identifier type is theirs and the trigger can happen.
struct Trigger {
  const char* name;
  int dtmfLabel;
  int dtmfOffset;
  int fiveToneLabel;
  int fiveToneOffset;
  std::function<bool()> possible;
};

std::vector<Trigger> Triggers() {
  // Gives one predicate per activity: a detection trigger can happen only when the activity is
  // offered for the fitted detector and switched on.
  const auto detection = [](Activity a) { return [a] { return Offered(a) && On(a); }; };
  // The key trigger depends only on the AUX key being the emergency key, and the lone worker
  // trigger is always possible.
  return {
      {"key", 10312127, kDtmfKey, 10312134, kFiveToneKey, KeyIsEmergencyKey},
      {"man-down", 10312128, kDtmfManDown, 10312135, kFiveToneManDown, detection(Activity::ManDown)},
      {"stationary", 10312129, kDtmfStationary, 10312136, kFiveToneStationary, detection(Activity::Stationary)},
      {"motion", 10312130, kDtmfMotion, 10312137, kFiveToneMotion, detection(Activity::Motion)},
      {"lone-worker", 10312131, kDtmfLoneWorker, 10312138, kFiveToneLoneWorker, [] { return true; }},
  };
}

std::vector<EditorTab> Tabs() {
  EditorTab general{10312001, {}};
  auto& g = general.rows;
  // Both locator tone durations are enabled only while the mode-type flag bit is set.
  const auto modeTypeCycle = [] { return FlagSet(flag::kModeType); };
  g.push_back(Row("channel-type", 10312101, K::List, FlagList(flag::kChannelType, {{10308501, 0, {}}, {10308502, 1, {}}})));
  // The channel number is editable only while the channel-type bit is clear. It runs from 1 to 16,
  // or holds kNone, shown as the none text.
  g.push_back(Row("channel", 10312102, K::EditableList,
                  std::make_shared<NumberChoiceField>(NumberSpec{At(kChannel), 1, 1, 16, 1, kNone, kNoneText}),
                  [] { return !FlagSet(flag::kChannelType); }));
  g.push_back(Row("cycle", 10312103, K::EditSpin, Number(kCycle, 1, 1, 200, kNone, 10312510)));
  g.push_back(Row("mode-type", 10312104, K::List, FlagList(flag::kModeType, {{10312501, 0, {}}, {10312502, 1, {}}})));
  g.push_back(Row("locator-tone-1-duration", 10312105, K::EditSpin, Number(kLocatorTone1, 2, 0, 255), modeTypeCycle));
  g.push_back(Row("transmit-duration", 10312106, K::EditSpin, Number(kTransmitTime, 2, 1, 60)));
  g.push_back(Row("locator-tone-2-duration", 10312107, K::EditSpin, Number(kLocatorTone2, 2, 0, 255), modeTypeCycle));
  g.push_back(Row("receive-duration", 10312108, K::EditSpin, Number(kReceiveTime, 2, 1, 180)));
  g.push_back(Row("mic-sense", 10312109, K::List, List(kMicSense, {{10306501, 4, {}}, {10305601, 6, {}}, {10305602, 3, {}}})));
  g.push_back(Row("led", 10312110, K::CheckBox, Flag(flag::kLed)));
  g.push_back(Row("background-transmission", 10312111, K::CheckBox, Flag(flag::kBackground)));

  EditorTab detection{10312002, {}};
  auto& d = detection.rows;
  // Delay and pre-alert rows need their activity both offered and switched on. Each detect check
  // box needs it only offered, so it can still be switched on.
  const auto manDown = [] { return Usable(Activity::ManDown); };
  const auto stationary = [] { return Usable(Activity::Stationary); };
  const auto motion = [] { return Usable(Activity::Motion); };
  d.push_back(Row("activity-detection", 10305527, K::GroupHeading));
  d.push_back(Row("motion-detector", 10312112, K::List,
                  std::make_shared<FilteredListField>(
                      At(kDetector), ValueList{{kNoneText, kNone, {}}, {10312503, kTiltSwitch, {}}, {10312504, kAccelerationSensor, {}}},
                      // The acceleration sensor is fitted only to the E and X markets.
                      [](int v) { return v != kAccelerationSensor || ModelView().MarketEorX(); })));
  // Rows 2, 7 and 10 are the detection functions themselves.
  d.push_back(Row("man-down-detect", 10312113, K::CheckBox, Flag(flag::kManDownDetect),
                  [] { return Offered(Activity::ManDown); }));
  d.push_back(Row("man-down-delay", 10312114, K::EditSpin, Number(kManDownDelay, 1, 1, 70, kNone), manDown));
  // A pre-alert row also needs its delay set, since its range is bounded by that delay.
  d.push_back(Row("man-down-pre-alert", 10312115, K::EditSpin, PreAlert(kManDownPreAlert, kManDownDelay),
                  [manDown] { return manDown() && DelaySet(kManDownDelay); }));
  // The logic type applies to the tilt switch and the angle to the acceleration sensor, so at most
  // one of the two is enabled at a time.
  d.push_back(Row("man-down-logic-type", 10312116, K::List,
                  FlagList(flag::kManDownLogic, {{10312506, 1, {}}, {10312505, 0, {}}}),
                  [manDown] { return manDown() && Detector() == kTiltSwitch; }));
  d.push_back(Row("man-down-angle", 10312117, K::List,
                  List(kManDownAngle, {{10312507, 45, {}}, {10312508, 60, {}}, {10312509, 75, {}}}),
                  [manDown] { return manDown() && Detector() == kAccelerationSensor; }));
  d.push_back(Row("stationary-detect", 10312118, K::CheckBox, Flag(flag::kStationaryDetect),
                  [] { return Offered(Activity::Stationary); }));
  d.push_back(Row("stationary-delay", 10312119, K::EditSpin, Number(kStationaryDelay, 1, 1, 240, kNone), stationary));
  d.push_back(Row("stationary-pre-alert", 10312120, K::EditSpin, PreAlert(kStationaryPreAlert, kStationaryDelay),
                  [stationary] { return stationary() && DelaySet(kStationaryDelay); }));
  d.push_back(Row("motion-detect", 10312121, K::CheckBox, Flag(flag::kMotionDetect),
                  [] { return Offered(Activity::Motion); }));
  d.push_back(Row("motion-delay", 10312122, K::EditSpin, Number(kMotionDelay, 1, 1, 70, kNone), motion));
  d.push_back(Row("motion-pre-alert", 10312123, K::EditSpin, PreAlert(kMotionPreAlert, kMotionDelay),
                  [motion] { return motion() && DelaySet(kMotionDelay); }));
  d.push_back(Row("lone-worker", 10305523, K::GroupHeading));
  d.push_back(Row("lone-worker-interval", 10312124, K::EditSpin, Number(kLoneWorkerInterval, 1, 1, 60)));
  d.push_back(Row("lone-worker-tone-duration", 10312125, K::EditSpin, Number(kLoneWorkerTone, 1, 1, 255, 0)));
  d.push_back(Row("id", 10312126, K::GroupHeading));
  d.push_back(Row("id-type", 10312126, K::List,
                  std::make_shared<FilteredListField>(At(kIdType),
                                                      ValueList{{kNoneText, kNone, {}},
                                                                {10309000, '0', {}},
                                                                {10315000, '1', {}},
                                                                {10311000, '2', {}},
                                                                {10314000, '3', {}}},
                                                      [](int v) {
                                                        // Each identifier type is offered by model variant.
                                                        // kNone, and any value not listed, is always
                                                        // offered.
                                                        const ModelView m;
                                                        switch (v) {
                                                          case '0': return !m.IsVariant2();
                                                          case '1': return m.IsVariant2();
                                                          case '2': return m.IsPlain();
                                                          case '3': return m.IsVariant0();
                                                          default: return true;
                                                        }
                                                      })));
  // The trigger list is built once and walked twice. All DTMF identifier rows come before the
  // fleet and ID rows, and all 5-tone rows come after them.
  const std::vector<Trigger> triggers = Triggers();
  for (const Trigger& t : triggers)
    d.push_back(Row((std::string("dtmf-id-") + t.name).c_str(), t.dtmfLabel, K::Edit, DtmfId(t.dtmfOffset),
                    [possible = t.possible] { return IdType() == '0' && possible(); }));
  // Fleet and call ID are enabled only while the identifier type byte holds the character '2', for
  // every trigger alike.
  const auto unitRelay = [] { return IdType() == '2'; };
  d.push_back(Row("call-fleet", 10312132, K::EditSpin,
                  std::make_shared<RangeField>(RangeSpec{At(kCallFleet), 1, Fixed(1), Fixed(250), 1, 0, kAllText, 99}),
                  unitRelay));
  d.push_back(Row("call-id", 10312133, K::EditSpin,
                  std::make_shared<RangeField>(RangeSpec{At(kCallId), 2, Fixed(1), Fixed(4000), 1, 0, kAllText, 999}),
                  unitRelay));
  for (const Trigger& t : triggers)
    d.push_back(Row((std::string("five-tone-id-") + t.name).c_str(), t.fiveToneLabel, K::List,
                    FiveTone(t.fiveToneOffset), [possible = t.possible] { return IdType() == '1' && possible(); }));
  return {std::move(general), std::move(detection)};
}

}  // namespace

// The tabs are built once, at construction. Everything that depends on the image is read later by
// the row predicates and fields.
EmergencyModel::EmergencyModel() : TableEditor(kTitle, Tabs()) {}

}  // namespace zrp
