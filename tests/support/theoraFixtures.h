// Ogg Theora clips for tests and benchmarks, written in memory with
// libtheoraenc, libvorbisenc and libogg: fixed serial numbers and encoder
// settings, so a clip's bytes are the same on every run. Damaged copies are
// made by altering the identification header before it is paged (libogg
// computes the page CRC) or by cutting the file after its first page.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <vector>

// A picture of the coded frame in 4:2:0: the luma plane of frameWidth x
// frameHeight and the two chroma planes of half that, rows without padding.
struct ClipPicture
{
   U32 width = 0;
   U32 height = 0;
   std::vector<U8> y;
   std::vector<U8> u;
   std::vector<U8> v;
};

struct TheoraClipSpec
{
   // The coded frame (multiples of 16) and the picture inside it.
   U32 frameWidth = 64;
   U32 frameHeight = 48;
   U32 pictureWidth = 64;
   U32 pictureHeight = 48;
   U32 offsetX = 0;
   U32 offsetY = 0;
   U32 fpsNumerator = 10;
   U32 fpsDenominator = 1;
   U32 frames = 30;
   // Paints frame n; by default a solid grey of greyLevelOfFrame(n).
   std::function<void(U32 frame, ClipPicture& picture)> paint;
   // 0: no sound. Otherwise a 440 Hz tone for the clip's length.
   U32 audioChannels = 0;
   U32 audioRate = 22050;

   // Damage: the identification header claims these (0: as encoded).
   U32 claimedWidth = 0;
   U32 claimedHeight = 0;
   bool claimZeroRateDenominator = false;
   // Only the first page is kept.
   bool cutAfterFirstPage = false;
};

// The luma level that names frame n of the default clips (n < 36).
U8 greyLevelOfFrame(U32 frame);
// The frame whose grey the RGB grey of a decoded picture is nearest to.
U32 frameOfGrey(U8 rgbGrey);

std::string makeTheoraClip(const TheoraClipSpec& spec);

// The fixtures the tests name: A (64x48, 10 fps, 3 s, grey frames, mono
// 22050 Hz tone), B (A without sound), C (1 fps, 3 frames), D (a 33x17
// picture at (5, 7) in a 48x32 frame, patterned), F (A with 6 channels).
TheoraClipSpec clipA();
TheoraClipSpec clipB();
TheoraClipSpec clipC();
TheoraClipSpec clipD();
TheoraClipSpec clipF();
