// The Support Utility: two service options for the run of the program,
// Encrypt Mode (data files saved with a key byte, a scrambled link to the
// radio) and File Information (more details in the file and firmware
// dialogs). Each box shows its option and switches it at once; nothing is
// kept in the settings store. Only a program started with the
// "SupportUtility" switch opens it.
#pragma once

class QWidget;

namespace zrp::app {

class EditorView;

// nullptr without the "SupportUtility" switch.
EditorView* MakeSupportUtilityView(QWidget* parent);

}  // namespace zrp::app
