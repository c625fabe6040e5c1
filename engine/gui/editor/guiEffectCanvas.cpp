// The effect canvas's frame with its drift effect and its fitting to the
// window; the vector-field test control's swirl and tint.
#include "gui/editor/guiEffectCanvas.h"

#include "platform/glBinding.h"
#include "platform/platformWindow.h"

#include <cmath>

// Draws the GUI frame and, while the effect runs, covers it with a grabbed copy of the screen
// pushed through a distortion grid. Rendering and ticking talk through flags: a start request
// makes the next frame grab the screen and switch the effect on, and a tick asks the next frame to
// grab again. Because each new grab already holds the shifted picture, a fixed grid offset adds up
// to a steady slide. The test control fits a swirl grid to a picture's used area when it is
// resized, but its rendering draws only a tint.
DEFINE_SCRIPT_CLASS(GuiEffectCanvas);
DEFINE_SCRIPT_CLASS(GuiVectorFieldCtrl);

namespace
{
// The drift's step across the texture each tick.
const F32 DriftStep = 0.01f;
// The swirl turns a point by this many radians for each grid cell of
// distance from the centre.
const F32 SwirlPerCell = F32(M_PI) * 0.015625f;

const char* const TestPictureName = "common/TestMap";
} // namespace

// ---------------------------------------------------------------------------
// The effect canvas

GuiEffectCanvas::GuiEffectCanvas()
   : mGrid(std::make_unique<VectorFieldGrid>(Point2I(GridColumns, GridRows), 1.0f, 1.0f, 0, nullptr)),
     mWindowSize(GuiControl::getExtent())
{
}

GuiEffectCanvas::~GuiEffectCanvas() = default;

void GuiEffectCanvas::effectDriftField(S32 column, S32 row, const VectorFieldGrid* grid, F32 maxU, F32 maxV,
                                       Point2F* point)
{
   point->x += DriftStep;
}

void GuiEffectCanvas::setContent(GuiControl* control)
{
   // Restarts the tick count, from which processTick decides how long the effect goes on.
   GuiCanvas::setContent(control);
   mTickCounter = 0;
}

void GuiEffectCanvas::fitEffectToWindow()
{
   // Counts the calls, including those that return below without a texture to fit to.
   ++mFitCount;
   mGrab.setCaptureRect(RectI(GuiControl::getPosition(), GuiControl::getExtent()));
   const TextureRef texture = mGrab.textureRef();
   const TextureEntry* entry = texture.entry();
   if (!entry || entry->texWidth == 0 || entry->texHeight == 0)
      return;
   // The picture may fill only part of its texture, so the grid must stop where the picture does:
   // 800 pixels in a 1024 texel texture give 0.78125.
   const F32 maxU = F32(entry->bitmapWidth) / F32(entry->texWidth);
   const F32 maxV = F32(entry->bitmapHeight) / F32(entry->texHeight);
   mGrid->fillField(maxU, maxV, 0, effectDriftField);
}

void GuiEffectCanvas::renderFrame(bool preRenderOnly, bool swapBuffers)
{
   DeferredDestructionScope scope;
   const Point2I size = Platform::currentWindowSize();
   // Without a window nothing is drawn, nor presented.
   if (size.x == 0 || size.y == 0)
      return;
   if (mEffectOn)
      reset();
   // Buffers are not swapped yet, because the effect still has to be drawn over this frame and
   // grabbed from the back buffer.
   GuiCanvas::renderFrame(preRenderOnly, false);
   // The canvas may have been unregistered while the base class drew the frame; nothing more is
   // drawn then.
   if (!isRegistered())
      return;
   // Fitting comes before the grabs below, so they already copy the new window area.
   if (size != mWindowSize)
   {
      fitEffectToWindow();
      mWindowSize = size;
   }
   if (mStartRequest)
   {
      mStartRequest = false;
      mGrab.copyFromBackBuffer();
      mEffectOn = true;
   }
   // The frame that starts the effect also draws it, from the copy just taken.
   if (mEffectOn)
      drawEffect();
   // Must follow drawEffect: the copy has to contain the shifted picture, or the slide would not
   // advance. The flag holds one request, so several ticks between two frames move the picture one
   // step.
   if (mRegrabRequest)
   {
      mGrab.copyFromBackBuffer();
      mRegrabRequest = false;
   }
   if (mDebugDraw)
      mGrid->renderDebug(1.0f);
   // The parameter hides the method of the same name, hence the explicit this.
   this->swapBuffers();
}

