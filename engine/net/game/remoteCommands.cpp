// Remote commands: a tagged command name and its arguments, packed small
// (numbers as numbers, tags as connection indexes) and run by the peer as
// "serverCmd" or "clientCmd" + name.
#include "console/console.h"
#include "core/bitStream.h"
#include "net/connection/netEvent.h"
#include "net/connection/netStringTable.h"
#include "net/game/gameConnection.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// These values go into the packet in two bits, which the four kinds fill completely: a fifth kind
// needs a wider field in both writePayload and readPayload.
enum ArgumentKind : U32
{
   EmptyArgument = 0,
   TextArgument = 1,
   TagArgument = 2,
   NumberArgument = 3
};

// A text that "%d" prints back exactly, with a magnitude that fits 31 bits.
bool readsAsNumber(const char* text, S32& value)
{
   // Turns away empty texts and those starting with a blank or "+", which strtoll would otherwise
   // accept.
   if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9')))
      return false;
   errno = 0;
   char* end = nullptr;
   const long long parsed = std::strtoll(text, &end, 10);
   // The bounds are symmetric because the sign travels apart from a 31-bit magnitude; -2147483648
   // doesn't fit and goes as text.
   if (errno || *end || parsed < -2147483647LL || parsed > 2147483647LL)
      return false;
   // Printing the value back catches texts that would change on the way: "007" parses as 7 but
   // prints as "7", so it is sent as text, and so is "-0".
   if (std::to_string(parsed) != text)
      return false;
   value = S32(parsed);
   return true;
}
} // namespace

// One command on its way between the ends. The sender's constructor swaps tags for connection
// indexes and writePayload packs the arguments; the receiver's readPayload rebuilds them as texts,
// and perform expands the tags and runs the function. A leading byte of 1 marks a tagged argument
// throughout.
class RemoteCommandEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(RemoteCommandEvent, NetEvent);

