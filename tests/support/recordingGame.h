// RecordingGame: an application object that writes down every event its
// handlers receive, for tests of the queue, the journal and the posters. It
// is the application object (Game) while it lives.
#pragma once

#include "platform/gameInterface.h"

#include <functional>
#include <string>
#include <vector>

struct HandledEvent
{
   U16 type;
   U16 size;
   std::vector<U8> bytes;
};

class RecordingGame : public GameInterface
{
public:
   // Runs inside every handler, after the event was written down.
   std::function<void(const PlatformEvent&)> onHandled;
   std::vector<HandledEvent> handled;
   // Times the journal break ran, and the handled count when it did.
   std::vector<size_t> breaks;

   void onPacketReceived(const PlatformEvent& event) override { note(event); }
   void onMouseMove(const PlatformEvent& event) override { note(event); }
   void processInputEvent(const PlatformEvent& event) override { note(event); }
   void onQuit() override;
   void processTimeEvent(const PlatformEvent& event) override { note(event); }
   void onConsoleLine(const PlatformEvent& event) override { note(event); }
   void onSocketAccept(const PlatformEvent& event) override { note(event); }
   void onSocketReceive(const PlatformEvent& event) override { note(event); }
   void onSocketNotify(const PlatformEvent& event) override { note(event); }

   std::vector<U16> types() const;
   // The elapsed times of the time events handled, in order.
   std::vector<U32> elapsedTimes() const;
   std::vector<std::string> consoleLines() const;

protected:
   void breakBeforeLastJournalRecord() override { breaks.push_back(handled.size()); }

private:
   void note(const PlatformEvent& event);
};
