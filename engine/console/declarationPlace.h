// Where an object declaration stands in its script ("file (line)"), the start
// of every message about making or registering its object. Nearly every
// declaration prints none, so the interpreter hands over how to build the text
// and it is put together on the first message only.
#pragma once

#include "platform/types.h"

#include <cstddef>

class DeclarationPlace
{
public:
   // Writes the text for the place into buffer (size bytes, cut to fit).
   using Builder = void (*)(const void* source, U32 position, char* buffer, size_t size);

   // A text known already.
   DeclarationPlace(const char* text) : mText(text), mBuild(nullptr), mSource(nullptr), mPosition(0) {}
   DeclarationPlace(Builder build, const void* source, U32 position)
      : mText(nullptr), mBuild(build), mSource(source), mPosition(position)
   {
   }

   DeclarationPlace(const DeclarationPlace&) = delete;
   DeclarationPlace& operator=(const DeclarationPlace&) = delete;

   // Built into the place's own buffer, so script run between two messages
   // cannot change it.
   const char* text() const
   {
      if (!mText)
      {
         mBuild(mSource, mPosition, mBuffer, sizeof(mBuffer));
         mText = mBuffer;
      }
      return mText;
   }

private:
   mutable const char* mText;
   Builder mBuild;
   const void* mSource;
   U32 mPosition;
   mutable char mBuffer[1024];
};
