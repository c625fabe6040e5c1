// GameInterface: the single application object. It owns the run (start-up,
// frames while running, tear-down), the application's services (devices and
// subsystems, see applicationServices.h), the platform event queue every
// stimulus from outside passes through, its dispatch by event type, and the
// journal that records a run's events and outside values and plays them back.
// DemoGame is the concrete class; the rest of the engine reaches the running
// one through Game.
#pragma once

#include "platform/applicationServices.h"
#include "platform/eventQueue.h"
#include "platform/platformEvent.h"
#include "platform/types.h"

class BackEnd;
class Stream;

class GameInterface
{
public:
   enum JournalMode : U32
   {
      JournalOff = 0,
      JournalSave = 1,
      JournalPlay = 2
   };

   // The new object becomes Game, the object events are posted to.
   GameInterface();
   virtual ~GameInterface();

   GameInterface(const GameInterface&) = delete;
   GameInterface& operator=(const GameInterface&) = delete;

   // The services the application holds; the one way script bindings reach
   // devices and subsystems.
   ApplicationServices& services() { return mServices; }
   // A back-end reports that its device went away while running: its kind
   // falls back to the headless back-end, and the first report says so once
   // (reportLostBackEnd).
   void backEndLost(BackEnd& lost, const char* reason);

   virtual void onTexturesLost() {}
   virtual void onTexturesRestored() {}
   virtual void redrawWindow() {}
   // A display device started or switched modes: the game's scripts lay the
   // canvas out again ("resetCanvas();").
   virtual void resetCanvasScripts() {}
   // The main window gained or lost the user's attention.
   virtual void onWindowFocusChange(bool active) {}

   // Any thread. While a journal plays back, only an exit request gets in:
   // the journal supplies everything else.
   virtual void postEvent(const PlatformEvent& event);
   // The record of an input event or a mouse move, posted.
   void postInputEvent(const InputEvent& event);
   void postMouseMotion(const MouseMotionEvent& event);
   // Main thread, once per frame: dispatches what was posted since the last
   // call, recording each event into the journal just before its handler runs.
   virtual void processEvents();
   // Any thread: whether events wait for the next processEvents.
   bool hasPendingEvents() { return mQueue.hasPosted(); }

   // Start-up, frames while running, tear-down. 1 when start-up failed, else 0.
   virtual S32 run(S32 argc, const char** argv);
   virtual bool startUp(S32 argc, const char** argv) { return false; }
   virtual void mainLoop() {}
   virtual void tearDown() {}

   // Hands the event to its handler; nothing while not running or while an
   // assertion is being handled, nothing for types the engine doesn't know.
   virtual void dispatchEvent(const PlatformEvent& event);
   virtual void onPacketReceived(const PlatformEvent& event) {}
   virtual void onMouseMove(const PlatformEvent& event) {}
   virtual void processInputEvent(const PlatformEvent& event) {}
   virtual void onQuit() {}
   virtual void processTimeEvent(const PlatformEvent& event) {}
   virtual void onConsoleLine(const PlatformEvent& event) {}
   virtual void onSocketAccept(const PlatformEvent& event) {}
   virtual void onSocketReceive(const PlatformEvent& event) {}
   virtual void onSocketNotify(const PlatformEvent& event) {}

   bool isRunning() const { return mRunning; }
   void setRunning(bool running) { mRunning = running; }
   bool isRestartRequested() const { return mRestartRequested; }
   void setRestartRequested(bool restart) { mRestartRequested = restart; }

   // The journal. Starting either mode reopens the one journal file on the new
   // name; there is no way back to recording nothing but the end of the run.
   void saveJournal(const char* fileName);
   void playJournal(const char* fileName, bool doBreak);
   // Main thread, once per frame: replays one journaled event.
   void journalProcess();
   JournalMode journalMode() const { return mJournalMode; }
   bool isJournalRecording() const { return mJournalMode == JournalSave; }
   bool isJournalPlaying() const { return mJournalMode == JournalPlay; }
   Stream* journalStream();

   // Values from outside that steer a run, written where they are used while
   // recording and read back in the same order while playing back.
   void writeJournalWord(U32 word);
   bool readJournalWord(U32& word);
   void writeJournalBytes(U32 size, const void* data);
   bool readJournalBytes(U32 size, void* buffer);

protected:
   // Tells whoever watches the run that a device was lost and the program
   // goes on without it.
   virtual void reportLostBackEnd(const char* deviceName, const char* reason) {}
   // Stops in a debugger before the last record of a journal played with its
   // break flag.
   virtual void breakBeforeLastJournalRecord();

private:
   bool canDispatch() const;
   void recordEvent(const PlatformEvent& event);
   void endPlayback();

   JournalMode mJournalMode;
   bool mRunning;
   bool mJournalBreak;
   bool mRestartRequested;
   GameInterface* mReplaced;
   ApplicationServices mServices;
   PlatformEventQueue mQueue;
};

// The application object of the process: the static DemoGame unless a test
// installed its own.
extern GameInterface* Game;
