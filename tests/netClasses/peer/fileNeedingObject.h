// FileNeedingObject: a test-only net object whose ghost registers only while
// the file it names is there, so a client that lacks the file downloads it.
// Linked into the download tests and into korval_net_peer, korval's own
// start-up with this class, which runs both ends of the two-process tests.
#pragma once

#include "net/connection/netObject.h"

#include <string>

class FileNeedingObject : public NetObject
{
   DECLARE_SCRIPT_CLASS(FileNeedingObject, NetObject);

public:
   FileNeedingObject();
   explicit FileNeedingObject(const std::string& path);
   static void declareFields();

   U32 writeUpdate(NetConnection* connection, U32 dirtyBits, BitStream* stream) override;
   ReadResult readUpdate(NetConnection* connection, BitStream* stream) override;

   // The next registrations of a ghost whose file is there fail all the same.
   static bool sFailOnceFileIsThere;

protected:
   bool onAdd() override;

private:
   StringEntry mPath = nullptr;
};
