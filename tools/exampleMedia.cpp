// Writes the sample game's sounds, music, video clip, pictures and shape at
// build time with the tests' own writers, so the game's folder holds no binary
// media:
//   exampleMedia FOLDER   writes hover.wav, press.wav, music.ogg, intro.ogv,
//                         the level's sounds (shot, hit, boom), its pictures
//                         and station.qsf
#include "exampleLevelShape.h"
#include "support/imageSheets.h"
#include "support/soundFixtures.h"
#include "support/theoraFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
const double pi = 3.14159265358979323846;

// A short blip that dies away, so a button sound doesn't click at its end.
std::string blip(double frequency, double seconds)
{
   const U32 rate = 22050;
   const U32 frames = U32(seconds * rate);
   std::string samples;
   for (U32 frame = 0; frame < frames; ++frame)
   {
      const double t = double(frame) / rate;
      const double envelope = 1.0 - double(frame) / frames;
      const S16 value = S16(12000.0 * envelope * envelope * std::sin(2 * pi * frequency * t));
      samples.push_back(char(U16(value) & 0xFF));
      samples.push_back(char(U16(value) >> 8));
   }
   return riffWave(wavChunk("fmt ", wavFormatBody(1, 1, rate, 16)) + wavChunk("data", samples));
}

// Mono 16-bit PCM of the given length, one sample function of the time.
std::string wave(double seconds, const std::function<double(double t, double done)>& sample)
{
   const U32 rate = 22050;
   const U32 frames = U32(seconds * rate);
   std::string samples;
   for (U32 frame = 0; frame < frames; ++frame)
   {
      const double value = std::max(-1.0, std::min(1.0, sample(double(frame) / rate, double(frame) / frames)));
      const S16 level = S16(14000.0 * value);
      samples.push_back(char(U16(level) & 0xFF));
      samples.push_back(char(U16(level) >> 8));
   }
   return riffWave(wavChunk("fmt ", wavFormatBody(1, 1, rate, 16)) + wavChunk("data", samples));
}

// A repeatable noise source, so every build writes the same files.
struct Noise
{
   U32 state;
   explicit Noise(U32 seed) : state(seed) {}
   // Uniform in [0, 1).
   double next()
   {
      state = state * 1664525u + 1013904223u;
      return double(state >> 8) / double(1u << 24);
   }
};

// The ship's gun: a falling chirp.
std::string shotSound()
{
   double phase = 0;
   return wave(0.12, [&phase](double, double done) {
      phase += 2 * pi * (1400.0 - 900.0 * done) / 22050.0;
      return (1.0 - done) * (std::sin(phase) > 0 ? 0.5 : -0.5);
   });
}

// A shot striking something: a short knock of noise over a low tone.
std::string hitSound()
{
   Noise noise(7);
   return wave(0.15, [&noise](double t, double done) {
      const double envelope = (1.0 - done) * (1.0 - done);
      return envelope * (0.6 * (noise.next() * 2 - 1) + 0.5 * std::sin(2 * pi * 180.0 * t));
   });
}

// An explosion: low rumbling noise that dies away over most of a second.
std::string boomSound()
{
   Noise noise(11);
   double low = 0;
   return wave(0.9, [&noise, &low](double t, double done) {
      low += 0.08 * ((noise.next() * 2 - 1) - low);
      const double envelope = std::exp(-4.0 * done);
      return envelope * (3.0 * low + 0.3 * std::sin(2 * pi * 55.0 * t));
   });
}

// A picture painted in floating-point RGBA, written as a PNG.
class Picture
{
public:
   Picture(U32 width, U32 height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 4, 0.0f) {}

   U32 width() const { return mWidth; }
   U32 height() const { return mHeight; }

