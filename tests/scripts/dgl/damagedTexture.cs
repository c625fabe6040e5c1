// A damaged picture is read once: one error naming its file and what is
// wrong with it, no search for the same name further up (art/sky.png is
// whole) and no missing-texture warning.
new GuiBitmapCtrl(Picture) {};
Picture.setBitmap("art/icons/sky");
Picture.setBitmap("art/icons/sky.png");
Picture.setBitmap("art/icons/none");
quit();
