// The recording application object.
#include "support/recordingGame.h"

// Keeps a copy of each event's type, size and bytes in arrival order, then runs the test's
// callback, which therefore finds the event already in the list. The query methods filter that
// list by type and decode the kept bytes.
void RecordingGame::note(const PlatformEvent& event)
{
   handled.push_back(HandledEvent{event.type(), event.size(),
                                  std::vector<U8>(event.bytes(), event.bytes() + event.size())});
   if (onHandled)
      onHandled(event);
}

void RecordingGame::onQuit()
{
   // Quitting arrives without an event, so one is made to give it a place in the list.
   const EventRecord record = makeExitRequestEvent();
   note(record);
   // Comes last, so the callback runs before the game is told to stop.
   setRunning(false);
}

std::vector<U16> RecordingGame::types() const
{
   std::vector<U16> result;
   for (const HandledEvent& event : handled)
      result.push_back(event.type);
   return result;
}

std::vector<U32> RecordingGame::elapsedTimes() const
{
   std::vector<U32> result;
   for (const HandledEvent& event : handled)
      if (event.type == TimeEventType)
         result.push_back(timeEventElapsed(PlatformEvent(event.bytes.data())));
   return result;
}

std::vector<std::string> RecordingGame::consoleLines() const
{
   std::vector<std::string> result;
   for (const HandledEvent& event : handled)
      if (event.type == ConsoleLineEventType)
         result.push_back(consoleLineText(PlatformEvent(event.bytes.data())));
   return result;
}
