// Building, decoding and checking platform event records.
#include "platform/platformEvent.h"

#include <cstring>

using namespace PlatformEventLayout;

F32 readF32LE(const U8* at)
{
   // The value is assembled byte by byte, so neither the host's byte order nor the alignment of
   // the address matters; memcpy then carries the bit pattern over unchanged, without a pointer
   // cast that would break aliasing rules.
   const U32 bits = readU32LE(at);
   F32 value;
   std::memcpy(&value, &bits, sizeof(value));
   return value;
}

void writeF32LE(U8* at, F32 value)
{
   U32 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   writeU32LE(at, bits);
}

void EventRecord::reset(U16 type, U16 size)
{
   writeU16LE(mBytes, type);
   writeU16LE(mBytes + 2, size);
   // Padding and reserved bytes are part of the record and must be zero.
   const U32 end = size < MaxRecordSize ? U32(size) : U32(MaxRecordSize);
   // The test keeps the unsigned subtraction from wrapping when size is below 4. An input record
   // of size 24 has bytes 4 to 23 cleared; bytes past the record's size are left as they were.
   if (end > HeaderSize)
      std::memset(mBytes + HeaderSize, 0, end - HeaderSize);
}

void EventRecord::putBytes(U32 offset, const void* data, U32 count)
{
   // Nothing checks the range here: offset + count must stay within MaxRecordSize.
   std::memcpy(mBytes + offset, data, count);
}

InputEvent InputEvent::fromRecord(const PlatformEvent& record)
{
   InputEvent event;
   event.deviceInst = record.u32At(4);
   event.fValue = record.f32At(8);
   event.deviceType = record.u16At(12);
   event.objType = record.u16At(14);
   event.ascii = record.u16At(16);
   event.objInst = record.u16At(18);
   event.action = record.u8At(20);
   event.modifier = record.u8At(21);
   return event;
}

void InputEvent::toRecord(EventRecord& record) const
{
   // This has to come before the puts, since it clears the body. Bytes 22 and 23 get no field and
   // stay zero.
   record.reset(InputEventType, InputEventSize);
   record.putU32(4, deviceInst);
   record.putF32(8, fValue);
   record.putU16(12, deviceType);
   record.putU16(14, objType);
   record.putU16(16, ascii);
   record.putU16(18, objInst);
   record.putU8(20, action);
   record.putU8(21, modifier);
}

MouseMotionEvent MouseMotionEvent::fromRecord(const PlatformEvent& record)
{
   MouseMotionEvent event;
   event.xPos = record.s32At(4);
   event.yPos = record.s32At(8);
   event.modifier = record.u8At(12);
   return event;
}

void MouseMotionEvent::toRecord(EventRecord& record) const
{
   record.reset(MouseMotionEventType, MouseMotionEventSize);
   record.putS32(4, xPos);
   record.putS32(8, yPos);
   record.putU8(12, modifier);
}

EventRecord makeTimeEvent(U32 elapsedMs)
{
   EventRecord record(TimeEventType, TimeEventSize);
   record.putU32(4, elapsedMs);
   return record;
}

EventRecord makeExitRequestEvent()
{
   return EventRecord(ExitRequestEventType, ExitRequestEventSize);
}

EventRecord makeConsoleLineEvent(const char* text, U32 length)
{
   if (length > MaxConsoleLineLength)
      length = MaxConsoleLineLength;
   // With length capped at 511 the size is at most 516, so the cast to U16 loses nothing. The text
   // "quit" gives 4 + 4 + 1 = 9: bytes 4 to 7 hold the characters and byte 8 keeps the zero from
   // reset as terminator.
   EventRecord record(ConsoleLineEventType, U16(HeaderSize + length + 1));
   record.putBytes(HeaderSize, text, length);
   return record;
}

bool hasPlausibleRecordSize(U16 type, U16 size)
{
   if (size < HeaderSize || size > MaxRecordSize)
      return false;
   switch (type)
   {
   case InputEventType:
      return size == InputEventSize;
   case MouseMotionEventType:
      return size == MouseMotionEventSize;
   case DatagramEventType:
      // At least one payload byte is required, so sizes 21 to 1520 pass.
      return size > DatagramHeaderSize && size <= DatagramHeaderSize + MaxPacketBytes;
   case TimeEventType:
      return size == TimeEventSize;
   case ExitRequestEventType:
      return size == ExitRequestEventSize;
   case ConsoleLineEventType:
      // The smallest is 5, an empty line with just its zero.
      return size >= HeaderSize + 1;
   case ConnectedReceiveEventType:
      return size > ConnectedReceiveHeaderSize && size <= ConnectedReceiveHeaderSize + MaxPacketBytes;
   case SocketAcceptEventType:
      return size == SocketAcceptEventSize;
   case SocketStateEventType:
      return size == SocketStateEventSize;
   default:
      return true;
   }
}

bool isWellFormedRecord(U16 type, U16 size, const U8* bytes)
{
   // Checked first because a size of 0 would make the index below negative.
   if (!hasPlausibleRecordSize(type, size))
      return false;
   if (type == ConsoleLineEventType)
      return bytes[size - 1] == 0;
   return true;
}
