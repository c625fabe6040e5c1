// Another client of the test desktop's X server, as a tool or a window
// manager is: it finds a window by its title and destroys it, behind the
// back of the program that made it. Window ids are X's; Xlib's own names
// stay inside otherXClient.cpp.
#pragma once

#include <string>

namespace OtherXClient
{
// The first window titled so, searched from the root down, once it exists
// within the time; 0 when none does.
unsigned long findWindow(const std::string& title, int timeoutMs);
// Destroys the window; true once the X server has.
bool destroyWindow(unsigned long window);
} // namespace OtherXClient
