// HTTPObject: a TCPObject that sends one HTTP/1.1 request ("get", or "post"
// with a form body) and hands the body of the reply to "onLine" a line at a
// time. Plain HTTP only; an address without a port goes to port 80.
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
   void onBodyLine(const char* line) override;
   void onLineTooLong() override;
   void forgetRequest();

   HttpReply mReply;
   std::string mHost;
   std::string mPath;
   std::string mQuery;
   bool mHasQuery = false;
   std::string mPost;
   bool mHasPost = false;
};
