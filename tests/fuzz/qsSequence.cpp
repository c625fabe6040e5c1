// Fuzz target: sequence files imported into a writer-made base shape. An
// accepted import is walked like a loaded shape; a refused one must leave the
// shape's names, pools, sequences and triggers as they were.
#include "fuzzEngine.h"
#include "qsChecks.h"

#include "core/memStream.h"
#include "support/shapeFixtures.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes the fixture cube out as a shape file and reads it back, so each import starts from a
// shape that came through the reader. A failed read aborts, because no input bytes have been used
// yet and the result could say nothing about them.
std::unique_ptr<QSShape> baseShape()
{
   const std::string file = writeShapeFile(ShapeFixtures::texturedCube(24), 24);
   std::vector<U8> bytes(file.begin(), file.end());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::unique_ptr<QSShape> shape(new QSShape);
   if (!shape->read(stream))
   {
      std::fprintf(stderr, "the base shape doesn't read\n");
      std::abort();
   }
   return shape;
}

template <class T>
bool sameArray(const Vector<T>& a, const Vector<T>& b)
{
   // The counts are compared first, so memcmp never runs past the shorter array; two empty arrays
   // are equal without their addresses being used. Elements are compared as raw bytes, so a
   // pointer member matches by address, not by what it points to.
   return a.count() == b.count() && (a.count() == 0 || std::memcmp(a.address(), b.address(), a.count() * sizeof(T)) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::unique_ptr<QSShape> shape = baseShape();
   // These must be taken before importSequences, which works on this same shape; a refusal is
   // judged against them.
   const Vector<StringEntry> names = shape->mNames;
   const Vector<QSShape::Sequence> sequences = shape->mSequences;
   const Vector<Quat16> rotations = shape->mNodeRotations;
   const Vector<Point3F> translations = shape->mNodeTranslations;
   const Vector<QSShape::Trigger> triggers = shape->mTriggers;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (shape->importSequences(stream))
      QsChecks::walkShape(*shape);
   else if (!sameArray(names, shape->mNames) || !sameArray(sequences, shape->mSequences) ||
            !sameArray(rotations, shape->mNodeRotations) || !sameArray(translations, shape->mNodeTranslations) ||
            !sameArray(triggers, shape->mTriggers))
   {
      std::fprintf(stderr, "a refused import changed the shape\n");
      std::abort();
   }
   Fuzz::endInput();
   return 0;
}
