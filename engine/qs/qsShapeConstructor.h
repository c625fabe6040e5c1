// QSShapeConstructor: the datablock that names a base shape and the sequence
// files whose sequences are added to it when the datablock is preloaded, and
// its network form for clients.
#pragma once

#include "console/objects/simDatablock.h"
#include "core/resourceRef.h"
#include "core/stringTable.h"

#include <string>

class QSShape;

class QSShapeConstructor : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(QSShapeConstructor, SimDataBlock);

public:
   static const U32 MaxSequences = 127;

   static void declareFields();

   // The base shape, and the sequence fields up to the first empty one, each
   // a bit-stream string; the count in 7 bits.
   void packToBitStream(BitStream* stream) override;
   void unpackFromBitStream(BitStream* stream) override;
   // Loads the base shape through the resource manager and imports each
   // sequence file (once per shape); false with the reason in errorText.
   bool preload(bool isServer, char* errorText) override;

   StringEntry getBaseShape() const { return mBaseShape; }
   StringEntry getSequence(U32 index) const { return mSequences[index]; }
   QSShape* getShape() const;

   // A sequence field's parts: the path up to the first blank or tab, and the
   // name after the later of the first blank and the first tab, past any
   // further blanks and tabs ("" when there is none).
   static std::string sequencePath(const char* field);
   static std::string sequenceName(const char* field);

private:
   // How many sequence fields preload reads: those before the first empty.
   U32 usedSequenceCount() const;

   StringEntry mBaseShape = nullptr;
   StringEntry mSequences[MaxSequences] = {};
   ResourceRef mShape;
};
