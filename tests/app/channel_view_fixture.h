// A channel information editor of its own on a new VHF data set (136-174
// MHz), for tests that drive it with real keys and clicks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/channel_info_view.h"
#include "app/grid_widget.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "support/data_sets.h"
#include "support/scripted_prompt.h"
#include "widget_helpers.h"

namespace zrp::test {

class ChannelViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Switches().multiZone = false;
    MakeDataSet(0, 0);  // VHF, 136-174 MHz
    Channels().Reset();
    ApplyFrequencyLimits();
    SetDecimalSeparator('.');
  }
  void TearDown() override { Switches().multiZone = false; }

  // Opens the view (after the switches are set).
  void Open() {
    view = std::make_unique<app::ChannelInfoView>();
    view->resize(1200, 700);
    ShowActive(*view);
    view->FocusFirstControl();
    grid = view->Grid();
    ASSERT_EQ(Focused(), grid);
  }
  int Col(int field) const { return view->Model().ColumnOfField(field); }
  std::string Cell(int row, int field) const { return grid->ShownText(row, Col(field)).toStdString(); }

  ScriptedPrompt prompt;
  std::unique_ptr<app::ChannelInfoView> view;
  app::GridWidget* grid = nullptr;
};

}  // namespace zrp::test
