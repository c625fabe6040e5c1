// File downloads over a connection: a client that lacks files a ghost-always
// object needs asks the server for them; the server sends one file at a
// time in 63-byte chunks, 32 in flight; the client saves each file and then
// tries the object again. Only game files that are no scripts leave the
// server, only those it named to that client or keeps in its download
// folders, by the name asked for and by the real path behind its links; and
// only such files inside the writable folders are saved.
#include "console/console.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/separatedList.h"
#include "net/connection/netConnection.h"
#include "net/connection/netEvent.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
const U32 kRequestCountBits = 5;
const U32 kChunkLengthBits = 6;

bool neverDownloadFiles()
{
   return Con::readBoolVariable("NetConnection::neverDownloadFiles", false);
}

bool neverUploadFiles()
{
   return Con::readBoolVariable("NetConnection::neverUploadFiles", false);
}

// Scripts and what they compile to run where they land; they never travel.
bool isScriptPath(const char* path)
{
   const char* dot = std::strrchr(path, '.');
   const char* slash = std::strrchr(path, '/');
   if (!dot || (slash && dot < slash))
      return false;
   for (const char* extension : {".cs", ".gui", ".mis", ".dso"})
   {
      if (!strcasecmp(dot, extension))
         return true;
   }
   return false;
}

// Whether a folder of "$Pref::Server::DownloadFolders" holds the game path. A
// folder matches only whole ("art" is not "artwork"), letter case ignored as
// the game's files are found.
bool isUnderDownloadFolder(const char* path)
{
   const std::string folders = Con::readVariable("Pref::Server::DownloadFolders");
   for (std::string folder : splitSeparatedList(folders.c_str(), ';'))
   {
      while (!folder.empty() && (folder.back() == '/' || folder.back() == ' '))
         folder.pop_back();
      folder.erase(0, folder.find_first_not_of(' '));
      if (!folder.empty() && compareStringNoCaseN(path, folder.c_str(), folder.size()) == 0 &&
          path[folder.size()] == '/')
         return true;
   }
   return false;
}

// Where the bytes of a known file really come from, every link resolved: a
// loose file's own path; for a zip entry, its name in the folder its archive
// mounts as, taken at the archive's real path. "" when there is no such file.
std::string realPathOf(const ResourceObject* object)
{
   if (object->isFile())
      return Platform::getRealPath(object->getFullPath().c_str());
   if (!object->isZipEntry() || !object->entry || !object->archive || !object->archive->archive.path())
      return std::string();
   const std::string archiveReal = Platform::getRealPath(object->archive->archive.path());
   if (archiveReal.empty())
      return std::string();
   std::string entryName = object->entry->filename;
   std::replace(entryName.begin(), entryName.end(), '\\', '/');
   return ResManager::zipMountPoint(archiveReal) + "/" + entryName;
}

// The real path of the file relative to the game folder's own, or "" when the
// file really lies outside the game folder.
std::string realGamePath(const ResourceObject* object)
{
   const std::string real = realPathOf(object);
   std::string game = Platform::getRealPath(Platform::getWorkingDirectory());
   if (real.empty() || game.empty())
      return std::string();
   if (game.back() != '/')
      game += '/';
   if (real.compare(0, game.size(), game) != 0)
      return std::string();
   return real.substr(game.size());
}

// Whether a file of this game path may leave the server: no script, and one
// named to the client or under a download folder.
bool isServable(const char* path, bool named)
{
   return NetConnection::isSendablePath(path) && (named || isUnderDownloadFolder(path));
}

// Opens the file a request names once the file behind it passes the rules
// the name passed: a link in the game may lead anywhere, to a script or out of
// a download folder or the game. Null when it may not be sent.
Stream* openServedFile(const char* path, bool named)
{
   ResourceObject* object = ResManager::lookupResource(path);
   if (!object)
      return nullptr;
   const std::string real = realGamePath(object);
   if (!isServable(real.c_str(), named))
      return nullptr;
   return ResManager::openObjectStream(object);
}
} // namespace

// A request for up to 31 files, client to server.
class FileDownloadRequestEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(FileDownloadRequestEvent, NetEvent);

