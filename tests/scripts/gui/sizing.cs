// Control sizing: each sizing rule of a parent resize, the minimum extent,
// a "relative" child under a parent whose old width was 0, and the centre and
// global-position methods through a three-level tree.
new GuiControl(P) { Extent = "100 100"; MinExtent = "1 1";
   new GuiControl(C) { Position = "10 10"; Extent = "10 10"; HorizSizing = "center"; VertSizing = "relative"; };
   new GuiControl(D) { Position = "20 30"; Extent = "40 20"; HorizSizing = "width"; VertSizing = "top"; };
   new GuiControl(E) { Position = "20 30"; Extent = "40 20"; HorizSizing = "left"; VertSizing = "bottom"; };
   new GuiControl(F) { Position = "20 30"; Extent = "40 20"; HorizSizing = "right"; VertSizing = "height"; };
   new GuiControl(G) { Position = "20 30"; Extent = "40 20"; MinExtent = "30 15"; HorizSizing = "width"; VertSizing = "height"; };
};
P.resize(0, 0, 5, 200);
for (%i = 0; %i < 5; %i++)
{
   %name = getWord("C D E F G", %i);
   echo(%name @ ": " @ %name.getPosition() SPC %name.getExtent() SPC %name.HorizSizing SPC %name.VertSizing);
}

// A relative child of a parent whose old width was 0 keeps x and width.
new GuiControl(Z) { Extent = "0 50"; MinExtent = "0 0";
   new GuiControl(R) { Position = "7 10"; Extent = "9 10"; HorizSizing = "relative"; VertSizing = "relative"; };
};
Z.resize(0, 0, 80, 100);
echo("R: " @ R.getPosition() SPC R.getExtent());

// A resize to the current extent only moves the control; its children stay.
Z.resize(3, 4, 80, 100);
echo("Z: " @ Z.getPosition() SPC Z.getExtent() @ " R: " @ R.getPosition() SPC R.getExtent());

// Centres and the minimum extent.
new GuiControl(Q) { Position = "10 20"; Extent = "31 7"; };
echo("center " @ Q.getCenter());
Q.resize(0, 0, 1, 1);
echo("min " @ Q.getExtent() SPC Q.getMinExtent());
Q.setCenter(50, 50);
echo("setCenter " @ Q.getPosition());

// Three levels: global position, global centre and setPositionGlobal agree.
new GuiControl(Top) { Position = "5 6"; Extent = "300 300";
   new GuiControl(Mid) { Position = "10 20"; Extent = "200 200";
      new GuiControl(Leaf) { Position = "7 9"; Extent = "11 13"; };
   };
};
echo("global " @ Leaf.getGlobalPosition() @ " centre " @ Leaf.getGlobalCenter());
Leaf.setPositionGlobal(100, 100);
echo("after setPositionGlobal " @ Leaf.getPosition() @ " global " @ Leaf.getGlobalPosition());
Leaf.setPosition(1, 2);
echo("setPosition " @ Leaf.getPosition() @ " pointInControl " @ Leaf.pointInControl(1, 2) @ Leaf.pointInControl(12, 2));
quit();
