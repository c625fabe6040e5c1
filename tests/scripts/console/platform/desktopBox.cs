// On a desktop: the clipboard is the desktop's, and a fatal error's box is
// still printed when KORVAL_HEADLESS=1.
echo("clipboard: " @ setClipboard("on the desktop"));
quitWithErrorMessage("boom on the desktop");