public:
   FileDownloadRequestEvent() = default;
   explicit FileDownloadRequestEvent(const std::vector<std::string>& paths) : mPaths(paths) {}

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      stream->writeUnsigned(U32(mPaths.size()), kRequestCountBits);
      for (const std::string& path : mPaths)
         stream->writeString8(path.c_str());
   }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      const U32 count = stream->readUnsigned(kRequestCountBits);
      char path[BitStream::StringBufferSize];
      for (U32 i = 0; i < count && !stream->hasError(); ++i)
      {
         stream->readString8(path);
         mPaths.emplace_back(path);
      }
      return ReadResult();
   }
   ReadResult perform(NetConnection* connection) override
   {
      connection->onFileRequest(mPaths);
      return ReadResult();
   }
   U32 heldBytes() const override
   {
      U32 bytes = BaseHeldBytes;
      for (const std::string& path : mPaths)
         bytes += U32(sizeof(path) + path.size());
      return bytes;
   }

private:
   std::vector<std::string> mPaths;
};

DEFINE_NET_EVENT_CLASS(FileDownloadRequestEvent, AbstractClassRep::NetClientToServer);

// Up to 63 bytes of the file being sent; none: the server has no such file.
class FileChunkEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(FileChunkEvent, NetEvent);

public:
   FileChunkEvent() = default;
   FileChunkEvent(const U8* data, U32 length) : mLength(length)
   {
      if (length)
         std::memcpy(mData, data, length);
   }

   void writePayload(NetConnection* connection, BitStream* stream) override
   {
      stream->writeUnsigned(mLength, kChunkLengthBits);
      stream->writeRaw(mLength, mData);
   }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      mLength = stream->readUnsigned(kChunkLengthBits);
      stream->readRaw(mLength, mData);
      return ReadResult();
   }
   ReadResult perform(NetConnection* connection) override { return connection->receiveChunk(mData, mLength); }
   void onDeliveryResult(NetConnection* connection, bool delivered) override
   {
      if (delivered && connection->isRegistered() && !connection->isDeleted())
         connection->sendNextChunk();
   }

private:
   U8 mData[NetConnection::FileChunkSize];
   U32 mLength = 0;
};

DEFINE_NET_EVENT_CLASS(FileChunkEvent, AbstractClassRep::NetServerToClient);

bool NetConnection::isSendablePath(const char* path)
{
   return path && *path && path[0] != '/' && !Platform::hasParentSegment(path) && !isScriptPath(path);
}

void NetConnection::nameFile(const char* path)
{
   if (path && *path)
      mNamedFiles.insert(path);
}

bool NetConnection::mayServe(const char* path) const
{
   return isServable(path, mNamedFiles.count(path) != 0);
}

bool NetConnection::isSavablePath(const char* path)
{
   return path && *path && !Platform::hasParentSegment(path) && !isScriptPath(path) &&
          ResManager::isWritablePath(path);
}

// ---------------------------------------------------------------------------
// Server

void NetConnection::onFileRequest(const std::vector<std::string>& paths)
{
   for (const std::string& path : paths)
   {
      if (startSendingFile(path.c_str()))
         return;
   }
   startSendingFile(nullptr);
}

void NetConnection::closeSendingFile()
{
   if (mSendingFile)
      ResManager::disposeStream(mSendingFile);
   mSendingFile = nullptr;
   mSendingSize = mSendingSent = 0;
}

bool NetConnection::startSendingFile(const char* path)
{
   // One file at a time: a new request ends the file being sent.
   closeSendingFile();
   if (!path || neverUploadFiles())
   {
      sendControlMessage(SendNextDownloadRequest, 0);
      return false;
   }
   const bool named = mNamedFiles.count(path) != 0;
   Stream* stream = isServable(path, named) ? openServedFile(path, named) : nullptr;
   if (!stream)
   {
      Con::printNormal("No such file '%s'.", path);
      queueEvent(new FileChunkEvent(nullptr, 0));
      return false;
   }
   Con::printNormal("Sending file '%s'.", path);
   mSendingFile = stream;
   mSendingSize = stream->totalSize();
   mSendingSent = 0;
   sendControlMessage(FileDownloadSizeMessage, mSendingSize);
   for (U32 i = 0; i < ChunksInFlight; ++i)
      sendNextChunk();
   return true;
}

void NetConnection::sendNextChunk()
{
   if (!mSendingFile)
      return;
   const U32 left = mSendingSize - mSendingSent;
   if (!left)
   {
      closeSendingFile();
      return;
   }
   U8 chunk[FileChunkSize];
   const U32 length = std::min<U32>(FileChunkSize, left);
   if (!mSendingFile->readExactly(length, chunk))
   {
      // The file shrank under us: the client's size check ends the download.
      closeSendingFile();
      return;
   }
   mSendingSent += length;
   queueEvent(new FileChunkEvent(chunk, length));
}

