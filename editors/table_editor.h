// An editor made of tables: per tab an ordered list of rows, each a label,
// a control kind, the field it edits and its enabled and shown rules. An
// editor is its tables; the machinery here answers the form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/editor_model.h"
#include "editors/fields.h"

namespace zrp {

struct EditorRow {
  int labelId = 0;
  ControlKind kind = ControlKind::Edit;
  std::shared_ptr<Field> field;            // none for headings, buttons, grids
  std::function<bool()> enabled;           // none: always
  std::function<bool()> shown;             // none: always
  std::function<bool()> press;             // buttons
  GridModel* grid = nullptr;               // grid rows
  std::string name;                        // machine name (RowSpec::name)
  std::function<std::string()> note;       // text beside the control, if any
};

// A row of a table: its machine name beside its label id, the control, the
// field it edits and, where it has them, its enabled and shown rules.
inline EditorRow FieldRow(std::string name, int labelId, ControlKind kind, std::shared_ptr<Field> field = nullptr,
                          std::function<bool()> enabled = {}, std::function<bool()> shown = {}) {
  EditorRow row;
  row.name = std::move(name);
  row.labelId = labelId;
  row.kind = kind;
  row.field = std::move(field);
  row.enabled = std::move(enabled);
  row.shown = std::move(shown);
  return row;
}

struct EditorTab {
  int labelId = 0;
  std::vector<EditorRow> rows;
};

class TableEditor : public EditorModel {
 public:
  TableEditor(int titleId, std::vector<EditorTab> tabs) : titleId_(titleId), tabs_(std::move(tabs)) {}

  int TitleId() const override { return titleId_; }
  int TabCount() const override { return static_cast<int>(tabs_.size()); }
  int TabLabelId(int tab) const override { return tabs_[tab].labelId; }
  int RowCount(int tab) const override { return static_cast<int>(tabs_[tab].rows.size()); }
  RowSpec Row(int tab, int row) const override;
  std::string Text(int tab, int row) const override;
  std::optional<int> Value(int tab, int row) const override;
  ValueList Entries(int tab, int row) const override;
  EditLimits Limits(int tab, int row) const override;
  bool Enabled(int tab, int row) const override;
  bool Shown(int tab, int row) const override;
  GridModel* Grid(int tab, int row) override { return At(tab, row).grid; }
  std::optional<std::string> Note(int tab, int row) const override;
  bool StoreText(int tab, int row, std::string_view text) override;
  bool StoreValue(int tab, int row, int value) override;
  bool Step(int tab, int row, int direction) override;
  bool Press(int tab, int row) override;

 protected:
  const EditorRow& At(int tab, int row) const { return tabs_[tab].rows[row]; }

 private:
  int titleId_;
  std::vector<EditorTab> tabs_;
};

}  // namespace zrp
