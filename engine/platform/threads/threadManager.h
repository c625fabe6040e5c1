// ThreadManager: the process-wide registry of running Threads, looked up by
// OS thread id. Every operation holds the registry's own mutex.
#pragma once

#include "platform/threads/thread.h"

class ThreadManager
{
public:
   // Appends the thread unless a thread with its id is already listed.
   static void addThread(Thread* thread);
   // Removes the first listed thread with the thread's id; order is kept.
   static void removeThread(Thread* thread);
   // The most recently listed thread with that id, or null.
   static Thread* getThreadById(ThreadId id);
};
