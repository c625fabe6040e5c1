// The script methods of paths: nodes, the path type, attaching and detaching
// objects, and each follower's settings. A follower's setter resets it onto
// its start node; its getters answer neutral values for an object that does
// not follow the path.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/paths/k2dPath.h"
#include "console/console.h"
#include "platform/platformString.h"

namespace
{
// Turns script calls into calls on a k2dPath, with names parsed and defaults filled in on the way.
// Calls about one follower find it through followerOf, which gives null when the object doesn't
// follow this path; setters then do nothing and getters answer a fallback. Setters pass a small
// change to changeFollower, which applies it before the reset so that the reset already works with
// the new value. The two numbers given to K2D_SCRIPT_METHOD count two entries more than the
// script's own arguments, while args counts those from 0: 3 and 6 allow one to four arguments.
k2dPath::Follower* followerOf(k2dPath* path, const ScriptArgs& args, S32 index)
{
   return path->findFollower(args.findObject<k2dSceneObject>(index));
}

// Sets one setting of the follower of the object named first and resets it.
template <class Change>
void changeFollower(k2dPath* path, const ScriptArgs& args, Change change)
{
   // An object that doesn't follow this path is passed over without a warning.
   if (k2dPath::Follower* follower = followerOf(path, args, 0))
   {
      change(*follower);
      path->resetFollower(*follower);
   }
}
} // namespace

// Followers are not reset by a change of type. Both curve lengths are already stored in the nodes,
// and cachedControls notices the new type and rebuilds its curves when next asked.
K2D_SCRIPT_SETTER(k2dPath, setPathType, const char*, "(type) - Sets how the stretches between nodes are shaped.\n"
                  "@param type LINEAR, BEZIER, CATMULL or CUSTOM (an unknown name gives LINEAR)\n"
                  "@return No return value.",
                  object->setPathType(k2dPath::pathTypeFromName(value)))

K2D_SCRIPT_GETTER(k2dPath, getPathType, const char*, "() - Gets the path type.\n@return The type's name.",
                  k2dPath::pathTypeName(object->getPathType()))

K2D_SCRIPT_METHOD(k2dPath, addNode, S32, 3, 6,
                  "(\"x y\", [index], [weight], [rotation]) - Adds a node.\n"
                  "@param position The node's position\n"
                  "@param index The node to insert before; appended when outside the chain (default -1)\n"
                  "@param weight The distance of its Bezier control points (default 10)\n"
                  "@param rotation Its rotation in degrees (default 0)\n@return The node count.")
{
   // The script's order is index, weight, rotation, while the method takes rotation, weight,
   // index. A call with "10 20", 2, 5, 90 inserts before node 2 a node with weight 5 and rotation
   // 90. The default weight of 10 is set here; a bare Node has 0.
   return object->addNode(elementsToPoint2F(args.text(0), 0), args.getFloat(3, 0.0f), args.getFloat(2, 10.0f),
                          args.getInt(1, -1));
}

