/*
 * Keeps the table of editor views, one entry per command, and works out which factory opens a
 * command. FindView scans the fixed table, and ViewCatalogue hands out the whole table in its
 * written order. FactoryOf first looks in a run-wide replacement map, which SetFactoryForTesting
 * fills or clears, and only then falls back to the table's entry. It returns nullptr when neither
 * holds a factory.
 */
#include "app/view_catalogue.h"

#include <array>
#include <map>

#include "app/alert_tone_view.h"
#include "app/channel_edit_view.h"
#include "app/channel_info_view.h"
#include "app/commands.h"
#include "app/editor_form.h"
#include "app/embedded_message_views.h"
#include "app/key_assignment_view.h"
#include "app/key_image_view.h"
#include "app/memory_map_view.h"
#include "app/optional_features_view.h"
#include "app/service/support_utility_view.h"
#include "app/signalling_views.h"
#include "editors/advanced_settings_model.h"
#include "editors/emergency_model.h"
#include "editors/frequency_pairs.h"
#include "editors/mdc1200_model.h"
#include "editors/scan_model.h"
#include "editors/two_tone_model.h"
#include "editors/unit_relay_model.h"

namespace zrp::app {

namespace {

using F = FrameKind;

// Editors are added here, one entry each, with their factory.
constexpr std::array<ViewEntry, 22> kViews{{
    {cmd::kChannelInformation, 10305000, "CChInfoView", F::ZoneInfo, &MakeChannelInfoView},
    {cmd::kChannelEdit, 10305500, "CChEditView", F::Child, &MakeChannelEditView},
    {cmd::kOptionalFeatures, 10306000, "CFeatureView", F::Special, &MakeOptionalFeaturesView},
    {cmd::kKeyAssignment, 10307000, "CKeyView", F::Special, &MakeKeyAssignmentView},
    {cmd::kKeyImage, 10307801, "CKeyImageView", F::Special, &MakeKeyImageView},
    {cmd::kScanInformation, 10308000, "CScanView", F::Child, &MakeForm<ScanModel>},
    {cmd::kFiveToneSystem, 10316000, "CSysParamView", F::Child, &MakeFiveToneSystemView},
    {cmd::kFiveToneEncodeDecode, 10317000, "CEncDecView", F::Child, &MakeFiveToneCodesView},
    {cmd::kDecodeConfiguration, 18600020, "CDecodeConfigView", F::Child, &MakeDecodeConfigurationView},
    {cmd::kFiveToneMakerTone, 10318000, "CTorvaneToneView", F::Child, &MakeMakerToneView},
    {cmd::kDtmf, 10309000, "CDtmfView", F::Child, &MakeDtmfView},
    {cmd::kTwoTone, 10310000, "CTwoToneView", F::Child, &MakeForm<TwoToneModel>},
    {cmd::kUnitRelay, 10311000, "CUnitRelayView", F::Child, &MakeForm<UnitRelayModel>},
    {cmd::kMdc1200, 10314000, "CMDC1200View", F::Child, &MakeForm<Mdc1200Model>},
    {cmd::kSpecialAlertTone, 10304000, "CAlertToneView", F::Child, &MakeAlertToneView},
    {cmd::kEmergency, 10312000, "CEmerView", F::Special, &MakeForm<EmergencyModel>},
    {cmd::kTestFrequency, 10301000, "CTestFreqView", F::Child, &MakeForm<TestFrequencyModel>},
    {cmd::kEmbeddedMessage, 10403002, "CEmbView", F::Child, &MakeEmbeddedMessageView},
    {cmd::kEmbeddedMessagePassword, 10303000, "CEmbPassView", F::Child, &MakeMessageWithPasswordView},
    {cmd::kAdvancedSettings, 10313000, "CSpecialView", F::Child, &MakeForm<AdvancedSettingsModel>},
    {cmd::kMemoryMap, 10003405, "CMemMapView", F::Child, &MakeMemoryMapView},
    {cmd::kSupportUtility, 10504001, "CSupportUtilView", F::Child, &MakeSupportUtilityView},
}};

// The map is a function-local static, so it is built on first use whatever the order of static
// initialisation. It is shared by every later call and is keyed by command number.
std::map<int, EditorFactory>& Replacements() {
  static std::map<int, EditorFactory> replacements;
  return replacements;
}

}  // namespace

// The span views the constant array itself, so its entries stay valid for the whole run.
std::span<const ViewEntry> ViewCatalogue() { return kViews; }

// This is a linear scan where the first match wins, at most 22 comparisons. The pointer it returns
// points into the static table, so it never dangles.
const ViewEntry* FindView(int command) {
  for (const ViewEntry& v : kViews)
    if (v.command == command) return &v;
  return nullptr;
}

// A replacement wins even over a table entry. A command found in neither the map nor kViews yields
// nullptr.
EditorFactory FactoryOf(int command) {
  const auto it = Replacements().find(command);
  if (it != Replacements().end()) return it->second;
  const ViewEntry* v = FindView(command);
  return v ? v->factory : nullptr;
}

// A null factory erases the replacement, so FactoryOf goes back to the table's factory. A non-null
// factory overwrites any earlier replacement for the same command.
void SetFactoryForTesting(int command, EditorFactory factory) {
  if (factory) Replacements()[command] = factory;
  else Replacements().erase(command);
}

}  // namespace zrp::app
