// ScriptObject and ScriptGroup: a plain object and a group for scripts, linked
// under their "class" and "superclass" namespaces, that call "onAdd" once
// registered and "onRemove" as they leave, with their id as the argument.
#pragma once

#include "console/objects/simSet.h"

class ScriptObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(ScriptObject, SimObject);

public:
   ScriptObject();

   bool onAdd() override;
   void onUnregister() override;
};

// A group's own "onRemove" runs before its members leave.
class ScriptGroup : public SimGroup
{
   DECLARE_SCRIPT_CLASS(ScriptGroup, SimGroup);

public:
   bool onAdd() override;
   void onUnregister() override;
};
