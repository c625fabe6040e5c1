// ResourceInstance: the base of every data object the resource manager loads
// from a file (bitmaps, fonts, chunk files, shapes), and the create functions
// that resource types register by file extension.
#pragma once

class ResourceObject;
class Stream;

class ResourceInstance
{
public:
   ResourceInstance() : mSourceResource(nullptr) {}
   virtual ~ResourceInstance() {}
   ResourceInstance(const ResourceInstance&) = delete;
   ResourceInstance& operator=(const ResourceInstance&) = delete;

   // The object the instance was loaded for or added under.
   ResourceObject* mSourceResource;
};

// Makes an instance from an open stream; null when the stream holds none
// (sounds register such a function: they are only ever opened as streams).
typedef ResourceInstance* (*ResourceCreateFunction)(Stream& stream);
