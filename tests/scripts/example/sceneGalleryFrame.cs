// The gallery's scene window frames the box its bodies fall into: the box's
// outline lies on the window's first and last pixels, so the statistics
// banner, as wide as the window, is as wide as the box.
// The profiles the screen names, stood in for.
new GuiControlProfile(ScreenProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(HintProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 13; };
exec("sceneScreen.cs");
SceneScreen.onWake();

// The window pixel of a world point, through the camera's area.
function windowPixel(%x, %y)
{
   %area = GallerySceneWindow.getCurrentCameraArea();
   %extent = GallerySceneWindow.getExtent();
   %left = getWord(%area, 0);
   %top = getWord(%area, 1);
   %px = (%x - %left) * getWord(%extent, 0) / (getWord(%area, 2) - %left);
   %py = (%y - %top) * getWord(%extent, 1) / (getWord(%area, 3) - %top);
   return mFloor(%px + 0.5) SPC mFloor(%py + 0.5);
}

// The box is the bodies' world limit.
%limit = GalleryScene.getSceneObject(GalleryScene.getSceneObjectCount() - 1).getWorldLimit();
echo("window " @ GallerySceneWindow.getExtent());
echo("box from " @ windowPixel(getWord(%limit, 1), getWord(%limit, 2)) @ " to " @
   windowPixel(getWord(%limit, 3), getWord(%limit, 4)));
quit();
