// Re-entrant mutexes, semaphores with time-outs, thread launch, relaunch,
// stop requests, the thread registry, and recovery from a failed start.
#include "platform/threads/mutex.h"
#include "platform/threads/mutexGuard.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"
#include "platform/threads/threadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
bool lockFromOtherThread(Mutex& mutex)
{
   bool taken = false;
   std::thread other([&]() {
      taken = mutex.lock(false);
      if (taken)
         mutex.unlock();
   });
   other.join();
   return taken;
}

TEST(Mutex, IsReEntrantForItsOwnerAndClosedToOthers)
{
   Mutex mutex;
   ASSERT_TRUE(mutex.lock(true));
   EXPECT_TRUE(mutex.lock(false));
   EXPECT_FALSE(lockFromOtherThread(mutex));
   mutex.unlock();
   // One hold left: still closed.
   EXPECT_FALSE(lockFromOtherThread(mutex));
   mutex.unlock();
   EXPECT_TRUE(lockFromOtherThread(mutex));

   {
      MutexGuard guard(mutex);
      EXPECT_TRUE(guard.isLocked());
      EXPECT_FALSE(lockFromOtherThread(mutex));
   }
   EXPECT_TRUE(lockFromOtherThread(mutex));
}

TEST(Mutex, SerialisesWritersFromManyThreads)
{
   Mutex* mutex = newMutex();
   long total = 0;
   std::thread workers[4];
   for (std::thread& worker : workers)
      worker = std::thread([&]() {
         for (int i = 0; i < 100000; ++i)
         {
            MutexGuard outer(mutex);
            MutexGuard inner(mutex);
            total = total + 1;
         }
      });
   for (std::thread& worker : workers)
      worker.join();
   EXPECT_EQ(400000, total);
   delete mutex;
}

TEST(Mutex, AnUnlockByAThreadThatHoldsNothingGivesNothingAway)
{
   Mutex mutex;
   ASSERT_TRUE(mutex.lock(true));
   std::thread([&]() { mutex.unlock(); }).join();
   EXPECT_FALSE(lockFromOtherThread(mutex));
   mutex.unlock();
   EXPECT_TRUE(lockFromOtherThread(mutex));
   // Unlocking a free mutex leaves it free and unowned.
   mutex.unlock();
   EXPECT_TRUE(lockFromOtherThread(mutex));
}

TEST(Mutex, ABlockedTakerWaitsForTheOwnersLastUnlockThenOwnsItReEntrantly)
{
   Mutex mutex;
   ASSERT_TRUE(mutex.lock(true));
   ASSERT_TRUE(mutex.lock(true));
   std::atomic<bool> started{false}, taken{false}, release{false};
   std::thread taker([&]() {
      started = true;
      mutex.lock(true);
      taken = true;
      // Now the taker's own: nested takes count, and the first owner is kept
      // out until both are given back.
      mutex.lock(false);
      mutex.unlock();
      while (!release)
         std::this_thread::yield();
      mutex.unlock();
   });
   while (!started)
      std::this_thread::yield();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   EXPECT_FALSE(taken);
   mutex.unlock();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   EXPECT_FALSE(taken);
   mutex.unlock();
   while (!taken)
      std::this_thread::yield();
   EXPECT_FALSE(mutex.lock(false));
   release = true;
   taker.join();
   EXPECT_TRUE(mutex.lock(false));
   mutex.unlock();
}

TEST(Mutex, EverySleeperIsWokenInTurnAfterOneRelease)
{
   // All takers are asleep before the lock is let go once; each must still be
   // woken by the one before it, or the test never ends.
   Mutex mutex;
   ASSERT_TRUE(mutex.lock(true));
   std::atomic<int> waiting{0}, done{0};
   std::thread takers[6];
   for (std::thread& taker : takers)
      taker = std::thread([&]() {
         ++waiting;
         MutexGuard guard(mutex);
         ++done;
      });
   while (waiting != 6)
      std::this_thread::yield();
   std::this_thread::sleep_for(std::chrono::milliseconds(50));
   EXPECT_EQ(0, done);
   mutex.unlock();
   for (std::thread& taker : takers)
      taker.join();
   EXPECT_EQ(6, done);
}

TEST(Mutex, PollsAndBlockingTakesAtAnyDepthNeverOverlap)
{
   // Threads mix polls and blocking takes, nested one to three deep, while
   // holding long enough that others sleep; no two are ever inside at once.
   Mutex mutex;
   std::atomic<int> inside{0}, overlaps{0};
   long total = 0;
   std::thread workers[6];
   for (int w = 0; w < 6; ++w)
      workers[w] = std::thread([&, w]() {
         for (int i = 0; i < 3000; ++i)
         {
            const bool poll = (i + w) % 3 == 0;
            if (!mutex.lock(!poll))
               continue;
            const int depth = 1 + (i + w) % 3;
            for (int d = 1; d < depth; ++d)
               EXPECT_TRUE(mutex.lock(d % 2 == 0));
            if (inside.fetch_add(1) != 0)
               ++overlaps;
            total = total + 1;
            if (i % 64 == 0)
               std::this_thread::sleep_for(std::chrono::microseconds(50));
            inside.fetch_sub(1);
            for (int d = 0; d < depth; ++d)
               mutex.unlock();
         }
      });
   for (std::thread& worker : workers)
      worker.join();
   EXPECT_EQ(0, overlaps);
   // Every blocking take (two in three) got in; polls got in or didn't.
   EXPECT_GE(total, 6 * 2000);
   EXPECT_LE(total, 6 * 3000);
   EXPECT_TRUE(lockFromOtherThread(mutex));
}