public:
   // Must stay at or below 31, the most the five-bit count in the packet can carry.
   static const S32 MaxArguments = 21;

   RemoteCommandEvent() = default;
   RemoteCommandEvent(NetConnection* connection, S32 argc, const char* const* argv)
   {
      ConnectionStringTable* table = connection->stringTable();
      for (S32 i = 0; i < argc && i < MaxArguments; ++i)
      {
         const char* argument = argv[i];
         if (U8(argument[0]) == 1 && table)
         {
            // The local tag means nothing to the peer, so the argument is rebuilt around the
            // connection's index for it. The string must have been mapped on this connection
            // beforehand, which sendRemoteCommand sees to.
            const U32 tag = tagOfTaggedValue(argument);
            mTags.emplace_back(tag);
            mArguments.push_back(taggedValueText(table->indexOf(tag)));
         }
         else
            mArguments.emplace_back(argument);
      }
   }

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      stream->writeUnsigned(U32(mArguments.size()), 5);
      for (const std::string& argument : mArguments)
      {
         S32 number;
         if (argument.empty())
            stream->writeUnsigned(EmptyArgument, 2);
         else if (U8(argument[0]) == 1)
         {
            stream->writeUnsigned(TagArgument, 2);
            stream->writeUnsigned(tagOfTaggedValue(argument.c_str()), 5);
         }
         else if (readsAsNumber(argument.c_str(), number))
         {
            stream->writeUnsigned(NumberArgument, 2);
            // Negated in 64 bits before narrowing: -5 is sent as a set sign flag and the magnitude
            // 5.
            const U32 magnitude = number < 0 ? U32(-S64(number)) : U32(number);
            stream->putFlag(number < 0);
            // The flags choose the shortest of three widths. After the sign, 100 takes one flag
            // and 7 bits, 200 two flags and 15 bits, 40000 two flags and 31 bits. readPayload
            // tests the flags in the same order.
            if (stream->putFlag(magnitude < 128))
               stream->writeUnsigned(magnitude, 7);
            else if (stream->putFlag(magnitude < 32768))
               stream->writeUnsigned(magnitude, 15);
            else
               stream->writeUnsigned(magnitude, 31);
         }
         else
         {
            stream->writeUnsigned(TextArgument, 2);
            stream->writeString8(argument.c_str());
         }
      }
   }

   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      const U32 count = stream->readUnsigned(5);
      // Five bits can announce up to 31 arguments, so 22 to 31 are refused here.
      if (count > U32(MaxArguments))
         return ReadResult::invalidPacket();
      char text[BitStream::StringBufferSize];
      for (U32 i = 0; i < count && !stream->hasError(); ++i)
      {
         switch (stream->readUnsigned(2))
         {
         case EmptyArgument:
            mArguments.emplace_back();
            break;
         case TextArgument:
            stream->readString8(text);
            mArguments.emplace_back(text);
            break;
         case TagArgument:
            mArguments.push_back(taggedValueText(stream->readUnsigned(5)));
            break;
         // Two bits leave only NumberArgument for this branch.
         default:
         {
            const bool negative = stream->getFlag();
            U32 magnitude;
            if (stream->getFlag())
               magnitude = stream->readUnsigned(7);
            else if (stream->getFlag())
               magnitude = stream->readUnsigned(15);
            else
               magnitude = stream->readUnsigned(31);
            // Back to text, since perform works on texts alone. It equals what the sender held,
            // because readsAsNumber takes only numbers that print back unchanged.
            mArguments.push_back(std::to_string(negative ? -S64(magnitude) : S64(magnitude)));
            break;
         }
         }
      }
      return ReadResult();
   }

   U32 heldBytes() const override
   {
      U32 bytes = BaseHeldBytes;
      for (const std::string& argument : mArguments)
         bytes += U32(sizeof(argument) + argument.size());
      return bytes;
   }

   // Works in passes: first the connection indexes become this end's tags, then each tagged
   // argument is expanded within the limits, and last the function name is built and called.
   // Nothing runs unless every argument has passed.
   ReadResult perform(NetConnection* connection) override
   {
      ConnectionStringTable* table = connection->stringTable();
      const S32 count = S32(mArguments.size());
      // Each format is expanded with the arguments after it as they came: a
      // tagged one stands for the text its sender tagged, never for its own
      // expansion, so a command can't multiply itself through its formats.
      std::vector<std::string> asTagged(count);
      std::vector<U32> tags(count, 0);
      for (S32 i = 0; i < count; ++i)
      {
         if (mArguments[i].empty() || U8(mArguments[i][0]) != 1)
            continue;
         tags[i] = table ? table->remoteTag(tagOfTaggedValue(mArguments[i].c_str())) : 0;
         // A non-empty entry also serves as the mark that the argument is tagged; the loops below
         // test it for that.
         asTagged[i] = taggedValueWithText(tags[i]);
      }
      // What each argument gives a format before it: itself, or the text
      // its sender tagged. An argument's own entry goes stale once it is
      // expanded, and only later arguments read it.
      std::vector<const char*> sources(count);
      for (S32 i = 0; i < count; ++i)
         sources[i] = asTagged[i].empty() ? mArguments[i].c_str() : asTagged[i].c_str();
      const size_t argumentLimit = GameConnection::commandArgumentLimit();
      const size_t commandLimit = GameConnection::commandLimit();
      size_t commandBytes = 0;
      for (S32 i = 0; i < count; ++i)
      {
         if (!asTagged[i].empty())
         {
            std::string expanded;
            // A format sees only the arguments after it: with four arguments, the one at index 1
            // gets two sources, those at 2 and 3.
            if (!expandTaggedString(tags[i], count - i - 1, sources.data() + i + 1, argumentLimit, expanded))
               return commandTooLong("Remote command argument", argumentLimit);
            mArguments[i] = std::move(expanded);
         }
         // Summed after expansion and tested each time round, so the work stops at the first
         // argument that takes the total over the limit.
         commandBytes += mArguments[i].size();
         if (commandBytes > commandLimit)
            return commandTooLong("Remote command", commandLimit);
      }
      // A name whose tag the peer never mapped names no command.
      const size_t blank = count > 0 && U8(mArguments[0][0]) == 1 ? mArguments[0].find(' ') : std::string::npos;
      // The function's name is what follows the first blank in the expanded tagged text. An
      // untagged first argument, an empty command, or nothing after the blank makes the packet
      // invalid.
      if (blank == std::string::npos || blank + 1 >= mArguments[0].size())
         return ReadResult::invalidPacket();
      // The receiving end picks the prefix, so the sender can't choose it: the name "Chat" runs
      // serverCmdChat on a server and clientCmdChat on a client.
      const std::string function =
         std::string(connection->isConnectionToServer() ? "clientCmd" : "serverCmd") + mArguments[0].substr(blank + 1);
      std::vector<const char*> call{function.c_str()};
      const std::string id = std::to_string(connection->getId());
      // On a server the first argument is the sending client's id, taken from the connection and
      // not from the packet, so the handler knows who called.
      if (!connection->isConnectionToServer())
         call.push_back(id.c_str());
      for (S32 i = 1; i < count; ++i)
         call.push_back(mArguments[i].c_str());
      Con::executeFunction(S32(call.size()), call.data());
      return ReadResult();
   }

private:
   static ReadResult commandTooLong(const char* what, size_t limit)
   {
      const std::string text = std::string(what) + " expands past " + std::to_string(limit) + " bytes";
      return ReadResult::error(text.c_str());
   }

   // At the sending end tagged entries hold connection indexes; at the receiving end they do so
   // until perform replaces them with the expanded texts.
   std::vector<std::string> mArguments;
   // The tags the arguments name stay held until the command is gone.
   std::vector<NetStringRef> mTags;
};

DEFINE_NET_EVENT_CLASS(RemoteCommandEvent, AbstractClassRep::NetAnyDirection);

void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv)
{
   // The receiver rejects a command whose name isn't tagged as an invalid packet, so the mistake
   // is reported here and nothing is sent.
   if (argc < 1 || U8(argv[0][0]) != 1)
   {
      Con::printErrorOfType(ConsoleMessageScript, "Remote Command Error - command must be a tag.");
      return;
   }
   // Trailing empty arguments are dropped to save space; inner ones stay to keep positions. The
   // name, "a", "", "b", "" goes out as four arguments. The name itself is never dropped.
   while (argc > 1 && !argv[argc - 1][0])
      --argc;
   // Must come before the event is constructed, because its constructor looks up the index of each
   // tag on this connection.
   for (S32 i = 0; i < argc; ++i)
      connection->ensureStringMapped(argv[i]);
   connection->queueEvent(new RemoteCommandEvent(connection, argc, argv));
}
