// Outside programs on Linux through posix_spawn: an argument vector, default
// signal dispositions and an empty mask in the child, stdin from /dev/null,
// and a waiting thread for the children nobody waits for.
#include "platform/childProcess.h"

#include "platform/threads/thread.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

// Handed to the spawn calls below, so a child gets this process's environment as it stands.
extern char** environ;

namespace
{
// posix_spawn's attributes and file actions, destroyed with the scope.
struct SpawnSetup
{
   posix_spawnattr_t attributes;
   posix_spawn_file_actions_t actions;
   SpawnSetup()
   {
      posix_spawnattr_init(&attributes);
      posix_spawn_file_actions_init(&actions);
   }
   ~SpawnSetup()
   {
      posix_spawn_file_actions_destroy(&actions);
      posix_spawnattr_destroy(&attributes);
   }
   // A copy would destroy the same attributes and actions twice.
   SpawnSetup(const SpawnSetup&) = delete;
   SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Blocks until the child ends, which removes its zombie; the status is dropped. The pid travels
// inside the pointer itself, packed by reapInBackground.
void waitForChild(void* argument)
{
   const pid_t child = pid_t(reinterpret_cast<intptr_t>(argument));
   while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
   {
   }
}

// Waiting threads, pruned as they finish. Never destroyed: the end of the
// process must not wait for a child to end.
std::vector<Thread*>& waitingThreads()
{
   static std::vector<Thread*>* threads = new std::vector<Thread*>;
   return *threads;
}
} // namespace

namespace Platform
{
// Gives the pid, or -1 on failure. The caller must then see the child reaped, through
// hasChildEnded or reapInBackground.
S32 startChild(const ChildStart& start)
{
   if (start.arguments.empty() || start.arguments[0].empty())
      return -1;
   SpawnSetup setup;
   // Ignored signals and the signal mask both survive exec, so without these two settings the
   // child would inherit them from this process.
   sigset_t signals;
   sigfillset(&signals);
   posix_spawnattr_setsigdefault(&setup.attributes, &signals);
   sigemptyset(&signals);
   posix_spawnattr_setsigmask(&setup.attributes, &signals);
   // The two sets above take effect only with these flags.
   short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
   if (start.newSession)
      flags |= POSIX_SPAWN_SETSID;
   posix_spawnattr_setflags(&setup.attributes, flags);

   posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
   // The copy made by dup2 stays open across exec even when the original is marked close-on-exec.
   // A negative descriptor leaves the child our own output.
   if (start.outputDescriptor >= 0 && start.outputDescriptor != 1)
      posix_spawn_file_actions_adddup2(&setup.actions, start.outputDescriptor, 1);
   if (!start.directory.empty())
      posix_spawn_file_actions_addchdir_np(&setup.actions, start.directory.c_str());

   // argv needs writable characters. The strings must not move or change once their addresses are
   // taken.
   std::vector<std::string> texts(start.arguments);
   std::vector<char*> argv;
   for (std::string& text : texts)
      argv.push_back(&text[0]);
   argv.push_back(nullptr);

   pid_t child;
   const int failure = start.searchPath
                          ? posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ)
                          : posix_spawn(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
   return failure == 0 ? S32(child) : -1;
}

void reapInBackground(S32 child)
{
   std::vector<Thread*>& threads = waitingThreads();
   // The index stays put after an erase, as the next thread slides into its place.
   for (size_t i = 0; i < threads.size();)
   {
      if (threads[i]->isRunning())
         ++i;
      else
      {
         delete threads[i];
         threads.erase(threads.begin() + std::ptrdiff_t(i));
      }
   }
   threads.push_back(new Thread(&waitForChild, reinterpret_cast<void*>(intptr_t(child)), true));
}

// Also reaps the child, so its pid may be reused after a true answer: do not ask again.
bool hasChildEnded(S32 child)
{
   for (;;)
   {
      const pid_t answer = waitpid(pid_t(child), nullptr, WNOHANG);
      if (answer < 0 && errno == EINTR)
         continue;
      // 0 means still running; an error, such as no such child, counts as ended.
      return answer != 0;
   }
}

bool runCollectingOutput(ChildStart start, size_t outputLimit, const std::function<void()>& whileWaiting,
                         std::string& output, S32& exitStatus)
{
   int ends[2];
   if (pipe2(ends, O_CLOEXEC) != 0)
      return false;
   // Our end never blocks: a program the child left running may hold the
   // other end open after the child has ended.
   fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
   // start is our own copy, so the caller's is untouched.
   start.outputDescriptor = ends[1];
   const pid_t child = pid_t(startChild(start));
   // While we held this end open, reading would never reach end of file.
   close(ends[1]);
   if (child < 0)
   {
      close(ends[0]);
      return false;
   }
   output.clear();
   bool overflowed = false;
   bool outputOpen = true;
   int status = 0;
   for (;;)
   {
      if (outputOpen)
      {
         pollfd readable = {ends[0], POLLIN, 0};
         if (poll(&readable, 1, 50) > 0)
         {
            char bytes[65536];
            const ssize_t count = read(ends[0], bytes, sizeof(bytes));
            if (count > 0 && output.size() + size_t(count) <= outputLimit)
               output.append(bytes, size_t(count));
            else if (count > 0)
            {
               // The chunk that breaks the limit is dropped whole: with a limit of 100000 and
               // 65536 bytes held, 40000 more would make 105536. The loop goes on until the killed
               // child is reaped.
               overflowed = true;
               outputOpen = false;
               kill(child, SIGKILL);
            }
            else if (count == 0 || (errno != EINTR && errno != EAGAIN))
               outputOpen = false;
         }
      }
      else
         poll(nullptr, 0, 50);
      const pid_t answer = waitpid(child, &status, WNOHANG);
      if (answer == child || (answer < 0 && errno != EINTR))
         break;
      if (whileWaiting)
         whileWaiting();
   }
   // What the child wrote just before it ended.
   while (outputOpen && !overflowed)
   {
      char bytes[65536];
      const ssize_t count = read(ends[0], bytes, sizeof(bytes));
      if (count > 0 && output.size() + size_t(count) <= outputLimit)
         output.append(bytes, size_t(count));
      else if (count < 0 && errno == EINTR)
         continue;
      else
      {
         // Bytes in hand here can only mean the limit was passed; end of file or an empty pipe
         // gives 0 or less.
         overflowed = count > 0;
         outputOpen = false;
      }
   }
   close(ends[0]);
   // A true result only says the program ran: a child ended by a signal or cut off for its output
   // gives status -1.
   exitStatus = !overflowed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return true;
}
} // namespace Platform
