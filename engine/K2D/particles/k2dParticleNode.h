// k2dParticleNode: one particle of an emitter. Records live in the emitter's
// pool; a live one is linked into the emitter's circular list of particles,
// a free one is chained on the emitter's free stack through its older link.
#pragma once

#include "K2D/sprites/k2dAnimationController.h"
#include "math/color.h"
#include "math/matrix2.h"
#include "math/point2.h"

struct k2dParticleNode
{
   // Toward newer and older particles; the list head's newer link reaches
   // the oldest particle and its older link the newest.
   k2dParticleNode* newer = nullptr;
   k2dParticleNode* older = nullptr;
   // Hit something in this tick's collision pass.
   bool collided = false;
   F32 lifetime = 0;
   F32 age = 0;
   Point2F position;
   Point2F velocity;
   F32 rotation = 0;
   // The quad that is drawn.
   Point2F worldCorners[4];
   Matrix2F matrix;
   k2dAnimationController animation;
   Point2F lastSize;
   Point2F size;
   F32 speed = 0;
   F32 spin = 0;
   F32 fixedForce = 0;
   F32 randomMotion = 0;
   // Drawn at birth.
   F32 baseWidth = 0;
   F32 baseHeight = 0;
   F32 baseSpeed = 0;
   F32 baseSpin = 0;
   F32 baseFixedForce = 0;
   F32 baseRandomMotion = 0;
   ColorF color;
   Point2F previousTickPosition;
   Point2F currentTickPosition;
   Point2F renderPosition;
};
