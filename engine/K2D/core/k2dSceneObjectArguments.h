// How the scene object's script methods read their arguments: a point given
// as one argument "x y" or as two arguments x, y; a list of small numbers
// (layers, groups, debug modes) given as one argument or as several; and id
// lists handed back to scripts, which grow with the list.
#pragma once

#include "console/scriptArgs.h"
#include "core/tVector.h"
#include "math/point2.h"

class k2dSceneObject;

// The point starting at the argument first; consumed counts the arguments it
// took. False, with "k2dSceneObject::<method>() - Invalid number of
// parameters!", for any other form.
bool readPointArgument(const ScriptArgs& args, S32 first, const char* method, Point2F& point, S32& consumed);
// The same for a method that takes nothing but the point.
bool readOnlyPoint(const ScriptArgs& args, const char* method, Point2F& point);
// The same for a method of another 2-D class: the message names className.
bool readOnlyPointOf(const ScriptArgs& args, const char* className, const char* method, Point2F& point);
// A size or scale given as "x y", as one number for both, or as x, y.
bool readPairOrSquare(const ScriptArgs& args, const char* method, Point2F& pair);
// The numbers of a list given as one argument of elements, or as separate
// arguments starting at first.
void readNumberList(const ScriptArgs& args, S32 first, Vector<S32>& numbers);
// The bits of such a list (from the first argument) whose numbers lie in
// 0..highest; each other number goes to refused, in list order.
U32 readBitList(const ScriptArgs& args, S32 highest, Vector<S32>& refused);
// The same for a script method of className: each refused number prints
// "<className>::<method>() - Invalid <what> specified (<n>); skipped!". False,
// with "<className>::<method>() - Invalid number of parameters!" and the mask
// untouched, when the first argument holds no number.
bool readBitListArgument(const ScriptArgs& args, const char* className, const char* method, const char* what,
                         S32 highest, U32& mask);
// "%d " for each number, as a result text.
const char* formatIdList(const Vector<S32>& ids);
const char* formatObjectIdList(k2dSceneObject* const* objects, U32 count);
const char* formatObjectIdList(const Vector<k2dSceneObject*>& objects);
// The vertex count at argument countIndex and the vertices after it: "x y"
// per argument, every number in one argument, or each number on its own.
// Writes them to vertices, which has room for the physics record's most, and
// gives their count; 0, with the scene object's setCollisionPolyCustom
// messages, for a count outside 1..64 or vertices that don't match it. With
// emptyIsEdgeCount an empty vertex argument gets the edge-count message
// rather than the items message.
U32 readPolygonArguments(const ScriptArgs& args, S32 countIndex, Point2F* vertices, bool emptyIsEdgeCount);