K2D_SCRIPT_METHOD(k2dPath, removeNode, S32, 3, 3,
                  "(index) - Removes a node.\n@param index The node\n@return The node count.")
{
   // An index outside the chain removes nothing, so the answer is then the unchanged count.
   return object->removeNode(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dPath, clear, void, 2, 2, "() - Detaches every object and removes every node.\n@return No return value.")
{
   // The path object itself stays, with the position and size it had, and can take new nodes.
   object->clear();
}

K2D_SCRIPT_GETTER(k2dPath, getNodeCount, S32, "() - Gets the number of nodes.\n@return The node count.",
                  object->getNodeCount())

K2D_SCRIPT_METHOD(k2dPath, getNode, const char*, 3, 3,
                  "(index) - Gets a node.\n@param index The node (node 0 outside the chain)\n"
                  "@return \"x y rotation weight\".")
{
   // On a path without nodes this is the all-zero node, so scripts that need to tell the
   // difference should ask getNodeCount first.
   const k2dPath::Node& node = object->getNode(args.getInt(0));
   // The text has to outlive this call, so it is written into the console's result space and not
   // into a local array. The size reserved and the limit given to formatString must stay the same.
   char* text = Con::reserveResultText(128);
   // Rotation comes before weight here, the same order as in the saved node fields but the reverse
   // of the script's addNode arguments. A script that copies a node has to swap the two.
   formatString(text, 128, "%f %f %f %f", node.position.x, node.position.y, node.rotation, node.weight);
   return text;
}

K2D_SCRIPT_METHOD(k2dPath, attachObject, void, 4, 10,
                  "(object, speed, [direction], [startNode], [endNode], [followMode], [loops], [sendToStart]) - "
                  "Makes the object follow the path, turned to face its travel.\n"
                  "@param object The k2dSceneObject\n@param speed World units per second\n"
                  "@param direction Above 0 forward, else backward (default forward)\n"
                  "@param startNode The node it starts from (default 0)\n"
                  "@param endNode The node it ends at, -1 for the last (default 0)\n"
                  "@param followMode WRAP, REVERSE or RESTART (default WRAP)\n"
                  "@param loops Arrivals at the end node before it stops; 0 for no limit (default 0)\n"
                  "@param sendToStart Whether it is put on the start node at once (default false)\n"
                  "@return No return value.")
{
   auto* follower = args.findObject<k2dSceneObject>(0);
   // Both a missing object and one of another class end here, before anything on the path changes.
   if (!follower)
   {
      Con::printWarning("Invalid k2dSceneObject passed to Path::attachObject.");
      return;
   }
   // Only a direction that is given and not above 0 means backward: 0 and -2 both give -1, 0.5
   // gives 1, and leaving it out gives 1.
   const S32 direction = args.has(2) && args.getFloat(2) <= 0 ? -1 : 1;
   // Orientation is always switched on here; setOrient turns it off afterwards. An end node left
   // out is 0, unlike the -1 a bare Follower starts with. The result is dropped, so a script
   // learns of a refusal only by asking, for example through getAttachedObjectCount.
   object->attachObject(follower, args.getFloat(1), direction, true, args.getInt(3, 0), args.getInt(4, 0),
                        k2dPath::followModeFromName(args.text(5, "WRAP")), args.getInt(6, 0), args.getBool(7, false));
}

K2D_SCRIPT_METHOD(k2dPath, detachObject, void, 3, 3,
                  "(object) - Stops the object following the path.\n@param object The k2dSceneObject\n"
                  "@return No return value.")
{
   auto* follower = args.findObject<k2dSceneObject>(0);
   // The warning is for a name or id that gives no scene object; one that is found is handed on
   // whether or not it follows this path.
   if (!follower)
   {
      Con::printWarning("Invalid object passed to k2dPath::detachObject.");
      return;
   }
   object->detachObject(follower);
}

K2D_SCRIPT_GETTER(k2dPath, getAttachedObjectCount, S32,
                  "() - Gets the number of objects following the path.\n@return The count.",
                  object->getFollowerCount())

K2D_SCRIPT_METHOD(k2dPath, getAttachedObject, S32, 3, 3,
                  "(index) - Gets an object following the path.\n@param index The follower\n"
                  "@return The object's id, or 0 for an index out of range.")
{
   const S32 index = args.getInt(0);
   // getFollowerAt indexes without a check, so both ends of the range are tested here. The
   // negative test comes first, before the index is turned into an unsigned number.
   if (index < 0 || U32(index) >= object->getFollowerCount())
      return 0;
   const k2dSceneObject* follower = object->getFollowerAt(U32(index)).getObject();
   // A follower's object can be gone while its record is still listed, so 0 may also come back for
   // an index within the count. A loop over the followers should skip a 0 and go on.
   return follower ? S32(follower->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dPath, setStartNode, void, 4, 4,
                  "(object, node) - Sets the follower's start node and puts it back there.\n"
                  "@param object The follower\n@param node A node of the path\n@return No return value.")
{
   const S32 node = args.getInt(1);
   // A node outside the chain is ignored before the follower is even looked up, so nothing is
   // reset. The start has to be stored before the reset, which puts the follower on that very
   // node.
   if (object->isValidNode(node))
      changeFollower(object, args, [node](k2dPath::Follower& follower) { follower.start = node; });
}

K2D_SCRIPT_METHOD(k2dPath, setEndNode, void, 4, 4,
                  "(object, node) - Sets the follower's end node and puts it back on its start node.\n"
                  "@param object The follower\n@param node A node of the path\n@return No return value.")
{
   const S32 node = args.getInt(1);
   // -1 fails this check although attachObject takes it for the last node. Here the last node is
   // named by its own index, 4 in a chain of five.
   if (object->isValidNode(node))
      changeFollower(object, args, [node](k2dPath::Follower& follower) { follower.end = node; });
}

K2D_SCRIPT_METHOD(k2dPath, setSpeed, void, 4, 4,
                  "(object, speed) - Sets the follower's speed and puts it back on its start node.\n"
                  "@param object The follower\n@param speed World units per second\n@return No return value.")
{
   const F32 speed = args.getFloat(1);
   // The speed is stored as given, without a range check.
   changeFollower(object, args, [speed](k2dPath::Follower& follower) { follower.speed = speed; });
}

K2D_SCRIPT_METHOD(k2dPath, setMoveForward, void, 4, 4,
                  "(object, forward) - Sets the follower's direction and puts it back on its start node.\n"
                  "@param object The follower\n@param forward True for forward, false for backward\n"
                  "@return No return value.")
{
   // This sets the direction the follower is reset to; the current direction that getMoveForward
   // reads follows from it in the reset.
   const S32 direction = args.getBool(1) ? 1 : -1;
   changeFollower(object, args, [direction](k2dPath::Follower& follower) { follower.direction = direction; });
}

K2D_SCRIPT_METHOD(k2dPath, setOrient, void, 4, 4,
                  "(object, orient) - Sets whether the follower turns to face its travel, and puts it back on its "
                  "start node.\n@param object The follower\n@param orient Whether it turns\n@return No return value.")
{
   const bool orient = args.getBool(1);
   // The follower goes back to its start node even when the flag already had this value, as no
   // setter here compares old and new.
   changeFollower(object, args, [orient](k2dPath::Follower& follower) { follower.orient = orient; });
}

K2D_SCRIPT_METHOD(k2dPath, setRotationOffset, void, 4, 4,
                  "(object, degrees) - Sets the angle taken off the follower's facing, and puts it back on its "
                  "start node.\n@param object The follower\n@param degrees The offset\n@return No return value.")
{
   const F32 offset = args.getFloat(1);
   // performPostInit stores the offset without this reset, straight after attaching.
   changeFollower(object, args, [offset](k2dPath::Follower& follower) { follower.rotationOffset = offset; });
}

K2D_SCRIPT_METHOD(k2dPath, setLoops, void, 4, 4,
                  "(object, loops) - Sets how often the follower reaches its end node before it stops, and puts "
                  "it back on its start node.\n@param object The follower\n@param loops The limit; 0 for none\n"
                  "@return No return value.")
{
   const S32 loops = args.getInt(1);
   // Because the reset always follows, giving the same limit again also sets a follower moving
   // that had reached it.
   changeFollower(object, args, [loops](k2dPath::Follower& follower) { follower.loopLimit = loops; });
}

K2D_SCRIPT_METHOD(k2dPath, setFollowMode, void, 4, 4,
                  "(object, mode) - Sets what the follower does at its end node, and puts it back on its start "
                  "node.\n@param object The follower\n@param mode WRAP, REVERSE or RESTART (unknown: WRAP)\n"
                  "@return No return value.")
{
   // The name is turned into its value once, before the follower is looked up, so an unknown name
   // still resets the follower, with WRAP.
   const S32 mode = k2dPath::followModeFromName(args.text(1));
   changeFollower(object, args, [mode](k2dPath::Follower& follower) { follower.followMode = mode; });
}

K2D_SCRIPT_METHOD(k2dPath, getStartNode, S32, 3, 3,
                  "(object) - Gets the follower's start node.\n@param object The follower\n"
                  "@return The node, or -1 when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // This is the node set for the follower, not the one it is passing now.
   return follower ? follower->start : -1;
}

K2D_SCRIPT_METHOD(k2dPath, getEndNode, S32, 3, 3,
                  "(object) - Gets the follower's end node.\n@param object The follower\n"
                  "@return The node (-1 for the last), or -1 when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // -1 is also a real setting here, so it doesn't tell a script whether the object follows the
   // path; getSpeed and the other getters have fallbacks of their own.
   return follower ? follower->end : -1;
}

K2D_SCRIPT_METHOD(k2dPath, getSpeed, F32, 3, 3,
                  "(object) - Gets the follower's speed.\n@param object The follower\n"
                  "@return World units per second, or 0 when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // 0 is also a speed that can be set, so it doesn't prove that the object isn't attached.
   return follower ? follower->speed : 0.0f;
}

K2D_SCRIPT_METHOD(k2dPath, getMoveForward, bool, 3, 3,
                  "(object) - Gets whether the follower moves forward now.\n@param object The follower\n"
                  "@return True forward, false backward or when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // Reads the current direction, not the one given to setMoveForward, so the two can differ while
   // a follower is on its way back.
   return follower && follower->currentDirection == 1;
}

K2D_SCRIPT_METHOD(k2dPath, getOrient, bool, 3, 3,
                  "(object) - Gets whether the follower turns to face its travel.\n@param object The follower\n"
                  "@return The flag, false when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // The pointer is tested first, so an object that doesn't follow the path gives false without
   // being read.
   return follower && follower->orient;
}

K2D_SCRIPT_METHOD(k2dPath, getRotationOffset, F32, 3, 3,
                  "(object) - Gets the angle taken off the follower's facing.\n@param object The follower\n"
                  "@return Degrees, 0 when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   return follower ? follower->rotationOffset : 0.0f;
}

K2D_SCRIPT_METHOD(k2dPath, getLoops, S32, 3, 3,
                  "(object) - Gets the follower's loop limit.\n@param object The follower\n"
                  "@return The limit, or -1 when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // -1 keeps the missing follower apart from 0, which is the setting for no limit.
   return follower ? follower->loopLimit : -1;
}

K2D_SCRIPT_METHOD(k2dPath, getFollowMode, const char*, 3, 3,
                  "(object) - Gets what the follower does at its end node.\n@param object The follower\n"
                  "@return The mode's name, WRAP when the object does not follow the path.")
{
   const k2dPath::Follower* follower = followerOf(object, args, 0);
   // The name comes from the fixed mode table, so unlike getNode it needs no result space. Scripts
   // compare it with the same names that setFollowMode takes.
   return k2dPath::followModeName(follower ? follower->followMode : k2dPath::Wrap);
}
