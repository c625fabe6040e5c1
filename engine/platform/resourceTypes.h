// ResourceTypes: the file types each subsystem registers with the resource
// manager at start-up. This class answers for a program without those readers:
// nothing is registered, so such files open only as streams; the subsystems'
// own registration derives from it. What an implementation takes from the
// system (SDL objects, GL names, AL buffers and sources, FreeType faces) it
// holds in RAII wrappers from the moment it exists.
#pragma once

class ResourceTypes
{
public:
   virtual ~ResourceTypes();

   // ".jpg", ".gif", ".bmp", ".bm8", ".dbm" and ".png" bitmaps.
   virtual void registerBitmapTypes();
   // ".uft" font caches.
   virtual void registerFontType();
   // ".qsf" 3-D shapes.
   virtual void registerShapeType();
};
