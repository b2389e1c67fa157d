// Editor benchmark on the offscreen platform: the time to open the channel
// information editor on a data set with 48 channels (built, laid out and
// painted), and the time to commit one cell edit (opening the cell's editor,
// the store, the grid's refresh and the repaint, with the part before the
// repaint apart). Then every other editor of the view catalogue: the time to
// open it and to commit one field through its form (a list choice, a check
// box or a spin step on the first usable row, with the form's re-reading and
// the repaint). Prints every figure; the goals are under 50 ms to open the
// channel information editor, under 30 ms to open any other editor and under
// 5 ms per commit.
//
//   zrp417e-editor-bench [--runs N]
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>

#include "app/channel_info_view.h"
#include "app/editor_form.h"
#include "app/commands.h"
#include "app/fonts.h"
#include "app/grid_widget.h"
#include "app/view_catalogue.h"
#include "bench/full_data_set.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/channel_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double first = 0;
  double median = 0;
  double p90 = 0;
  double worst = 0;
};

Figures Summary(std::vector<double> ms) {
  Figures f;
  if (ms.empty()) return f;
  f.first = ms.front();
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.p90 = ms[ms.size() * 9 / 10];
  f.worst = ms.back();
  return f;
}

void Print(const char* what, const Figures& f, double goal) {
  std::printf("%-36s first %6.2f  median %6.2f  90%% %6.2f  worst %6.2f ms  (goal < %.0f ms: %s)\n", what,
              f.first, f.median, f.p90, f.worst, goal, f.median < goal ? "met" : "NOT met");
}

// The first row of a form that one action commits: a list, a check box or
// a spin box, enabled and shown, or failing those a grid with a cell that
// takes a list choice or a typed text. Returns false when the form has none.
struct CommitRow {
  int tab = -1, row = -1;
  zrp::app::GridWidget* grid = nullptr;
  zrp::GridCell cell{0, 0};
};

// The first enabled cell of a grid with a list (preferred) or an edit.
bool FindGridCell(zrp::app::GridWidget& grid, zrp::GridCell& found) {
  const zrp::GridModel& m = grid.Model();
  std::optional<zrp::GridCell> edit;
  for (int r = 1; r < m.RowCount(); ++r)
    for (int c = 1; c < m.ColumnCount(); ++c) {
      if (!m.CellEnabled(r, c)) continue;
      const zrp::CellEditor kind = m.EditorOf(r, c);
      if (kind == zrp::CellEditor::List && m.CellEntries(r, c).size() > 1) {
        found = {r, c};
        return true;
      }
      if (!edit && kind != zrp::CellEditor::None) edit = zrp::GridCell{r, c};
    }
  if (edit) found = *edit;
  return edit.has_value();
}

bool FindCommitRow(zrp::app::EditorForm& form, CommitRow& found) {
  zrp::EditorModel& model = form.Model();
  for (int tab = 0; tab < model.TabCount(); ++tab)
    for (int row = 0; row < model.RowCount(tab); ++row) {
      if (!model.Shown(tab, row) || !model.Enabled(tab, row)) continue;
      QWidget* control = form.Control(tab, row);
      if (!control || !control->isEnabled()) continue;
      auto* combo = qobject_cast<QComboBox*>(control);
      if ((combo && !combo->isEditable() && combo->count() > 1) || qobject_cast<QCheckBox*>(control) ||
          qobject_cast<QAbstractSpinBox*>(control)) {
        found = {tab, row};
        return true;
      }
    }
  for (int tab = 0; tab < model.TabCount(); ++tab)
    for (int row = 0; row < model.RowCount(tab); ++row) {
      zrp::app::GridWidget* grid = model.Shown(tab, row) ? form.Grid(tab, row) : nullptr;
      if (grid && grid->isEnabled() && FindGridCell(*grid, found.cell)) {
        found.tab = tab;
        found.row = row;
        found.grid = grid;
        return true;
      }
    }
  return false;
}

// Commits a new value through the row's control, as the user would.
void CommitThroughControl(zrp::app::EditorForm& form, const CommitRow& r, int i) {
  QWidget* control = form.Control(r.tab, r.row);
  if (form.CurrentTab() != r.tab) form.SetCurrentTab(r.tab);
  if (r.grid) {
    // A list cell alternates between its first two entries; an edit cell
    // takes its own text again.
    const zrp::GridModel& m = r.grid->Model();
    if (m.EditorOf(r.cell.row, r.cell.column) == zrp::CellEditor::List)
      r.grid->BeginEdit(r.cell, std::nullopt, i % 2);
    else
      r.grid->BeginEdit(r.cell, QString::fromStdString(m.CellText(r.cell.row, r.cell.column)));
    r.grid->CloseEditor(true);
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    const int index = (std::max(0, combo->currentIndex()) + 1) % combo->count();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
    box->click();
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
    spin->stepBy(i % 2 ? -1 : 1);
    emit spin->editingFinished();
  }
}

