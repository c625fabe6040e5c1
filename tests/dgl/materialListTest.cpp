// Material lists without a display: both stream forms with their refusals,
// and loading their textures from a small game folder (no context exists, so
// no GL call is made).
#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/imageFixtures.h"
#include "dgl/materialList.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Names;

Bytes textBytes(const std::string& text)
{
   return Bytes(text.begin(), text.end());
}

// Builds a byte 1, the 32-bit count, then each name as a length byte and its characters. Two names
// "dir/a.png" and "b" give 5 + 10 + 2 = 17 bytes. The count is passed apart from the names so that
// it can disagree with them, and a name must stay within 255 characters for its length byte to be
// right.
Bytes listForm(U32 count, const Names& names)
{
   ByteBuilder builder;
   builder.u8(1).u32(count);
   for (const std::string& name : names)
      builder.u8(U8(name.size())).bytes(textBytes(name));
   return builder.result();
}

Names namesOf(const MaterialList& list)
{
   Names names;
   for (U32 i = 0; i < list.size(); ++i)
      names.push_back(list.materialName(i));
   return names;
}

TEST(MaterialListStreams, BothFormsReadTheirNamesWithoutFolders)
{
   struct Case
   {
      const char* what;
      Bytes stream;
      bool read;
      Names names;
   };
   // The text form stops at the first empty line, so "after.png" is never taken, and a lone line
   // break is a valid list of no names. Folders are cut at either kind of slash. A failed read
   // leaves no names at all: "a.png" is gone when the empty name after it is refused. In the count
   // cases the filler 'a' would also be a length of 97 with only 9 bytes behind it.
   const Case cases[] = {
      {"text form ended by an empty line", textBytes("wall.png\n\nafter.png\n"), true, {"wall.png"}},
      {"text form with CR LF line ends", textBytes("wall.png\r\n\r\nafter.png\r\n"), true, {"wall.png"}},
      {"text form up to the end", textBytes("art/wall.png\nfloor"), true, {"wall.png", "floor"}},
      {"text form that is one line break", textBytes("\nwall.png\n"), true, {}},
      {"list form", listForm(2, {"dir/a.png", "b"}), true, {"a.png", "b"}},
      {"list form with a backslash folder", listForm(1, {"art\\x.png"}), true, {"x.png"}},
      {"list form with an empty name", listForm(2, {"a.png", ""}), false, {}},
      {"list form with a count beyond its bytes", ByteBuilder().u8(1).u32(1000000).repeat('a', 10).result(),
       false, {}},
      // Reserving for this count before the check would throw.
      {"list form with the largest count", ByteBuilder().u8(1).u32(0xFFFFFFFFu).repeat('a', 10).result(), false,
       {}},
      {"list form cut inside a name", ByteBuilder().u8(1).u32(1).u8(9).bytes(textBytes("abc")).result(), false,
       {}},
      {"list form without its count", ByteBuilder().u8(1).u8(0).result(), false, {}},
      {"empty stream", Bytes(), false, {}},
   };
   for (const Case& c : cases)
   {
      Bytes bytes = c.stream;
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      MaterialList list;
      // A list read before is replaced, also by a failed read.
      list.appendMaterial("old.png");
      EXPECT_EQ(c.read, list.readFromStream(stream)) << c.what;
      EXPECT_EQ(c.names, namesOf(list)) << c.what;
      // Reading a list only sets names; the handles stay empty until textures are loaded.
      for (U32 i = 0; i < list.size(); ++i)
         EXPECT_FALSE(list.materialTexture(i)) << c.what;
   }
}

// Three bytes per pixel, all 0x80, so a 2 by 2 image has 12 bytes of rows.
Bytes rgbPng(U32 width, U32 height)
{
   PngFixture fixture;
   fixture.width = width;
   fixture.height = height;
   fixture.rows.assign(size_t(width) * height * 3, 0x80);
   return writePngFixture(fixture);
}

class MaterialTextures : public testing::Test
{
protected:
   void SetUp() override
   {
      mResources.start(mGame.path(), FolderResources::Textures);
      const Bytes image = rgbPng(2, 2);
      for (const char* name : {"shapes/rock.png", "shapes/moss.png", "shapes/bark.png"})
         mGame.writeFile(name, std::string(image.begin(), image.end()));
      ResManager::addSearchPath(mGame.path().c_str(), false);
   }
   // Runs after the test body, when the lists declared there have already been destroyed and have
   // let go of their textures.
   void TearDown() override
   {
      mResources.stop();
   }

   // Declared before mResources so that it is destroyed after it: the folder object outlives the
   // resources started on its path.
   ScratchFolder mGame;
   FolderResources mResources;
};

