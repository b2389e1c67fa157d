// The menus as tables of records: command id, menu text id, section title id
// and the rule that decides whether the item is listed for the current model
// and switches. A record with command 0 and no submenu is a separator.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zrp {
struct StepName;
}

namespace zrp::app {

enum class Listed : std::uint8_t {
  Always,
  Never,
  Variant2Only,         // the 5-tone submenu
  NotVariant2,          // DTMF
  NotVariant2NorEorX,   // 2-tone
  NotVariant0,          // UnitRelay
  Variant0Only,         // MDC-1200
  SupportUtilitySwitch, // support utility
};

struct MenuRecord {
  int command = 0;  // 0 with an empty submenu: separator
  int textId = 0;
  int sectionTitleId = 0;
  Listed listed = Listed::Always;
  std::span<const MenuRecord> submenu = {};
};

struct MenuTable {
  int titleId;
  std::span<const MenuRecord> records;
};

// The menu bar in display order: File, Model, Edit, Program, Tool, Setup,
// View, Window, Help.
inline constexpr int kMenuCount = 9;
const std::array<MenuTable, kMenuCount>& MenuBar();
// Index of the Edit and Window menus in MenuBar().
inline constexpr int kEditMenu = 2;
inline constexpr int kWindowMenu = 7;

// What the listing rules look at.
struct MenuContext {
  std::uint8_t variant = 15;
  bool marketEorX = false;
  bool supportUtility = false;
};
// The current data set's model and the start-up switches.
MenuContext CurrentMenuContext();
bool IsListed(Listed rule, const MenuContext& context);

// One item of a built menu.
struct MenuItem {
  int command = 0;
  int textId = 0;
  int sectionTitleId = 0;
  std::vector<MenuItem> submenu;
  bool IsSeparator() const { return command == 0 && submenu.empty(); }
  bool IsSubmenu() const { return !submenu.empty(); }
};

// Builds a menu from its table: unlisted items are left out, a separator is
// added only behind an item that is not a separator, a separator left at the
// end is removed, and a submenu left empty is dropped.
std::vector<MenuItem> BuildMenu(std::span<const MenuRecord> records, const MenuContext& context);

// The section title of an editor command (0 when it has none).
int SectionTitleOf(int command);
// The menu text id of a command (0 when no menu lists it).
int MenuTextOf(int command);
// The name of what a command changes in the data set, as a step of the
// history: its own name, or its menu text.
StepName CommandStepName(int command);

}  // namespace zrp::app
