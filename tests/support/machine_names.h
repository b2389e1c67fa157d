// Checks an editor model's machine names: every row (headings aside) and
// every grid column other than the row labels has one, in kebab case under
// the editor's own prefix, and no two are alike. Scripts address settings
// by these names, so a missing or repeated one is a real fault.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "editors/editor_model.h"
#include "editors/grid_model.h"

namespace zrp::test {

inline void ExpectMachineName(const std::string& name, std::string_view prefix, std::set<std::string>& seen) {
  static const std::regex kKebab("[a-z0-9]+(-[a-z0-9]+)*(\\.[a-z0-9]+(-[a-z0-9]+)*)+");
  EXPECT_TRUE(std::regex_match(name, kKebab)) << "'" << name << "' is not a kebab-case machine name";
  EXPECT_EQ(name.rfind(std::string(prefix) + ".", 0), 0u) << name << " lies outside " << prefix;
  EXPECT_TRUE(seen.insert(name).second) << name << " is used twice";
}

inline void ExpectGridNames(const GridModel& grid, std::string_view prefix, std::set<std::string>& seen) {
  for (int column = 1; column < grid.ColumnCount(); ++column) {
    SCOPED_TRACE("grid column " + std::to_string(column));
    ExpectMachineName(grid.ColumnName(column), prefix, seen);
  }
}

inline void ExpectMachineNames(EditorModel& model, std::string_view prefix) {
  std::set<std::string> seen;
  for (int tab = 0; tab < model.TabCount(); ++tab) {
    for (int row = 0; row < model.RowCount(tab); ++row) {
      SCOPED_TRACE("tab " + std::to_string(tab) + " row " + std::to_string(row));
      const RowSpec spec = model.Row(tab, row);
      if (spec.kind == ControlKind::GroupHeading && spec.name.empty()) continue;
      ExpectMachineName(spec.name, prefix, seen);
      if (const GridModel* grid = model.Grid(tab, row)) ExpectGridNames(*grid, prefix, seen);
    }
  }
}

}  // namespace zrp::test
