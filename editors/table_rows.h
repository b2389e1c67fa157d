// Short forms for the rows of an editor's tables: a number, a list, a check
// box, a heading, a grid or a button, each with its label id and machine
// name, so that a table reads as the layout it describes.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "editors/table_editor.h"

namespace zrp::rows {

inline EditorRow Number(std::string name, int labelId, NumberSpec spec, ControlKind kind = ControlKind::EditSpin) {
  return FieldRow(std::move(name), labelId, kind, std::make_shared<NumberField>(spec));
}

inline EditorRow Of(std::string name, int labelId, ControlKind kind, std::shared_ptr<Field> field) {
  return FieldRow(std::move(name), labelId, kind, std::move(field));
}

inline EditorRow List(std::string name, int labelId, Address address, int width, ValueList entries,
                      unsigned mask = 0) {
  return Of(std::move(name), labelId, ControlKind::List,
            std::make_shared<ListField>(address, width, std::move(entries), mask));
}

// An on/off check box, ticked when the bits under the mask are clear.
inline EditorRow Check(std::string name, int labelId, Address address, unsigned mask) {
  return Of(std::move(name), labelId, ControlKind::CheckBox, std::make_shared<BitField>(address, mask));
}

inline EditorRow Heading(std::string name, int labelId) {
  return FieldRow(std::move(name), labelId, ControlKind::GroupHeading);
}

inline EditorRow Grid(std::string name, GridModel* grid) {
  EditorRow r = FieldRow(std::move(name), 0, ControlKind::Grid);
  r.grid = grid;
  return r;
}

inline EditorRow Button(std::string name, int labelId, std::function<bool()> press) {
  EditorRow r = FieldRow(std::move(name), labelId, ControlKind::Button);
  r.press = std::move(press);
  return r;
}

// The row with an enabled rule.
inline EditorRow EnabledWhen(EditorRow row, std::function<bool()> enabled) {
  row.enabled = std::move(enabled);
  return row;
}

}  // namespace zrp::rows
