// GuiTheoraCtrl: a video panel. It embeds the video player with frame
// textures and the clip's sound, starts "theoraFile" when it wakes with
// nothing loaded, shows the newest frame, and fills with "backgroundColor"
// and sets "done" whenever no frame is playing.
#pragma once

#include "audio/videoSound.h"
#include "core/video/theoraTexture.h"
#include "dgl/videoFrameTexture.h"
#include "gui/core/guiControl.h"
#include "math/color.h"

class GuiTheoraCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiTheoraCtrl, GuiControl);

public:
   GuiTheoraCtrl();
   ~GuiTheoraCtrl() override;
   static void declareFields();

   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   // Clears done and, for a name, loads the clip and starts it; "theoraFile"
   // stays as it is.
   void setFile(const char* path);
   void stop();
   F32 getCurrentTime() { return mVideo.playbackSeconds(); }
   bool isDone() const { return mDone; }

private:
   StringEntry mTheoraFile = nullptr;
   bool mStopOnSleep = false;
   bool mDone = false;
   ColorI mBackgroundColor = ColorI(0, 0, 0, 255);
   // Declared before the player, which uses both until it is destroyed.
   VideoFrameTextures mFrames;
   VideoSound mSound;
   TheoraTexture mVideo;
};