void GuiEffectCanvas::drawEffect()
{
   const TextureRef texture = mGrab.textureRef();
   if (!texture.glName())
      return;
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glBindTexture(GL_TEXTURE_2D, texture.glName());
   // The drift pushes coordinates past the right edge; clamping repeats the edge there, where
   // OpenGL's default would wrap the left side in.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
   mGrid->renderMesh(true);
   glDisable(GL_TEXTURE_2D);
}

void GuiEffectCanvas::processTick()
{
   if (!mEffectOn)
      return;
   // Starting from 0, the values 0 to 100 ask for 101 grabs, and the tick that takes 101 ends the
   // effect.
   const U32 taken = mTickCounter++;
   if (taken <= LastEffectTick)
      mRegrabRequest = true;
   else
      mEffectOn = false;
}

// ---------------------------------------------------------------------------
// The vector-field test control

void GuiVectorFieldCtrl::swirlField(S32 column, S32 row, const VectorFieldGrid* grid, F32 maxU, F32 maxV,
                                    Point2F* point)
{
   const F32 u = point->x - 0.5f, v = point->y - 0.5f;
   const F32 dx = F32(column) - F32(grid->columns()) * 0.5f;
   const F32 dy = F32(row) - F32(grid->rows()) * 0.5f;
   // On a 16 by 21 grid the corner (0, 0) lies about 13.2 cells from the centre and turns by about
   // 0.65 radians, or 37 degrees.
   const F32 angle = std::sqrt(dx * dx + dy * dy) * SwirlPerCell;
   point->x = u * std::cos(angle) - v * std::sin(angle) + 0.5f;
   point->y = u * std::sin(angle) + v * std::cos(angle) + 0.5f;
}

bool GuiVectorFieldCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mGrid = std::make_unique<VectorFieldGrid>(Point2I(GridColumns, GridRows), 1.0f, 1.0f, 0, nullptr);
   mTestPicture = std::make_unique<TextureRef>(TextureManager::obtainTexture(TestPictureName, PlainTexture, false, false));
   mGrab.setCaptureRect(RectI(mPosition, mExtent));
   return true;
}

void GuiVectorFieldCtrl::onUnregister()
{
   // Once these are gone, resize finds no grid or picture and only moves the capture rectangle.
   mGrid.reset();
   if (mTestPicture)
      mTestPicture->release();
   mTestPicture.reset();
   Parent::onUnregister();
}

void GuiVectorFieldCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   mGrab.setCaptureRect(RectI(newPosition, newExtent));
   // Without the test picture there is no size to fit the grid to.
   const TextureEntry* picture = mTestPicture ? mTestPicture->entry() : nullptr;
   if (!mGrid || !picture || picture->texWidth == 0 || picture->texHeight == 0)
      return;
   mGrid->fillField(F32(picture->bitmapWidth) / F32(picture->texWidth),
                    F32(picture->bitmapHeight) / F32(picture->texHeight), 0, swirlField);
}

void GuiVectorFieldCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   glDisable(GL_LIGHTING);
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBlendEquationEXT(GL_FUNC_ADD);
   glBlendColorEXT(0.1f, 0.1f, 0.1f, 0.0f);
   // The source is scaled by the constant 0.1 and added to what is there, so green 128 brightens
   // the green channel by about 13 of 255.
   glBlendFunc(GL_CONSTANT_COLOR, GL_ONE);
   glColor4ub(0, 128, 0, 255);
   glBegin(GL_QUADS);
   glVertex2i(offset.x, offset.y);
   glVertex2i(offset.x + mExtent.x, offset.y);
   glVertex2i(offset.x + mExtent.x, offset.y + mExtent.y);
   glVertex2i(offset.x, offset.y + mExtent.y);
   glEnd();
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   // Puts back OpenGL's default blend factors, since this state outlives the control's drawing.
   glBlendFunc(GL_ONE, GL_ZERO);
}
