// ResizeFilterStream: a read-only window (start, size) of another stream. The
// inner stream's own position is left as it was after every read.
#pragma once

#include "core/filterStream.h"

class ResizeFilterStream : public FilterStream
{
public:
   ResizeFilterStream();
   ~ResizeFilterStream() override;

   // The window then covers the whole inner stream and the status is EOS until
   // setStreamOffset chooses one.
   bool attachSource(Stream* source) override;
   void detachSource() override;
   Stream* getSource() override { return mSource; }

   // Refused when the window doesn't lie inside the inner stream.
   bool setStreamOffset(U32 start, U32 size);

   bool readRaw(U32 size, void* destination) override;
   bool supports(U32 capability) override;
   U32 tell() override { return mSource ? mPosition : 0; }
   // Positions inside the window; seeking to its size (or past) stops at the
   // size and returns false.
   bool seek(U32 position) override;
   U32 totalSize() override { return mWindowSize; }

private:
   Stream* mSource;
   U32 mWindowStart;
   U32 mWindowSize;
   U32 mPosition;
};
