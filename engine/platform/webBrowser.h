// Opening an address in the user's web browser.
#pragma once

namespace Platform
{
// Hands the address, as one argument and through no shell, to the desktop's
// opener; false when it could not be started.
bool openWebBrowser(const char* address);
} // namespace Platform
