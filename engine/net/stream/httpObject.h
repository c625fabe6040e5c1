// HTTPObject: a TCPObject that sends one HTTP/1.1 request ("get", or "post"
// with a form body) and hands the body of the reply to "onLine" a line at a
// time. Plain HTTP only; an address without a port goes to port 80. The
// request asks the server to close after its reply, and the object closes
// itself once the reply's length or last chunk is in, whichever comes first:
// either way "onDisconnect" ends the reply. A reply that stops short of its
// end, or from which nothing comes for ReplyTimeoutMs, is reported in one
// line naming the host and path.
#pragma once

#include "net/stream/httpReply.h"
#include "net/stream/tcpObject.h"

#include <string>

// The request target with every byte outside the plain set written as '%'
// and two upper-case hexadecimal digits (space, controls, '"', '#', '$',
// '%', '&', '\'', '+', '-', '_', '~' and every byte from 0x80).
std::string percentEncodeTarget(const std::string& target);
// The address with ":80" added when it names no port.
std::string httpConnectAddress(const char* address);

class HTTPObject : public TCPObject, private HttpReply::Sink
{
   DECLARE_SCRIPT_CLASS(HTTPObject, TCPObject);

public:
   // How long a reply may keep silent before it is given up.
   static constexpr U32 ReplyTimeoutMs = 30000;

   HTTPObject();

   // A query of null sends none; a post body of null makes a GET.
   void get(const char* address, const char* path, const char* query);
   void post(const char* address, const char* path, const char* query, const char* body);

   // A request went out: what arrives next is its reply.
   void beginReply() { mReply.begin(); }
   // The whole request for what is stored.
   std::string requestText() const;

   U32 onReceive(const U8* data, U32 length) override;
   void onLine(const char* line) override;
   void onConnected() override;
   void onConnectFailed() override;
   void onDisconnect() override;

   const HttpReply& reply() const { return mReply; }

private:
   friend class HttpReplyWatch;

   void onBodyLine(const char* line) override;
   void onLineTooLong() override;
   void forgetRequest();
   // The reply is over: the connection closes from here, as if the server had
   // closed it.
   void endReply();
   // Watches the reply for silence until it is over.
   void watchReplyIn(U32 ms);
   void watchReply();
   void stopWatching();

   HttpReply mReply;
   // A request went out and its reply has not ended yet.
   bool mAwaitingReply = false;
   bool mTimedOut = false;
   // The virtual time the request went out or the reply's last bytes came.
   U32 mLastHeardMs = 0;
   U32 mWatchEvent = 0;
   std::string mHost;
   std::string mPath;
   std::string mQuery;
   bool mHasQuery = false;
   std::string mPost;
   bool mHasPost = false;
};
