// The server query: master lists, pings and info requests with their retries
// and time-outs, filtering, progress reports, favourites, and the server's
// answers and heartbeats. Every query step is a timed event on the root group
// bound to the query generation that started it. Every packet read from
// outside is read whole and checked before anything of it is used.
#include "net/query/serverQuery.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/bitStream.h"
#include "platform/engineVersion.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "platform/processor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace ServerQuery
{
namespace
{
// Finds game servers and fills one shared list of records with what they answer. A master query
// moves in stages: masterStep asks for the list, handleListPacket turns its addresses into pings,
// handlePingAnswer turns answered pings into queries, and handleInfoAnswer completes or removes
// the record. pingAndQueryStep sends and retries pings and queries, and holds the queries back
// until no ping is left. clearServerList moves the generation on, which ends the steps of the
// query before. The server's half builds its answers from script variables, and handlePacket
// routes packets to both halves.
const char* const kVersionText = "VER1";
const U32 kProtocol = 12;
const U32 kMinProtocol = 12;
const U32 kPingRetryMs = 800;
const U32 kQueryRetryMs = 800;
const U32 kMasterRetryMs = 2000;
const U32 kListRetryMs = 1000;
const U32 kHeartbeatMs = 120000;
const U32 kMissingPacketStepMs = 30;
const U32 kServerTries = 4;
const U32 kMasterTries = 3;
const U32 kMaxPings = 10;
const U32 kMaxQueries = 2;
const U32 kMaxServerNameLength = 24;
const U8 kIgnoreFlag = 1 << 0;
// Asks for the strings of an answer as a length byte and plain bytes (writeRawString) instead of
// writeString8's form.
const U8 kRawStringsFlag = 1 << 1;
// The packet index of the first list request; missingPacketStep later asks for single packets by
// their own index.
const U8 kAllPackets = 255;
// Pings to any one host (a master may list any address, many times): a
// query's handful at once, then two a second.
const HostBudget::Rate kPingsPerHost = {8, 2};
const HostBudget::Rate kPingsInAll = {1024, 512};
const U32 kPingedHostsKept = 4096;

// One outstanding ping or info query. The key is renewed at each send and has to come back in the
// answer; time is the moment of the last send, from which both the retry interval and the measured
// ping are counted.
struct Request
{
   TransportAddress address{};
   U32 key = 0;
   U32 time = 0;
   U32 tries = 0;
   bool broadcast = false;
};

// A part of the master's list that has not arrived. The index counts from 0, while the console
// lines show it plus one.
struct MissingPacket
{
   U8 index = 0;
   U32 key = 0;
   U32 time = 0;
   U32 tries = 0;
};

struct Master
{
   TransportAddress address{};
   // pickMaster compares it for equality with pref::Net::RegionMask. readMasters refuses 0.
   U32 region = 0;
};

// Everything the query steps and packet handlers share. clearServerList resets just a part of it;
// the flags, filter and master are set by the functions that start a query.
struct State
{
   std::vector<ServerRecord> servers;
   std::vector<Request> pings;
   std::vector<Request> queries;
   // Addresses whose ping was answered, timed out or given up. A later list packet that names one
   // of them does not ping it again.
   std::vector<TransportAddress> finished;
   std::vector<MissingPacket> missing;
   std::vector<Master> masters;
   Filter filter;
   // Steps are bound to this value, and its low 16 bits form the upper half of each request key.
   U32 generation = 0;
   U32 nextSequence = 0;
   // Pings added since the last reset, broadcasts left out: the denominator for the progress
   // value, not the number still waiting.
   U32 pingCount = 0;
   U32 queryCount = 0;
   bool querying = false;
   bool gotListPacket = false;
   // A master query waits for its first list packet; nothing else does.
   bool awaitingMaster = false;
   Master master;
   bool haveMaster = false;
   // The key of the latest request to the master. The first list packet must carry it, and the
   // entries for the other packets start out with it.
   U32 masterKey = 0;
   U32 masterTime = 0;
   U32 masterTries = 0;
   U32 broadcastKey = 0;
   bool haveBroadcastKey = false;
   // Moved on by both startHeartbeat and stopHeartbeat, so a heartbeat event left from earlier
   // finds another value and ends.
   U32 heartbeatSequence = 0;
   // The generation whose ping-and-query step is running, if any: a refresh
   // joins it rather than reporting twice.
   U32 pingStepGeneration = 0;
   bool pingStepRunning = false;
   HostBudget pingBudget{kPingsPerHost, kPingsInAll, kPingedHostsKept};
};

// A function-local static, built on first use and at one address from then on. Queued events keep
// pointers to its counters and depend on that.
State& state()
{
   static State s;
   return s;
}

U32 now()
{
   return Platform::virtualTimeMs();
}

U32 newKey()
{
   State& s = state();
   // Generation 3 and sequence 5 give 0x30005. The sequence is not reset between queries; its low
   // 16 bits wrap around without touching the generation's half.
   return (s.generation << 16) | (++s.nextSequence & 0xFFFF);
}

std::string addressText(const TransportAddress& address)
{
   char text[Net::AddressTextSize];
   Net::formatAddress(address, text);
   return text;
}

// Works on any list whose entries have an address member. The scan is linear and returns the first
// match, or end() when there is none.
template <class List>
typename List::iterator findAddress(List& list, const TransportAddress& address)
{
   return std::find_if(list.begin(), list.end(),
                       [&](const auto& entry) { return Net::sameAddress(entry.address, address); });
}

bool isFinished(const TransportAddress& address)
{
   // This list holds bare addresses without an address member, so findAddress does not fit it.
   for (const TransportAddress& done : state().finished)
   {
      if (Net::sameAddress(done, address))
         return true;
   }
   return false;
}

// The pointer leads into a vector: adding or removing a record can invalidate it, so it must not
// be kept across findOrCreateRecord or removeRecord.
ServerRecord* findRecord(const TransportAddress& address)
{
   auto at = findAddress(state().servers, address);
   return at == state().servers.end() ? nullptr : &*at;
}

// A new record has nothing but its address set, and appending it may move the others. References
// taken earlier are not to be used afterwards.
ServerRecord& findOrCreateRecord(const TransportAddress& address)
{
   if (ServerRecord* record = findRecord(address))
      return *record;
   state().servers.emplace_back();
   state().servers.back().address = address;
   return state().servers.back();
}

void removeRecord(const TransportAddress& address)
{
   auto at = findAddress(state().servers, address);
   if (at != state().servers.end())
      state().servers.erase(at);
}

// Scripts receive their numbers as text; %g writes 0.5 as "0.5" and 1 as "1", without trailing
// zeros.
std::string numberText(F32 value)
{
   char text[32];
   std::snprintf(text, sizeof(text), "%g", double(value));
   return text;
}

// The count of 4 covers the function name and its three arguments.
void reportStatus(const char* stateName, const std::string& text, const std::string& value)
{
   Con::callScriptFunction(4, "onServerQueryStatus", stateName, text.c_str(), value.c_str());
}

// ---------------------------------------------------------------------------
// Packets

BitStream* beginPacket(U8 type, U8 flags, U32 key)
{
   // handlePacket reads flags and key in this order, after its caller has taken the type. The
   // stream is shared, so a packet has to be finished and sent before the next one is begun.
   BitStream* stream = BitStream::acquirePacketStream();
   stream->write(type);
   stream->write(flags);
   stream->write(key);
   return stream;
}

void writeRawString(BitStream* stream, const std::string& text)
{
   // The length travels in one byte, so a text of 300 characters is cut to its first 255.
   const U8 length = U8(std::min<size_t>(text.size(), 255));
   stream->write(length);
   stream->writeRaw(length, text.data());
}

void writeText(BitStream* stream, const std::string& text, bool raw)
{
   if (raw)
      writeRawString(stream, text);
   else
      stream->writeString8(text.c_str());
}

// Reads stop at the datagram's end: a read past it sets the stream's error
// and the packet is dropped by its reader.
bool readRawString(BitStream& stream, std::string& text)
{
   // The length is checked against what is left of the datagram before the text is resized to it.
   U8 length = 0;
   if (!stream.read(&length) || length > stream.bytesLeftToRead())
      return false;
   text.assign(length, '\0');
   // For a length of 0, &text[0] still points at the string's terminator, so the call has a valid
   // pointer.
   return stream.readRaw(length, &text[0]) && !stream.hasError();
}

// Like readRawString but with a two-byte length, for the status text that answerInfo writes last.
bool readLongRawString(BitStream& stream, std::string& text)
{
   U16 length = 0;
   if (!stream.read(&length) || length > stream.bytesLeftToRead())
      return false;
   text.assign(length, '\0');
   return length == 0 || (stream.readRaw(length, &text[0]) && !stream.hasError());
}

// The text is assigned even when the read failed; a caller has to look at the result or at the
// stream's error before using it.
bool readText(BitStream& stream, std::string& text)
{
   char buffer[BitStream::StringBufferSize];
   stream.readString8(buffer);
   text = buffer;
   return !stream.hasError();
}

void sendPacket(BitStream*, const TransportAddress& address)
{
   BitStream::sendPacket(address);
}

// Answers to questions from outside go out within the interface's budget.
// Only a server that allows connections answers (connectionsAllowed), so the
// interface is there.
void sendAnswer(BitStream* stream, const TransportAddress& address)
{
   DemoNetInterface::instance()->sendAnswer(stream, address);
}

void sendRequest(U8 type, U32 key, const TransportAddress& address)
{
   sendPacket(beginPacket(type, 0, key), address);
}

// Goes to the master in the shared state, so pickMaster must have chosen one first. The order of
// the writes is the packet's layout.
void sendListRequest(U8 packetIndex, const Filter& filter, U8 flags, U32 key)
{
   BitStream* stream = beginPacket(ListRequestPacket, flags, key);
   stream->write(packetIndex);
   writeRawString(stream, filter.gameType);
   writeRawString(stream, filter.missionType);
   stream->write(filter.minPlayers);
   stream->write(filter.maxPlayers);
   stream->write(filter.regionMask);
   // Without the CurrentVersion flag a 0 goes out in place of our version.
   stream->write(U32((filter.filterFlags & Filter::CurrentVersion) ? EngineVersionNumber : 0));
   stream->write(filter.filterFlags);
   stream->write(filter.maxBots);
   stream->write(filter.minCpu);
   stream->write(U8(0));
   sendPacket(stream, state().master.address);
}

// ---------------------------------------------------------------------------
// Masters

std::vector<Master> readMasters()
{
   std::vector<Master> masters;
   for (U32 i = 0; i < 10; ++i)
   {
      const std::string name = "Pref::Master" + std::to_string(i);
      const char* value = Con::readVariable(name.c_str());
      if (!value || !*value)
         continue;
      const char* colon = std::strchr(value, ':');
      char* end = nullptr;
      const long region = std::strtol(value, &end, 10);
      Master master;
      // A value that starts with "4:" gives region 4, and its address begins after that first
      // colon. Without a leading number, or without a colon, the region is 1. A region written as
      // 0 is refused just below, like an address that does not parse.
      master.region = (end == value || !colon) ? 1 : U32(region);
      const char* address = colon ? colon + 1 : value;
      if (master.region == 0 || !Net::parseAddress(address, master.address))
      {
         Con::printError("Bad master server address: %s", value);
         continue;
      }
      masters.push_back(master);
   }
   if (masters.empty())
      Con::printError("No master servers found");
   return masters;
}

// Reads the preference variables afresh at each call, so a changed master list counts at once and
// a server that has never run a query can use it too.
bool isListedMaster(const TransportAddress& address)
{
   for (const Master& master : readMasters())
   {
      if (Net::sameHost(master.address, address))
         return true;
   }
   return false;
}

bool pickMaster()
{
   State& s = state();
   s.masterKey = 0;
   // One millisecond more than the interval in the past, so masterStep sends at its next run. The
   // difference is unsigned and stays right when the clock wraps.
   s.masterTime = now() - kMasterRetryMs - 1;
   s.masterTries = kMasterTries;
   s.haveMaster = false;
   if (s.masters.empty())
      return false;
   const U32 count = U32(s.masters.size());
   // The clock picks where the search begins. With three masters and start 2 the order is 2, 0, 1,
   // and the first one in our region is taken.
   const U32 start = U32(Sim::currentTime() % count);
   const S32 region = Con::readIntVariable("pref::Net::RegionMask", 0);
   for (U32 i = 0; i < count; ++i)
   {
      const Master& candidate = s.masters[(start + i) % count];
      if (S32(candidate.region) == region)
      {
         s.master = candidate;
         s.haveMaster = true;
         Con::printNormal("Found master server %s in same region.", addressText(candidate.address).c_str());
         return true;
      }
   }
   // No region matched: the master at the starting place serves instead.
   s.master = s.masters[start];
   s.haveMaster = true;
   Con::printNormal("No master servers found in this region, trying %s.", addressText(s.master.address).c_str());
   return true;
}

// ---------------------------------------------------------------------------
// Steps

typedef bool (*StepFunction)();

// A step that runs again after its interval while the counter it is bound
// to (the query generation, or the heartbeat sequence) still holds the value
// it was started with and the step asks to go on.
class QueryStepEvent : public SimEvent
{
public:
   QueryStepEvent(StepFunction step, U32 interval, const U32* counter, U32 value)
      : mStep(step), mInterval(interval), mCounter(counter), mValue(value)
   {
   }
   // Each repeat is a new event carrying the value of the first. A step that changes the counter
   // while it runs may still be posted once more, but that event ends here without calling it.
   void run(SimObject* destination) override
   {
      if (*mCounter != mValue)
         return;
      if (mStep())
         post(mStep, mInterval, mCounter, mValue);
   }
   // The counter is held by pointer and must outlive the event. Without a root group nothing is
   // queued and the step does not run again.
   static void post(StepFunction step, U32 interval, const U32* counter, U32 value)
   {
      if (SimGroup* root = Sim::rootGroup())
         Sim::queueEvent(root, new QueryStepEvent(step, interval, counter, value), Sim::currentTime() + interval);
   }

private:
   StepFunction mStep;
   U32 mInterval;
   const U32* mCounter;
   U32 mValue;
};

// Binds the step to the generation of this moment. clearServerList has to come first; called
// afterwards, it would end the step it was meant to serve.
void startStep(StepFunction step, U32 interval)
{
   QueryStepEvent::post(step, interval, &state().generation, state().generation);
}

void pingProgress();

// Fills the second half of the progress bar, and stays silent while pings remain, since
// pingProgress reports then.
void queryProgress()
{
   State& s = state();
   if (!s.pings.empty())
      return;
   const U32 left = U32(s.queries.size());
   // With 10 queries and 4 left this is 6 / 20 + 0.5 = 0.8. A refresh resets the counts while
   // older queries may still wait; the min keeps the unsigned subtraction from wrapping then.
   const F32 value = s.queryCount ? F32(s.queryCount - std::min(left, s.queryCount)) / F32(2 * s.queryCount) + 0.5f
                                  : 0.5f;
   reportStatus("query", "Querying servers: " + std::to_string(left) + " left...", numberText(value));
}

void pingProgress()
{
   State& s = state();
   if (s.pings.empty())
   {
      queryProgress();
      return;
   }
   U32 left = 0;
   // A broadcast is not a server to wait for by number. When nothing else is left, the text speaks
   // of LAN servers instead.
   for (const Request& ping : s.pings)
      left += ping.broadcast ? 0 : 1;
   const std::string text = left ? "Pinging servers: " + std::to_string(left) + " left..." : "Waiting for lan servers...";
   // The first half of the bar: 8 pings with 2 left give 6 / 16 = 0.375.
   const F32 value = s.pingCount ? F32(s.pingCount - std::min(left, s.pingCount)) / F32(2 * s.pingCount) : 0.0f;
   reportStatus("ping", text, numberText(value));
}

// While this holds, empty ping and query lists do not mean the search is over, because the
// master's addresses are still to come.
bool waitingForMaster()
{
   const State& s = state();
   return s.filter.kind == Filter::MasterQuery && !s.gotListPacket && s.querying && s.awaitingMaster;
}

void addPing(const TransportAddress& address, U32 tries, bool broadcast)
{
   // An address listed twice is pinged as one.
   if (findAddress(state().pings, address) != state().pings.end())
      return;
   Request ping;
   ping.address = address;
   ping.key = 0;
   // Dated back by 801 ms, just past the retry interval, so the first send does not wait for it.
   ping.time = now() - kPingRetryMs - 1;
   ping.tries = tries;
   ping.broadcast = broadcast;
   state().pings.push_back(ping);
   if (!broadcast)
      ++state().pingCount;
}

// Runs again about every millisecond until it returns false; the retry times inside decide what is
// really sent.
bool pingAndQueryStep()
{
   State& s = state();
   const bool waiting = waitingForMaster();
   const U32 time = now();
   // Just the first ten entries are looked at. One that waits for its answer keeps its place, so
   // those behind it move up when an entry is erased.
   for (U32 i = 0; i < s.pings.size() && i < kMaxPings;)
   {
      Request& ping = s.pings[i];
      if (time - ping.time <= kPingRetryMs)
      {
         ++i;
         continue;
      }
      if (!ping.tries)
      {
         // A copy, because erasing the entry below destroys the one that ping refers to.
         const TransportAddress address = ping.address;
         if (!ping.broadcast)
            Con::printNormal("Ping to server %s timed out.", addressText(address).c_str());
         if (ServerRecord* record = findRecord(address))
            record->status = StatusTimedOut;
         s.finished.push_back(address);
         s.pings.erase(s.pings.begin() + i);
         if (!waiting)
            pingProgress();
         continue;
      }
      // Over its host's budget, the ping waits for a later step.
      if (!ping.broadcast && !s.pingBudget.spend(ping.address, 1, time))
      {
         ++i;
         continue;
      }
      // Four tries mean four sends, each more than 800 ms after the last; the time-out comes when
      // a fifth would be due. A broadcast has a single try.
      --ping.tries;
      // A new key for each send: an answer to an earlier attempt no longer matches, so the ping is
      // measured from the send it really answers.
      ping.key = newKey();
      ping.time = time;
      if (ping.broadcast)
      {
         // Servers answering a broadcast are not in the ping list, so handlePingAnswer knows them
         // by this key.
         s.broadcastKey = ping.key;
         s.haveBroadcastKey = true;
      }
      sendRequest(PingPacket, ping.key, ping.address);
      if (ping.broadcast)
         Con::printNormal("LAN server ping: %s...", addressText(ping.address).c_str());
      else
         Con::printNormal("Pinging Server %s (%d)...", addressText(ping.address).c_str(), S32(ping.tries));
      ++i;
   }
   // Info queries wait until no ping is outstanding, and then go out two at a time.
   if (s.pings.empty() && !waiting)
   {
      for (U32 i = 0; i < s.queries.size() && i < kMaxQueries;)
      {
         Request& query = s.queries[i];
         ServerRecord* record = findRecord(query.address);
         // The record may have been removed while its query waited; then there is nothing to fill
         // in.
         if (!record)
         {
            s.queries.erase(s.queries.begin() + i);
            continue;
         }
         if (time - query.time <= kQueryRetryMs)
         {
            ++i;
            continue;
         }
         if (!query.tries)
         {
            Con::printNormal("Query to server %s timed out.", addressText(query.address).c_str());
            record->status = StatusTimedOut;
            s.queries.erase(s.queries.begin() + i);
            continue;
         }
         --query.tries;
         query.key = newKey();
         query.time = time;
         sendRequest(InfoRequestPacket, query.key, query.address);
         Con::printNormal("Querying Server %s (%d)...", addressText(query.address).c_str(), S32(query.tries));
         // Added to the status, not assigned, so that StatusUpdating survives until
         // handleInfoAnswer looks for it.
         record->status |= StatusQuerying;
         ++i;
      }
   }
   // Asked afresh, not taken from the value above. After a cancel the lists are empty as well, so
   // this also reports "done" with the servers found so far.
   if (s.pings.empty() && s.queries.empty() && !waitingForMaster())
   {
      const size_t count = s.servers.size();
      const std::string text = count == 0   ? std::string("No servers found.")
                               : count == 1 ? std::string("One server found.")
                                            : std::to_string(count) + " servers found.";
      reportStatus("done", text, "1");
      s.pingStepRunning = false;
      return false;
   }
   return true;
}

// Lets a refresh join a step that is already running. The generation is compared too, because a
// step ended by a new generation does not get to clear pingStepRunning itself.
void startPingStep()
{
   State& s = state();
   if (s.pingStepRunning && s.pingStepGeneration == s.generation)
      return;
   s.pingStepRunning = true;
   s.pingStepGeneration = s.generation;
   startStep(pingAndQueryStep, 1);
}

// Collects the rest of the master's list, then hands over to the ping step. Pings of a master
// query therefore begin when each list packet has arrived or run out of tries.
bool missingPacketStep()
{
   State& s = state();
   if (!s.querying)
      return false;
   const U32 time = now();
   for (size_t i = 0; i < s.missing.size();)
   {
      MissingPacket& packet = s.missing[i];
      if (time - packet.time <= kListRetryMs)
      {
         ++i;
         continue;
      }
      // The query goes on without this packet's servers.
      if (!packet.tries)
      {
         Con::printNormal("Server list packet #%d timed out.", S32(packet.index) + 1);
         s.missing.erase(s.missing.begin() + S64(i));
         continue;
      }
      Con::printNormal("Rerequesting server list packet #%d...", S32(packet.index) + 1);
      --packet.tries;
      // From here on handleListPacket takes this index under the new key alone.
      packet.key = newKey();
      packet.time = time;
      // The repeat does not carry the query's own filter; the packet index says which part is
      // wanted.
      Filter empty;
      empty.gameType.clear();
      empty.missionType.clear();
      empty.maxPlayers = 0;
      empty.maxBots = 0;
      empty.regionMask = 0;
      sendListRequest(packet.index, empty, 0, packet.key);
      ++i;
   }
   // When the list came in a single packet this is true at the first run, and pinging starts at
   // once.
   if (s.missing.empty())
   {
      startPingStep();
      return false;
   }
   return true;
}

// Asks the chosen master until its first list packet arrives, and moves to another when the tries
// run out. From that first packet on, missingPacketStep does the work.
bool masterStep()
{
   State& s = state();
   // A cancelled query asks its master no more, even when a refresh has
   // turned querying on again since.
   if (!s.querying || s.gotListPacket || !s.awaitingMaster)
      return false;
   const U32 time = now();
   if (time - s.masterTime <= kMasterRetryMs)
      return true;
   if (!s.masterTries)
   {
      Con::printNormal("Server list request to %s timed out.", addressText(s.master.address).c_str());
      // Drops the silent master from this query's own copy of the list, so pickMaster cannot
      // return to it. The next query reads the preferences again.
      auto at = std::find_if(s.masters.begin(), s.masters.end(),
                             [&](const Master& m) { return Net::sameAddress(m.address, s.master.address); });
      if (at != s.masters.end())
         s.masters.erase(at);
      // Success also resets tries and time for the new master, and the request below goes to it
      // within the same step.
      if (!pickMaster())
      {
         s.awaitingMaster = false;
         Con::printError("There are no more master servers to try!");
         reportStatus("done", "No master servers found.", "0");
         return false;
      }
      reportStatus("update", "Switching master servers...", "0");
   }
   --s.masterTries;
   s.masterKey = newKey();
   s.masterTime = time;
   sendListRequest(kAllPackets, s.filter, s.filter.queryFlags, s.masterKey);
   Con::printNormal("Requesting the server list from master server %s (%d tries left)...",
                    addressText(s.master.address).c_str(), S32(s.masterTries));
   // Of three tries the first leaves 2 and is not reported; the second and third leave 1 and 0 and
   // are.
   if (s.masterTries < 2)
      reportStatus("update", "Retrying the master server...", "0");
   return true;
}

// The new generation ends the queued steps of the query before. The ping budget is left alone, so
// queries started in quick succession still share it.
void clearServerList()
{
   State& s = state();
   ++s.generation;
   s.servers.clear();
   s.missing.clear();
   s.pings.clear();
   s.queries.clear();
   s.finished.clear();
   s.pingCount = 0;
   s.queryCount = 0;
   s.haveBroadcastKey = false;
}

void loadFavorites()
{
   S32 count = Con::readIntVariable("pref::Client::ServerFavoriteCount", 0);
   // A negative count is written back as 0, which repairs the preference for later reads.
   if (count < 0)
   {
      Con::writeIntVariable("pref::Client::ServerFavoriteCount", 0);
      return;
   }
   for (S32 i = 0; i < count; ++i)
   {
      const std::string name = "Pref::Client::ServerFavorite" + std::to_string(i);
      const char* value = Con::readVariable(name.c_str());
      // An entry is a name, a tab and an address. One without a tab, or with nothing before it, is
      // skipped.
      const char* tab = value ? std::strchr(value, '\t') : nullptr;
      if (!tab || tab == value)
         continue;
      TransportAddress address;
      if (!Net::parseAddress(tab + 1, address))
         continue;
      ServerRecord& record = findOrCreateRecord(address);
      // This name stays in the list, since handlePingAnswer fills in a server's own name just
      // where the record has none.
      record.name.assign(value, std::min<size_t>(size_t(tab - value), kMaxServerNameLength));
      record.favorite = true;
      addPing(address, kServerTries, false);
   }
}

// ---------------------------------------------------------------------------
// Answers the client takes

void handlePingAnswer(const TransportAddress& sender, U32 key, BitStream& stream)
{
   // Turns a ping's answer into an info query. Nothing of the packet reaches a record until the
   // key has matched and the packet has been read to its end without an error.
   State& s = state();
   if (s.pings.empty())
      return;
   auto at = findAddress(s.pings, sender);
   if (at == s.pings.end())
   {
      // Only a server answering our own broadcast joins uninvited.
      if (isFinished(sender) || !s.haveBroadcastKey || key != s.broadcastKey)
         return;
      addPing(sender, kServerTries, false);
      // Appending may have moved the vector, so the iterator is taken again. The address was not
      // in the list, so the new entry is the last.
      at = s.pings.end() - 1;
      at->key = key;
      at->time = now();
   }
   if (at->key != key)
      return;
   std::string versionText;
   std::string name;
   U32 protocol = 0;
   U32 minProtocol = 0;
   U32 version = 0;
   // The results are not tested one by one: an overrun sets the stream's error, which is checked
   // once after the last field.
   readText(stream, versionText);
   stream.read(&protocol);
   stream.read(&minProtocol);
   stream.read(&version);
   readText(stream, name);
   if (stream.hasError())
      return;

   ServerRecord* record = findRecord(sender);
   // Filters belong to a master query. A server the user refreshes is kept whatever the filter
   // says, and StatusUpdating marks it.
   const bool filtering = s.filter.kind == Filter::MasterQuery && !(record && (record->status & StatusUpdating));
   const std::string text = addressText(sender);
   // Counted from the last send, so this has to be read before the ping is erased.
   const U32 ping = now() - at->time;
   bool rejected = false;
   // Each side must meet the other's minimum. With ours both 12, a server with protocol 13 and
   // minimum 12 is accepted, and one with minimum 13 is refused.
   if (versionText != kVersionText || protocol < kMinProtocol || minProtocol > kProtocol)
   {
      if (versionText != kVersionText)
         Con::printNormal("Server %s is a different version.", text.c_str());
      else if (protocol < kMinProtocol)
         Con::printNormal("Protocol for server %s does not meet minimum protocol.", text.c_str());
      else
         Con::printNormal("You do not meet the minimum protocol for server %s.", text.c_str());
      // A known server of another version stays listed as timed out, while the filters below
      // remove the record.
      if (record)
         record->status = StatusTimedOut;
      rejected = true;
   }
   else if (filtering && s.filter.maxPing && ping > s.filter.maxPing)
   {
      Con::printNormal("Server %s filtered out by maximum ping.", text.c_str());
      removeRecord(sender);
      rejected = true;
   }
   else if (filtering && (s.filter.filterFlags & Filter::CurrentVersion) && version != U32(EngineVersionNumber))
   {
      Con::printNormal("Server %s filtered out by version number.", text.c_str());
      removeRecord(sender);
      rejected = true;
   }
   // Accepted or rejected, the address is done; a later list packet that repeats it changes
   // nothing.
   s.finished.push_back(sender);
   s.pings.erase(at);
   if (!rejected)
   {
      ServerRecord& kept = findOrCreateRecord(sender);
      kept.ping = ping;
      kept.version = version;
      // A favourite's saved name, or one from an earlier answer, is kept.
      if (kept.name.empty())
         kept.name = name;
      Request query;
      query.address = sender;
      // Due at once, though the ping step sends it when the last ping is gone.
      query.time = now() - kQueryRetryMs - 1;
      query.tries = kServerTries;
      s.queries.push_back(query);
      ++s.queryCount;
   }
   if (!waitingForMaster())
      pingProgress();
}

void handleInfoAnswer(const TransportAddress& sender, U32 key, BitStream& stream)
{
   // Completes a record in stages. Each stage stores its fields and then tests them against the
   // filter; the first test that fails skips the rest, and the record is removed at the end.
   State& s = state();
   auto at = findAddress(s.queries, sender);
   if (at == s.queries.end() || at->key != key)
      return;
   std::string gameType, missionType, missionName, info, statusText;
   U8 status = 0, players = 0, maxPlayers = 0, bots = 0;
   U16 cpu = 0;
   // The order is the one answerInfo writes. Reading stops at the first failure, and a cut packet
   // leaves the query waiting for its retry.
   bool ok = readText(stream, gameType) && readText(stream, missionType) && readText(stream, missionName);
   ok = ok && stream.read(&status) && stream.read(&players) && stream.read(&maxPlayers) && stream.read(&bots) &&
        stream.read(&cpu);
   ok = ok && readText(stream, info) && readLongRawString(stream, statusText);
   if (!ok || stream.hasError())
      return;

   // Erased before the progress report, so that this server no longer counts as left.
   s.queries.erase(at);
   queryProgress();
   ServerRecord* record = findRecord(sender);
   if (!record)
      return;
   // Taken now, because the assignment of the status further down replaces the bit.
   const bool refreshing = (record->status & StatusUpdating) != 0;
   const bool filtering = s.filter.kind == Filter::MasterQuery && !refreshing;
   const std::string text = addressText(sender);
   const Filter& filter = s.filter;
   bool filtered = false;

   if (record->gameType.empty() || record->gameType != gameType)
      record->gameType = gameType;
   // strcasecmp returns 0 for equal texts, so this holds when the filter is neither "any" nor the
   // server's type, whatever the case of the letters.
   if (filtering && strcasecmp(filter.gameType.c_str(), "any") && strcasecmp(filter.gameType.c_str(), gameType.c_str()))
   {
      Con::printNormal("Server %s filtered out by rules set. (%s:%s)", text.c_str(), filter.gameType.c_str(),
                       gameType.c_str());
      filtered = true;
   }
   if (!filtered)
   {
      if (record->missionType.empty() || record->missionType != missionType)
         record->missionType = missionType;
      if (filtering && strcasecmp(filter.missionType.c_str(), "any") &&
          strcasecmp(filter.missionType.c_str(), missionType.c_str()))
      {
         Con::printNormal("Server %s filtered out by mission type. (%s:%s)", text.c_str(),
                          filter.missionType.c_str(), missionType.c_str());
         filtered = true;
      }
   }
   if (!filtered)
   {
      // A name such as "dust.mis" is kept as "dust"; whatever follows the extension goes too.
      const size_t mis = missionName.find(".mis");
      if (mis != std::string::npos)
         missionName.erase(mis);
      if (record->missionName != missionName)
         record->missionName = missionName;
      // A plain assignment: the server's byte replaces the local querying and updating marks along
      // with everything else.
      record->status = status;
      if (filtering && (filter.filterFlags & Filter::DedicatedOnly) && !(status & StatusDedicated))
      {
         Con::printNormal("Server %s filtered out by dedicated flag.", text.c_str());
         filtered = true;
      }
      else if (filtering && (filter.filterFlags & Filter::NoPassword) && (status & StatusPassworded))
      {
         Con::printNormal("Server %s filtered out by no-password flag.", text.c_str());
         filtered = true;
      }
   }
   if (!filtered)
   {
      record->status |= StatusResponded;
      record->playerCount = players;
      if (filtering && (players < filter.minPlayers || players > filter.maxPlayers))
      {
         Con::printNormal("Server %s filtered out by player count.", text.c_str());
         filtered = true;
      }
   }
   if (!filtered)
   {
      record->maxPlayers = maxPlayers;
      record->botCount = bots;
      if (filtering && bots > filter.maxBots)
      {
         Con::printNormal("Server %s filtered out by maximum bot count.", text.c_str());
         filtered = true;
      }
   }
   if (!filtered)
   {
      record->cpuSpeed = cpu;
      if (filtering && cpu < filter.minCpu)
      {
         Con::printNormal("Server %s filtered out by minimum CPU speed.", text.c_str());
         filtered = true;
      }
   }
   if (filtered)
   {
      // The record pointer is dead after this, hence the return.
      removeRecord(sender);
      return;
   }
   // The first answer fills the empty texts, and later ones replace them during a refresh alone.
   if (record->infoText.empty() || (refreshing && record->infoText != info))
      record->infoText = info;
   if (record->statusText.empty() || (refreshing && record->statusText != statusText))
      record->statusText = statusText;
}

void handleListPacket(const TransportAddress& sender, U32 key, BitStream& stream)
{
   State& s = state();
   // Only the master asked, while the query waits for its list.
   if (!s.querying || s.filter.kind != Filter::MasterQuery || !s.haveMaster ||
       !Net::sameAddress(sender, s.master.address))
      return;
   U8 index = 0;
   U8 packetCount = 0;
   U16 serverCount = 0;
   stream.read(&index);
   stream.read(&packetCount);
   stream.read(&serverCount);
   // Each entry takes six bytes, four of network address and two of port, so 100 servers need 600
   // bytes. Checked before the vector below is sized by the packet's own count.
   if (stream.hasError() || U32(serverCount) * 6 > stream.bytesLeftToRead())
      return;
   auto missing = std::find_if(s.missing.begin(), s.missing.end(),
                               [&](const MissingPacket& packet) { return packet.index == index; });
   // The first packet to arrive, whatever its index, must carry the master request's key. Any
   // other must be on the missing list under that entry's current key, so a duplicate is dropped.
   if (!s.gotListPacket ? key != s.masterKey : (missing == s.missing.end() || missing->key != key))
      return;
   // All addresses are read before the first is used; a packet that breaks off adds no pings.
   std::vector<TransportAddress> addresses(serverCount);
   for (TransportAddress& address : addresses)
   {
      address = TransportAddress{};
      address.kind = IPAddress;
      stream.readRaw(4, address.network);
      stream.read(&address.port);
   }
   if (stream.hasError())
      return;
   Con::printNormal("Received server list packet %d of %d from the master server (%d servers).", S32(index) + 1,
                    S32(packetCount), S32(serverCount));
   for (const TransportAddress& address : addresses)
   {
      if (!isFinished(address))
         addPing(address, kServerTries, false);
   }
   if (s.gotListPacket)
   {
      // The iterator is still good, since addPing touches the ping list and not this one.
      s.missing.erase(missing);
      return;
   }
   s.gotListPacket = true;
   s.awaitingMaster = false;
   // With a count of 3 and index 1 in hand, packets 0 and 2 are entered as missing.
   for (U32 i = 0; i < packetCount; ++i)
   {
      if (i == index)
         continue;
      MissingPacket packet;
      packet.index = U8(i);
      packet.key = s.masterKey;
      // Dated now and not back: the master is expected to send the others unasked, so the first
      // repeat waits a full second.
      packet.time = now();
      packet.tries = kServerTries;
      s.missing.push_back(packet);
   }
   startStep(missingPacketStep, kMissingPacketStepMs);
}

void handleTypeLists(const TransportAddress& sender, BitStream& stream)
{
   const State& s = state();
   if (!s.querying || s.filter.kind != Filter::MasterQuery || !isListedMaster(sender))
      return;
   // Both lists are read completely before the scripts are told to clear theirs, so a broken
   // packet leaves the old types in place.
   std::vector<std::string> gameTypes;
   std::vector<std::string> missionTypes;
   for (std::vector<std::string>* list : {&gameTypes, &missionTypes})
   {
      U8 count = 0;
      if (!stream.read(&count))
         return;
      for (U32 i = 0; i < count; ++i)
      {
         std::string text;
         if (!readRawString(stream, text))
            return;
         list->push_back(text);
      }
   }
   Con::printNormal("Received game type list from the master server.");
   Con::callScriptFunction(1, "onClearGameTypes");
   for (const std::string& type : gameTypes)
      Con::callScriptFunction(2, "onAddGameType", type.c_str());
   Con::callScriptFunction(1, "onClearMissionTypes");
   for (const std::string& type : missionTypes)
      Con::callScriptFunction(2, "onAddMissionType", type.c_str());
}

// ---------------------------------------------------------------------------
// Answers the server gives

bool connectionsAllowed()
{
   // Also false when there is no interface. sendAnswer and answerInfo use the instance without a
   // test of their own, so they rely on this having been asked first.
   DemoNetInterface* net = DemoNetInterface::instance();
   return net && net->allowsConnections();
}

// The client's DedicatedOnly and NoPassword filters test these two bits.
U8 serverStatusByte()
{
   U8 status = 0;
   if (Con::readBoolVariable("Server::Dedicated", false))
      status |= StatusDedicated;
   const char* password = Con::readVariable("Pref::Server::Password");
   if (password && *password)
      status |= StatusPassworded;
   return status;
}

U8 variableU8(const char* name)
{
   // Keeps the low eight bits, so a variable holding 300 goes out as 44.
   return U8(Con::readIntVariable(name, 0));
}

void answerPing(const TransportAddress& sender, U8 flags, U32 key)
{
   const char* type = Con::readVariable("Server::ServerType");
   if (type && !strcasecmp(type, "SinglePlayer"))
      return;
   const bool raw = (flags & kRawStringsFlag) != 0;
   // The asker's flags and key go back unchanged; the key is what lets it match the answer to its
   // request.
   BitStream* stream = beginPacket(PingAnswerPacket, flags, key);
   writeText(stream, kVersionText, raw);
   stream->write(kProtocol);
   stream->write(kMinProtocol);
   stream->write(U32(EngineVersionNumber));
   const char* name = Con::readVariable("Pref::Server::Name");
   std::string text(name ? name : "");
   if (text.size() > kMaxServerNameLength)
      text.resize(kMaxServerNameLength);
   writeText(stream, text, raw);
   sendAnswer(stream, sender);
}

void answerInfo(const TransportAddress& sender, U8 flags, U32 key)
{
   // Only an answer that may go out is worth its script.
   if (!DemoNetInterface::instance()->mayAnswer(sender))
      return;
   const bool raw = (flags & kRawStringsFlag) != 0;
   // Scripts run before the shared packet buffer is taken.
   const std::string statusText = Con::evaluateText("onServerInfoQuery();");
   BitStream* stream = beginPacket(InfoAnswerPacket, flags, key);
   // handleInfoAnswer reads these fields in the same order, so the two have to be changed
   // together.
   writeText(stream, Con::readVariable("Server::GameType"), raw);
   writeText(stream, Con::readVariable("Server::MissionType"), raw);
   writeText(stream, Con::readVariable("Server::MissionName"), raw);
   stream->write(serverStatusByte());
   stream->write(variableU8("Server::PlayerCount"));
   stream->write(variableU8("Pref::Server::MaxPlayers"));
   stream->write(variableU8("Server::BotCount"));
   stream->write(U16(gProcessorInfo.clockMHz));
   writeText(stream, Con::readVariable("Pref::Server::Info"), raw);
   // Only what the datagram holds.
   const U32 room = BitStream::PacketSize > stream->tell() + 2 ? BitStream::PacketSize - stream->tell() - 2 : 0;
   // Two bytes are set aside for the length itself: with 300 bytes left, at most 298 of the text
   // are sent, and with two or fewer none.
   const U16 length = U16(std::min<size_t>({statusText.size(), room, 0xFFFF}));
   stream->write(length);
   stream->writeRaw(length, statusText.data());
   sendAnswer(stream, sender);
}

void answerMasterInfo(const TransportAddress& sender, U8 flags, U32 key)
{
   const bool fromMaster = isListedMaster(sender);
   Con::printNormal("Received info request from %s [%s].", addressText(sender).c_str(),
                    fromMaster ? "a master server" : "a machine");
   // Player ids and the machine's speed go to the masters only.
   if (!fromMaster)
      return;
   BitStream* stream = beginPacket(MasterInfoAnswerPacket, flags, key);
   writeRawString(stream, Con::readVariable("Server::GameType"));
   writeRawString(stream, Con::readVariable("Server::MissionType"));
   stream->write(variableU8("Pref::Server::MaxPlayers"));
   stream->write(U32(Con::readIntVariable("Pref::Server::RegionMask", 0)));
   stream->write(U32(EngineVersionNumber));
   stream->write(serverStatusByte());
   stream->write(variableU8("Server::BotCount"));
   stream->write(U32(gProcessorInfo.clockMHz));
   // Read once, so that the count written and the number of ids after it agree.
   const U8 players = variableU8("Server::PlayerCount");
   stream->write(players);
   const char* guids = Con::readVariable("Server::GuidList");
   const char* at = guids ? guids : "";
   // Writes exactly one id per player. With 3 players and a list holding 7 and 9 it sends 7, 9 and
   // 0; ids beyond the player count are left out.
   for (U32 i = 0; i < players; ++i)
   {
      U32 id = 0;
      if (*at)
      {
         id = U32(std::strtoul(at, nullptr, 10));
         const char* tab = std::strchr(at, '\t');
         // Without another tab this moves to the end of the text, and the remaining players get 0.
         at = tab ? tab + 1 : at + std::strlen(at);
      }
      stream->write(id);
   }
   sendAnswer(stream, sender);
}

// Asks to go on each time, so a changed counter is what ends it. The master list is read again at
// each beat and follows changed preferences.
bool heartbeatStep()
{
   for (const Master& master : readMasters())
   {
      Con::printNormal("Sending heartbeat to master server [%s]", addressText(master.address).c_str());
      sendPacket(beginPacket(HeartbeatPacket, 0, 0), master.address);
   }
   return true;
}

} // namespace

// ---------------------------------------------------------------------------

void queryLanServers(U32 port, const Filter& filter)
{
   State& s = state();
   s.querying = true;
   s.awaitingMaster = false;
   // Comes before any ping is added, as it empties the ping list and starts the generation the
   // step will be bound to.
   clearServerList();
   loadFavorites();
   s.filter = filter;
   // This kind switches off the filter tests in both answer handlers, so each compatible server
   // that answers is listed.
   s.filter.kind = Filter::LocalNetwork;
   s.filter.gameType = "Any";
   s.filter.missionType = "Any";
   s.filter.queryFlags = 0;
   TransportAddress broadcast;
   const std::string address = "IP:BROADCAST:" + std::to_string(port);
   // A single try. Servers that answer it are taken in by the broadcast key while a ping is still
   // in the list.
   if (Net::parseAddress(address.c_str(), broadcast))
      addPing(broadcast, 1, true);
   reportStatus("start", "Querying LAN servers", "0");
   startPingStep();
}

void queryMasterServer(const Filter& filter)
{
   State& s = state();
   s.querying = true;
   s.gotListPacket = false;
   s.awaitingMaster = true;
   clearServerList();
   reportStatus("start", "Querying master server", "0");
   s.filter = filter;
   s.filter.kind = Filter::MasterQuery;
   // A copy for this query, from which masterStep removes the masters that do not answer.
   s.masters = readMasters();
   if (!pickMaster())
   {
      // Cleared so that a refresh started later does not wait for a master that will not be asked.
      s.awaitingMaster = false;
      Con::printError("No master servers found!");
      reportStatus("done", "No master servers found.", "0");
      return;
   }
   // The ping step is not started here: missingPacketStep starts it once the list is in.
   startStep(masterStep, 1);
}

// Does not change the generation, so the records stay and a query already under way continues
// beside the refresh.
void querySingleServer(const char* addressText)
{
   TransportAddress address;
   if (!Net::parseAddress(addressText, address))
      return;
   State& s = state();
   s.querying = true;
   // Replaces the whole status. The mark tells the answer handlers to leave out the filters and to
   // renew the info texts.
   if (ServerRecord* record = findRecord(address))
      record->status = StatusUpdating;
   // The address is open again; its answer or time-out will put it back.
   s.finished.erase(std::remove_if(s.finished.begin(), s.finished.end(),
                                   [&](const TransportAddress& done) { return Net::sameAddress(done, address); }),
                    s.finished.end());
   reportStatus("start", "Refreshing server...", "0");
   // Progress now counts from this refresh, even while older requests are still in the lists.
   s.pingCount = 0;
   s.queryCount = 0;
   addPing(address, kServerTries, false);
   startPingStep();
}

// Drops all outstanding requests but keeps the records found. The generation stays as it is: the
// steps end themselves when they find the flags off and the lists empty.
void cancelServerQuery()
{
   State& s = state();
   if (!s.querying)
      return;
   Con::printNormal("Server query canceled.");
   s.missing.clear();
   s.pings.clear();
   s.queries.clear();
   s.querying = false;
   s.awaitingMaster = false;
}

// The gentler stop: pings are given up, while servers that have already answered still get their
// info query. Called with no ping left, it cancels those queries too.
void stopServerQuery()
{
   State& s = state();
   if (!s.querying)
      return;
   s.missing.clear();
   s.awaitingMaster = false;
   if (s.pings.empty())
   {
      cancelServerQuery();
      return;
   }
   // Marked as done, so that a list packet does not bring them back.
   for (const Request& ping : s.pings)
      s.finished.push_back(ping.address);
   s.pings.clear();
}

// The live list, not a snapshot: steps and arriving packets change it, so an index or reference
// holds just until the next of them runs.
const std::vector<ServerRecord>& servers()
{
   return state().servers;
}

// Copies one record into the ServerInfo script variables. An index past the end returns false and
// leaves the variables as they were.
bool setServerInfo(U32 index)
{
   const std::vector<ServerRecord>& list = state().servers;
   if (index >= list.size())
      return false;
   const ServerRecord& record = list[index];
   Con::writeIntVariable("ServerInfo::Status", S32(record.status));
   Con::writeVariable("ServerInfo::Address", addressText(record.address).c_str());
   Con::writeVariable("ServerInfo::Name", record.name.c_str());
   Con::writeVariable("ServerInfo::GameType", record.gameType.c_str());
   Con::writeVariable("ServerInfo::MissionName", record.missionName.c_str());
   Con::writeVariable("ServerInfo::MissionType", record.missionType.c_str());
   Con::writeVariable("ServerInfo::State", record.statusText.c_str());
   Con::writeVariable("ServerInfo::Info", record.infoText.c_str());
   Con::writeIntVariable("ServerInfo::PlayerCount", record.playerCount);
   Con::writeIntVariable("ServerInfo::MaxPlayers", record.maxPlayers);
   Con::writeIntVariable("ServerInfo::BotCount", record.botCount);
   Con::writeIntVariable("ServerInfo::Version", S32(record.version));
   Con::writeIntVariable("ServerInfo::Ping", S32(record.ping));
   Con::writeIntVariable("ServerInfo::CPUSpeed", S32(record.cpuSpeed));
   Con::writeBoolVariable("ServerInfo::Favorite", record.favorite);
   Con::writeBoolVariable("ServerInfo::Dedicated", (record.status & StatusDedicated) != 0);
   Con::writeBoolVariable("ServerInfo::Password", (record.status & StatusPassworded) != 0);
   return true;
}

void startHeartbeat()
{
   // A second start takes a new number, so the chain of the first ends at its next event and the
   // heartbeats do not double.
   const U32 sequence = ++state().heartbeatSequence;
   heartbeatStep();
   // The first beat has gone out directly; this one follows after 120000 ms, two minutes.
   QueryStepEvent::post(heartbeatStep, kHeartbeatMs, &state().heartbeatSequence, sequence);
}

void stopHeartbeat()
{
   // The queued event is not removed; it finds the changed number when it is due and does nothing.
   ++state().heartbeatSequence;
}

U32 pingsWaiting()
{
   // Counts a waiting broadcast too, unlike the number shown in the progress text.
   return U32(state().pings.size());
}

U32 queriesWaiting()
{
   return U32(state().queries.size());
}

void handlePacket(const TransportAddress& sender, U32 type, BitStream& stream)
{
   // The packet's type has been read by the caller. Flags and key stand at the head of each type,
   // so a packet too short for them is dropped before it is routed.
   U8 flags = 0;
   U32 key = 0;
   stream.read(&flags);
   stream.read(&key);
   if (stream.hasError())
      return;
   switch (type)
   {
   case TypeListPacket:
      handleTypeLists(sender, stream);
      break;
   case ListPacket:
      handleListPacket(sender, key, stream);
      break;
   case MasterInfoRequestPacket:
      if (connectionsAllowed())
         answerMasterInfo(sender, flags, key);
      break;
   case PingPacket:
      if (connectionsAllowed() && !(flags & kIgnoreFlag))
         answerPing(sender, flags, key);
      break;
   case PingAnswerPacket:
      handlePingAnswer(sender, key, stream);
      break;
   case InfoRequestPacket:
      if (connectionsAllowed() && !(flags & kIgnoreFlag))
         answerInfo(sender, flags, key);
      break;
   case InfoAnswerPacket:
      handleInfoAnswer(sender, key, stream);
      break;
   // Types that are not listed here are dropped without an answer.
   default:
      break;
   }
}
} // namespace ServerQuery
