// The message box's process: known to korval through a page both processes
// share, where its fork writes its id; ended from the quit signal's handler,
// and bound to korval's life by the parent-death signal.
#include "platformLinux/linuxMessageBoxProcess.h"

#include <atomic>
#include <csignal>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
// What korval and the box's process both see, whichever comes first: the
// handler asks for the end before it reads the id, and the box's process
// writes its id before it looks at the ask, so one of them ends the box.
struct SharedBoxState
{
   std::atomic<pid_t> boxProcess{0};
   std::atomic<bool> endAsked{false};
};

static_assert(std::atomic<bool>::is_always_lock_free, "shared between processes and read in a signal handler");
static_assert(std::atomic<pid_t>::is_always_lock_free, "shared between processes and read in a signal handler");

// Whether this thread shows a box now; a fork copies the forking thread's
// flag, so only the box's process finds it set.
thread_local bool tShowing = false;

std::atomic<bool> gShowing{false};
SharedBoxState* gShared = nullptr;
pid_t gKorval = 0;

// Runs in every child forked in the process, before the fork returns there.
void onForked()
{
   if (!tShowing)
      return;
   tShowing = false;
   // The quit signals end the box's process itself, not a copy of korval's
   // handler, and korval's end ends it.
   std::signal(SIGINT, SIG_DFL);
   std::signal(SIGTERM, SIG_DFL);
   prctl(PR_SET_PDEATHSIG, SIGKILL);
   gShared->boxProcess.store(getpid());
   // korval ended, or was asked to, before the box came up.
   if (getppid() != gKorval || gShared->endAsked.load() || MessageBoxProcess::quitSignalled())
      _exit(1);
}

bool prepare()
{
   static const bool prepared = [] {
      void* page = mmap(nullptr, sizeof(SharedBoxState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
      if (page == MAP_FAILED)
         return false;
      gShared = new (page) SharedBoxState;
      return pthread_atfork(nullptr, nullptr, &onForked) == 0;
   }();
   return prepared;
}
} // namespace

namespace MessageBoxProcess
{
Showing::Showing()
{
   if (!prepare())
      return;
   gKorval = getpid();
   gShared->boxProcess.store(0);
   gShared->endAsked.store(false);
   tShowing = true;
   gShowing.store(true);
}

Showing::~Showing()
{
   gShowing.store(false);
   tShowing = false;
   if (gShared)
      gShared->boxProcess.store(0);
}

bool Showing::endedBySignal() const
{
   return gShared && gShared->endAsked.load();
}

void endFromSignal()
{
   if (!gShowing.load())
      return;
   gShared->endAsked.store(true);
   const pid_t box = gShared->boxProcess.load();
   if (box > 0)
      kill(box, SIGKILL);
}
} // namespace MessageBoxProcess
