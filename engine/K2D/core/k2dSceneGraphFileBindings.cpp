// The scene's file methods: "saveScene" writes the scene and its objects to
// a file, "loadScene" replaces what it holds with a file's scene.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dScriptMethod.h"

K2D_SCRIPT_METHOD(k2dSceneGraph, saveScene, bool, 3, 3,
                  "(file) Writes the scene and every object in it to the file.")
{
   return object->saveScene(args.text(0));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, loadScene, bool, 3, 3,
                  "(file) Replaces what the scene holds with the scene of the file.")
{
   return object->loadScene(args.text(0));
}
