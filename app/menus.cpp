/*
 * Holds the menu bar as constant tables of MenuRecord and turns them into menus for the current
 * model. BuildMenu filters a table by each record's Listed rule, which is checked against a
 * MenuContext built by CurrentMenuContext from the current model and the start-up switches, and it
 * tidies the separators. The same tables serve lookups: SectionTitleOf and MenuTextOf search all
 * menus and submenus for a command's record. CommandStepName names a history step after its
 * command, and a few commands have a name of their own that is checked first.
 */
#include "app/menus.h"

#include "app/commands.h"
#include "core/catalogue.h"
#include "core/switches.h"
#include "editors/undo_history.h"

namespace zrp::app {

namespace {

using L = Listed;
// All-default record: command 0 and no submenu, which both BuildMenu and MenuItem treat as a
// separator.
constexpr MenuRecord kSeparator{};

constexpr MenuRecord kFile[] = {
    {cmd::kNew, 10003101},         {cmd::kOpen, 10003102},   {cmd::kSave, 10003103},
    {cmd::kSaveAs, 10003104},      {cmd::kRestoreFromBackup, 18260030}, kSeparator, {cmd::kImport, 10003105},
    {cmd::kExport, 10003106},      {cmd::kCompareWith, 18250001}, kSeparator,           {cmd::kPrint, 10003107},
    {cmd::kPrintPreview, 10003108}, kSeparator,              {cmd::kExit, 10003110},
};

constexpr MenuRecord kModel[] = {
    {cmd::kModelInformation, 10003201},
};

// Reached only as the submenu of an Edit entry, not from the bar directly; FindField still finds
// these commands by recursing into it.
constexpr MenuRecord kFiveTone[] = {
    {cmd::kFiveToneSystem, 10003316, 10316000},
    {cmd::kFiveToneEncodeDecode, 10003317, 10317000},
    {cmd::kFiveToneMakerTone, 10003318, 10318000},
};

// The entry with command 0 and a non-empty submenu is a submenu header, not a separator, and it is
// listed only for Variant2; the rules on the signalling items below pick among them by variant and
// market.
constexpr MenuRecord kEdit[] = {
    {cmd::kUndo, 18270001},
    {cmd::kRedo, 18270002},
    kSeparator,
    {cmd::kCut, 18140003},
    {cmd::kCopy, 10004001},
    {cmd::kPaste, 10004002},
    kSeparator,
    {cmd::kChannelInformation, 10003305, 10305000},
    {cmd::kChannelEdit, 18200001, 10305500},
    kSeparator,
    {cmd::kOptionalFeatures, 10003306, 10306000},
    {cmd::kKeyAssignment, 10003307, 10307000},
    {cmd::kScanInformation, 10003308, 10308000},
    kSeparator,
    {0, 10003315, 10315000, L::Variant2Only, kFiveTone},
    {cmd::kDtmf, 10003309, 10309000, L::NotVariant2},
    {cmd::kTwoTone, 10003310, 10310000, L::NotVariant2NorEorX},
    {cmd::kUnitRelay, 10003311, 10311000, L::NotVariant0},
    {cmd::kMdc1200, 10003314, 10314000, L::Variant0Only},
    kSeparator,
    {cmd::kSpecialAlertTone, 10003304, 10304000},
    {cmd::kEmergency, 10003312, 10312000},
    kSeparator,
    {cmd::kTestFrequency, 10003301, 10301000},
    {cmd::kEmbeddedMessage, 10003302, 10403002},
    {cmd::kEmbeddedMessagePassword, 10003303, 10303000},
    kSeparator,
    {cmd::kAdvancedSettings, 10003313, 10313000},
};

constexpr MenuRecord kProgram[] = {
    {cmd::kReadFromRadio, 10003401}, {cmd::kWriteToRadio, 10003402}, {cmd::kTestMode, 10003403},
    {cmd::kTuningData, 10003404},    {cmd::kMemoryMap, 10003405},
};

// The keypad record is never listed, but MenuTextOf still finds its text id.
constexpr MenuRecord kTool[] = {
    {cmd::kKeypad, 10003504, 0, L::Never},
    {cmd::kRadioInformation, 10003501},
    {cmd::kAnnouncementData, 10003506},
    {cmd::kRomCorrection, 10003505},
    {cmd::kSupportUtility, 10003503, 10504001, L::SupportUtilitySwitch},
    {cmd::kComputerInformation, 18240068},
};

constexpr MenuRecord kSetup[] = {
    {cmd::kCommunicationPort, 10003601},
    {cmd::kLanguageFileSetup, 10003602},
    {cmd::kSecurity, 10003603},
};

constexpr MenuRecord kView[] = {
    {cmd::kTreeView, 10003701},
    kSeparator,
    {cmd::kToolBar, 10003702},
    {cmd::kStatusBar, 10003703},
};

constexpr MenuRecord kWindow[] = {
    {cmd::kCascade, 10003801}, {cmd::kTileHorizontally, 10003802}, {cmd::kTileVertically, 10003803},
    {cmd::kArrange, 10003804}, kSeparator,                          {cmd::kCloseAllWindows, 10003805},
};

constexpr MenuRecord kHelp[] = {
    {cmd::kHelpTopics, 10003901},
    {cmd::kHelpTopicsAdvanced, 10003903},
    kSeparator,
    {cmd::kAbout, 10003902},
};

// The order must match kEditMenu and kWindowMenu in the header: Edit at index 2 and Window at
// index 7.
constexpr std::array<MenuTable, kMenuCount> kMenuBar{{
    {10003001, kFile},
    {10003002, kModel},
    {10003003, kEdit},
    {10003004, kProgram},
    {10003005, kTool},
    {10003006, kSetup},
    {10003007, kView},
    {10003008, kWindow},
    {10003009, kHelp},
}};

// A field of the record of a command, searched through the submenus; 0
// when no record has the command.
int FindField(std::span<const MenuRecord> records, int command, int MenuRecord::*field) {
  // Depth-first in table order, so the first record with the command wins; command 0 never
  // matches, so separators and submenu headers cannot be found; a found field of 0 reads as not
  // found to callers, which go on with the remaining records or tables.
  for (const MenuRecord& r : records) {
    if (r.command == command && command != 0) return r.*field;
    if (!r.submenu.empty())
      if (const int id = FindField(r.submenu, command, field)) return id;
  }
  return 0;
}

int FindInMenuBar(int command, int MenuRecord::*field) {
  for (const MenuTable& t : kMenuBar)
    if (const int id = FindField(t.records, command, field)) return id;
  return 0;
}

}  // namespace

const std::array<MenuTable, kMenuCount>& MenuBar() { return kMenuBar; }

MenuContext CurrentMenuContext() {
  // Built afresh on each call, so it reflects the model of the data set at that moment.
  const ModelView model;
  MenuContext c;
  c.variant = model.Variant();
  c.marketEorX = model.MarketEorX();
  c.supportUtility = Switches().supportUtility;
  return c;
}

bool IsListed(Listed rule, const MenuContext& c) {
  // Each Listed value has a case; the false after the switch only covers a value outside the enum.
  switch (rule) {
    case L::Always: return true;
    case L::Never: return false;
    case L::Variant2Only: return c.variant == kVariant2;
    case L::NotVariant2: return c.variant != kVariant2;
    case L::NotVariant2NorEorX: return c.variant != kVariant2 && !c.marketEorX;
    case L::NotVariant0: return c.variant != kVariant0;
    case L::Variant0Only: return c.variant == kVariant0;
    case L::SupportUtilitySwitch: return c.supportUtility;
  }
  return false;
}

std::vector<MenuItem> BuildMenu(std::span<const MenuRecord> records, const MenuContext& context) {
  std::vector<MenuItem> items;
  for (const MenuRecord& r : records) {
    // A record is a separator only when it has command 0 and no submenu; a submenu header with
    // command 0 carries on below.
    const bool separator = r.command == 0 && r.submenu.empty();
    if (separator) {
      // A separator is kept only behind a real item, so there are none at the start and none
      // doubled: [Cut, sep, (unlisted), sep, Emergency] becomes [Cut, sep, Emergency].
      if (!items.empty() && !items.back().IsSeparator()) items.push_back({});
      continue;
    }
    // The rule is checked before recursing, so an unlisted submenu is never built.
    if (!IsListed(r.listed, context)) continue;
    MenuItem item{r.command, r.textId, r.sectionTitleId, {}};
    if (!r.submenu.empty()) {
      item.submenu = BuildMenu(r.submenu, context);
      // A submenu with nothing listed is dropped together with its header.
      if (item.submenu.empty()) continue;
    }
    items.push_back(std::move(item));
  }
  // Removes a trailing separator, including one that is left when every item after it is unlisted.
  if (!items.empty() && items.back().IsSeparator()) items.pop_back();
  return items;
}

int SectionTitleOf(int command) { return FindInMenuBar(command, &MenuRecord::sectionTitleId); }

int MenuTextOf(int command) { return FindInMenuBar(command, &MenuRecord::textId); }

namespace {

// Commands whose change has a name of its own.
struct CommandName {
  int command;
  int nameId;
};
// Checked before the menu text, so these commands are named by these text ids instead.
constexpr CommandName kCommandNames[] = {
    {cmd::kImport, undo_text::kImport},
    {cmd::kModelInformation, undo_text::kModelChange},
};

}  // namespace

StepName CommandStepName(int command) {
  for (const CommandName& c : kCommandNames)
    if (c.command == command) return {c.nameId, {}};
  // Otherwise the menu text id, which is 0 when no menu lists the command.
  return {MenuTextOf(command), {}};
}

}  // namespace zrp::app