// ---------------------------------------------------------------------------
// Client

ReadResult NetConnection::requestNextFile()
{
   const bool never = neverDownloadFiles();
   // A path that may not be saved here counts as one the server lacks.
   mMissingFiles.erase(std::remove_if(mMissingFiles.begin(), mMissingFiles.end(),
                                      [](const std::string& path) { return !isSavablePath(path.c_str()); }),
                       mMissingFiles.end());
   while (!mMissingFiles.empty() && (never || ResManager::hasResource(mMissingFiles.front().c_str())))
      mMissingFiles.erase(mMissingFiles.begin());
   mRequestedPaths = 0;
   if (mMissingFiles.empty())
      return continueGhostAlways();
   std::vector<std::string> paths;
   for (const std::string& path : mMissingFiles)
   {
      if (paths.size() == MaxRequestPaths)
         break;
      Con::printNormal("Sending request for file %s", path.c_str());
      paths.push_back(path);
   }
   mRequestedPaths = U32(paths.size());
   mChunkSinceRequest = false;
   queueEvent(new FileDownloadRequestEvent(paths));
   return ReadResult();
}

ReadResult NetConnection::onDownloadRefused()
{
   // A server that refuses uploads answers every request so: asking again
   // would never end.
   if (mRequestedPaths && !mChunkSinceRequest)
   {
      const U32 count = std::min<U32>(mRequestedPaths, U32(mMissingFiles.size()));
      mMissingFiles.erase(mMissingFiles.begin(), mMissingFiles.begin() + count);
      mRequestedPaths = 0;
      return continueGhostAlways();
   }
   return requestNextFile();
}

ReadResult NetConnection::onFileSizeMessage(U32 size)
{
   mChunkSinceRequest = true;
   if (size > MaxDownloadSize || mMissingFiles.empty())
      return ReadResult::invalidPacket();
   mDownloadBuffer.clear();
   mExpectedSize = size;
   mReceivedSize = 0;
   if (!size)
      return saveDownloadedFile();
   return ReadResult();
}

ReadResult NetConnection::receiveChunk(const U8* bytes, U32 length)
{
   mChunkSinceRequest = true;
   if (!length)
   {
      mDownloadBuffer.clear();
      if (!mMissingFiles.empty())
         mMissingFiles.erase(mMissingFiles.begin());
      return ReadResult();
   }
   if (mMissingFiles.empty() || U64(mReceivedSize) + length > mExpectedSize)
      return ReadResult::error("Invalid file chunk from server.");
   mDownloadBuffer.insert(mDownloadBuffer.end(), bytes, bytes + length);
   mReceivedSize += length;
   if (mReceivedSize == mExpectedSize)
      return saveDownloadedFile();
   Con::callScriptFunction(4, "onFileChunkReceived", mMissingFiles.front().c_str(),
                           std::to_string(mReceivedSize).c_str(), std::to_string(mExpectedSize).c_str());
   return ReadResult();
}

ReadResult NetConnection::saveDownloadedFile()
{
   const std::string path = mMissingFiles.front();
   FileStream stream;
   if (!isSavablePath(path.c_str()))
   {
      // Never written: as if the server had no such file.
      mMissingFiles.erase(mMissingFiles.begin());
      mDownloadBuffer.clear();
      mExpectedSize = mReceivedSize = 0;
      return requestNextFile();
   }
   Con::printNormal("Saving file %s.", path.c_str());
   // Paths are the game's, from its folder; a file at its top names none.
   const std::string full = path[0] == '/' ? path : std::string(Platform::getWorkingDirectory()) + "/" + path;
   if (!ResManager::openForWriting(stream, full.c_str()))
      return ReadResult::error("Couldn't open file downloaded by server.");
   mMissingFiles.erase(mMissingFiles.begin());
   if (!mDownloadBuffer.empty())
      stream.writeRaw(U32(mDownloadBuffer.size()), mDownloadBuffer.data());
   stream.closeFile();
   ++mFilesDownloaded;
   std::vector<U8>().swap(mDownloadBuffer);
   mExpectedSize = mReceivedSize = 0;
   return requestNextFile();
}
