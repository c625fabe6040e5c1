// HTTP objects: the request and the connection's side of the reply: where it
// ends, and how long it may keep silent.
#include "net/stream/httpObject.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

// Sends one HTTP request per connection and sees its reply to the end. get and post store the
// request and start connecting; onConnected then builds the text, sends it and starts the silence
// watch. Received bytes go through mReply, which hands body lines back through onBodyLine to the
// script. A finished or silent reply reaches onDisconnect through endReply. onDisconnect and
// onConnectFailed clear the request and the watch before they run the script, which may start a
// new request at once.
DEFINE_SCRIPT_CLASS(HTTPObject);

// Looks at a reply when its silence may have lasted too long.
class HttpReplyWatch : public SimEvent
{
public:
   void run(SimObject* destination) override
   {
      // The watch can run the script's onDisconnect, which may delete the object while watchReply
      // is still running on it.
      DeferredDestructionScope deferDeletion;
      static_cast<HTTPObject*>(destination)->watchReply();
   }
};

namespace
{
bool mustEncode(U8 byte)
{
   if (byte <= 0x20 || byte >= 0x80)
      return true;
   // A zero byte has already returned above; strchr would match it with the string's terminator.
   return std::strchr("\"#$%&'+-_~", byte) != nullptr;
}
} // namespace

std::string percentEncodeTarget(const std::string& target)
{
   static const char hex[] = "0123456789ABCDEF";
   std::string encoded;
   encoded.reserve(target.size());
   for (const char c : target)
   {
      const U8 byte = U8(c);
      if (!mustEncode(byte))
      {
         encoded += c;
         continue;
      }
      encoded += '%';
      // High half first: a space, 0x20, takes hex[2] and hex[0] and becomes "%20".
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
   }
   return encoded;
}

std::string httpConnectAddress(const char* address)
{
   const char* host = address;
   // The prefix's own colon must not pass for a port: "ip:host" becomes "ip:host:80", while
   // "host:8080" stays as it is.
   if (compareStringNoCaseN(host, "ip:", 3) == 0)
      host += 3;
   std::string result(address);
   if (!std::strchr(host, ':'))
      result += ":80";
   return result;
}

HTTPObject::HTTPObject() : mReply(mLines, *this)
{
}

void HTTPObject::get(const char* address, const char* path, const char* query)
{
   mHost = address;
   mPath = path;
   mHasQuery = query != nullptr;
   mQuery = query ? query : "";
   mHasPost = false;
   mPost.clear();
   // A reply still coming on the old connection is no longer wanted.
   mAwaitingReply = false;
   stopWatching();
   connect(httpConnectAddress(address).c_str());
}

void HTTPObject::post(const char* address, const char* path, const char* query, const char* body)
{
   get(address, path, query && *query ? query : nullptr);
   // Set after get, which resets both fields; still in time, because the request text is built in
   // onConnected.
   mHasPost = true;
   mPost = body;
}

std::string HTTPObject::requestText() const
{
   std::string target = mPath;
   if (mHasQuery)
      target += "?" + mQuery;
   const std::string host = mHost.substr(0, mHost.find(':'));
   // Without "Connection: close" an HTTP/1.1 server keeps the connection open
   // for another request after the reply.
   std::string request = (mHasPost ? "POST " : "GET ") + percentEncodeTarget(target) + " HTTP/1.1\r\nHost: " + host +
                         "\r\nConnection: close\r\n";
   if (mHasPost)
   {
      char length[32];
      std::snprintf(length, sizeof(length), "%zu", mPost.size());
      request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
      request += length;
      request += "\r\n\r\n" + mPost;
      return request;
   }
   return request + "\r\n";
}

void HTTPObject::forgetRequest()
{
   mHost.clear();
   mPath.clear();
   mQuery.clear();
   mHasQuery = false;
}

U32 HTTPObject::onReceive(const U8* data, U32 length)
{
   const Net::Socket replySocket = socket();
   // Only the time is noted; the pending watch event stays queued and works out the remaining wait
   // when it runs.
   mLastHeardMs = Platform::virtualTimeMs();
   const U32 consumed = mReply.receive(data, length);
   // A line's script may have closed the connection, started another or
   // deleted the object.
   if (mAwaitingReply && mReply.isOver() && isRegistered() && replySocket != Net::NoSocket && socket() == replySocket)
      endReply();
   return consumed;
}

void HTTPObject::endReply()
{
   // Closed before the callback, so a connection that the onDisconnect script opens is left alone.
   closeHere();
   onDisconnect();
}

void HTTPObject::watchReplyIn(U32 ms)
{
   stopWatching();
   mWatchEvent = Sim::queueEvent(this, new HttpReplyWatch, Sim::currentTime() + ms);
}

void HTTPObject::stopWatching()
{
   if (mWatchEvent)
      Sim::withdrawEvent(mWatchEvent);
   mWatchEvent = 0;
}

void HTTPObject::watchReply()
{
   // The event with this number is the one now running, so stopWatching must not withdraw it.
   mWatchEvent = 0;
   if (!mAwaitingReply || socket() == Net::NoSocket)
      return;
   // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
   const U32 silentMs = Platform::virtualTimeMs() - mLastHeardMs;
   if (silentMs < ReplyTimeoutMs)
   {
      // After 12000 ms of silence the next look comes in 18000 ms, when the limit could first be
      // reached.
      watchReplyIn(ReplyTimeoutMs - silentMs);
      return;
   }
   mTimedOut = true;
   // Without this a body of no stated length would count as whole, and the timeout would go
   // unreported.
   mReply.abandon();
   endReply();
}

void HTTPObject::onLine(const char* line)
{
   mReply.takeLine(line);
}

void HTTPObject::onBodyLine(const char* line)
{
   // The base class is named because the virtual onLine would feed the body line back into mReply.
   TCPObject::onLine(line);
}

void HTTPObject::onLineTooLong()
{
   refuseLongLine();
}

void HTTPObject::onConnected()
{
   TCPObject::onConnected();
   if (!isRegistered() || socket() == Net::NoSocket)
      return;
   beginReply();
   const std::string request = requestText();
   send(request.data(), U32(request.size()));
   mAwaitingReply = true;
   mTimedOut = false;
   mLastHeardMs = Platform::virtualTimeMs();
   watchReplyIn(ReplyTimeoutMs);
}

void HTTPObject::onConnectFailed()
{
   mAwaitingReply = false;
   stopWatching();
   forgetRequest();
   TCPObject::onConnectFailed();
}

void HTTPObject::onDisconnect()
{
   // Checked before the base class flushes the partial line, which can move the reply's state, and
   // before forgetRequest empties the names printed here.
   if (mAwaitingReply && mReply.isCutShort())
   {
      if (mTimedOut)
         Con::printWarning("HTTPObject: the reply from %s for %s was cut short: nothing came for %u s.",
                           mHost.c_str(), mPath.c_str(), ReplyTimeoutMs / 1000);
      else
         Con::printWarning("HTTPObject: the reply from %s for %s was cut short.", mHost.c_str(), mPath.c_str());
   }
   mAwaitingReply = false;
   stopWatching();
   forgetRequest();
   TCPObject::onDisconnect();
}
