// The scene's draw-order commands: an object moves to the front or the back
// of its layer, or one place forward or backward, within its layer or across
// layers. Scene orders carry the order; the scene set follows it.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include "console/console.h"
#include "platform/platformString.h"

#include <algorithm>

// Turns a command word into a number and carries it out by passing existing scene order numbers
// between the members of a layer, so no new numbers are needed. collectLayer fills the shared
// mLayerObjects from rear to front, and setLayerDrawOrder shifts or swaps the numbers there before
// moving the object in the scene set. setSceneDrawOrder builds on that: a false result tells it
// the object is at the end of its layer and must cross into the next.
S32 k2dSceneGraph::drawOrderFromText(const char* text)
{
   // The position of a word is its command number, so this order must agree with the Draw
   // constants used in the switches below.
   static const char* const names[] = {"FRONT", "BACK", "FORWARD", "BACKWARD"};
   for (U32 i = 0; i < countOf(names); ++i)
      if (compareStringNoCase(text, names[i]) == 0)
         return S32(i);
   return -1;
}

void k2dSceneGraph::collectLayer(const k2dSceneObject* object)
{
   mLayerObjects.clear();
   for (k2dProcessLink* link = mRingHead.processNext; link != &mRingHead; link = link->processNext)
   {
      auto* member = static_cast<k2dSceneObject*>(link);
      if (member->getLayer() == object->getLayer())
         mLayerObjects.push_back(member);
   }
   // A stable sort keeps members with equal orders in ring order, so repeated calls see the same
   // sequence.
   std::stable_sort(mLayerObjects.begin(), mLayerObjects.end(),
                    [](const k2dSceneObject* a, const k2dSceneObject* b) { return a->mSceneOrder < b->mSceneOrder; });
}

bool k2dSceneGraph::setLayerDrawOrder(k2dSceneObject* object, S32 command)
{
   if (object->getSceneGraph() != this)
   {
      Con::printWarning("k2dSceneGraph::setLayerDrawOrder - Selected object is not in specified scene! '%s'.",
                        object->idText());
      return false;
   }
   if (mObjectCount == 1)
      return false;
   collectLayer(object);
   std::vector<k2dSceneObject*>& layer = mLayerObjects;
   const size_t i = size_t(std::find(layer.begin(), layer.end(), object) - layer.begin());
   const size_t last = layer.size() - 1;
   switch (command)
   {
   case DrawFront:
   {
      if (i == last)
         return false;
      // With orders 2, 5, 9 and the rearmost object chosen, the others drop to 2 and 5 and the
      // object takes 9. Going down from the top reads each number before it is overwritten.
      const S32 frontmost = layer[last]->mSceneOrder;
      for (size_t k = last; k > i; --k)
         layer[k]->mSceneOrder = layer[k - 1]->mSceneOrder;
      object->mSceneOrder = frontmost;
      reorderChild(object, nullptr);
      break;
   }
   case DrawBack:
   {
      if (i == 0)
         return false;
      const S32 rearmost = layer[0]->mSceneOrder;
      for (size_t k = 0; k < i; ++k)
         layer[k]->mSceneOrder = layer[k + 1]->mSceneOrder;
      object->mSceneOrder = rearmost;
      // The target is the first member of the whole scene set, not of the layer.
      if (SimObject* firstMember = first())
         reorderChild(object, firstMember);
      break;
   }
   case DrawForward:
      if (i == last)
         return false;
      std::swap(layer[i]->mSceneOrder, layer[i + 1]->mSceneOrder);
      // The list still has its old sequence, so i + 2 is the member just in front of the one
      // passed.
      reorderChild(object, i + 1 == last ? nullptr : layer[i + 2]);
      break;
   case DrawBackward:
      if (i == 0)
         return false;
      std::swap(layer[i]->mSceneOrder, layer[i - 1]->mSceneOrder);
      reorderChild(object, layer[i - 1]);
      break;
   default:
      break;
   }
   return true;
}

bool k2dSceneGraph::setSceneDrawOrder(k2dSceneObject* object, S32 command)
{
   // Without this test, the loops below would take the refusal for the end of a layer and move a
   // foreign object through the layers.
   if (object->getSceneGraph() != this)
   {
      Con::printWarning("k2dSceneGraph::setSceneDrawOrder - Selected object is not in specified scene! '%s'.",
                        object->idText());
      return false;
   }
   const S32 frontLayer = 0;
   const S32 backLayer = S32(LayerCount) - 1;
   bool layerChanged = false;
   auto moveToLayer = [&](S32 layer) {
      object->assignLayer(layer);
      layerChanged = true;
   };
   switch (command)
   {
   case DrawFront:
      if (object->getLayer() != frontLayer)
         moveToLayer(frontLayer);
      // A change of layer counts as a move even if the object already stands frontmost there.
      return setLayerDrawOrder(object, DrawFront) || layerChanged;
   case DrawBack:
      if (object->getLayer() != backLayer)
         moveToLayer(backLayer);
      return setLayerDrawOrder(object, DrawBack) || layerChanged;
   case DrawForward:
      // Through the layers in front until one holds an object to pass.
      while (!setLayerDrawOrder(object, DrawForward))
      {
         if (object->getLayer() == frontLayer)
            return layerChanged;
         moveToLayer(object->getLayer() - 1);
         // Entering at the rear lets the next pass step over just one object. From layer 3, with
         // layer 2 empty and two objects in layer 1, the object ends between those two.
         setLayerDrawOrder(object, DrawBack);
      }
      return true;
   case DrawBackward:
      while (!setLayerDrawOrder(object, DrawBackward))
      {
         if (object->getLayer() == backLayer)
            return layerChanged;
         moveToLayer(object->getLayer() + 1);
         // Mirrors the forward case: entering at the front means the next pass goes behind one
         // object only.
         setLayerDrawOrder(object, DrawFront);
      }
      return true;
   default:
      return setLayerDrawOrder(object, command);
   }
}
