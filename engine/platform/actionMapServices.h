// ActionMapServices: what start-up and the application object ask of the action
// maps: the global action map, and offering input events to the maps. This
// class answers for a program without action maps: there is no map, and no
// binding takes an event; the action maps derive from it. What an
// implementation takes from the system (SDL objects, GL names, AL buffers and
// sources, FreeType faces) it holds in RAII wrappers from the moment it exists.
#pragma once

#include "platform/platformEvent.h"

class ActionMapServices
{
public:
   virtual ~ActionMapServices();

   // Makes the action map "GlobalActionMap" and pushes it onto the active set.
   virtual void createGlobal();
   // Offers the event to "GlobalActionMap"; true when a binding took it.
   virtual bool handleGlobalEvent(const InputEvent& event);
   // Offers it to the other active maps, the last pushed first.
   virtual bool handleEvent(const InputEvent& event);
};