   // Lays a colour over the pixel with the given cover (0..1).
   void blend(S32 x, S32 y, float r, float g, float b, float cover)
   {
      if (x < 0 || y < 0 || x >= S32(mWidth) || y >= S32(mHeight) || cover <= 0)
         return;
      cover = std::min(cover, 1.0f);
      float* pixel = &mPixels[(size_t(y) * mWidth + size_t(x)) * 4];
      const float alpha = cover + pixel[3] * (1 - cover);
      const float keep = pixel[3] * (1 - cover);
      pixel[0] = (r * cover + pixel[0] * keep) / alpha;
      pixel[1] = (g * cover + pixel[1] * keep) / alpha;
      pixel[2] = (b * cover + pixel[2] * keep) / alpha;
      pixel[3] = alpha;
   }

   // Paints every pixel whose centre the test accepts, with 4 x 4 samples a
   // pixel so that edges are smooth. The colour function sees the pixel.
   void fill(S32 left, S32 top, S32 right, S32 bottom, const std::function<bool(float x, float y)>& inside,
             const std::function<void(S32 x, S32 y, float rgb[3])>& colour)
   {
      for (S32 y = top; y < bottom; ++y)
         for (S32 x = left; x < right; ++x)
         {
            U32 hits = 0;
            for (U32 sy = 0; sy < 4; ++sy)
               for (U32 sx = 0; sx < 4; ++sx)
                  hits += inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4);
            if (hits == 0)
               continue;
            float rgb[3];
            colour(x, y, rgb);
            blend(x, y, rgb[0], rgb[1], rgb[2], float(hits) / 16);
         }
   }

   // A round glow of the colour, full at the centre and gone at the radius.
   void glow(float cx, float cy, float radius, float r, float g, float b, float strength = 1.0f)
   {
      for (S32 y = S32(cy - radius) - 1; y <= S32(cy + radius) + 1; ++y)
         for (S32 x = S32(cx - radius) - 1; x <= S32(cx + radius) + 1; ++x)
         {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / radius;
            if (d < 1)
               blend(x, y, r, g, b, strength * (1 - d) * (1 - d));
         }
   }

   // Makes the area see-through by the factor (0 clear, 1 as it was).
   void fade(S32 left, S32 top, S32 right, S32 bottom, float factor)
   {
      for (S32 y = std::max(top, 0); y < std::min(bottom, S32(mHeight)); ++y)
         for (S32 x = std::max(left, 0); x < std::min(right, S32(mWidth)); ++x)
            mPixels[(size_t(y) * mWidth + size_t(x)) * 4 + 3] *= factor;
   }

   bool write(const std::string& path) const
   {
      GBitmap bitmap(mWidth, mHeight, false, GBitmap::RGBA);
      for (U32 y = 0; y < mHeight; ++y)
         for (U32 x = 0; x < mWidth; ++x)
         {
            const float* pixel = &mPixels[(size_t(y) * mWidth + x) * 4];
            U8* out = bitmap.pixelAddress(x, y);
            for (U32 channel = 0; channel < 4; ++channel)
               out[channel] = U8(std::lround(255.0f * std::max(0.0f, std::min(1.0f, pixel[channel]))));
         }
      if (ImageSheets::writePng(bitmap, path))
         return true;
      std::fprintf(stderr, "exampleMedia: cannot write %s\n", path.c_str());
      return false;
   }

private:
   U32 mWidth;
   U32 mHeight;
   std::vector<float> mPixels;
};

