// GuiControlProfile, the shared look and behaviour record of controls, which
// counts the awake controls using it and holds its font, bitmap and the
// rectangles cut from that bitmap only while it has users; GuiProfilePtr, the
// safe pointer that fields of TypeGuiProfile store; and the built-in fallback
// profile of a control that finds no profile at all.
#pragma once

#include "audio/audioDataBlockPtr.h"
#include "console/objects/simObject.h"
#include "core/resourceRef.h"
#include "core/tVector.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/point2.h"
#include "math/rect.h"

class AudioProfile;
class GFont;
class GuiControlProfile;

// A profile reference that reads as none once its profile is deleted. Storage
// of TypeGuiProfile fields (a safe pointer, sized by sizeof).
class GuiProfilePtr
{
public:
   GuiControlProfile* get() const;
   GuiControlProfile* operator->() const { return get(); }
   explicit operator bool() const { return mObject.get() != nullptr; }
   GuiProfilePtr& operator=(GuiControlProfile* profile);

private:
   SafeObjectPtr mObject;
};

class GuiControlProfile : public SimObject
{
   DECLARE_SCRIPT_CLASS(GuiControlProfile, SimObject);

public:
   enum Justification : S32
   {
      LeftJustify = 0,
      RightJustify = 1,
      CenterJustify = 2
   };
   static const U32 FontColorCount = 10;

   GuiControlProfile();
   ~GuiControlProfile() override;
   static void declareFields();
   bool onAdd() override;

   // The first user loads the font and the bitmap (and cuts a bitmap border's
   // array); the last one releases both. The rectangles stay.
   void addUser();
   void removeUser();
   S32 getUserCount() const { return mUserCount; }
   // Cuts the bitmap into pieces once per profile; the number of rectangles.
   S32 buildBitmapArray();

   // The profile controls use when they find none: constructor defaults, no
   // font and no bitmap, unregistered and unnamed. Its first use in a run
   // prints why, naming the control (see GuiControl::onWake).
   static GuiControlProfile* fallback();
   bool isFallback() const { return this == fallback(); }

   GFont* getFont() const;
   // The font's resource handle, for controls that hold a lock of their own.
   const ResourceRef& getFontResource() const { return mFont; }
   const TextureRef& getTexture() const { return mTexture; }
   const Vector<RectI>& bitmapArrayRects() const { return mBitmapArrayRects; }
   const char* getBitmapName() const { return mBitmapName; }

   bool mTab = false;
   bool mCanKeyFocus = false;
   bool mModal = false;
   bool mOpaque = false;
   ColorI mFillColor;
   ColorI mFillColorHL;
   ColorI mFillColorNA;
   S32 mBorder = 0;
   S32 mBorderThickness = 1;
   ColorI mBorderColor;
   ColorI mBorderColorHL;
   ColorI mBorderColorNA;
   ColorI mBevelColorHL;
   ColorI mBevelColorLL;
   StringEntry mFontType = nullptr;
   S32 mFontSize = 0;
   ColorI mFontColors[FontColorCount];
   // Fixed references to the first four table elements.
   ColorI& mFontColor;
   ColorI& mFontColorHL;
   ColorI& mFontColorNA;
   ColorI& mFontColorSEL;
   S32 mFontCharset = 0;
   S32 mJustify = LeftJustify;
   bool mAutoSizeWidth = false;
   bool mAutoSizeHeight = false;
   bool mReturnTab = false;
   bool mNumbersOnly = false;
   bool mMouseOverSelected = false;
   ColorI mCursorColor;
   Point2I mTextOffset;
   StringEntry mBitmapName = nullptr;
   AudioDataBlockPtr<AudioProfile> mSoundButtonDown;
   AudioDataBlockPtr<AudioProfile> mSoundButtonOver;
   SafeObjectPtr mProfileForChildren;

private:
   // The fallback's own construction, which copies nothing.
   struct FallbackTag
   {
   };
   explicit GuiControlProfile(FallbackTag);
   void copyFromDefault(const GuiControlProfile& source);
   void releaseResources();

   S32 mUserCount = 0;
   ResourceRef mFont;
   StringEntry mFontCacheDirectory = nullptr;
   TextureRef mTexture;
   Vector<RectI> mBitmapArrayRects;
};

// A bitmap cursor with a hot spot, drawn by the canvas.
class GuiCursor : public SimObject
{
   DECLARE_SCRIPT_CLASS(GuiCursor, SimObject);

public:
   GuiCursor() = default;
   static void declareFields();
   bool onAdd() override;

   // Draws the image with its top-left corner at point minus the render
   // offset (a fraction of the image size); nothing without an image, and
   // then false.
   bool render(const Point2I& point);

   Point2I getHotSpot() const { return mHotSpot; }
   Point2I getExtent() const { return mExtent; }

   StringEntry mBitmapName = nullptr;
   Point2I mHotSpot;
   Point2F mRenderOffset;

private:
   Point2I mExtent = Point2I(1, 1);
   TextureRef mTexture;
};

namespace Sim
{
// By name, id or path, then a check of the class; false otherwise.
bool findGuiControlProfile(const char* name, GuiControlProfile*& profile);
} // namespace Sim