zrp::app::EditorForm* FormOf(zrp::app::EditorView* view) {
  if (auto* form = dynamic_cast<zrp::app::EditorForm*>(view)) return form;
  // The form has no meta-object of its own: findChild would take any widget.
  for (QWidget* child : view->findChildren<QWidget*>())
    if (auto* form = dynamic_cast<zrp::app::EditorForm*>(child)) return form;
  return nullptr;
}

// Opens every other editor of the catalogue and commits one field in it.
bool BenchOtherEditors(int runs) {
  bool any = false;
  std::printf("\nOther editors, %d runs each (offscreen platform)\n", runs);
  for (const zrp::app::ViewEntry& entry : zrp::app::ViewCatalogue()) {
    if (!entry.factory || entry.command == zrp::app::cmd::kChannelInformation) continue;
    any = true;
    const std::string name(entry.viewClass);
    std::vector<double> open;
    std::unique_ptr<zrp::app::EditorView> view;
    for (int i = 0; i < runs; ++i) {
      view.reset();
      QCoreApplication::processEvents();
      const auto t0 = Clock::now();
      view.reset(entry.factory(nullptr));
      if (!view) break;  // offered only with a start-up switch
      view->resize(900, 640);
      view->show();
      view->FocusFirstControl();
      QCoreApplication::processEvents();
      view->repaint();
      open.push_back(Ms(Clock::now() - t0));
    }
    if (!view) {
      std::printf("%-36s not offered without its start-up switch\n", (name + ": open").c_str());
      continue;
    }
    Print((name + ": open").c_str(), Summary(open), 30);
    zrp::app::EditorForm* form = FormOf(view.get());
    CommitRow row;
    if (!form || !FindCommitRow(*form, row)) {
      std::printf("%-36s no list, check box, spin row or grid cell to commit\n", (name + ": commit").c_str());
      continue;
    }
    std::vector<double> commits;
    for (int i = 0; i < runs * 10; ++i) {
      const auto t0 = Clock::now();
      CommitThroughControl(*form, row, i);
      view->repaint();
      commits.push_back(Ms(Clock::now() - t0));
    }
    Print((name + ": commit").c_str(), Summary(commits), 5);
  }
  if (!any) std::printf("(no other editor is in the catalogue yet)\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const std::filesystem::path language =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "zrp417e.lng";
  if (!zrp::Language::Instance().LoadFile(language.string(), "English")) {
    std::fprintf(stderr, "cannot load %s\n", language.string().c_str());
    return 1;
  }
  zrp::app::CreateFonts();
  if (!zrp::bench::FortyEightChannels()) {
    std::fprintf(stderr, "could not make 48 channels\n");
    return 1;
  }

  // Opening: the view built, shown, laid out and painted once.
  std::vector<double> open;
  std::unique_ptr<zrp::app::ChannelInfoView> view;
  for (int i = 0; i < runs; ++i) {
    view.reset();
    QCoreApplication::processEvents();
    const auto t0 = Clock::now();
    view = std::make_unique<zrp::app::ChannelInfoView>();
    view->resize(1100, 640);
    view->show();
    view->FocusFirstControl();
    QCoreApplication::processEvents();
    view->repaint();
    open.push_back(Ms(Clock::now() - t0));
  }

  zrp::app::GridWidget* grid = view->Grid();
  const int receive = view->Model().ColumnOfField(zrp::kFieldReceive);
  const int decode = view->Model().ColumnOfField(zrp::kFieldDecode);
  // One commit: open the cell's editor with a new value, commit (the store
  // and the grid's refresh), repaint. Returns the whole and the part before
  // the repaint.
  struct Commits {
    std::vector<double> whole, stored;
  };
  auto commit = [&](const std::function<void(int)>& edit, int n) {
    Commits c;
    for (int i = 0; i < n; ++i) {
      const auto t0 = Clock::now();
      edit(i);
      if (!grid->CloseEditor(true)) return Commits{};
      const auto t1 = Clock::now();
      grid->repaint();
      c.whole.push_back(Ms(Clock::now() - t0));
      c.stored.push_back(Ms(t1 - t0));
    }
    return c;
  };
  const int commits = runs * 10;
  // Every commit changes the cell: the value alternates on each pass over
  // the 16 rows.
  const Commits frequency = commit(
      [&](int i) {
        grid->BeginEdit({1 + i % 16, receive}, QString::fromStdString((i / 16) % 2 ? "146.5" : "147.25"));
      },
      commits);
  const Commits tone =
      commit([&](int i) { grid->BeginEdit({1 + i % 16, decode}, std::nullopt, 1 + (i / 16) % 2); }, commits);
  const int channels = zrp::Channels().TotalChannels();

  std::printf("Channel information editor, %d channels, %d runs (offscreen platform)\n", channels, runs);
  Print("open the editor", Summary(open), 50);
  Print("commit a typed receive frequency", Summary(frequency.whole), 5);
  Print("  of which store and refresh", Summary(frequency.stored), 5);
  Print("commit a tone chosen from the list", Summary(tone.whole), 5);
  Print("  of which store and refresh", Summary(tone.stored), 5);
  view.reset();
  BenchOtherEditors(runs);
  return frequency.whole.empty() || tone.whole.empty() ? 1 : 0;
}
