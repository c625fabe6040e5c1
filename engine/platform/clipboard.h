// The system clipboard's text. It needs the display: without one the
// clipboard reads as empty and refuses writes.
#pragma once

#include <string>

namespace Platform
{
// The clipboard's text (UTF-8); "" when it holds none or there is no display.
std::string readClipboardText();
// Puts the text on the clipboard; false when it can't (no display, busy).
bool writeClipboardText(const char* text);
} // namespace Platform