// Kind and clamp are set on the list before loading, and each loaded entry must carry them.
TEST_F(MaterialTextures, EachNameLoadsFromTheFolderWithTheListsKindAndClamp)
{
   MaterialList list;
   list.setTextureKind(KeepBitmapTexture);
   list.setClamp(true);
   for (const char* name : {"rock.png", "", "moss.png"})
      list.appendMaterial(name);
   EXPECT_TRUE(list.loadAllTextures("shapes"));
   // Index 1 is the nameless material, checked on its own below.
   for (U32 i : {0u, 2u})
   {
      const TextureEntry* entry = list.materialTexture(i).entry();
      ASSERT_NE(nullptr, entry) << i;
      EXPECT_EQ("shapes/" + list.materialName(i), entry->name);
      EXPECT_EQ(KeepBitmapTexture, entry->kind);
      EXPECT_EQ(1, entry->clamp);
      // The list's handle is the one reference; loading must not leave another behind.
      EXPECT_EQ(1, entry->refCount);
   }
   // A material without a name has nothing to load and fails nothing.
   EXPECT_FALSE(list.materialTexture(1));

   // Without a folder the bare name is asked for.
   MaterialList bare;
   bare.appendMaterial("shapes/bark.png");
   EXPECT_TRUE(bare.loadAllTextures(nullptr));
   ASSERT_TRUE(bare.materialTexture(0));
   EXPECT_STREQ("shapes/bark.png", bare.materialTexture(0).entry()->name);
}

// One missing file turns the result of the whole call to false, but the texture that was found
// stays in its slot. The single message names the file with its folder.
TEST_F(MaterialTextures, AMissingTextureLeavesAnEmptyHandleAndFalse)
{
   MaterialList list;
   list.appendMaterial("rock.png");
   list.appendMaterial("none.png");
   OutputCapture capture;
   EXPECT_FALSE(list.loadAllTextures("shapes"));
   EXPECT_TRUE(list.materialTexture(0));
   EXPECT_FALSE(list.materialTexture(1));
   EXPECT_EQ(Names{"Could not locate texture: shapes/none.png"}, capture.texts());
}

// Both slots are filled by hand before loading. The entry installed with KeepBitmapTexture must
// survive as the same pointer, while the PlainTexture one is replaced by the file named for its
// slot.
TEST_F(MaterialTextures, OnlyATextureThatKeepsItsBitmapIsNotLoadedAgain)
{
   MaterialList list;
   list.appendMaterial("rock.png");
   list.appendMaterial("moss.png");
   TextureEntry* kept =
      TextureManager::installBitmap(nullptr, new GBitmap(4, 4, false, GBitmap::RGB), KeepBitmapTexture, false);
   TextureEntry* dropped =
      TextureManager::installBitmap(nullptr, new GBitmap(4, 4, false, GBitmap::RGB), PlainTexture, false);
   list.materialTexture(0) = kept;
   list.materialTexture(1) = dropped;
   // Out of range: nothing.
   list.loadMaterialTexture(2, "shapes");
   EXPECT_TRUE(list.loadAllTextures("shapes"));
   EXPECT_EQ(kept, list.materialTexture(0).entry());
   ASSERT_TRUE(list.materialTexture(1));
   // Checks the new entry's name instead of comparing with the old pointer, whose entry may be
   // gone once the slot lets go of it.
   EXPECT_STREQ("shapes/moss.png", list.materialTexture(1).entry()->name);
}

// Follows the reference counts: 1 for the list, 2 while the copy shares the entry, 1 again after
// the copy is cleared, and no entries once the list is cleared too.
TEST_F(MaterialTextures, ACopySharesTheTexturesAndClearingGivesThemBack)
{
   MaterialList list;
   list.setTextureKind(KeepBitmapTexture);
   list.setClamp(true);
   list.appendMaterial("rock.png");
   list.appendMaterial("moss.png");
   ASSERT_TRUE(list.loadAllTextures("shapes"));
   {
      MaterialList copy(list);
      EXPECT_EQ(namesOf(list), namesOf(copy));
      EXPECT_EQ(KeepBitmapTexture, copy.textureKind());
      EXPECT_TRUE(copy.clamp());
      for (U32 i = 0; i < 2; ++i)
      {
         EXPECT_EQ(list.materialTexture(i).entry(), copy.materialTexture(i).entry());
         EXPECT_EQ(2, copy.materialTexture(i).entry()->refCount);
      }
      // Cleared by hand inside the block, so that the counts below show the work of clearMaterials
      // and not of the copy's destructor.
      copy.clearMaterials();
      EXPECT_EQ(0u, copy.size());
      EXPECT_EQ(1, list.materialTexture(0).entry()->refCount);
      EXPECT_EQ(1, list.materialTexture(1).entry()->refCount);
   }
   // Clearing the copy must not remove entries that the first list still holds.
   EXPECT_EQ(2u, TextureManager::entryCount());
   list.clearMaterials();
   EXPECT_EQ(0u, TextureManager::entryCount());
}
} // namespace
