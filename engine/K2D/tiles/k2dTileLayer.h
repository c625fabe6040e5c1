// k2dTileLayer: a scene object showing a grid of tiles. Each position is
// empty or holds a tile record pointing to a shared node of the layer's tile
// map (an image-map frame, an animation or an active tile) and owning the
// tile's collision body. The grid pans (also on its own at a constant rate)
// and wraps; the layer keeps the settings of the editing displays. A layer
// gets its tiles' looks from its map, so tiles are set only while it has one.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/physics/k2dPhysics.h"
#include "K2D/tiles/k2dTileWalk.h"
#include "core/stringTable.h"

#include <memory>
#include <vector>

class cRootTileNode;
class k2dDebugDraw;
class k2dLoadedObjects;
class k2dTileMap;
struct k2dRenderView;

struct cTileRecord
{
   // Scene tick serial of the last collision query that placed the body.
   U32 queryStamp = 0;
   cRootTileNode* node = nullptr;
   k2dPhysics physics;
   bool collisionActive = false;
   bool flipX = false;
   bool flipY = false;
   bool scriptActioned = false;
   StringEntry script = nullptr;
   StringEntry customData = nullptr;
};

class k2dTileLayer : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dTileLayer, k2dSceneObject);

public:
   // The most cells a grid holds (4,096 x 4,096).
   static constexpr U64 MaxCells = 4096ull * 4096ull;

   k2dTileLayer();
   ~k2dTileLayer() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   k2dTileMap* getTileMap() const;
   // Only the tile map sets the owner.
   void setTileMap(k2dTileMap* map);

   // --- Grid ----------------------------------------------------------------
   // False for an invalid position; true with null for an empty one.
   bool getTile(S32 x, S32 y, cTileRecord*& record) const;
   bool hasGrid() const { return mTiles != nullptr; }
   // Replaces the grid with an empty one; checks nothing (callers do). A zero
   // count makes a grid of 0 x 0.
   void createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY);
   void clearTile(S32 x, S32 y);
   void clearLayer();
   void destroyGrid();
   bool resizeLayer(U32 countX, U32 countY);
   U32 getTileCountX() const { return mTileCountX; }
   U32 getTileCountY() const { return mTileCountY; }
   F32 getTileSizeX() const { return mTileSizeX; }
   F32 getTileSizeY() const { return mTileSizeY; }
   // Finite and above 0; else refused with the caller's message.
   static bool validTileSize(F32 sizeX, F32 sizeY);
   bool setTileSize(F32 sizeX, F32 sizeY);

   // --- Tiles ---------------------------------------------------------------
   bool setStaticTile(S32 x, S32 y, const char* imageMapName, U32 frame);
   bool setAnimatedTile(S32 x, S32 y, const char* animationName, bool forceUnique);
   // The new active tile's id, or 0.
   S32 setActiveTile(S32 x, S32 y, const char* className, const char* datablockName);
   bool setTileScript(S32 x, S32 y, const char* script);
   bool setTileCustomData(S32 x, S32 y, const char* data);
   bool setTileFlip(S32 x, S32 y, bool flipX, bool flipY);
   void resetLayer();

   // --- Tile collision shapes -----------------------------------------------
   bool setTileCollisionActive(S32 x, S32 y, bool active);
   bool setTileCollisionPolyPrimitive(S32 x, S32 y, U32 vertexCount);
   bool setTileCollisionPolyCustom(S32 x, S32 y, U32 vertexCount, const Point2F* vertices);
   bool setTileCollisionScale(S32 x, S32 y, F32 scaleX, F32 scaleY);
   // A polygon in the layer's unit space, spread over the tiles it covers;
   // the layer's own polygon stays as it is.
   bool setCollisionPolyCustom(U32 count, const Point2F* vertices) override;
   // Tiles only receive collisions: the layer never starts one.
   bool checkCollisionSend(F32 elapsed, k2dCollisionStatus& status) override;
   // Tile bodies reach queries through the drawing walks; the layer's own
   // box never stands for its tiles.
   const Vector<k2dPhysics*>& getCollisionPhysicsList(const RectF& area) override;

   // The layer itself is never flipped; tiles flip one by one.
   void setFlip(bool flipX, bool flipY) override {}

   // --- Walks and picking -----------------------------------------------------
   // The grid with the layer's corners, counts, sizes and wraps.
   k2dTileGridShape getGridShape() const;
   // The grid position under a world point, by the pan and the rotation;
   // false when the point is on no tile position.
   bool pickTile(const Point2F& world, Point2I& tile) const;

   // --- Drawing ---------------------------------------------------------------
   // Draws the visible tiles: inside the scene window being rendered cut to
   // the layer's box, turned when the layer is, or stretched over its box
   // without a window. Tile scripts first shown are raised on the map once
   // the drawing is done.
   void renderObject(const RectF& view, const RectF& clip) override;

   // --- Wrap, pan and editing displays ---------------------------------------
   void setWrap(bool wrapX, bool wrapY);
   bool getWrapX() const { return mWrapX; }
   bool getWrapY() const { return mWrapY; }
   // A jump: the next draw shows it without interpolation.
   void setPanPosition(F32 x, F32 y);
   const Point2F& getPanPosition() const { return mPan; }
   const Point2F& getRenderPan() const { return mRenderPan; }
   void setAutoPan(F32 x, F32 y);
   const Point2F& getAutoPan() const { return mAutoPan; }
   // Angle 0 pans towards negative y.
   void setAutoPanPolar(F32 degrees, F32 speed);
   void setGridActive(bool active) { mGridActive = active; }
   void setScriptIconActive(bool active) { mScriptIconActive = active; }
   void setCustomIconActive(bool active) { mCustomIconActive = active; }
   bool getGridActive() const { return mGridActive; }
   bool getScriptIconActive() const { return mScriptIconActive; }
   bool getCustomIconActive() const { return mCustomIconActive; }
   void setCursorIconActive(bool active, F32 blinkTime);
   void setCursorPosition(S32 x, S32 y);
   bool getCursorIconActive() const { return mCursorIconActive; }
   bool getCursorShown() const { return mCursorShown; }
   Point2I getCursorPosition() const { return Point2I(mCursorX, mCursorY); }
   bool setTileIcons(const char* imageMapName);
   k2dImageMapDatablock* getTileIcons() const { return mTileIcons.get(); }

   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void interpolateTick(F32 delta) override;

   // --- Streams and files ------------------------------------------------------
   // The "2DTL" block after the scene object's (version 3 written, 2 and 3
   // read). Its header is checked whole before the grid is replaced; the
   // tiles are then set one by one, so a read that fails midway keeps those
   // read so far.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;
   bool saveTileLayer(const char* fileName);
   bool loadTileLayer(const char* fileName);
   StringEntry getLayerFile() const { return mLayerFile; }
   // The new layer takes this layer's file through its "LayerFile" field.
   void copyStateTo(SimObject* target) override;

