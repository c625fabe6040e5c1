// The scene screen: circles and boxes fall into a box and pile up there,
// drawn by the outlines of their collision shapes and of the box. B shows
// and hides the scene's statistics banner; a click on a body gives it another
// colour and outlines it (the window hears the click, the body its own
// callback).
new k2dSceneGraph(GalleryScene) { DebugRendering = 48; };

new GuiControlProfile(SceneWindowProfile) { modal = 1; };
new GuiControl(SceneScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height"; menu = "SceneBack";
   new GuiTextCtrl() { Profile = "TitleProfile"; text = "Scene"; Position = "0 30"; Extent = "800 40";
      HorizSizing = "width"; };
   // The window is the box, with its outline just inside (see onWake): the
   // statistics banner, as wide as the window, spans the box.
   new k2dSceneWindow(GallerySceneWindow) { Profile = "SceneWindowProfile"; Position = "159 109"; Extent = "482 322";
      HorizSizing = "center"; useObjectMouseEvents = 1; };
   new GuiTextCtrl(SceneHint) { Profile = "HintProfile"; text = "B shows the statistics, a click recolours a body.";
      Position = "0 450"; Extent = "800 20"; HorizSizing = "width"; };
   new GuiButtonCtrl(SceneBack) { text = "Back"; command = "goBack();"; Position = "360 480"; Extent = "80 30";
      HorizSizing = "center"; VertSizing = "top"; };
};

new ActionMap(SceneMap);
SceneMap.bindCmd(keyboard, "b", "toggleSceneBanner();", "");

function toggleSceneBanner()
{
   GalleryScene.DebugRendering ^= 1;
}

// A body of the pile: a circle or a box, dropped from the top of the box.
function dropSceneBody(%index)
{
   %body = new k2dSceneObject() { class = "SceneBody"; };
   GalleryScene.addToScene(%body);
   %size = 4 + (%index % 3);
   %body.setSize(%size, %size);
   %body.setPosition(-48 + (%index * 17) % 96, -50 + (%index % 4) * 10);
   if (%index % 2)
      %body.CollisionDetectionMode = "CIRCLE";
   %body.setCollisionActive(true, true);
   %body.setCollisionPhysics(true, true);
   // Rigid bodies that lose most of their speed at each knock and rub against
   // each other. A body slower than a unit a second (less than the fall picks
   // up in a tick) or turning slower than 20 degrees a second stops, so that
   // the pile comes to rest instead of creeping and rocking for ever.
   %body.setCollisionResponse(RIGID);
   %body.setRestitution(0.2);
   %body.setFriction(0.3);
   %body.setMinLinearVelocity(1);
   %body.setMinAngularVelocity(20);
   %body.setConstantForce("0 40", true);
   %body.setWorldLimit(RIGID, "-60 -45 60 35");
   %body.UseMouseEvents = true;
   return %body;
}

function SceneBody::onMouseDown(%this, %modifiers, %point, %clicks)
{
   %this.BlendColor = getRandom() SPC getRandom() SPC getRandom() SPC 1;
   %this.setDebugOn(1);
}

// The point in scene units, to a tenth.
function GallerySceneWindow::onMouseDown(%this, %modifiers, %point, %clicks)
{
   SceneHint.setText("Clicked at " @ mFloatLength(getWord(%point, 0), 1) @ ", " @
      mFloatLength(getWord(%point, 1), 1) @ ".");
}

function SceneScreen::onWake(%this)
{
   GallerySceneWindow.setSceneGraph(GalleryScene);
   // Four pixels a unit: the box (-60 -45 to 60 35, the bodies' world
   // limit) and a quarter unit around it.
   GallerySceneWindow.setCurrentCameraPosition(0, -5, 120.5, 80.5);
   if (GalleryScene.getSceneObjectCount() <= 1)
      for (%i = 0; %i < 24; %i++)
         dropSceneBody(%i);
   SceneMap.push();
}

function SceneScreen::onSleep(%this)
{
   SceneMap.pop();
}

function showScene()
{
   goToScreen(SceneScreen);
}
