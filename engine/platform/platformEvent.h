// Platform events: the byte records through which everything from outside
// (input, the frame clock, packets, socket activity, console lines, the quit
// request) reaches the engine. The queue and the journal carry the same bytes:
// a 4-byte header (U16 type, U16 size of the whole record) and the body, every
// field little-endian at a fixed offset.
#pragma once

#include "platform/types.h"

enum PlatformEventType : U16
{
   InputEventType = 0,
   MouseMotionEventType = 1,
   DatagramEventType = 2,
   TimeEventType = 3,
   ExitRequestEventType = 4,
   ConsoleLineEventType = 5,
   ConnectedReceiveEventType = 6,
   SocketAcceptEventType = 7,
   SocketStateEventType = 8,
   // Types from here on are carried but ignored by dispatch.
   FirstUnknownEventType = 9
};

namespace PlatformEventLayout
{
enum : U32
{
   HeaderSize = 4,
   // The largest record playback takes, header included.
   MaxRecordSize = 3080,

   InputEventSize = 24,
   MouseMotionEventSize = 16,
   TimeEventSize = 8,
   ExitRequestEventSize = 4,
   SocketAcceptEventSize = 28,
   SocketStateEventSize = 12,

   TransportAddressSize = 16,
   DatagramHeaderSize = HeaderSize + TransportAddressSize,
   ConnectedReceiveHeaderSize = 8,
   MaxPacketBytes = 1500,

   // Characters of one console-window line; the record adds the header and a zero.
   MaxConsoleLineLength = 511
};
} // namespace PlatformEventLayout

// Little-endian field access on record bytes.
inline U16 readU16LE(const U8* at)
{
   return U16(at[0] | (at[1] << 8));
}
inline U32 readU32LE(const U8* at)
{
   return U32(at[0]) | (U32(at[1]) << 8) | (U32(at[2]) << 16) | (U32(at[3]) << 24);
}
inline void writeU16LE(U8* at, U16 value)
{
   at[0] = U8(value);
   at[1] = U8(value >> 8);
}
inline void writeU32LE(U8* at, U32 value)
{
   at[0] = U8(value);
   at[1] = U8(value >> 8);
   at[2] = U8(value >> 16);
   at[3] = U8(value >> 24);
}
F32 readF32LE(const U8* at);
void writeF32LE(U8* at, F32 value);

// A view of one record; the bytes belong to whoever holds them.
class PlatformEvent
{
public:
   explicit PlatformEvent(const U8* bytes) : mBytes(bytes) {}

   U16 type() const { return readU16LE(mBytes); }
   U16 size() const { return readU16LE(mBytes + 2); }
   const U8* bytes() const { return mBytes; }
   const U8* body() const { return mBytes + PlatformEventLayout::HeaderSize; }

   U8 u8At(U32 offset) const { return mBytes[offset]; }
   U16 u16At(U32 offset) const { return readU16LE(mBytes + offset); }
   U32 u32At(U32 offset) const { return readU32LE(mBytes + offset); }
   S32 s32At(U32 offset) const { return S32(readU32LE(mBytes + offset)); }
   F32 f32At(U32 offset) const { return readF32LE(mBytes + offset); }

private:
   const U8* mBytes;
};

// A record being built, large enough for any event; fields are written at
// their offsets and the header says how much of it is the record.
class EventRecord
{
public:
   EventRecord(U16 type, U16 size) { reset(type, size); }

   // Starts the record over as an empty one of this type and size.
   void reset(U16 type, U16 size);

   U8* bytes() { return mBytes; }
   PlatformEvent view() const { return PlatformEvent(mBytes); }
   operator PlatformEvent() const { return view(); }

   void putU8(U32 offset, U8 value) { mBytes[offset] = value; }
   void putU16(U32 offset, U16 value) { writeU16LE(mBytes + offset, value); }
   void putU32(U32 offset, U32 value) { writeU32LE(mBytes + offset, value); }
   void putS32(U32 offset, S32 value) { writeU32LE(mBytes + offset, U32(value)); }
   void putF32(U32 offset, F32 value) { writeF32LE(mBytes + offset, value); }
   void putBytes(U32 offset, const void* data, U32 count);

private:
   U8 mBytes[PlatformEventLayout::MaxRecordSize];
};

// The decoded fields of an input event (type 0): what the canvas and the
// action maps work with.
struct InputEvent
{
   U32 deviceInst;
   F32 fValue;
   U16 deviceType;
   U16 objType;
   U16 ascii;
   U16 objInst;
   U8 action;
   U8 modifier;

   static InputEvent fromRecord(const PlatformEvent& record);
   void toRecord(EventRecord& record) const;
};

// The decoded fields of a mouse move (type 1), in client-area pixels.
struct MouseMotionEvent
{
   S32 xPos;
   S32 yPos;
   U8 modifier;

   static MouseMotionEvent fromRecord(const PlatformEvent& record);
   void toRecord(EventRecord& record) const;
};

// Small records built in one call.
EventRecord makeTimeEvent(U32 elapsedMs);
EventRecord makeExitRequestEvent();
// The text is cut at maxLength characters.
EventRecord makeConsoleLineEvent(const char* text, U32 length);

// The elapsed milliseconds of a time event.
inline U32 timeEventElapsed(const PlatformEvent& event)
{
   return event.u32At(4);
}
// The text of a console-line event.
inline const char* consoleLineText(const PlatformEvent& event)
{
   return reinterpret_cast<const char*>(event.body());
}

// Whether a record read from outside (a journal) is whole and well formed for
// its type: the size is the type's own, or within its range, and a console
// line ends in its zero. Types the engine doesn't know pass when they fit.
bool isWellFormedRecord(U16 type, U16 size, const U8* bytes);
// The header-only part of that test, for before the body has been read.
bool hasPlausibleRecordSize(U16 type, U16 size);
