// The splash: its timetable on the tick count and the black overlay.
#include "gui/game/guiFadeinBitmapCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "platform/platform.h"

#include <algorithm>

// Runs a splash on the clock. Waking stores the start time, and each drawing turns the time since
// then into the opacity of a black rectangle laid over the picture.
DEFINE_SCRIPT_CLASS(GuiFadeinBitmapCtrl);

void GuiFadeinBitmapCtrl::declareFields()
{
   Parent::declareFields();
   registerField("fadeinTime", TypeS32, fieldOffset(&GuiFadeinBitmapCtrl::mFadeinTime));
   registerField("waitTime", TypeS32, fieldOffset(&GuiFadeinBitmapCtrl::mWaitTime));
   registerField("fadeoutTime", TypeS32, fieldOffset(&GuiFadeinBitmapCtrl::mFadeoutTime));
   registerField("done", TypeBool, fieldOffset(&GuiFadeinBitmapCtrl::mDone));
}

bool GuiFadeinBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mWakeTime = Platform::getRealMilliseconds();
   // Cleared on each wake, so the timetable runs again from its start.
   mDone = false;
   return true;
}

U8 GuiFadeinBitmapCtrl::overlayAlpha(U32 elapsedMs)
{
   // Scripts set the times: negative ones count as 0, and the sums and
   // products are taken in 64 bits.
   const S64 t = elapsedMs;
   const S64 fadein = std::max<S64>(mFadeinTime, 0);
   const S64 wait = std::max<S64>(mWaitTime, 0);
   const S64 fadeout = std::max<S64>(mFadeoutTime, 0);
   S64 alpha = 0;
   // With the default times, 250 ms gives 750 * 255 / 1000 = 191, and 3500 ms, halfway through the
   // fade-out, gives 127. A time of zero never reaches its division, as its branch cannot be
   // taken.
   if (t < fadein)
      alpha = (fadein - t) * 255 / fadein;
   else if (t < fadein + wait)
      alpha = 0;
   else if (t < fadein + wait + fadeout)
      alpha = (t - wait - fadein) * 255 / fadeout;
   else
   {
      // After a fade-out the screen stays black; with no fade-out time the picture stays visible.
      alpha = fadeout != 0 ? 255 : 0;
      mDone = true;
   }
   return U8(std::clamp<S64>(alpha, 0, 255));
}

void GuiFadeinBitmapCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   Parent::renderControl(offset, updateRect);
   // Taken as an unsigned 32-bit difference, so it holds even if the count wraps after the wake.
   const U8 alpha = overlayAlpha(Platform::getRealMilliseconds() - mWakeTime);
   DGL::fillRect(RectI(offset, mExtent), ColorI(0, 0, 0, alpha));
}

void GuiFadeinBitmapCtrl::onMouseDown(const GuiEventInfo&)
{
   Con::callScriptMethod(this, 1, "click");
}

bool GuiFadeinBitmapCtrl::onKeyDown(const GuiEventInfo&)
{
   Con::callScriptMethod(this, 1, "click");
   return true;
}