// Whether the point lies inside the polygon (even-odd rule).
bool insidePolygon(const std::vector<float>& xy, float x, float y)
{
   bool inside = false;
   const size_t count = xy.size() / 2;
   for (size_t i = 0, j = count - 1; i < count; j = i++)
   {
      const float xi = xy[i * 2], yi = xy[i * 2 + 1], xj = xy[j * 2], yj = xy[j * 2 + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
         inside = !inside;
   }
   return inside;
}

void setRgb(float rgb[3], float r, float g, float b)
{
   rgb[0] = r;
   rgb[1] = g;
   rgb[2] = b;
}

// The player's ship, nose up, in four frames of 32 x 32 whose engine flame
// flickers.
Picture shipSheet()
{
   Picture sheet(128, 32);
   static const float flameLength[] = {3.0f, 5.5f, 4.0f, 6.5f};
   for (U32 frame = 0; frame < 4; ++frame)
   {
      const float ox = float(frame * 32);
      const float length = flameLength[frame];
      sheet.fill(S32(ox) + 10, 20, S32(ox) + 22, 32,
                 [&](float x, float y) {
                    const float dx = (x - ox - 16) / 3.2f;
                    const float dy = (y - 23) / length;
                    return dy > 0 && dx * dx + dy * dy < 1;
                 },
                 [&](S32, S32 y, float rgb[3]) {
                    const float t = std::min(1.0f, (float(y) - 23) / length);
                    setRgb(rgb, 1.0f, 0.9f - 0.5f * t, 0.4f - 0.35f * t);
                 });
      const std::vector<float> hull = {ox + 16, 2, ox + 21, 14, ox + 29, 25, ox + 20, 23,
                                       ox + 16, 26, ox + 12, 23, ox + 3, 25, ox + 11, 14};
      sheet.fill(S32(ox), 0, S32(ox) + 32, 32, [&](float x, float y) { return insidePolygon(hull, x, y); },
                 [&](S32 x, S32 y, float rgb[3]) {
                    // Lit from the upper left: the left half brighter.
                    const float side = (float(x) + 0.5f - ox < 16) ? 1.0f : 0.78f;
                    const float wing = y > 17 ? 0.85f : 1.0f;
                    setRgb(rgb, 0.72f * side * wing, 0.78f * side * wing, 0.88f * side * wing);
                 });
      sheet.fill(S32(ox) + 12, 6, S32(ox) + 20, 18,
                 [&](float x, float y) {
                    const float dx = (x - ox - 16) / 2.4f;
                    const float dy = (y - 12) / 4.5f;
                    return dx * dx + dy * dy < 1;
                 },
                 [&](S32, S32 y, float rgb[3]) { setRgb(rgb, 0.2f, 0.75f - 0.02f * float(y - 8), 0.95f); });
      // Red wing tips.
      sheet.glow(ox + 5, 24, 2.5f, 0.95f, 0.25f, 0.2f);
      sheet.glow(ox + 27, 24, 2.5f, 0.95f, 0.25f, 0.2f);
   }
   return sheet;
}

// The level's ground: 0 dark see-through floor, 1 wall, 2 wall with its lit top edge,
// 3-4 water, 5-6 a lamp dim and bright, 7 a landing pad.
Picture tileSheet()
{
   Picture sheet(256, 32);
   Noise noise(3);
   auto floorColour = [&noise](S32 x, S32 y, float rgb[3]) {
      const bool seam = (x % 32) == 0 || y == 0;
      const float grain = 0.015f * float(noise.next());
      const float level = seam ? 0.09f : 0.13f + grain;
      setRgb(rgb, level, level + 0.015f, level + 0.05f);
   };
   auto anywhere = [](float, float) { return true; };
   // The floor lets the stars behind the level show through, dimmed.
   for (U32 cell : {0u, 5u, 6u, 7u})
   {
      sheet.fill(S32(cell * 32), 0, S32(cell * 32 + 32), 32, anywhere, floorColour);
      sheet.fade(S32(cell * 32), 0, S32(cell * 32 + 32), 32, 0.6f);
   }
   // Wall: stone blocks in a running bond, each lit at its top and left.
   for (U32 cell : {1u, 2u})
      sheet.fill(S32(cell * 32), 0, S32(cell * 32 + 32), 32, anywhere, [&](S32 x, S32 y, float rgb[3]) {
         const S32 lx = x % 32;
         const S32 row = y / 8;
         const S32 bx = (lx + (row % 2) * 8) % 16;
         const S32 by = y % 8;
         float level = 0.42f + 0.04f * float(noise.next());
         if (by == 0 || bx == 0)
            level = 0.25f;
         else if (by == 1 || bx == 1)
            level = 0.55f;
         else if (by == 7 || bx == 15)
            level = 0.33f;
         if (cell == 2 && y < 5)
            level = y < 2 ? 0.8f : 0.65f;
         setRgb(rgb, level * 1.05f, level * 0.95f, level * 0.85f);
      });
   // Water: two frames of the same ripples, shifted by half a wave.
   for (U32 frame = 0; frame < 2; ++frame)
   {
      const U32 cell = 3 + frame;
      sheet.fill(S32(cell * 32), 0, S32(cell * 32 + 32), 32, anywhere, [&](S32 x, S32 y, float rgb[3]) {
         const double wave = std::sin((x % 32) * 0.4 + y * 0.7 + frame * pi) + std::sin(y * 0.35 - (x % 32) * 0.2);
         const float crest = float(std::max(0.0, wave - 1.1));
         setRgb(rgb, 0.08f + 0.5f * crest, 0.25f + 0.45f * crest, 0.55f + 0.35f * crest);
      });
   }
   // The lamp: a round housing with a yellow light, dim and bright.
   for (U32 frame = 0; frame < 2; ++frame)
   {
      const float cx = float((5 + frame) * 32) + 16;
      sheet.glow(cx, 16, 15, 1.0f, 0.85f, 0.4f, frame ? 0.9f : 0.35f);
      sheet.fill(S32(cx) - 6, 10, S32(cx) + 6, 22, [&](float x, float y) { return std::hypot(x - cx, y - 16) < 5; },
                 [&](S32, S32, float rgb[3]) {
                    setRgb(rgb, 1.0f, frame ? 0.95f : 0.75f, frame ? 0.55f : 0.25f);
                 });
   }
   // The pad: a green ring with a cross.
   const float padX = 7 * 32 + 16;
   sheet.fill(224, 0, 256, 32,
              [&](float x, float y) {
                 const float d = std::hypot(x - padX, y - 16);
                 return (d > 10 && d < 13) || (std::fabs(x - padX) < 1.5f && d < 8) ||
                        (std::fabs(y - 16) < 1.5f && d < 8);
              },
              [](S32, S32, float rgb[3]) { setRgb(rgb, 0.3f, 0.9f, 0.45f); });
   return sheet;
}

// A star field: many small stars, or fewer bigger ones, on a transparent
// ground or on an opaque one of the colour given. The field at the back of
// the level is opaque: it is the night itself, drawn without blending and
// with nothing drawn under it.
Picture starField(U32 count, float smallest, float largest, U32 seed, const float* ground = nullptr)
{
   Picture field(256, 256);
   if (ground)
      field.fill(0, 0, 256, 256, [](float, float) { return true; }, [ground](S32, S32, float rgb[3]) {
         std::copy(ground, ground + 3, rgb);
      });
   Noise noise(seed);
   for (U32 star = 0; star < count; ++star)
   {
      const float x = float(noise.next() * 256);
      const float y = float(noise.next() * 256);
      const float radius = smallest + float(noise.next()) * (largest - smallest);
      const float tint = float(noise.next());
      field.glow(x, y, radius, 0.8f + 0.2f * tint, 0.85f, 1.0f - 0.2f * tint, 0.6f + 0.4f * float(noise.next()));
   }
   return field;
}

// A rock with a lumpy outline, lit from the upper left, with craters.
Picture asteroid()
{
   Picture rock(64, 64);
   Noise noise(5);
   double bumps[4];
   for (double& bump : bumps)
      bump = noise.next() * 2 * pi;
   auto radiusAt = [&bumps](float angle) {
      return 26.0f + 2.5f * float(std::sin(3 * angle + bumps[0])) + 1.5f * float(std::sin(5 * angle + bumps[1])) +
             1.0f * float(std::sin(7 * angle + bumps[2]));
   };
   const float craters[][3] = {{24, 26, 5}, {40, 38, 6}, {36, 20, 3.5f}, {22, 42, 3}};
   rock.fill(0, 0, 64, 64,
             [&](float x, float y) { return std::hypot(x - 32, y - 32) < radiusAt(std::atan2(y - 32, x - 32)); },
             [&](S32 x, S32 y, float rgb[3]) {
                const float nx = (float(x) + 0.5f - 32) / 30, ny = (float(y) + 0.5f - 32) / 30;
                const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
                float light = std::max(0.0f, -0.5f * nx - 0.5f * ny + 0.7f * nz);
                for (const auto& crater : craters)
                {
                   const float d = std::hypot(float(x) - crater[0], float(y) - crater[1]) / crater[2];
                   if (d < 1)
                      light *= 0.55f + 0.45f * d;
                }
                const float level = 0.12f + 0.6f * light + 0.04f * float(noise.next());
                setRgb(rgb, level * 1.1f, level * 0.95f, level * 0.8f);
             });
   return rock;
}

// A round glowing thing of the given colour: shots and particles.
Picture glowDot(U32 size, float r, float g, float b)
{
   Picture dot(size, size);
   const float middle = float(size) / 2;
   dot.glow(middle, middle, middle, r, g, b);
   dot.glow(middle, middle, middle * 0.45f, 1.0f, 1.0f, 1.0f, 0.8f);
   return dot;
}

// The drone: a red saucer with a bright ring.
Picture drone()
{
   Picture picture(32, 32);
   picture.fill(0, 0, 32, 32, [](float x, float y) { return std::hypot(x - 16, y - 16) < 13; },
                [](S32 x, S32 y, float rgb[3]) {
                   const float d = std::hypot(float(x) + 0.5f - 16, float(y) + 0.5f - 16);
                   const float ring = (d > 8 && d < 10.5f) ? 1.0f : 0.0f;
                   const float shade = 1.0f - d / 20;
                   setRgb(rgb, 0.75f * shade + 0.25f * ring, 0.15f * shade + 0.7f * ring, 0.15f * shade + 0.3f * ring);
                });
   picture.glow(16, 16, 5, 1.0f, 0.9f, 0.6f);
   return picture;
}

// The hunter: a purple arrowhead, nose up.
Picture hunter()
{
   Picture picture(32, 32);
   const std::vector<float> shape = {16, 2, 28, 28, 16, 21, 4, 28};
   picture.fill(0, 0, 32, 32, [&](float x, float y) { return insidePolygon(shape, x, y); },
                [](S32 x, S32 y, float rgb[3]) {
                   const float side = x < 16 ? 1.0f : 0.75f;
                   setRgb(rgb, 0.6f * side, 0.25f * side, (0.85f - 0.01f * float(y)) * side);
                });
   picture.glow(16, 14, 3.5f, 1.0f, 0.5f, 1.0f);
   return picture;
}

// The station's skin: metal panels with lit windows.
Picture stationSkin()
{
   Picture skin(64, 64);
   Noise noise(9);
   skin.fill(0, 0, 64, 64, [](float, float) { return true; }, [&noise](S32 x, S32 y, float rgb[3]) {
      const bool seam = x % 16 == 0 || y % 16 == 0;
      const bool window = (x % 16 > 5 && x % 16 < 10) && (y % 16 > 6 && y % 16 < 9) && noise.next() < 0.9;
      if (window)
         setRgb(rgb, 1.0f, 0.9f, 0.55f);
      else
      {
         const float level = seam ? 0.35f : 0.55f + 0.05f * float(noise.next());
         setRgb(rgb, level, level * 1.02f, level * 1.08f);
      }
   });
   return skin;
}

// Eight bars of a slow tune over a held fifth, looped by the game.
std::string music()
{
   static const double tune[] = {261.63, 329.63, 392.00, 329.63, 293.66, 349.23, 440.00, 349.23,
                                 261.63, 329.63, 392.00, 523.25, 493.88, 392.00, 293.66, 246.94};
   const double noteSeconds = 0.5;
   VorbisTone tone;
   tone.channels = 2;
   tone.rate = 22050;
   tone.seconds = noteSeconds * (sizeof(tune) / sizeof(tune[0]));
   tone.sample = [noteSeconds](int channel, double t) {
      const size_t note = size_t(t / noteSeconds);
      const double inNote = t - double(note) * noteSeconds;
      const double melody = std::sin(2 * pi * tune[note % (sizeof(tune) / sizeof(tune[0]))] * t) *
                            std::exp(-3.0 * inNote);
      const double drone = std::sin(2 * pi * (channel == 0 ? 130.81 : 196.00) * t);
      return float(0.3 * melody + 0.1 * drone);
   };
   return makeVorbis(tone);
}

// Eight seconds of colour bands sliding past a sun, with the fixtures' tone.
std::string clip()
{
   TheoraClipSpec intro;
   intro.frameWidth = 160;
   intro.frameHeight = 112;
   intro.pictureWidth = 160;
   intro.pictureHeight = 112;
   intro.frames = 80;
   intro.audioChannels = 1;
   intro.paint = [](U32 frame, ClipPicture& picture) {
      for (U32 y = 0; y < picture.height; ++y)
         for (U32 x = 0; x < picture.width; ++x)
         {
            const S32 dx = S32(x) - S32(40 + frame * 2);
            const S32 dy = S32(y) - 56;
            const bool sun = dx * dx + dy * dy < 18 * 18;
            picture.y[y * picture.width + x] = sun ? 220 : U8(70 + (y * 2 + frame * 3) % 90);
         }
      for (U32 y = 0; y < picture.height / 2; ++y)
         for (U32 x = 0; x < picture.width / 2; ++x)
         {
            picture.u[y * picture.width / 2 + x] = U8(150 - y);
            picture.v[y * picture.width / 2 + x] = U8(128.0 + 40.0 * std::sin((x + frame * 2.0) / 12.0));
         }
   };
   return makeTheoraClip(intro);
}

bool writeFile(const std::string& path, const std::string& bytes)
{
   std::ofstream out(path, std::ios::binary);
   out.write(bytes.data(), std::streamsize(bytes.size()));
   if (out && !bytes.empty())
      return true;
   std::fprintf(stderr, "exampleMedia: cannot write %s\n", path.c_str());
   return false;
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: exampleMedia FOLDER\n");
      return 2;
   }
   const std::string folder = argv[1];
   const bool written = writeFile(folder + "/hover.wav", blip(880.0, 0.06)) &&
                        writeFile(folder + "/press.wav", blip(523.25, 0.15)) &&
                        writeFile(folder + "/music.ogg", music()) && writeFile(folder + "/intro.ogv", clip()) &&
                        writeFile(folder + "/shot.wav", shotSound()) && writeFile(folder + "/hit.wav", hitSound()) &&
                        writeFile(folder + "/boom.wav", boomSound()) &&
                        writeFile(folder + "/station.qsf", exampleStationShape());
   // The colour of the level's night: 2, 3 and 10 of 255.
   const float nightSky[3] = {2 / 255.0f, 3 / 255.0f, 10 / 255.0f};
   const bool painted = shipSheet().write(folder + "/ship.png") && tileSheet().write(folder + "/tiles.png") &&
                        starField(160, 0.7f, 1.6f, 21, nightSky).write(folder + "/stars.png") &&
                        starField(28, 1.8f, 3.2f, 22).write(folder + "/stars2.png") &&
                        asteroid().write(folder + "/asteroid.png") &&
                        glowDot(8, 0.4f, 1.0f, 0.9f).write(folder + "/shot.png") &&
                        drone().write(folder + "/drone.png") && hunter().write(folder + "/hunter.png") &&
                        glowDot(16, 1.0f, 0.8f, 0.5f).write(folder + "/spark.png") &&
                        stationSkin().write(folder + "/station.png");
   return written && painted ? 0 : 1;
}
