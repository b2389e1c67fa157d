// The editor windows of the program: which command opens which view in which
// kind of frame. An editor joins the program with one entry in the table of
// view_catalogue.cpp naming its factory; until then its command opens
// nothing.
#pragma once

#include <span>
#include <string_view>

class QWidget;

namespace zrp::app {

class EditorView;

enum class FrameKind {
  Child,     // plain editor window
  Special,   // fixed-size editor window
  ZoneInfo,  // the channel information window
};

using EditorFactory = EditorView* (*)(QWidget* parent);

struct ViewEntry {
  int command;
  int titleId;  // window title until the view sets its own
  std::string_view viewClass;
  FrameKind frame;
  EditorFactory factory;  // nullptr: not built yet
};

// Every editor, in menu order.
std::span<const ViewEntry> ViewCatalogue();
// The entry of a command, or nullptr when the command opens no editor.
const ViewEntry* FindView(int command);
// The factory in use for a command: a replacement set by
// SetFactoryForTesting, else the table's.
EditorFactory FactoryOf(int command);
// Replaces a command's factory for the run (tests; nullptr restores).
void SetFactoryForTesting(int command, EditorFactory factory);

}  // namespace zrp::app
