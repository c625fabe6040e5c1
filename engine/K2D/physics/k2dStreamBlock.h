// k2dStreamBlock: the versioned block each level of a streamable 2-D class
// writes after its parent class's block: a four-character tag, a 32-bit
// version and that version's fields. One static block per class level holds
// its tag, its version table and the class name its messages carry; saving
// always writes the newest version, loading accepts every version in the
// table and warns of a deprecated one when "$pref::K2D::warnFileDeprecated"
// is set.
//
// A subclass chains its block after its parent's:
//
//   bool Sprite::saveStream(Stream& stream, U32 savePass, U32 serial)
//   {
//      if (!Parent::saveStream(stream, savePass, serial))
//         return false;
//      if (k2dStreamBlock::alreadySaved(mSpriteLastSavePass, savePass))
//         return true;
//      return spriteBlock.writeHeader(stream) && ...fields...;
//   }
//
//   bool Sprite::loadStream(Stream& stream, k2dSceneGraph* scene,
//                           const Vector<k2dSceneObject*>& loaded, U32 flags)
//   {
//      U32 version;
//      if (!Parent::loadStream(stream, scene, loaded, flags) || !spriteBlock.readHeader(stream, version))
//         return false;
//      ...read every field into locals, check them (else reportInvalid()),
//      then apply them...
//   }
#pragma once

#include "core/stream.h"
#include "math/point2.h"
#include "platform/types.h"

#include <initializer_list>

// Points in 2-D blocks: x, then y, each an F32. (A bool is one byte, read
// with Stream::read, which takes any byte but 0 as true.)
inline bool k2dReadPoint(Stream& stream, Point2F& point)
{
   return stream.read(&point.x) && stream.read(&point.y);
}

inline bool k2dWritePoint(Stream& stream, const Point2F& point)
{
   return stream.write(point.x) && stream.write(point.y);
}

// A name: a U8 length and that many bytes, which must all be in the stream;
// name holds it terminated.
bool k2dReadName(Stream& stream, char (&name)[256]);

struct k2dStreamVersion
{
   U32 version;
   bool deprecated;
};

class k2dStreamBlock
{
public:
   static constexpr U32 MaxVersions = 8;

   // The tag is four characters, stored low byte first; the newest version
   // is the last row of the table.
   k2dStreamBlock(const char* className, const char* tag, std::initializer_list<k2dStreamVersion> versions);

   static constexpr U32 tagValue(const char* tag)
   {
      return U32(U8(tag[0])) | (U32(U8(tag[1])) << 8) | (U32(U8(tag[2])) << 16) | (U32(U8(tag[3])) << 24);
   }

   // True when this level was already written in the pass; otherwise records
   // the pass in the level's own last-pass value and answers false.
   static bool alreadySaved(U32& lastSavePass, U32 savePass);

   U32 tag() const { return mTag; }
   U32 newestVersion() const { return mVersions[mVersionCount - 1].version; }
   bool knowsVersion(U32 version) const { return findVersion(version) != nullptr; }

   // The tag and the newest version, with the class's messages.
   bool writeHeader(Stream& stream) const;
   // The tag and a version of the table: false, with the class's message,
   // for a wrong or short tag and an unknown or short version.
   bool readHeader(Stream& stream, U32& version) const;
   // "<Class>::loadStream() - Invalid stream contents!": a block whose
   // values are out of their ranges or longer than the stream.
   void reportInvalid() const;

private:
   const k2dStreamVersion* findVersion(U32 version) const;

   const char* mClassName;
   U32 mTag;
   k2dStreamVersion mVersions[MaxVersions];
   U32 mVersionCount;
};
