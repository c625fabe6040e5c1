// GuiBitmapButtonCtrl: a push button drawn from one picture per state, found
// by suffixes of its "bitmap" name ("_n" normal, "_h" hover, "_d" pressed,
// "_i" inactive) with fall-backs, so one picture can serve every state; the
// textures are held only while the button is awake. GuiBitmapButtonTextCtrl
// draws its caption over the picture.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiButtonCtrl.h"

class GuiBitmapButtonCtrl : public GuiButtonCtrl
{
   DECLARE_SCRIPT_CLASS(GuiBitmapButtonCtrl, GuiButtonCtrl);

public:
   GuiBitmapButtonCtrl();
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // Stores the name; while awake, takes the four pictures (any name length:
   // one the file layer can't open finds none).
   void setBitmap(const char* name);
   const char* getBitmap() const { return mBitmapName; }
   // The picture of the current state, each falling back as setBitmap made them.
   TextureEntry* stateTexture() const;

protected:

   StringEntry mBitmapName = nullptr;
   TextureRef mNormalTexture;
   TextureRef mHilightTexture;
   TextureRef mDepressedTexture;
   TextureRef mInactiveTexture;

private:
   void releaseTextures();
};

class GuiBitmapButtonTextCtrl : public GuiBitmapButtonCtrl
{
   DECLARE_SCRIPT_CLASS(GuiBitmapButtonTextCtrl, GuiBitmapButtonCtrl);

public:
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
};
