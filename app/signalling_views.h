// The windows of the signalling editors: 5-tone encode/decode, decode
// configuration, 5-tone system parameter, maker tone and DTMF. Each is the
// generic form over its editor model; the system parameter window adds the
// system selector above its pages, and the encode/decode window's button
// opens the decode configuration on the decode code chosen in its list.
#pragma once

class QWidget;

namespace zrp::app {

class EditorView;

EditorView* MakeFiveToneCodesView(QWidget* parent);
EditorView* MakeDecodeConfigurationView(QWidget* parent);
EditorView* MakeFiveToneSystemView(QWidget* parent);
EditorView* MakeMakerToneView(QWidget* parent);
EditorView* MakeDtmfView(QWidget* parent);

}  // namespace zrp::app
