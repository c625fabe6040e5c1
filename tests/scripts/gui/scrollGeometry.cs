// Scroll container geometry without a canvas (border 1, bars 16 thick): the
// offsets clamp to the child, "scrollToBottom" also goes to the left edge,
// growing the control at the bottom leaves no gap below the child, the
// "dynamic" bars bring each other, and a small child is pulled back.
function offsets(%s)
{
   return %s.getScrollPositionX() SPC %s.getScrollPositionY();
}

new GuiScrollCtrl(S) { Extent = "100 100"; hScrollBar = "alwaysOff"; vScrollBar = "alwaysOff";
   new GuiControl(C) { Extent = "300 500"; };
};
S.setScrollPosition(50, 1000);
echo("set 50 1000: " @ offsets(S) @ ", child at " @ C.getPosition());
S.scrollToBottom();
echo("scrollToBottom: " @ offsets(S));
S.setScrollPosition(-5, -5);
echo("set -5 -5: " @ offsets(S));
S.scrollToBottom();
S.resize(0, 0, 100, 200);
echo("grown at the bottom: " @ offsets(S) @ ", child bottom " @ getWord(C.getPosition(), 1) + getWord(C.getExtent(), 1));
S.scrollToTop();
echo("scrollToTop: " @ offsets(S) @ " " @ S.hScrollBar SPC S.vScrollBar);

// The vertical bar narrows the content below the child's width, which then
// brings the horizontal bar.
new GuiScrollCtrl(D) { Extent = "100 100"; hScrollBar = "dynamic"; vScrollBar = "dynamic";
   new GuiControl(DC) { Extent = "90 200"; };
};
D.setScrollPosition(100, 1000);
echo("dynamic: " @ offsets(D));

// Only a taller child: no cascade when the narrowed content still fits it.
new GuiScrollCtrl(T) { Extent = "100 100"; hScrollBar = "dynamic"; vScrollBar = "dynamic";
   new GuiControl(TC) { Extent = "80 200"; };
};
T.setScrollPosition(100, 1000);
echo("taller only: " @ offsets(T));

// A child smaller than the content area comes back to offset 0.
new GuiScrollCtrl(P) { Extent = "100 100"; hScrollBar = "alwaysOn"; vScrollBar = "alwaysOn";
   new GuiControl(PC) { Extent = "50 50"; };
};
echo("small child: " @ offsets(P) @ ", child at " @ PC.getPosition());
P.setScrollPosition(30, 30);
echo("small child after set 30 30: " @ offsets(P));

// No child: nothing moves.
new GuiScrollCtrl(E) { Extent = "100 100"; };
E.setScrollPosition(10, 10);
E.scrollToBottom();
echo("empty: " @ offsets(E));
quit();
