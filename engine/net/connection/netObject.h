// NetObject: an object whose copies ("ghosts") the server keeps on each
// client that has it in scope. Changed state is marked with dirty bits; each
// connection sends only the changed parts, most important first. The ghost
// entries and sends here are the server side's per-connection records.
#pragma once

#include "console/objects/simObject.h"
#include "math/point3.h"
#include "net/connection/readResult.h"

#include <string>

class BitStream;
class NetConnection;
struct GhostSend;

// What the scoping object and the priorities see of a connection's viewer.
struct ScopeView
{
   SimObject* viewer = nullptr;
   Point3F position{0.0f, 0.0f, 0.0f};
   Point3F orientation{0.0f, 1.0f, 0.0f};
   F32 fieldOfView = 0.785375f;
   F32 fieldOfViewSine = 0.7071f;
   F32 fieldOfViewCosine = 0.7071f;
   F32 visibleDistance = 1.0f;
};

struct GhostEntry
{
   enum Flags : U32
   {
      InScope = 2,
      ScopeAlways = 4,
      NotYetCreated = 8,
      CreationInFlight = 16,
      ToBeDeleted = 32,
      DeletionInFlight = 64,
      SentByGhostAlways = 128,
      PinnedLocally = 256
   };

   class NetObject* object = nullptr;
   U32 dirtyBits = 0;
   U32 updateSkips = 0;
   U32 flags = 0;
   F32 priority = 0.0f;
   // The sends of this entry still in flight, newest first.
   GhostSend* sendChain = nullptr;
   GhostEntry* nextObjectEntry = nullptr;
   GhostEntry* prevObjectEntry = nullptr;
   NetConnection* connection = nullptr;
   GhostEntry* nextLookup = nullptr;
   U32 index = 0;
   U32 arrayIndex = 0;
};

// One entry written into one packet. Sends come from a free list, so
// writing and acknowledging ghosts makes no system allocation once it grew.
struct GhostSend
{
   static GhostSend* take();
   static void giveBack(GhostSend* send);
   // Frees what the spare sends grew to beyond a few thousand: a connection
   // that goes leaves no more than that.
   static void trimSpares();

   U32 dirtyBits = 0;
   // GhostEntry::CreationInFlight, GhostEntry::DeletionInFlight or 0.
   U32 flag = 0;
   GhostEntry* entry = nullptr;
   GhostSend* nextInPacket = nullptr;
   GhostSend* olderOfEntry = nullptr;
};

class NetObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(NetObject, SimObject);

public:
   enum NetFlags : U32
   {
      IsGhost = 1 << 1,
      ScopeAlways = 1 << 6,
      ScopeLocal = 1 << 7,
      Ghostable = 1 << 8
   };

   NetObject() = default;
   ~NetObject() override;

   virtual F32 computeUpdatePriority(ScopeView* view, U32 dirtyBits, U32 updateSkips);
   // Writes the parts the bits name; returns the bits still dirty. A file the
   // ghost will need is named to the connection (NetConnection::nameFile),
   // or the client can't fetch it.
   virtual U32 writeUpdate(NetConnection* connection, U32 dirtyBits, BitStream* stream) { return 0; }
   // Reads what writeUpdate wrote. A read past the stream's end needs no
   // error of its own: the connection takes it for an invalid packet.
   virtual ReadResult readUpdate(NetConnection* connection, BitStream* stream) { return ReadResult(); }
   // Puts in scope, through NetConnection::scopeObject, what the view sees.
   virtual void collectScopeObjects(NetConnection* connection, ScopeView* view);

   void addDirtyBits(U32 bits);
   // At the start of each send phase: the changes since the last one reach
   // every ghost entry of their objects.
   static void spreadDirtyBits();

   void setScopeAlways();
   U32 netFlags() const { return mNetFlags; }
   void setNetFlags(U32 flags) { mNetFlags |= flags; }
   void clearNetFlags(U32 flags) { mNetFlags &= ~flags; }
   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isGhostable() const { return (mNetFlags & Ghostable) != 0; }
   bool isScopeAlways() const { return (mNetFlags & ScopeAlways) != 0; }
   bool isScopeLocal() const { return (mNetFlags & ScopeLocal) != 0; }
   S32 ghostIndex() const { return mGhostIndex; }
   void setGhostIndex(S32 index) { mGhostIndex = index; }
   NetObject* serverObject() const { return mServerObject.getAs<NetObject>(); }
   void setServerObject(NetObject* object) { mServerObject = object; }
   U32 dirtyBits() const { return mDirtyBits; }
   GhostEntry* firstGhostEntry() const { return mFirstEntry; }

   // A ghost whose onAdd refuses it may say why first: the connection then
   // ends with this text rather than "Invalid packet.". The connection takes
   // the reason when the ghost is refused.
   void refuseGhost(const char* reason) { mGhostRefusal = reason; }
   std::string takeGhostRefusal()
   {
      std::string reason;
      reason.swap(mGhostRefusal);
      return reason;
   }

protected:
   bool onAdd() override;
   void onUnregister() override;

private:
   friend class NetConnection;

   void leaveDirtyList();

   U32 mDirtyBits = 0;
   NetObject* mPrevDirty = nullptr;
   NetObject* mNextDirty = nullptr;
   SafeObjectPtr mServerObject;
   U32 mNetFlags = 0;
   S32 mGhostIndex = -1;
   GhostEntry* mFirstEntry = nullptr;
   std::string mGhostRefusal;
};
