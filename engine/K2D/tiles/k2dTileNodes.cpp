// The tile map's index of shareable nodes.
#include "K2D/tiles/k2dTileNodes.h"

#include <algorithm>

void k2dTileNodeIndex::insert(const Key& key, cRootTileNode* node)
{
   // The first node of a key creates its list; later ones with an equal key join at the end.
   mNodes[key].push_back(node);
}

void k2dTileNodeIndex::erase(const Key& key, cRootTileNode* node)
{
   auto entry = mNodes.find(key);
   if (entry == mNodes.end())
      return;
   std::vector<cRootTileNode*>& nodes = entry->second;
   nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
   // An emptied list goes with its key, so a non-null result of find holds at least one node.
   if (nodes.empty())
      mNodes.erase(entry);
}

const std::vector<cRootTileNode*>* k2dTileNodeIndex::find(const Key& key) const
{
   auto entry = mNodes.find(key);
   return entry == mNodes.end() ? nullptr : &entry->second;
}
