/*
 * Holds the editor models in menu order, each with a factory that builds a fresh model, and finds
 * an entry by the first part of a machine name. ListCatalogueEditor lists an editor from a new
 * model. For a paged editor it shows each record in turn and renames its items, so that each
 * record's settings get their own names.
 */
#include "editors/model_catalogue.h"

#include <array>

#include "editors/advanced_settings_model.h"
#include "editors/alert_tone_model.h"
#include "editors/dtmf_model.h"
#include "editors/embedded_message_model.h"
#include "editors/emergency_model.h"
#include "editors/five_tone_codes_model.h"
#include "editors/five_tone_system_model.h"
#include "editors/frequency_pairs.h"
#include "editors/key_assignment_model.h"
#include "editors/mdc1200_model.h"
#include "editors/optional_features_model.h"
#include "editors/scan_model.h"
#include "editors/two_tone_model.h"
#include "editors/unit_relay_model.h"

namespace zrp {

namespace {

// One instantiation per model type gives each entry a plain function pointer that fits in the
// constexpr table.
template <class Model>
std::unique_ptr<EditorModel> Make() {
  return std::make_unique<Model>();
}

// The cast holds only for an entry whose factory builds a DecodeConfigurationModel; in the table
// below that is the one entry that sets showPage.
void ShowDecode(EditorModel& model, int page) { static_cast<DecodeConfigurationModel&>(model).SelectDecode(page); }

constexpr std::array kEditorModels{
    ModelEntry{"optional-features", 10306000, &Make<OptionalFeaturesModel>},
    ModelEntry{"key-assignment", 10307000, &Make<KeyAssignmentModel>},
    ModelEntry{"scan", 10308000, &Make<ScanModel>},
    ModelEntry{"five-tone-system", 10316000, &Make<FiveToneSystemModel>},
    ModelEntry{"five-tone", 10317000, &Make<FiveToneCodesModel>},
    ModelEntry{"decode-configuration", 18600020, &Make<DecodeConfigurationModel>, five_tone::kDecodeCodeCount, &ShowDecode,
               "decode-configuration.decode-number"},
    ModelEntry{"five-tone-maker-tone", 10318000, &Make<MakerToneModel>},
    ModelEntry{"dtmf", 10309000, &Make<DtmfModel>},
    ModelEntry{"two-tone", 10310000, &Make<TwoToneModel>},
    ModelEntry{"unit-relay", 10311000, &Make<UnitRelayModel>},
    ModelEntry{"mdc-1200", 10314000, &Make<Mdc1200Model>},
    ModelEntry{"alert-tones", 10304000, &Make<AlertToneModel>},
    ModelEntry{"emergency", 10312000, &Make<EmergencyModel>},
    ModelEntry{"test-frequency", 10301000, &Make<TestFrequencyModel>},
    ModelEntry{"embedded-message", 10403002, &Make<EmbeddedMessageModel>},
    ModelEntry{"message-with-password", 10303000, &Make<MessageWithPasswordModel>},
    ModelEntry{"advanced-settings", 10313000, &Make<AdvancedSettingsModel>},
};

}  // namespace

std::span<const ModelEntry> EditorModels() { return kEditorModels; }

ListedSection ListCatalogueEditor(const ModelEntry& entry) {
  // A fresh model per call; for a paged editor the loop below changes which record this model
  // shows.
  const auto model = entry.make();
  if (entry.pages == 0) return ListEditor(*model, entry.name);
  ListedSection all;
  const std::string prefix = std::string(entry.name) + ".";
  for (int page = 0; page < entry.pages; ++page) {
    entry.showPage(*model, page);
    ListedSection one = ListEditor(*model, entry.name);
    // Title and name are the same on every page, so copying them on each pass keeps the last.
    all.title = one.title;
    all.name = one.name;
    const std::string number = std::to_string(page + 1);
    for (ListedItem& item : one.items) {
      if (item.name == entry.selector) {
        // The record's number heads its settings.
        item.kind = ListedItem::Kind::Heading;
        item.label += " " + number;
        item.name.clear();
        item.value.clear();
      } else if (item.name.compare(0, prefix.size(), prefix) == 0) {
        // Inserts the 1-based record number after the prefix: on page index 2,
        // "decode-configuration.x" becomes "decode-configuration.3.x". A table's own name follows,
        // so its cells are named the same way; items without the prefix pass through unchanged.
        item.name.insert(prefix.size(), number + ".");
        if (item.kind == ListedItem::Kind::Table) item.table.name = item.name;
      }
      all.items.push_back(std::move(item));
    }
  }
  return all;
}

const ModelEntry* FindEditorModel(std::string_view name) {
  // Without a dot, find gives npos and the whole name is compared, so "mdc-1200" and
  // "mdc-1200.own-id" find the same entry. The match is exact, so "five-tone" never matches
  // "five-tone-system".
  const std::string_view first = name.substr(0, name.find('.'));
  for (const ModelEntry& e : kEditorModels)
    if (e.name == first) return &e;
  return nullptr;
}

}  // namespace zrp
