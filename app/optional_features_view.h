// The optional features editor window: the generic form over the optional
// features model, with the data password dialog behind its button.
#pragma once

class QWidget;

namespace zrp::app {

class EditorView;

// The factory of the view catalogue.
EditorView* MakeOptionalFeaturesView(QWidget* parent);

}  // namespace zrp::app