TEST(Semaphore, CountsPollsAndTimesOut)
{
   Semaphore two(2);
   EXPECT_TRUE(two.wait(false, 0));
   EXPECT_TRUE(two.wait(true, 0));
   EXPECT_FALSE(two.wait(false, 0));
   two.post();
   EXPECT_TRUE(two.wait(false, 0));

   // A timed wait that ran out took no count: false, after the time-out.
   Semaphore empty(0);
   const auto start = std::chrono::steady_clock::now();
   EXPECT_FALSE(empty.wait(true, 50));
   EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

   // A post from another thread ends a wait without limit.
   std::thread poster([&]() { empty.post(); });
   EXPECT_TRUE(empty.wait(true, Semaphore::WaitForever));
   poster.join();
   EXPECT_FALSE(empty.wait(false, 0));
}

struct RunLog
{
   std::atomic<int> runs{0};
   std::atomic<ThreadId> idSeen{0};
   std::atomic<bool> registered{false};
   Semaphore release{0};
};

void countRun(void* argument)
{
   RunLog* log = static_cast<RunLog*>(argument);
   log->idSeen = Thread::getCurrentThreadId();
   Thread* self = ThreadManager::getThreadById(Thread::getCurrentThreadId());
   log->registered = self && self->getId() == log->idSeen;
   log->release.wait(true, Semaphore::WaitForever);
   ++log->runs;
}

TEST(Thread, RunsItsBodyAgainAfterItEnded)
{
   RunLog log;
   Thread thread(countRun, &log);
   EXPECT_FALSE(thread.isRunning());
   EXPECT_EQ(0u, thread.getId());
   EXPECT_TRUE(thread.waitForExit());

   ASSERT_TRUE(thread.launch());
   EXPECT_TRUE(thread.isRunning());
   // Running: a second launch does nothing.
   EXPECT_FALSE(thread.launch());
   log.release.post();
   EXPECT_TRUE(thread.waitForExit());
   EXPECT_FALSE(thread.isRunning());
   EXPECT_EQ(1, log.runs);
   EXPECT_TRUE(log.registered);
   EXPECT_EQ(log.idSeen.load(), thread.getId());
   EXPECT_FALSE(sameThreadId(thread.getId(), Thread::getCurrentThreadId()));
   EXPECT_EQ(nullptr, ThreadManager::getThreadById(thread.getId()));

   // Relaunch without anyone having waited for the first run's end.
   log.release.post();
   ASSERT_TRUE(thread.launch());
   while (thread.isRunning())
      std::this_thread::yield();
   log.release.post();
   ASSERT_TRUE(thread.launch());
   EXPECT_TRUE(thread.waitForExit());
   EXPECT_EQ(3, log.runs);
}

TEST(Thread, CurrentIdIsTheKernelIdAlsoInAForkedChild)
{
   const ThreadId parentId = Thread::getCurrentThreadId();
   EXPECT_EQ(ThreadId(gettid()), parentId);
   const pid_t child = fork();
   if (child == 0)
      _exit(Thread::getCurrentThreadId() == ThreadId(gettid()) && Thread::getCurrentThreadId() != parentId ? 0 : 1);
   int status = -1;
   ASSERT_EQ(child, waitpid(child, &status, 0));
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class PollingThread : public Thread
{
public:
   std::atomic<int> rounds{0};

   ~PollingThread() override
   {
      mStopRequested = true;
      waitForExit();
   }

   void execute(void*) override
   {
      while (!isStopRequested())
      {
         ++rounds;
         usleep(1000);
      }
   }
};

TEST(Thread, DestructionStopsABodyThatPollsTheStopRequest)
{
   PollingThread* thread = new PollingThread();
   ASSERT_TRUE(thread->launch());
   while (thread->rounds < 3)
      std::this_thread::yield();
   EXPECT_TRUE(thread->isRunning());
   EXPECT_FALSE(thread->isStopRequested());
   delete thread;
}

TEST(Thread, RegistryListsEachIdOnceAndRemovesById)
{
   Thread first;
   Thread second;
   // Ids are 0 until a thread runs: both carry id 0 here.
   ThreadManager::addThread(&first);
   ThreadManager::addThread(&second);
   EXPECT_EQ(&first, ThreadManager::getThreadById(0));
   ThreadManager::removeThread(&second);
   EXPECT_EQ(nullptr, ThreadManager::getThreadById(0));
}

void noteRun(void* argument)
{
   *static_cast<std::atomic<bool>*>(argument) = true;
}

// The OS refuses the start (no room for the stack), then allows it again.
// The exit code tells what went wrong.
void launchAfterAFailedLaunch()
{
   std::atomic<bool> ran(false);
   Thread thread(noteRun, &ran);
   pthread_attr_t usual;
   pthread_attr_t huge;
   pthread_getattr_default_np(&usual);
   pthread_attr_init(&huge);
   pthread_attr_setstacksize(&huge, size_t(1) << 60);
   pthread_setattr_default_np(&huge);
   const bool started = thread.launch();
   pthread_setattr_default_np(&usual);
   if (started || thread.isRunning())
      _exit(2);
   if (!thread.launch() || !thread.waitForExit() || !ran)
      _exit(3);
   _exit(0);
}

// In a child with an alarm: a start gate kept by the failed launch would
// block the next launch for ever.
TEST(ThreadDeathTest, ALaunchThatFailedDoesNotBlockTheNextOne)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(
      {
         alarm(10);
         launchAfterAFailedLaunch();
      },
      ::testing::ExitedWithCode(0), "");
}
} // namespace
