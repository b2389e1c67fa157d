// The system clipboard as plain text.
#pragma once

#include <string>

namespace zrp::qt {

void SetClipboardText(const std::string& text);
// Empty when the clipboard holds no text.
std::string ClipboardText();

}  // namespace zrp::qt
