// The native-cursor flag around a system box, dialog or menu.
#include "platform/nativeCursorWhileUp.h"

#include "platform/displayConnection.h"
#include "platform/gameInterface.h"

NativeCursorWhileUp::NativeCursorWhileUp()
   : mDisplay(Game ? &Game->services().display() : nullptr), mWasNative(false)
{
   if (mDisplay)
   {
      mWasNative = mDisplay->isNativeCursor();
      mDisplay->setNativeCursor(true);
   }
}

NativeCursorWhileUp::~NativeCursorWhileUp()
{
   if (mDisplay)
      mDisplay->setNativeCursor(mWasNative);
}
