// The process that shows a message box. SDL forks one for every box on X11
// (and starts a helper program from one on Wayland), and that process must
// not outlive korval's run nor keep it from ending: while a box waits, a quit
// signal ends the box's process and the box answers as closed, and a box's
// process dies with korval however korval ends.
#pragma once

namespace MessageBoxProcess
{
// A box shown on this thread meanwhile: a process forked here shows it.
class Showing
{
public:
   Showing();
   ~Showing();
   Showing(const Showing&) = delete;
   Showing& operator=(const Showing&) = delete;

   // Whether a quit signal ended the box.
   bool endedBySignal() const;
};

// From the quit signal's handler, where only async-signal-safe calls are
// made: ends the process of the box that waits, if one does.
void endFromSignal();

// Whether a quit signal came during the run (linuxProcess.cpp): a box shown
// after it would keep the run from ending, and is printed instead.
bool quitSignalled();
} // namespace MessageBoxProcess
