// The registry behind ThreadManager: a Vector of the running threads and the
// mutex that guards it.
#include "platform/threads/threadManager.h"

#include "core/tVector.h"
#include "platform/threads/mutexGuard.h"

#include <new>

namespace
{
struct ThreadRegistry
{
   Vector<Thread*> threads;
   Mutex mutex;
};

alignas(ThreadRegistry) unsigned char gRegistryStorage[sizeof(ThreadRegistry)];

// Never destroyed: threads still ending while the process exits may
// unregister after static destructors have run.
ThreadRegistry& registry()
{
   static ThreadRegistry* instance = new (gRegistryStorage) ThreadRegistry();
   return *instance;
}
} // namespace

void ThreadManager::addThread(Thread* thread)
{
   ThreadRegistry& r = registry();
   MutexGuard guard(r.mutex);
   if (!getThreadById(thread->getId()))
      r.threads.pushBack(thread);
}

void ThreadManager::removeThread(Thread* thread)
{
   ThreadRegistry& r = registry();
   MutexGuard guard(r.mutex);
   const ThreadId id = thread->getId();
   for (U32 i = 0; i < r.threads.count(); ++i)
      if (r.threads[i]->getId() == id)
      {
         r.threads.eraseAt(i);
         return;
      }
}

Thread* ThreadManager::getThreadById(ThreadId id)
{
   ThreadRegistry& r = registry();
   MutexGuard guard(r.mutex);
   for (U32 i = r.threads.count(); i-- > 0;)
      if (r.threads[i]->getId() == id)
         return r.threads[i];
   return nullptr;
}
