// The fake platform font and the font fixture.
#include "dgl/fontTestSupport.h"
#include "support/buildPaths.h"

#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"

#include <cstring>

// Draws each glyph as a solid block taken from a shape table, and wraps each font test in the
// process-wide state that fonts need. SetUp enters a scratch folder and pins fontconfig before it
// starts the resource manager and then the texture manager; TearDown drops the font handles before
// closing either. Fakes reach a font through the platform font factory, so useFakeFonts has to run
// before the font is made.
GlyphRecord FakePlatformFont::renderGlyph(UTF16 character)
{
   auto found = mShapes.find(character);
   const Shape shape = found == mShapes.end() ? Shape() : found->second;
   GlyphRecord record;
   record.width = shape.width;
   record.height = shape.height;
   record.xOrigin = shape.xOrigin;
   record.yOrigin = shape.yOrigin;
   record.xIncrement = shape.advance;
   // A shape with a zero side leaves bits null but keeps its advance, as a space would.
   if (shape.width && shape.height)
   {
      record.bits.reset(new U8[size_t(shape.width) * shape.height]);
      std::memset(record.bits.get(), shape.fill, size_t(shape.width) * shape.height);
   }
   return record;
}

std::string pinnedFontConfiguration()
{
   return buildPaths::fontconfigFile();
}

std::string noFontConfiguration()
{
   return buildPaths::sourceDir() + "/tests/fonts/none.conf";
}

void FontTest::SetUp()
{
   mEnvironment.set("XDG_DATA_HOME", mGame / ".xdg");
   useFontConfiguration(pinnedFontConfiguration());
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(mGame.path().c_str());
   ResManager::startUp();
   registerBitmapResourceTypes();
   registerFontResourceType();
   TextureManager::resetForTests();
   TextureManager::create();
}

void FontTest::TearDown()
{
   mFonts.clear();
   ResManager::closeDown();
   TextureManager::destroy();
   TextureManager::resetForTests();
   // Members are destroyed after TearDown, so mGame still exists when the process leaves its
   // folder.
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   setPlatformFontFactory(nullptr);
   destroyFontDC();
}

void FontTest::useFakeFonts(U32 lineHeight, U32 baseline, std::map<UTF16, FakePlatformFont::Shape> shapes)
{
   // Captures by value because the factory outlives this call; each font gets its own copy of the
   // shapes.
   setPlatformFontFactory([=](const char*, U32, S32) -> std::unique_ptr<PlatformFont> {
      return std::unique_ptr<PlatformFont>(new FakePlatformFont(lineHeight, baseline, shapes));
   });
}

GFont* FontTest::font(const char* face, U32 size)
{
   ResourceRef handle;
   GFont::findOrCreate(handle, face, size, "", CharsetAnsi);
   GFont* found = handle.as<GFont>();
   // The stored handle keeps its reference until TearDown, so tests can use the raw pointer
   // without one.
   if (found)
      mFonts.push_back(handle);
   return found;
}

void FontTest::useFontConfiguration(const std::string& file)
{
   destroyFontDC();
   mEnvironment.set("FONTCONFIG_FILE", file);
}

std::vector<U8> FontTest::cacheBytes(GFont& font)
{
   // The stream can't outgrow this 4 MiB block, which is then cut to the bytes written.
   std::vector<U8> block(4 << 20);
   MemStream stream(U32(block.size()), block.data());
   EXPECT_TRUE(font.write(stream));
   block.resize(stream.tell());
   return block;
}

std::unique_ptr<GFont> FontTest::readCache(const std::vector<U8>& bytes)
{
   std::vector<U8> copy(bytes);
   MemStream stream(U32(copy.size()), copy.data(), true, false);
   std::unique_ptr<GFont> font(new GFont);
   if (!font->read(stream))
      return nullptr;
   return font;
}