private:
   // The "LayerFile" setter's steps; false when the field is to keep nothing
   // of the value itself.
   bool assignLayerFile(const char* value);
   bool readTiles(Stream& stream, U32 version, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                  U32 flags);
   bool writeTile(Stream& stream, U32 x, U32 y, U32 savePass);

   StringEntry mLayerFile = nullptr;
   // A value the field took before registration, which onAdd then applies.
   bool mLayerFilePending = false;
   U32 mLayerLastSavePass = 1;

   // The record at a position a per-tile setter may change, else null with
   // the method's invalid- or empty-position message.
   cTileRecord* tileToChange(S32 x, S32 y, const char* method) const;
   // The position refused with the method's message, or the layer without a
   // map; the tile there cleared, with its settings kept aside.
   struct KeptSettings;
   bool beginSetTile(S32 x, S32 y, const char* method, KeptSettings& kept);
   // Counts the record's use of the node, puts it in place and gives it back
   // the kept settings.
   void finishSetTile(S32 x, S32 y, cRootTileNode* node, const KeptSettings& kept);
   void installTile(S32 x, S32 y, cRootTileNode* node);
   // Frees a record, giving its node's use back to the map when it has one.
   void releaseRecord(cTileRecord* record);
   void applyPolygonToTile(U32 x, U32 y, U32 count, const Point2F* vertices);

   // A tile script waiting to be raised after the draw.
   struct TileScriptCall
   {
      S32 x;
      S32 y;
      StringEntry script;
   };
   cTileRecord* recordAt(U32 x, U32 y) const { return mTiles[size_t(x) + size_t(y) * mTileCountX]; }
   void renderStretched(const k2dTileGridShape& grid);
   // The aligned walk inside a scene window: false when the layer shows
   // nowhere in it.
   bool renderInWindow(const k2dRenderView& window, const RectF& view, const RectF& clip,
                       const k2dTileGridShape& grid);
   void renderRotated(const k2dRenderView* window, const RectF& view, const RectF& clip, const k2dTileGridShape& grid);
   // The cell steps of the window and rotated drawing.
   void renderCells(const k2dTileWalk& walk, const RectF& view, const RectF& clip, const k2dTileCellOverlap* overlap,
                    F32 rotation);
   // The grid lines, and the collision outlines through the window's debug
   // drawing when there is one.
   void finishRender(const k2dTileWalk& walk, k2dDebugDraw* debugDraw);
   void raiseTileScripts();

   std::unique_ptr<cTileRecord*[]> mTiles;
   U32 mTileCountX = 0;
   U32 mTileCountY = 0;
   F32 mTileSizeX = 0;
   F32 mTileSizeY = 0;
   SafeObjectPtr mTileMap;
   bool mWrapX = false;
   bool mWrapY = false;
   Point2F mPan;
   Point2F mAutoPan;
   Point2F mPreviousPan;
   Point2F mCurrentPan;
   Point2F mRenderPan;
   bool mGridActive = false;
   bool mScriptIconActive = false;
   bool mCustomIconActive = false;
   bool mCursorIconActive = false;
   F32 mCursorBlinkTime = 0.25f;
   F32 mCursorBlinkCountdown = 0.25f;
   bool mCursorShown = true;
   S32 mCursorX = 0;
   S32 mCursorY = 0;
   k2dImageMapRef mTileIcons;
   Vector<k2dPhysics*> mTilePhysicsList;
   Vector<k2dPhysics*> mDebugPhysicsList;
   std::vector<TileScriptCall> mTileScriptQueue;
   // Tiles cleared while the layer had no map, their bodies possibly still
   // held by a collision pass; freed with the layer.
   std::vector<std::unique_ptr<cTileRecord>> mRetiredRecords;
};
