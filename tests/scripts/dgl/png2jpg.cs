// png2jpg: the JPEG pair of an RGBA PNG, and each way it refuses.
echo(png2jpg("art/a.png"));
echo(isFile("art/a.jpg") SPC isFile("art/a.alpha.jpg"));
echo(png2jpg("art/grey.png"));
echo(isFile("art/grey.jpg"));
echo(png2jpg("nope.png"));
echo(png2jpg("art/damaged.png"));
echo(isFile("art/damaged.jpg"));
echo(png2jpg("art/../art/a.png"));
echo(png2jpg("art/x.png.bak", 80));
echo(isFile("art/x.jpg") SPC isFile("art/x.alpha.jpg"));
echo(png2jpg("art/plain"));
echo(isFile("art/plain.jpg") SPC isFile("art/plain.alpha.jpg"));
quit();
