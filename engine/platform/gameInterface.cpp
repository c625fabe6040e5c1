// The application object's run, its lost back-ends, and its event queue:
// posting, processing once per frame, and dispatch by event type.
#include "platform/gameInterface.h"

#include "platform/backEnd.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

GameInterface* Game = nullptr;

GameInterface::GameInterface()
   : mJournalMode(JournalOff), mRunning(true), mJournalBreak(false), mRestartRequested(false), mReplaced(Game)
{
   Game = this;
}

GameInterface::~GameInterface()
{
   // One made for a while (a test's) hands the post back when it goes.
   if (Game == this)
      Game = mReplaced;
}

S32 GameInterface::run(S32 argc, const char** argv)
{
   if (!startUp(argc, argv))
      return 1;
   while (mRunning)
      mainLoop();
   tearDown();
   return 0;
}

void GameInterface::backEndLost(BackEnd& lost, const char* reason)
{
   // The lost back-end lives on until the next frame starts.
   if (mServices.replaceLost(lost))
      reportLostBackEnd(lost.deviceName(), reason);
}

void GameInterface::postEvent(const PlatformEvent& event)
{
   if (mJournalMode == JournalPlay && event.type() != ExitRequestEventType)
      return;
   mQueue.post(event);
   Platform::wakeWaitingThread();
}

void GameInterface::postInputEvent(const InputEvent& event)
{
   EventRecord record(InputEventType, PlatformEventLayout::InputEventSize);
   event.toRecord(record);
   postEvent(record);
}

void GameInterface::postMouseMotion(const MouseMotionEvent& event)
{
   EventRecord record(MouseMotionEventType, PlatformEventLayout::MouseMotionEventSize);
   event.toRecord(record);
   postEvent(record);
}

bool GameInterface::canDispatch() const
{
   return mRunning && !PlatformAssert::isActive();
}

void GameInterface::processEvents()
{
   mQueue.drain([this](const PlatformEvent& event) {
      // Recorded here rather than when posted, so that values the handler
      // journals follow their own event in the file.
      if (mJournalMode == JournalSave && canDispatch())
         recordEvent(event);
      dispatchEvent(event);
   });
}

void GameInterface::dispatchEvent(const PlatformEvent& event)
{
   if (!canDispatch())
      return;
   switch (event.type())
   {
   case InputEventType:
      processInputEvent(event);
      break;
   case MouseMotionEventType:
      onMouseMove(event);
      break;
   case DatagramEventType:
      onPacketReceived(event);
      break;
   case TimeEventType:
      processTimeEvent(event);
      break;
   case ExitRequestEventType:
      onQuit();
      break;
   case ConsoleLineEventType:
      onConsoleLine(event);
      break;
   case ConnectedReceiveEventType:
      onSocketReceive(event);
      break;
   case SocketAcceptEventType:
      onSocketAccept(event);
      break;
   case SocketStateEventType:
      onSocketNotify(event);
      break;
   default:
      break;
   }
}
