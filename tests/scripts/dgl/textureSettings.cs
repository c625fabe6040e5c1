// The texture functions and settings without a window: nothing held, nothing
// to flush, no anisotropy to give, every setting 0.
echo(clearTextureHolds());
flushTextureCache();
setOpenGLAnisotropy(100);
echo($pref::OpenGL::textureAnisotropy);
echo($pref::OpenGL::force16BitTexture SPC $pref::OpenGL::forcePalettedTexture SPC $pref::OpenGL::allowCompression SPC $pref::OpenGL::disableSubImage SPC $pref::OpenGL::textureTrilinear);
$pref::OpenGL::textureTrilinear = 1;
echo($pref::OpenGL::textureTrilinear);
setOpenGLMipReduction(9);
setOpenGLTextureCompressionHint("gl_nicest");
echo(clearTextureHolds(1));
quit();
