// Materials of the shape drawing in progress: blend modes, wrapping, the
// alpha product and the detail maps of modes 5 to 7.
#include "qs/qsRenderState.h"

#include "platform/glBinding.h"
#include "qs/qsMaterialList.h"
#include "qs/qsMesh.h"

#include <cmath>

namespace QSRender
{
namespace
{
// Turns each primitive's material word into the OpenGL calls it needs, and remembers in one shared
// record what was last sent so that repeated state is skipped. beginPrimitive is the way in: in
// the ordinary pass it calls setMaterial when the word changes, and in the detail pass it binds
// only the detail map. setMaterial ends in updateAlpha, which sends the product of visibility,
// reflection and fade. The record must agree with OpenGL, so resetMaterial has to be called when
// the material state can no longer be relied on.
State gState;

bool validMaterial(U32 word, const QSMaterialList* materials)
{
   return !(word & QSPrimitive::NoMaterial) && materials &&
          (word & QSPrimitive::MaterialMask) < materials->mFlags.count() &&
          (word & QSPrimitive::MaterialMask) < materials->size();
}

const TextureRef* detailMapOf(U32 index, QSMaterialList* materials)
{
   // A negative entry means no detail map; one past the end of the list is treated the same way.
   const S32 detail = materials->mDetailMaps[index];
   if (detail < 0 || U32(detail) >= materials->size())
      return nullptr;
   return &materials->materialTexture(U32(detail));
}

GLint clampMode()
{
   return gGLCapabilities.textureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

void scaleTextureMatrix(F32 scale)
{
   // The texture matrix belongs to the active texture unit, so the caller selects the unit first.
   glMatrixMode(GL_TEXTURE);
   glLoadIdentity();
   glScalef(scale, scale, 1.0f);
   glMatrixMode(GL_MODELVIEW);
}

// Modes 5 and 6: the detail units take the material's detail map, or go off
// when it has none.
void setDetailUnits(U32 index, QSMaterialList* materials)
{
   const TextureRef* detail = detailMapOf(index, materials);
   const S32 units = extraDetailUnits();
   for (S32 unit = 1; unit <= units; ++unit)
   {
      glActiveTextureARB(GL_TEXTURE0_ARB + unit);
      if (detail)
      {
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, detail->glName());
      }
      else
         glDisable(GL_TEXTURE_2D);
   }
   if (detail)
   {
      const F32 scale = materials->mDetailScales[index];
      if (std::fabs(scale - gState.detailScale) > 0.001f)
      {
         for (S32 unit = 1; unit <= units; ++unit)
         {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            scaleTextureMatrix(scale);
         }
         gState.detailScale = scale;
      }
   }
   // The next setMaterial binds and sets wrapping on whichever unit is active, so unit 0 has to be
   // put back.
   glActiveTextureARB(GL_TEXTURE0_ARB);
}

bool beginDetailPrimitive(U32 word, QSMaterialList* materials)
{
   if (!validMaterial(word, materials))
      return false;
   const U32 index = word & QSPrimitive::MaterialMask;
   const TextureRef* detail = detailMapOf(index, materials);
   if (!detail)
      return false;
   if ((word & (QSPrimitive::MaterialMask | QSPrimitive::NoMaterial)) != gState.materialWord)
   {
      gState.materialWord = word & (QSPrimitive::MaterialMask | QSPrimitive::NoMaterial);
      glBindTexture(GL_TEXTURE_2D, detail->glName());
      const F32 scale = materials->mDetailScales[index];
      if (std::fabs(scale - gState.detailScale) > 0.001f)
      {
         scaleTextureMatrix(scale);
         gState.detailScale = scale;
      }
   }
   return true;
}
} // namespace

State& state()
{
   return gState;
}

DetailMapMode selectDetailMapMode(S32 detail, S32 lastDetailMapped, F32 intraDetail, const Capabilities& caps,
                                  F32* fade)
{
   // Fade is full except in the last mapped level, where it falls to 0 over the lower half of
   // intraDetail: 0.25 gives 0.5.
   const bool apply = lastDetailMapped >= 0 && detail <= lastDetailMapped;
   *fade = (detail < lastDetailMapped || intraDetail > 0.5f) ? 1.0f : 2.0f * intraDetail;
   if (!apply)
      return NoDetailMap;
   if (!caps.multitexture || !caps.combine)
      return DetailSeparatePass;
   if (*fade > 0.99f && caps.textureUnits >= 2)
      return DetailOneUnit;
   // A fade of 0.95 meets neither test and takes the separate pass however many units there are;
   // so does 0.5 with only two units.
   if (*fade <= 0.9f && caps.textureUnits >= 3)
      return DetailTwoUnits;
   return DetailSeparatePass;
}

U32 crossFadeDraws(F32 a, F32 b, F32 i, F32 f, bool hasNext, FadeDraw out[2])
{
   // With a = 0.15, b = 0.1 and f = 1: i = 0.3 draws the current level alone; i = 0.2 draws the
   // next at 0.05 / 0.15 = 0.33, then the current at 1; i = 0.05 draws the next at 1, then the
   // current at 0.5.
   U32 count = 0;
   if (i > a + b)
      out[count++] = FadeDraw{false, f};
   else if (i > b)
   {
      // Here b < i <= a + b, so a is positive and can be divided by.
      if (hasNext)
         out[count++] = FadeDraw{true, f * (a + b - i) / a};
      out[count++] = FadeDraw{false, f};
   }
   else
   {
      if (hasNext)
         out[count++] = FadeDraw{true, f};
      // A level without a fade-out width draws at the full fade.
      out[count++] = FadeDraw{false, b > 0 ? f * i / b : f};
   }
   return count;
}

S32 extraDetailUnits()
{
   return gState.detailMode == DetailOneUnit ? 1 : gState.detailMode == DetailTwoUnits ? 2 : 0;
}

void resetMaterial()
{
   gState.materialWord = ~0u;
   gState.materialFlags = ~0u;
   gState.materialSet = false;
}

void updateAlpha()
{
   if (gState.detailPass)
      return;
   const F32 alpha = gState.visibility * gState.reflection * gState.fade;
   if (std::fabs(alpha - gState.sentAlpha) <= 0.001f)
      return;
   gState.sentAlpha = alpha;
   const GLfloat colour[4] = {1, 1, 1, alpha};
   glColor4fv(colour);
   glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

void setMaterial(U32 word, QSMaterialList* materials)
{
   gState.materialWord = word & (QSPrimitive::MaterialMask | QSPrimitive::NoMaterial);
   if (!validMaterial(word, materials))
   {
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      // This branch changed blending and depth writes, so the flags are forgotten and the next
      // valid material sends them again.
      gState.materialFlags = ~0u;
      gState.lastTranslucent = false;
      return;
   }
   const U32 index = word & QSPrimitive::MaterialMask;
   U32 flags = materials->mFlags[index];
   // Added to the local copy only: the list keeps its own flags, and the comparison below sees
   // forced translucency as a change.
   if (gState.forceTranslucent)
      flags |= QSMaterialList::Translucent;

   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, materials->materialTexture(index).glName());
   if (flags != gState.materialFlags || !gState.materialSet)
   {
      if (flags & QSMaterialList::Translucent)
      {
         glEnable(GL_BLEND);
         glDepthMask(GL_FALSE);
      }
      else
      {
         glDisable(GL_BLEND);
         glDepthMask(GL_TRUE);
      }
      if (flags & QSMaterialList::Additive)
         glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else if (flags & QSMaterialList::Subtractive)
         glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
      else
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      if ((flags & QSMaterialList::SelfIlluminating) || !gState.lightingWasOn)
         glDisable(GL_LIGHTING);
      else
         glEnable(GL_LIGHTING);
      gState.materialFlags = flags;
      gState.materialSet = true;
   }
   gState.lastTranslucent = (flags & QSMaterialList::Translucent) != 0;
   // Wrapping is stored with the bound texture, so it is set outside the flags test: another
   // texture with equal flags still needs it.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (flags & QSMaterialList::SWrap) ? GL_REPEAT : clampMode());
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (flags & QSMaterialList::TWrap) ? GL_REPEAT : clampMode());
   if (extraDetailUnits() > 0)
      setDetailUnits(index, materials);

   // The reflection factor must be set before updateAlpha, which multiplies it in.
   gState.reflection = (flags & QSMaterialList::NeverEnvMap) ? 1.0f : materials->mReflectionAmounts[index];
   updateAlpha();
}

bool beginPrimitive(U32 word, QSMaterialList* materials)
{
   if (gState.detailPass)
      return beginDetailPrimitive(word, materials);
   if ((word & (QSPrimitive::MaterialMask | QSPrimitive::NoMaterial)) != gState.materialWord)
      setMaterial(word, materials);
   // True even without a valid material: setMaterial has then turned texturing off and the
   // primitive draws untextured.
   return true;
}
} // namespace QSRender
