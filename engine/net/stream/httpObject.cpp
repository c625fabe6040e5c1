// HTTP objects: the request and the connection's side of the reply.
#include "net/stream/httpObject.h"

#include "console/console.h"

#include <cstdio>
#include <cstring>

DEFINE_SCRIPT_CLASS(HTTPObject);

namespace
{
bool mustEncode(U8 byte)
{
   if (byte <= 0x20 || byte >= 0x80)
      return true;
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
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
   }
   return encoded;
}

std::string httpConnectAddress(const char* address)
{
   const char* host = address;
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
   connect(httpConnectAddress(address).c_str());
}

void HTTPObject::post(const char* address, const char* path, const char* query, const char* body)
{
   get(address, path, query && *query ? query : nullptr);
   mHasPost = true;
   mPost = body;
}

std::string HTTPObject::requestText() const
{
   std::string target = mPath;
   if (mHasQuery)
      target += "?" + mQuery;
   const std::string host = mHost.substr(0, mHost.find(':'));
   std::string request = (mHasPost ? "POST " : "GET ") + percentEncodeTarget(target) + " HTTP/1.1\r\nHost: " + host +
                         "\r\n";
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
   return mReply.receive(data, length);
}

void HTTPObject::onLine(const char* line)
{
   mReply.takeLine(line);
}

void HTTPObject::onBodyLine(const char* line)
{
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
}

void HTTPObject::onConnectFailed()
{
   forgetRequest();
   TCPObject::onConnectFailed();
}

void HTTPObject::onDisconnect()
{
   forgetRequest();
   TCPObject::onDisconnect();
}
