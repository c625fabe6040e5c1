// Fuzz target: a connected peer's remote commands and the tagged strings they
// name. The first byte chooses the way (bit 0) and the receiver (bit 1: the
// server end, running "serverCmd", or the client end, running "clientCmd");
// then come the texts: a count byte (1 to 8), each text a length byte and its
// bytes. The sender tags each text and maps it on its connection, and the
// pair exchanges packets so the receiver knows every index. Then:
//   way 0  a command the sender sends through the engine's own sender: a byte
//          choosing its name ("Show" or one of the texts), a count byte (0 to
//          20 arguments after the name) and each argument: a selector byte
//          (low two bits: empty, a text of a length byte and its bytes, one of
//          the tagged texts, or a number of four bytes);
//   way 1  the rest is the event list of a data packet the receiver reads, as
//          a peer could craft it once the texts are mapped.
// What the receiver runs is checked against the bounds on an expanded
// argument and on a whole command.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "net/connection/netStringTable.h"
#include "net/game/gameConnection.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

void sendRemoteCommand(NetConnection* connection, S32 argc, const char* const* argv);

namespace
{
const U32 kMostArguments = 20;

class InputReader
{
public:
   InputReader(const uint8_t* data, size_t size) : mAt(data), mEnd(data + size) {}

   bool atEnd() const { return mAt >= mEnd; }
   U8 byte() { return mAt < mEnd ? *mAt++ : 0; }
   std::string text()
   {
      const size_t length = std::min<size_t>(byte(), size_t(mEnd - mAt));
      std::string result(reinterpret_cast<const char*>(mAt), length);
      mAt += length;
      return result;
   }
   std::vector<U8> rest() { return std::vector<U8>(std::exchange(mAt, mEnd), mEnd); }

private:
   const uint8_t* mAt;
   const uint8_t* mEnd;
};

// The commands the receiver may run note the longest argument and all the
// arguments' bytes together.
void declareCommands()
{
   static bool declared = false;
   if (declared)
      return;
   declared = true;
   std::string parameters;
   std::string measures;
   for (U32 i = 0; i < kMostArguments; ++i)
   {
      parameters += ", %a" + std::to_string(i);
      measures += "measure(%a" + std::to_string(i) + ");";
   }
   const std::string script = "function measure(%a) { if (strlen(%a) > $longest) $longest = strlen(%a); $total += strlen(%a); }"
                              "function serverCmdShow(%client" + parameters + ") {" + measures + "}"
                              "function clientCmdShow(" + parameters.substr(2) + ") {" + measures + "}";
   Con::evaluateText(script.c_str());
}

// Both ends send a few times, as the send phases do; an end an error
// dropped sends no more.
void exchange(SimId client, SimId server)
{
   for (int round = 0; round < 6; ++round)
   {
      for (SimId id : {client, server})
      {
         if (NetConnection* end = dynamic_cast<NetConnection*>(Sim::findObjectById(id)))
            end->sendPacketIfDue(true);
      }
   }
}

void sendCommand(NetConnection* sender, InputReader& input, const std::vector<std::string>& tags)
{
   const U8 choice = input.byte() % U8(tags.size());
   std::vector<std::string> arguments{tags[choice]};
   const U32 count = input.byte() % (kMostArguments + 1);
   for (U32 i = 0; i < count; ++i)
   {
      const U8 selector = input.byte();
      switch (selector & 3)
      {
      case 0:
         arguments.emplace_back();
         break;
      case 1:
         arguments.push_back(input.text());
         break;
      case 2:
         arguments.push_back(tags[(selector >> 2) % tags.size()]);
         break;
      default:
      {
         S32 number = 0;
         for (int b = 0; b < 4; ++b)
            number = S32(U32(number) << 8 | input.byte());
         arguments.push_back(std::to_string(number));
         break;
      }
      }
   }
   std::vector<const char*> argv;
   for (const std::string& argument : arguments)
      argv.push_back(argument.c_str());
   sendRemoteCommand(sender, S32(argv.size()), argv.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
      return 0;
   Fuzz::beginInput();
   declareCommands();
   Con::writeVariable("longest", "0");
   Con::writeVariable("total", "0");
   InputReader input(data, size);
   const U8 choice = input.byte();
   GameConnection* client = new GameConnection;
   NetConnection* server = nullptr;
   if (client->addToSimulation() && client->connectLocal().empty())
      server = dynamic_cast<NetConnection*>(Sim::lookupObject("LocalClientConnection"));
   if (server)
   {
      const SimId clientId = client->getId();
      const SimId serverId = server->getId();
      NetConnection* sender = choice & 2 ? server : client;
      NetConnection* receiver = choice & 2 ? client : server;

      // The texts stay tagged for this input only.
      std::vector<NetStringRef> held(1);
      held[0].adopt(addNetString("Show"));
      const U32 textCount = input.byte() % 8 + 1;
      for (U32 i = 0; i < textCount; ++i)
      {
         held.emplace_back();
         held.back().adopt(addNetString(input.text().c_str()));
      }
      std::vector<std::string> tags;
      for (const NetStringRef& tag : held)
      {
         tags.push_back(taggedValueText(tag.tag()));
         sender->ensureStringMapped(tags.back().c_str());
      }
      exchange(clientId, serverId);

      if (Sim::findObjectById(choice & 2 ? serverId : clientId) == sender &&
          Sim::findObjectById(choice & 2 ? clientId : serverId) == receiver)
      {
         if (choice & 1)
         {
            std::vector<U8> bytes = input.rest();
            BitStream stream(bytes.data(), U32(bytes.size()), 0);
            char strings[BitStream::StringBufferSize] = {};
            stream.setStringBuffer(strings);
            static_cast<void>(receiver->readEvents(stream));
         }
         else
         {
            sendCommand(sender, input, tags);
            exchange(clientId, serverId);
         }
      }
      if (U32(Con::readIntVariable("longest", 0)) > GameConnection::commandArgumentLimit() ||
          U32(Con::readIntVariable("total", 0)) > GameConnection::commandLimit())
         std::abort();
   }
   Fuzz::endInput();
   return 0;
}
