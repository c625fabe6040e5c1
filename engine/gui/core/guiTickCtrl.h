// GuiTickCtrl: a control that is also a fixed-tick object, advanced every
// 32 ms by the frame loop's tick step, for animation that does not follow the
// frame rate. It takes ticks and elapsed time only while it is registered (not
// while a declaration still builds it, nor once deleted); subclasses override
// the tickable operations and run their bodies through tickEntry, which opens
// the deferred-destruction scope of an entry into the GUI.
#pragma once

#include "core/iTickable.h"
#include "gui/core/guiControl.h"

class GuiTickCtrl : public GuiControl, public ITickable
{
   DECLARE_SCRIPT_CLASS(GuiTickCtrl, GuiControl);

public:
   GuiTickCtrl() = default;

   void interpolateTick(F32 fraction) override {}
   void processTick() override {}
   void advanceElapsed(F32 seconds) override {}
   // Unregistered controls answer false, so the tick step passes them by.
   bool getProcessTicks() const override;

protected:
   // Runs the step inside a deferred-destruction scope when the control is
   // registered; nothing otherwise.
   template <class Step>
   void tickEntry(Step&& step)
   {
      if (!isRegistered())
         return;
      DeferredDestructionScope scope;
      step();
   }
};
