// The state of the shape drawing in progress, shared by the instance that
// draws and the meshes it draws: node transforms, intra-detail, the alpha
// product, the current material and the detail-map mode. Main-thread state,
// valid during one QSShapeInstance::renderDetail.
#pragma once

#include "math/matrix4.h"
#include "math/point3.h"
#include "platform/types.h"

class QSMaterialList;
struct QSPrimitive;

namespace QSRender
{
enum DetailMapMode : S32
{
   NoDetailMap = 4,
   DetailOneUnit = 5,
   DetailTwoUnits = 6,
   DetailSeparatePass = 7,
};

struct Capabilities
{
   bool multitexture;
   bool combine;
   S32 textureUnits;
};

// The mode for a level; the detail fade is written through fade.
DetailMapMode selectDetailMapMode(S32 detail, S32 lastDetailMapped, F32 intraDetail, const Capabilities& caps,
                                  F32* fade);

// The draws of one render of a level with alpha-in a, alpha-out b, intra-detail
// i and fade f: the current level (next = false, at i) and the next one (at
// intra-detail 0), in order, each with its fade.
struct FadeDraw
{
   bool next;
   F32 fade;
};
U32 crossFadeDraws(F32 a, F32 b, F32 i, F32 f, bool hasNext, FadeDraw out[2]);

struct State
{
   const Matrix4F* nodeTransforms = nullptr;
   F32 intraDetail = 1;
   const Point3F* scale = nullptr;
   // The alpha product's three factors, and the alpha last sent.
   F32 visibility = 1;
   F32 reflection = 1;
   F32 fade = 1;
   F32 sentAlpha = -1;
   bool translucentDraw = false;
   bool forceTranslucent = false;
   bool lightingWasOn = false;
   // The material word last set (bits 0-28) and its flags; ~0 sets the next.
   U32 materialWord = ~0u;
   U32 materialFlags = ~0u;
   bool materialSet = false;
   bool lastTranslucent = false;
   DetailMapMode detailMode = NoDetailMap;
   F32 detailFade = 1;
   F32 detailScale = -1;
   // Mode 7's second pass: only detail-mapped primitives draw.
   bool detailPass = false;
};
State& state();

// Forgets the material set, so the next primitive sets its own.
void resetMaterial();
// Before a primitive of that material word: sets the material when it
// changed (or, in the detail pass, binds its detail map). False when the
// primitive is not drawn.
bool beginPrimitive(U32 materialWord, QSMaterialList* materials);
void setMaterial(U32 materialWord, QSMaterialList* materials);
// Sends the colour and material when the alpha product moved by more than
// 0.001.
void updateAlpha();
// The texture units the detail maps use beyond unit 0 in the current mode.
S32 extraDetailUnits();
} // namespace QSRender
