// The standard frames controls draw from their profile: bevelled boxes, plain
// frames, the border kinds of a profile's "border" field, and borders and bars
// cut from the profile's bitmap array. All in canvas pixels.
#pragma once

#include "math/color.h"
#include "math/rect.h"
#include "platform/types.h"

class GuiControlProfile;
struct TextureEntry;

void drawRaisedBox(const RectI& rect, const GuiControlProfile& profile);
void drawLoweredBox(const RectI& rect, const GuiControlProfile& profile);
void drawLoweredFrame(const RectI& rect, const GuiControlProfile& profile);
void drawFilledFrame(const RectI& rect, const ColorI& frameColor, const ColorI& fillColor);
void drawProfileFilledFrame(const RectI& rect, const GuiControlProfile& profile);
// The kind the profile's border selects; unknown kinds draw nothing.
void drawProfileBorder(const RectI& rect, const GuiControlProfile& profile);
// Nine pieces of set n (from 1), or from piece firstPiece; nothing when the
// array is too short.
void drawBitmapBorderFilled(const RectI& rect, S32 set, const GuiControlProfile& profile);
void drawBitmapBorderFilledAt(const RectI& rect, S32 firstPiece, const GuiControlProfile& profile);
// Three pieces of set n (from 1): left, stretched middle, right.
void drawBitmapBar(const RectI& rect, S32 set, const GuiControlProfile& profile);
// Eight pieces around rect, given as top-left, top, top-right, left, right,
// bottom-left, bottom and bottom-right: corners unscaled, edges stretched.
void drawFramePieces(const RectI& rect, const RectI pieces[8], const TextureEntry* texture);
