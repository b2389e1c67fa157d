// What an editor offers its window: tabs of rows, each row a label and a
// control of one kind, with the value to show, the ways to store a new one,
// and whether the row is enabled and shown. One generic form draws any
// editor model; grids are offered through GridModel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrp {

class GridModel;

enum class ControlKind {
  List,          // drop-down list of value entries
  Edit,          // text edit
  EditSpin,      // text edit with spin buttons
  EditableList,  // drop-down list that also takes typed text
  CheckBox,
  GroupHeading,  // a heading over the rows below it; stores nothing
  Grid,          // a grid (GridModel) in the row's place
  Button,        // opens a dialog or runs an action
  Text,          // a text the model supplies; stores nothing
};

// One entry of a value list: the text shown (a language text, or the given
// text when textId is 0) and the value stored.
struct ValueEntry {
  int textId = 0;
  int value = 0;
  std::string text;  // used when textId is 0; appended after a blank otherwise
  std::string Shown() const;
};
using ValueList = std::vector<ValueEntry>;

// The text of the entry holding `value`, or nullopt when it is not listed.
std::optional<std::string> TextOfValue(const ValueList& list, int value);
// The first entry whose text begins with `c` (case-insensitive), or -1.
int FirstEntryStartingWith(const ValueList& list, char c);

// What an edit control accepts.
struct EditLimits {
  int maxLength = 0;      // 0: no limit
  std::string accepted;   // characters accepted; empty: any
  bool upperCase = false; // typed letters become capitals
  bool oneDecimalPoint = false;  // '.' and ',' both count; a second one is dropped
  // Filters typed text as the control would: upper-cases, drops characters
  // that are not accepted (and a second decimal point), cuts at the maximum
  // length.
  std::string Filter(std::string_view typed) const;
};

struct RowSpec {
  int labelId = 0;
  ControlKind kind = ControlKind::Edit;
  // The row's stable machine name, "editor.setting" in kebab case (e.g.
  // "mdc-1200.own-id"): scripts address the setting by it, so it never
  // changes with the label's text. Empty for headings.
  std::string name;
};

class EditorModel {
 public:
  virtual ~EditorModel() = default;

  virtual int TitleId() const = 0;
  virtual int TabCount() const { return 1; }
  virtual int TabLabelId(int /*tab*/) const { return 0; }
  virtual int RowCount(int tab) const = 0;
  virtual RowSpec Row(int tab, int row) const = 0;

  // The text an edit or editable list shows; empty when the stored value
  // is out of range or blank.
  virtual std::string Text(int tab, int row) const = 0;
  // The stored value a list or check box shows; nullopt when it is not in
  // the list (the control shows empty).
  virtual std::optional<int> Value(int /*tab*/, int /*row*/) const { return std::nullopt; }
  virtual ValueList Entries(int /*tab*/, int /*row*/) const { return {}; }
  virtual EditLimits Limits(int /*tab*/, int /*row*/) const { return {}; }
  virtual bool Enabled(int /*tab*/, int /*row*/) const { return true; }
  virtual bool Shown(int /*tab*/, int /*row*/) const { return true; }
  virtual GridModel* Grid(int /*tab*/, int /*row*/) { return nullptr; }
  // A short text the form shows beside a row's control (a value worked out
  // from it, such as a voltage); nullopt: the row has none.
  virtual std::optional<std::string> Note(int /*tab*/, int /*row*/) const { return std::nullopt; }

  // Commits: true when the data set changed (the form then re-reads every
  // row and tells the other views).
  virtual bool StoreText(int /*tab*/, int /*row*/, std::string_view /*text*/) { return false; }
  virtual bool StoreValue(int /*tab*/, int /*row*/, int /*value*/) { return false; }
  virtual bool StoreChecked(int tab, int row, bool checked) { return StoreValue(tab, row, checked ? 1 : 0); }
  virtual bool Step(int /*tab*/, int /*row*/, int /*direction*/) { return false; }
  virtual bool Press(int /*tab*/, int /*row*/) { return false; }
};

// Where the focus goes when the focused row became disabled or hidden: the
// next enabled and shown row of the tab after `row` (wrapping), or -1.
int NextFocusableRow(const EditorModel& model, int tab, int row);

struct RowPlace {
  int tab;
  int row;
};
// The row with a machine name, or nullopt.
std::optional<RowPlace> FindRowByName(const EditorModel& model, std::string_view name);

}  // namespace zrp
