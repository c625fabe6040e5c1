// The video panel: its clip's life with the control's wake and sleep, and
// the drawing of the front frame or the background.
#include "gui/game/guiTheoraCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"

DEFINE_SCRIPT_CLASS(GuiTheoraCtrl);

GuiTheoraCtrl::GuiTheoraCtrl() : mVideo(mFrames, &mSound) {}

GuiTheoraCtrl::~GuiTheoraCtrl()
{
   mVideo.stopDecodeThread();
}

void GuiTheoraCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("Playback");
   registerField("theoraFile", TypeFilename, fieldOffset(&GuiTheoraCtrl::mTheoraFile));
   registerField("done", TypeBool, fieldOffset(&GuiTheoraCtrl::mDone));
   registerField("stopOnSleep", TypeBool, fieldOffset(&GuiTheoraCtrl::mStopOnSleep));
   registerField("backgroundColor", TypeColorI, fieldOffset(&GuiTheoraCtrl::mBackgroundColor));
   closeFieldGroup("Playback");
}

void GuiTheoraCtrl::setFile(const char* path)
{
   mDone = false;
   if (path && *path)
      mVideo.setFile(path, true, false);
}

void GuiTheoraCtrl::stop()
{
   mVideo.stopDecodeThread();
   mDone = true;
}

bool GuiTheoraCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!mVideo.isReady())
      setFile(mTheoraFile);
   return true;
}

void GuiTheoraCtrl::onSleep()
{
   Parent::onSleep();
   stop();
}

void GuiTheoraCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   stop();
   setFile(mTheoraFile);
}

void GuiTheoraCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI bounds(offset, mExtent);
   VideoFrame* frame = mVideo.isReady() && mVideo.isPlaying() ? mVideo.frontFrame() : nullptr;
   if (frame)
   {
      mVideo.uploadPendingFrame();
      DGL::resetDrawModulation();
      // The player's frames come from this control's own frame maker.
      const TextureRef& texture = static_cast<VideoFrameTexture*>(frame)->texture();
      DGL::blitTextureStretched(texture.entry(), bounds, 0, 0.0f, false);
   }
   else
   {
      // Ended, stopped, or a clip that never loaded: nothing will play.
      mDone = true;
      DGL::fillRect(bounds, mBackgroundColor);
   }
   renderChildren(offset, updateRect);
}
